#pragma once
// The user interface as the document uses it (DocumentUi): the Log window,
// message boxes and questions, the wait cursor, the views' update hints and
// the message pump and the job windows, over the application's windows.
#include "operations/DocumentUi.h"

class CWinKVZApp;

class CAppDocumentUi : public ILogWindow,
                       public IMessageBoxes,
                       public IWaitCursor,
                       public IViewUpdates,
                       public IMessagePump,
                       public IJobWindows {
 public:
  explicit CAppDocumentUi(CWinKVZApp& app) : m_app(app) {}

  // ---- ILogWindow ----
  [[nodiscard]] bool IsLogWindowOpen() override;
  // The "Log Window" command, run at once on the main window; FALSE while
  // there is no main window.
  [[nodiscard]] bool OpenLogWindow() override;
  void AppendLogText(const std::string& text) override;
  void LogFileChanged(const std::string& path) override;
  [[nodiscard]] bool ChooseLogFile(std::string& path) override;

  // ---- IMessageBoxes ----
  void ShowMessageBox(const std::string& text, const std::string& caption,
                      MessageIcon icon) override;
  [[nodiscard]] bool AskYesNo(const std::string& text, const std::string& caption) override;

  // ---- IWaitCursor ----
  void BeginWaitCursor() override;
  void RestoreWaitCursor() override;
  void EndWaitCursor() override;

  // ---- IViewUpdates, IMessagePump ----
  void UpdateAllViews(int hint) override;
  // Runs the events waiting in the queue, then returns.
  void PumpWaitingMessages() override;

  // ---- IJobWindows ----
  // The progress window over the window active at the moment (the main
  // window when none is), the Command Cancel window over the main window.
  std::unique_ptr<IJobWindow> OpenProgressWindow(const std::string& message,
                                                 const std::string& caption) override;
  std::unique_ptr<IJobWindow> OpenCancelWindow(const std::string& caption) override;
  // TRUE while a job holds its window, that is while the job may let the
  // events run in the middle of a programmer command: no window may talk
  // to the programmer from an event then.
  [[nodiscard]] static bool JobRunning();

 private:
  CWinKVZApp& m_app;
};
