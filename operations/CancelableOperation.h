#pragma once
// The base of the programmer-RAM jobs (HEX download and upload, device
// dump): a cancel flag, whether the job shows its window, and the job
// windows of the user interface. A job opens at most one window per run and
// closes it at its end; without the user interface's job windows a job
// shows nothing.
#include <memory>
#include <string>

#include "operations/DocumentUi.h"

class CCancelableOperation {
 public:
  CCancelableOperation(IJobWindows* windows, bool showWindow)
      : m_windows(windows), m_showWindow(showWindow) {}
  virtual ~CCancelableOperation() = default;
  CCancelableOperation(const CCancelableOperation&) = delete;
  CCancelableOperation& operator=(const CCancelableOperation&) = delete;

  // A progress window over the range min .. max of the job's own units at
  // `position`; FALSE when it cannot be opened. Without job windows there
  // is nothing to show, which is no failure.
  bool ShowProgressWindow(const std::string& message, const std::string& caption, int min,
                          int max, int position);
  // The bar at `value` of the range: (value - min) / (max - min) percent,
  // truncated; 0 for a range of no width.
  void SetProgress(int value);
  // Closes the window (nothing when none is open or the user closed it).
  void CloseJobWindow();

  int m_cancel = 0;  // 1 once the window was cancelled or closed
  bool ShowsWindow() const { return m_showWindow; }

  // The bar position of `value` in min .. max, in percent.
  static int Percent(int value, int min, int max);

 private:
  IJobWindows* m_windows;
  bool m_showWindow;
  std::unique_ptr<IJobWindow> m_window;
  int m_min = 0;
  int m_max = 0;
};
