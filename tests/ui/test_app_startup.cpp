// The application's start-up and shut-down in the test's own process, on
// the emulated programmer: the windows it opens and in which order, the
// single instance, the script-mode connect, the main frame's close and what
// the end of the run writes and sends.
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/NamedMutex.h"
#include "ui/AboutDlg.h"
#include "ui/AppTestBed.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/dialogs/CommandDlg.h"

namespace {

using apptest::ProfileText;

class AppStartup : public apptest::AppTestBed {};

std::vector<DWORD> OpenWindowIds() { return CChildFrame::OpenWindows().Ids(); }

// The first frame of the kind.
CChildFrame* Frame(CWinKVZApp& app, ViewKind kind) { return app.FindFrame(kind); }

using apptest::AnswerModals;

TEST_F(AppStartup, ScriptModeOpensTheWindowsOfTheLastRunThenTheLogAndScriptWindows) {
  WriteProfile(ProfileText("32802, 32796, 32780, "));
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start({"-Script", "other.pbt"})) << (boxes.empty() ? "" : boxes[0]);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(app->IsScriptMode());
  EXPECT_TRUE(app->HoldsMutex());
  EXPECT_EQ(FrameTitles(), (std::vector<std::string>{"Com I/F Status", "KVZ-S2 RAM Data",
                                                     "Device Status", "KVZ-S2 Log",
                                                     "Script : startup.pbt"}));
  EXPECT_EQ(OpenWindowIds(), (std::vector<DWORD>{32802, 32796, 32780, 32784, 32847}));
  // The first Log window starts with the start-up's environment text.
  EXPECT_EQ(LogText().rfind(">Environment Setting", 0), 0u) << LogText();
  EXPECT_NE(LogText().find("KF8A100"), std::string::npos);
  EXPECT_EQ(ProgrammerLineRate(), 115200u);

  // A second command for an open window only activates it.
  EXPECT_TRUE(app->OnCommand(ID_TB_LOG_WINDOW));
  EXPECT_EQ(FrameTitles().size(), 5u);
  EXPECT_EQ(OpenWindowIds().back(), DWORD{32847});

  // The status windows have the size of their forms; the log window not.
  for (ViewKind kind : {ViewKind::kMcu, ViewKind::kSerial}) {
    CChildFrame* frame = Frame(*app, kind);
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  }
  EXPECT_NE(Frame(*app, ViewKind::kLog)->minimumSize(), Frame(*app, ViewKind::kLog)->maximumSize());

  ASSERT_TRUE(Close());
  EXPECT_NE(Profile().find("ResumeMenuID=32802, 32796, 32780, 32784, 32847, \r\n"),
            std::string::npos);
  EXPECT_EQ(ProfileValue("Korvan-Bar0", "BarID"), "59392");
  End();
  // The end hands the programmer back at 9600 baud and saves the placements.
  EXPECT_EQ(ProgrammerLineRate(), 9600u);
  for (const char* key :
       {"MainWindow", "SerialStatus", "MCUStatus", "LogWindow", "BatchWindow", "MemoryWindow"})
    EXPECT_EQ(ProfileValue("Resume", key).rfind("44, 0, 1, ", 0), 0u) << key;
}

TEST_F(AppStartup, ANormalStartSetsUpThroughTheEnvironmentAndOffsetDialogs) {
  WriteProfile(ProfileText());
  // The programmer runs the firmware of the firmware file: no update is offered.
  programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
  ASSERT_TRUE(StartEmulator());
  AnswerModals({true, true});
  ASSERT_TRUE(Start({})) << (boxes.empty() ? "" : boxes[0]);
  EXPECT_FALSE(app->IsScriptMode());
  EXPECT_EQ(FrameTitles(), std::vector<std::string>{"KVZ-S2 Log"});
  EXPECT_EQ(LogText().rfind(">Environment Setting", 0), 0u) << LogText();
  EXPECT_EQ(Document().m_mcuInfo.settingDone, 1);
}

TEST_F(AppStartup, PlacementsComeBackAndAMaximizedChildKeepsItsSavedOne) {
  const std::string log = "44, 0, 1, 0, 0, -4, -4, 100, 500, 40, 300";  // left, right, top, bottom
  WriteProfile(ProfileText("32784, 32780, ") + "MCUStatus=44, 0, 2, 0, 0, -4, -4, 30, 400, 20, 300\n" +
               "LogWindow=" + log + "\n" +
               "MainWindow=44, 0, 3, 0, 0, -4, -4, 5, 905, 6, 706\n");
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  // Saved maximized: shown maximized although the information file says normal.
  EXPECT_TRUE(MainFrame().isMaximized());
  CChildFrame* mcu = Frame(*app, ViewKind::kMcu);
  EXPECT_EQ(mcu->pos(), QPoint(30, 20));  // saved minimized comes back normal, at its place
  EXPECT_FALSE(mcu->isMinimized());
  CChildFrame* logFrame = Frame(*app, ViewKind::kLog);
  EXPECT_EQ(logFrame->geometry(), QRect(100, 40, 400, 260));
  const QSize mcuSize = mcu->size();
  logFrame->showMaximized();
  ASSERT_TRUE(Close());
  End();
  EXPECT_EQ(ProfileValue("Resume", "LogWindow"), log);
  EXPECT_EQ(ProfileValue("Resume", "MCUStatus"), "44, 0, 1, 0, 0, -4, -4, 30, " +
                                                     std::to_string(30 + mcuSize.width()) + ", 20, " +
                                                     std::to_string(20 + mcuSize.height()));
}

