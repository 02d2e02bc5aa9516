#pragma once
// The user interface as the document uses it (DocumentUi): the Log window,
// message boxes and questions, the wait cursor, the views' update hints and
// the message pump, over the application's windows.
#include "operations/DocumentUi.h"

class CWinKVZApp;

class CAppDocumentUi : public ILogWindow,
                       public IMessageBoxes,
                       public IWaitCursor,
                       public IViewUpdates,
                       public IMessagePump {
 public:
  explicit CAppDocumentUi(CWinKVZApp& app) : m_app(app) {}

  // ---- ILogWindow ----
  bool IsLogWindowOpen() override;
  // The "Log Window" command, run at once on the main window; FALSE while
  // there is no main window.
  bool OpenLogWindow() override;
  void AppendLogText(const std::string& text) override;
  void LogFileChanged(const std::string& path) override;
  bool ChooseLogFile(std::string& path) override;

  // ---- IMessageBoxes ----
  void ShowMessageBox(const std::string& text, const std::string& caption,
                      MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;

  // ---- IWaitCursor ----
  void BeginWaitCursor() override;
  void RestoreWaitCursor() override;
  void EndWaitCursor() override;

  // ---- IViewUpdates, IMessagePump ----
  void UpdateAllViews(int hint) override;
  // Runs the events waiting in the queue, then returns.
  void PumpWaitingMessages() override;

 private:
  CWinKVZApp& m_app;
};
