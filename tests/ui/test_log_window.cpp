// The Log window and the log file: the file is a copy, with CR LF line
// ends, of the text the window received while it was open; the window's
// title names it; its toolbar buttons give their prompts; closing the window
// closes it; a write error is reported once, until a write succeeds again,
// and the file stays open.
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "ui/AppTestBed.h"
#include "ui/CommandIds.h"
#include "ui/LogView.h"
#include "support/FileSizeLimit.h"

namespace {

using apptest::ProfileText;

// Drives the started application through its document and toolbar, then compares the Log window's
// text, the bytes on disk and the window title. SetUp writes the profile before the emulator and
// the application start, and a failed start ends the test there. The helpers look the Log frame up
// again on each call, because a test may close the window and get another; they need a Log window
// to be open.
class LogWindow : public apptest::AppTestBed {
 protected:
  void SetUp() override {
    WriteProfile(ProfileText());
    ASSERT_TRUE(StartEmulator());
    ASSERT_TRUE(Start());
  }
  std::string LogTitle() { return app->FindFrame(ViewKind::kLog)->Title(); }
  QAction* LogButton(DWORD id) { return app->FindFrame(ViewKind::kLog)->ToolAction(id); }

  // Puts a CR before each LF, so "a\n" becomes "a\r\n". A CR already in the text is kept, so the
  // input must have bare LF line ends.
  static std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
};

TEST_F(LogWindow, TheFileHoldsTheWindowsTextBetweenItsLogonAndLogoffLines) {
  CWinKVZDoc& doc = Document();
  const std::string path = ScratchFile("run.log");
  EXPECT_EQ(LogTitle(), "KVZ-S2 Log");
  ASSERT_TRUE(doc.StartLogFile(false, path));
  EXPECT_EQ(LogTitle(), "KVZ-S2 Log : " + path);
  EXPECT_TRUE(LogButton(ID_LOGOFF)->isEnabled());
  // The window already holds the start-up text, which the file never received; the comparison
  // covers only what is added from this offset on.
  const std::size_t from = LogText().size();
  doc.OutputLog(" [Logon 2026/12/31 09:30:00]", true);
  // With false the text brings its own line end; the calls with true have one added, as the
  // expected text shows.
  doc.OutputLog(">Status read\n", false);
  doc.OutputLog(" *** finished ***", true);
  // The message reaches the log without its caption and with two line ends, hence the blank line
  // before the logoff line.
  app->ShowMessage(" A message for the log.", false, "Error:");
  doc.OutputLog(" [Logoff 2026/12/31 09:31:00]", true);
  ASSERT_TRUE(doc.StopLogFile());
  const std::string shown = LogText().substr(from);
  EXPECT_EQ(shown,
            " [Logon 2026/12/31 09:30:00]\n>Status read\n *** finished ***\n"
            " A message for the log.\n\n [Logoff 2026/12/31 09:31:00]\n");
  EXPECT_EQ(platform_test::ReadBytes(path), WithCrLf(shown));
  // After a logoff the separator stays with an empty name, unlike the plain title before the first
  // logon.
  EXPECT_EQ(LogTitle(), "KVZ-S2 Log : ");
  EXPECT_FALSE(LogButton(ID_LOGOFF)->isEnabled());

  // The window still takes text once the file is closed, so the file is compared again with the
  // text captured before.
  doc.OutputLog("after the logoff", true);
  EXPECT_EQ(platform_test::ReadBytes(path), WithCrLf(shown));
  EXPECT_NE(LogText().find("after the logoff"), std::string::npos);
}

TEST_F(LogWindow, LogonFromTheToolbarEmptiesAnExistingFile) {
  const std::string path = ScratchFile("old");
  platform_test::WriteBytes(path, "old text\r\n");
  // chosenFile is the test's answer to the file dialog, and requests records what the dialog was
  // asked for.
  chosenFile = path;
  LogButton(ID_LOGON)->trigger();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].filter, "Log Files (*.log)|*.log|All Files (*.*)|*.*||");
  EXPECT_EQ(requests[0].title, "KVZ-S2 Log File");
  EXPECT_EQ(requests[0].defaultExtension, "log");
  EXPECT_EQ(requests[0].mode, ui::FileDialogMode::kOpen);
  EXPECT_FALSE(requests[0].mustExist);
  // A name without an extension gets ".log".
  EXPECT_EQ(LogTitle(), "KVZ-S2 Log : " + path + ".log");
  EXPECT_TRUE(Document().IsLogFileOpen());
  // The first logon opened the name with ".log" added, so the old text has to go into that file
  // for the second logon to have something to empty.
  platform_test::WriteBytes(path + ".log", "old text\r\n");
  LogButton(ID_LOGON)->trigger();
  EXPECT_EQ(platform_test::ReadBytes(path + ".log"), "");
  chosenFile.reset();  // Cancel changes nothing
  LogButton(ID_LOGON)->trigger();
  EXPECT_TRUE(Document().IsLogFileOpen());
}