// Places saved on a larger screen come back where they can be seen: the
// main window on the screen, a child in the window area; the minimized and
// maximized positions of the records are written back as they were stored.
TEST_F(AppStartup, PlacesOutsideEveryScreenComeBackOnItAndTheStoredPositionsStay) {
  WriteProfile(ProfileText("32784, ") +
               "LogWindow=44, 0, 1, -1, -1, -1, -1, 3000, 3400, 2000, 2300\n"
               "MainWindow=44, 0, 1, -1, -1, -1, -1, 3000, 3640, 2000, 2480\n");
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(MainFrame().geometry()))
      << MainFrame().geometry().x() << "," << MainFrame().geometry().y() << " on "
      << screen.width() << "x" << screen.height();
  EXPECT_EQ(MainFrame().size(), QSize(640, 480));
  CChildFrame* logFrame = Frame(*app, ViewKind::kLog);
  const QRect area = logFrame->mdiArea()->viewport()->rect();
  EXPECT_TRUE(area.intersects(logFrame->geometry()))
      << logFrame->geometry().x() << "," << logFrame->geometry().y() << " in " << area.width()
      << "x" << area.height();
  ASSERT_TRUE(Close());
  End();
  for (const char* key : {"MainWindow", "LogWindow"})
    EXPECT_EQ(ProfileValue("Resume", key).rfind("44, 0, 1, -1, -1, -1, -1, ", 0), 0u)
        << key << ": " << ProfileValue("Resume", key);
}

TEST_F(AppStartup, TheMainFrameRefusesToCloseWhileDeviceEntryIsOn) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  Document().m_mcuInfo.deviceEntryOn = 1;
  EXPECT_FALSE(Close());
  EXPECT_EQ(boxes, std::vector<std::string>{" Please do device entry off."});
  EXPECT_EQ(captions, std::vector<std::string>{"Error:"});
  EXPECT_TRUE(MainFrame().isVisible());
  EXPECT_EQ(ProfileValue("Resume", "ResumeMenuID"), "<absent>");
  EXPECT_EQ(ProfileValue("Korvan-Bar0", "State"), "<absent>");
  Document().m_mcuInfo.deviceEntryOn = 0;
  EXPECT_TRUE(Close());
}

// An end asked for from outside (SIGTERM, SIGINT, SIGHUP) waits for no
// one: a device still in entry is switched off and the run ends, whether the
// programmer answers or has gone.
class EndRequest : public apptest::AppTestBed, public ::testing::WithParamInterface<bool> {};

TEST_P(EndRequest, SwitchesDeviceEntryOffAndEndsTheRun) {
  const bool programmerGone = GetParam();
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  Document().m_mcuInfo.deviceEntryOn = 1;
  if (programmerGone) pty.Stop();
  app->RequestEnd();
  EXPECT_FALSE(MainFrame().isVisible());
  EXPECT_EQ(Document().m_mcuInfo.deviceEntryOn, 0);
  EXPECT_NE(LogText().find(">Device entry Off"), std::string::npos) << LogText();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), " Please do device entry off."), 0);
}

INSTANTIATE_TEST_SUITE_P(AppStartup, EndRequest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ProgrammerGone" : "ProgrammerThere"; });

TEST_F(AppStartup, OnlyOneInstanceUnlessTheInformationFileSwitchesTheCheckOff) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  platform::NamedMutex other(kSingleInstanceMutex);
  ASSERT_TRUE(other.TryLock());
  EXPECT_FALSE(Start());
  EXPECT_EQ(boxes, std::vector<std::string>{kAnotherInstanceMessage});
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  End();

  platform_test::TempFolder home;
  std::filesystem::copy(devtest::FixturesDir(), home.Path(), std::filesystem::copy_options::recursive);
  std::string inf = platform_test::ReadBytes(home / "KVZS2.INF");
  inf.replace(inf.find("Mutex check : ON"), 16, "Mutex check : OFF");
  platform_test::WriteBytes(home / "KVZS2.INF", inf);
  platform_test::ScopedEnv folder("WINKVZ2_HOME", home.Path());
  EXPECT_TRUE(Start());
  EXPECT_FALSE(app->HoldsMutex());
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(AppStartup, ALockFileThatCannotBeOpenedIsReportedAsThat) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  const std::string lockFile = platform::NamedMutex(kSingleInstanceMutex).LockFilePath();
  std::filesystem::create_directories(lockFile);
  EXPECT_FALSE(Start());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "The lock file " + lockFile + " cannot be opened or created.\n" +
                          std::strerror(EISDIR));
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  std::filesystem::remove(lockFile);
}

