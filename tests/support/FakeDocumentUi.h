#pragma once
// The user interface as the document sees it, for headless tests: every
// part of DocumentUi in one object that records what the document asked
// for and answers as the test says.
//
//   test_support::FakeDocumentUi ui;
//   CWinKVZDoc doc;
//   doc.SetUi(ui.Parts());
//   ui.environment = [](CMcuInfo& working) { return false; };  // Cancel
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "operations/DocumentUi.h"

namespace test_support {

class FakeDocumentUi : public ILogWindow,
                       public IMessageBoxes,
                       public IWaitCursor,
                       public IViewUpdates,
                       public IMessagePump,
                       public IJobWindows,
                       public ISetupDialogs {
 public:
  struct Box {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::kError;
  };

  // All parts pointing at this object.
  DocumentUi Parts();

  // ---- Log window ----
  bool logWindowOpen = false;
  bool logWindowCanOpen = true;  // OpenLogWindow succeeds
  int logWindowOpens = 0;
  std::string logText;           // everything appended
  std::vector<std::string> logFileTitles;
  std::string chosenLogFile;     // ChooseLogFile's answer ("" = Cancel)

  bool IsLogWindowOpen() override { return logWindowOpen; }
  bool OpenLogWindow() override;
  void AppendLogText(const std::string& text) override { logText += text; }
  void LogFileChanged(const std::string& path) override { logFileTitles.push_back(path); }
  bool ChooseLogFile(std::string& path) override;

  // ---- Boxes and questions ----
  std::vector<Box> boxes;
  std::vector<std::string> questions;
  bool answerYes = true;

  void ShowMessageBox(const std::string& text, const std::string& caption,
                      MessageIcon icon) override {
    boxes.push_back({text, caption, icon});
  }
  bool AskYesNo(const std::string& text, const std::string&) override {
    questions.push_back(text);
    return answerYes;
  }

  // ---- Wait cursor ----
  int cursorDepth = 0;     // begun and not ended
  int cursorBegins = 0;

  void BeginWaitCursor() override {
    ++cursorDepth;
    ++cursorBegins;
  }
  void RestoreWaitCursor() override {}
  void EndWaitCursor() override { --cursorDepth; }

  // ---- Views and pump ----
  std::vector<int> hints;
  int pumps = 0;

  void UpdateAllViews(int hint) override { hints.push_back(hint); }
  void PumpWaitingMessages() override { ++pumps; }

  // ---- Job windows ----
  struct Job {
    std::string caption;
    std::string message;
    bool cancelWindow = false;  // a Command Cancel window (else a progress window)
    std::vector<int> progress;
    bool closed = false;
    int closedAgain = 0;  // Close calls on a window that was closed already
    int eventRuns = 0;    // ProcessEvents calls
    bool cancel = false;  // the user's Cancel, as the test sets it
  };
  std::vector<std::shared_ptr<Job>> jobs;
  bool jobWindowsCanOpen = true;
  // Runs at every ProcessEvents of a job window (a test presses Cancel).
  std::function<void(Job&)> whileJobRuns;
  // Runs at every SetProgress (a test presses Cancel while the job works,
  // between two of its event runs).
  std::function<void(Job&)> whileJobShows;

  std::unique_ptr<IJobWindow> OpenProgressWindow(const std::string& message,
                                                 const std::string& caption) override;
  std::unique_ptr<IJobWindow> OpenCancelWindow(const std::string& caption) override;

  // ---- Set-up dialogs ----
  // The Environment Setting dialog: default OK without changes.
  std::function<bool(CMcuInfo& working)> environment;
  int environmentRuns = 0;
  // The firmware update dialog: default Cancel.
  std::function<bool(CWinKVZDoc& document)> firmwareUpdate;
  int firmwareRuns = 0;
  int offsetRuns = 0;
  int dialogDefaultsRuns = 0;
  // Map-file download: its status text and bar positions.
  std::vector<std::string> transferTexts;
  std::vector<int> transferProgress;
  int mapFileWindows = 0;

  bool EditEnvironment(CMcuInfo& working) override;
  bool RunFirmwareUpdate(CWinKVZDoc& document) override;
  std::unique_ptr<ITransferProgress> OpenMapFileDownload() override;
  void EditOffsets() override { ++offsetRuns; }
  void SetDialogDefaults() override { ++dialogDefaultsRuns; }

  // A progress bar that records into transferTexts and transferProgress.
  std::unique_ptr<ITransferProgress> MakeTransferProgress();
};

}  // namespace test_support