TEST_F(LogWindow, ClosingTheWindowClosesTheFileAndTheNextTextOpensAPlainWindow) {
  const std::string path = ScratchFile("closed.log");
  ASSERT_TRUE(Document().StartLogFile(false, path));
  EXPECT_TRUE(app->CloseViewWindow(ViewKind::kLog));
  EXPECT_FALSE(Document().IsLogFileOpen());
  EXPECT_FALSE(app->IsViewOpen(ViewKind::kLog));
  Document().OutputLog("next", true);
  ASSERT_TRUE(app->IsViewOpen(ViewKind::kLog));
  // Only the first Log window of the run shows the start-up result.
  EXPECT_EQ(LogText(), "next\n");
  EXPECT_EQ(LogTitle(), "KVZ-S2 Log");
  // Opening the file wrote nothing into it, and "next" came after it was closed.
  EXPECT_EQ(platform_test::ReadBytes(path), "");
}

TEST_F(LogWindow, TheFirstWindowShowsTheNewestLineOfTheStartUpText) {
  auto* view = dynamic_cast<CLogView*>(app->FindView(ViewKind::kLog));
  ASSERT_NE(view, nullptr);
  // Lets pending layout and scroll events run before the scroll bar is read.
  QApplication::processEvents();
  QScrollBar* bar = view->verticalScrollBar();
  // With a maximum of 0 the next check would hold without any scrolling.
  ASSERT_GT(bar->maximum(), 0) << "the start-up text fits the window: " << LogText();
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect()));
}

TEST_F(LogWindow, TheToolbarButtonsGiveTheirPromptsInTheStatusBar) {
  ASSERT_TRUE(Document().StartLogFile(false, ScratchFile("prompts.log")));  // Logoff enabled
  MainFrame().show();
  CChildFrame* frame = app->FindFrame(ViewKind::kLog);
  frame->mdiArea()->setActiveSubWindow(frame);  // in front of the script window
  QCoreApplication::processEvents();
  QToolBar* bar = nullptr;
  // Climbs from the first object that carries the action through its parents to the toolbar.
  // value(0) gives null for an empty list, which ends the loop and fails the assertion below.
  for (QObject* w = LogButton(ID_LOGON)->associatedObjects().value(0); w && !bar; w = w->parent())
    bar = qobject_cast<QToolBar*>(w);
  ASSERT_NE(bar, nullptr);
  const struct {
    DWORD id;
    const char* prompt;
  } cases[] = {{ID_LOGON, "Open existing log file."}, {ID_LOGOFF, "Close hte active log file."}};
  for (const auto& c : cases) {
    QWidget* button = bar->widgetForAction(LogButton(c.id));
    ASSERT_NE(button, nullptr);
    QTest::mouseMove(button);
    // The prompt appears only after events are handled, so the test waits up to 5 seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return MainFrame().statusBar()->currentMessage() == c.prompt; },
                                5000))
        << MainFrame().statusBar()->currentMessage().toStdString();
  }
}

TEST_F(LogWindow, AWriteErrorIsReportedOnceUntilAWriteSucceedsAndTheFileStaysOpen) {
  // On Linux this device opens normally but fails every write as if the disk were full, so the
  // logon succeeds and the errors come with the output.
  ASSERT_TRUE(Document().StartLogFile(false, "/dev/full"));
  Document().OutputLog("first", true);
  Document().OutputLog("second", true);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(captions, std::vector<std::string>{"Error:"});
  EXPECT_TRUE(Document().IsLogFileOpen());
  EXPECT_EQ(LogTitle(), "KVZ-S2 Log : /dev/full");
  EXPECT_TRUE(LogButton(ID_LOGOFF)->isEnabled());
  EXPECT_NE(LogText().find("first\nsecond\n"), std::string::npos);
}

// A file that cannot grow (a full disk) takes the lines again once it can:
// the error is shown once per failing stretch.
TEST_F(LogWindow, AFileThatCanGrowAgainTakesTheLinesAgain) {
  const std::string path = ScratchFile("full.log");
  ASSERT_TRUE(Document().StartLogFile(false, path));
  const std::string filler(4096, 'x');
  Document().OutputLog(filler, true);
  {
    // The limit is 4096 + 2 = 4098 bytes, the filler and its CR LF, so the file is already full
    // and the next lines fail. It ends with the block.
    platform_test::FileSizeLimit full(filler.size() + 2);
    Document().OutputLog("lost one", true);
    Document().OutputLog("lost two", true);
  }
  EXPECT_EQ(boxes.size(), 1u);
  ASSERT_TRUE(Document().IsLogFileOpen());
  Document().OutputLog("back", true);
  // The successful write adds no box, but it ends the failing stretch, so the next failure counts
  // as new.
  EXPECT_EQ(boxes.size(), 1u);
  {
    // The limit is the size read from disk, so it holds whatever the failed writes left there.
    platform_test::FileSizeLimit full(uitest::ReadFile(path).size());
    Document().OutputLog("lost three", true);
  }
  EXPECT_EQ(boxes.size(), 2u);  // failing again after a success: reported again
  EXPECT_TRUE(Document().StopLogFile());
  const std::string file = uitest::ReadFile(path);
  // rfind from position 0 can match only at the start, so this checks that the file begins with
  // the filler line.
  EXPECT_EQ(file.rfind(filler + "\r\n", 0), 0u);
  EXPECT_NE(file.find("back\r\n"), std::string::npos) << file.substr(filler.size());
}

}  // namespace