TEST_F(AppStartup, AMissingInformationFileEndsTheRunWithItsText) {
  platform_test::TempFolder home;
  platform_test::ScopedEnv folder("WINKVZ2_HOME", home.Path());
  EXPECT_FALSE(Start());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("KVZS2.INF"), std::string::npos) << boxes[0];
  EXPECT_EQ(captions[0], "Error:");
}

TEST_F(AppStartup, ScriptModeGivesUpWhenTheProgrammerCannotBeReached) {
  WriteProfile(ProfileText());
  platform_test::TempFolder nowhere;
  platform_test::ScopedEnv com1("WINKVZ2_COM1", nowhere / "no-such-port");
  EXPECT_FALSE(Start({"SCRIPT"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(captions[0], "Error:");
  EXPECT_NE(boxes[0].find("transmission"), std::string::npos) << boxes[0];
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  EXPECT_FALSE(Document().IsPortOpen());
}

TEST_F(AppStartup, MenusAndToolbarHoldEveryCommandAndOnlyTheFinishedOnesAreEnabled) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  for (const CommandInfo& c : CommandTable()) {
    QAction* action = MainFrame().MenuAction(c.id);
    ASSERT_NE(action, nullptr) << c.id;
    EXPECT_EQ(ui::FromQt(action->text()), c.menuText);
  }
  std::vector<DWORD> buttons;
  for (DWORD id : MainToolbar()) {
    if (id) buttons.push_back(id);
  }
  for (DWORD id : buttons) EXPECT_NE(MainFrame().ToolAction(id), nullptr) << id;
  MainFrame().RefreshCommands();
  for (DWORD id : {ID_ENVIRONMENT, ID_TB_ENVIRONMENT, ID_OFFSET, ID_TB_OFFSET,
                   ID_DEVICE_STATUS_WINDOW, ID_COM_STATUS_WINDOW, ID_LOG_WINDOW, ID_SCRIPT_WINDOW,
                   ID_COMMAND_COUNT_WINDOW, ID_INPUT_PARAMETER_SAVE, ID_APP_ABOUT, ID_APP_EXIT,
                   ID_DUMP_WINDOW, ID_DOWNLOAD, ID_RAM_FILL})
    EXPECT_TRUE(MainFrame().MenuAction(HandlerIdOf(id))->isEnabled()) << id;
  for (DWORD id : {ID_ERASE})
    EXPECT_FALSE(MainFrame().MenuAction(id)->isEnabled()) << id;
  EXPECT_FALSE(MainFrame().ToolAction(ID_TB_ERASE)->isEnabled());
}

TEST_F(AppStartup, TheAboutBoxAsksTheProgrammerForItsVersions) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  Document().m_mcuInfo.systemVersion.clear();
  CAboutDlg about(Document());
  EXPECT_EQ(ui::FromQt(about.windowTitle()), "About WinKvzS2");
  EXPECT_EQ(about.ControlText(aboutctl::SystemVersion), "System  Version 1.00.16");
  EXPECT_EQ(about.ControlText(aboutctl::MonitorVersion), "Monitor  Version 1.00.16");
  EXPECT_EQ(about.ControlText(aboutctl::ProgramVersion), "WinKvzS2  Version 1.02.40a");
  EXPECT_EQ(about.ControlText(aboutctl::InfVersion), "KVZS2.INF Version 1.00.03");
  EXPECT_EQ(about.ControlText(aboutctl::TableVersion),
            "Flash8.tbl Version " + Document().m_mcuInfo.GetTableVersion());
}

TEST_F(AppStartup, TheEnvironmentCommandSetsUpAgainAndLogsItUnlessCancelled) {
  WriteProfile(ProfileText());
  // The programmer runs the firmware of the firmware file: no update is offered.
  programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  QCoreApplication::processEvents();  // the start-up script of script mode runs
  const std::string before = LogText();
  AnswerModals({false});
  EXPECT_TRUE(app->OnCommand(ID_TB_ENVIRONMENT));
  EXPECT_EQ(LogText(), before);  // cancelled: nothing logged

  AnswerModals({true, true});  // the Environment Setting dialog, then the Offset dialog
  EXPECT_TRUE(app->OnCommand(ID_ENVIRONMENT));
  EXPECT_EQ(Document().GetStatus(), 0u);
  EXPECT_GT(LogText().size(), before.size());
  EXPECT_NE(LogText().find(">Environment Setting", before.size()), std::string::npos);
}

}  // namespace
