#pragma once
// The base of the programmer-RAM jobs (HEX download and upload, device
// dump): a cancel flag, whether the job shows its window, and the job
// windows of the user interface. A job opens at most one window per run and
// closes it at its end; without the user interface's job windows a job
// shows nothing and cannot be cancelled.
//
// Between its blocks (rows) a job lets the window's events run and looks at
// the cancel flag (PollCancel): the window stays painted and its Cancel
// button works. A window that the user closed is not closed again.
#include <memory>
#include <string>

#include "link/LinkStatus.h"
#include "operations/DocumentUi.h"
#include "platform/Types.h"

class CCancelableOperation {
 public:
  CCancelableOperation(IJobWindows* windows, bool showWindow)
      : m_windows(windows), m_showWindow(showWindow) {}
  virtual ~CCancelableOperation();
  CCancelableOperation(const CCancelableOperation&) = delete;
  CCancelableOperation& operator=(const CCancelableOperation&) = delete;

  // A Command Cancel window captioned `text`; FALSE when it cannot be
  // opened. Without job windows there is nothing to show, which is no
  // failure.
  [[nodiscard]] bool ShowCancelWindow(const std::string& text);
  // A progress window over the range min .. max of the job's own units at
  // `position`; FALSE when it cannot be opened (no job windows: TRUE).
  [[nodiscard]] bool ShowProgressWindow(const std::string& message, const std::string& caption,
                                        int min, int max, int position);
  // The bar at `value` of the range: (value - min) / (max - min) percent,
  // truncated; 0 for a range of no width.
  void SetProgress(int value);
  // Lets the window's events run; TRUE once the user cancelled (the cancel
  // flag is 1 then and the window is gone).
  [[nodiscard]] bool PollCancel();
  // Closes the window (nothing when none is open or the user closed it).
  void CloseJobWindow();

  int m_cancel = 0;  // 1 once the window was cancelled or closed
  [[nodiscard]] bool ShowsWindow() const { return m_showWindow; }
  [[nodiscard]] bool UserCancelled() const { return m_userCancelled; }

  // The bar position of `value` in min .. max, in percent.
  static int Percent(int value, int min, int max);

  // The error text of a transfer that the user cancelled.
  static constexpr char kCancelledText[] = " The transfer was cancelled by the user.\n";

 private:
  IJobWindows* m_windows;
  bool m_showWindow;
  std::unique_ptr<IJobWindow> m_window;
  bool m_userCancelled = false;
  int m_min = 0;
  int m_max = 0;
};
