// The main window's commands in the running application on the emulated
// programmer: what each command opens or runs, the toggles' keys, the
// Environment and Offset setting commands, the commands of the views, and
// the command count window with its Reset and Save.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/CommandParams.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "ui/AppTestBed.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/CountReport.h"
#include "ui/CountView.h"
#include "ui/MemoryView.h"
#include "ui/StatusTexts.h"
#include "ui/StatusViews.h"
#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/DialogDefaults.h"

namespace {

using apptest::ProfileText;

class CommandWindow : public apptest::AppTestBed {
 protected:
  // Answers the modal windows as they come up and notes the class of each.
  void AnswerModals(std::vector<bool> answers) {
    apptest::AnswerModals(std::move(answers), &modals);
  }

  void StartApp() {
    WriteProfile(ProfileText());
    programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
    ASSERT_TRUE(StartEmulator());
    ASSERT_TRUE(Start());
    QCoreApplication::processEvents();  // the start-up script of script mode runs
  }

  CMcuInfo& Info() { return Document().m_mcuInfo; }
  std::string DeviceKey(const char* key) { return ProfileValue("F8-UNIT KF8A100", key); }
  void WriteDeviceKey(const char* key, const char* value) {
    platform::WriteProfileString("F8-UNIT KF8A100", key, value, platform::ProfilePath());
  }
  CCountView* CountView() { return dynamic_cast<CCountView*>(app->FindView(ViewKind::kCount)); }

  std::vector<std::string> modals;
};

TEST_F(CommandWindow, TogglesWriteTheirKeyWhenSwitchedAndNeverFromARefresh) {
  StartApp();
  Info().devices[static_cast<std::size_t>(Info().selectedDevice)].hiSpeedVerifyPresent = 1;
  struct Case {
    DWORD id;
    const char* key;
  } cases[] = {
      {ID_HIGH_SPEED_VERIFY, "High speed Verify check"},
      {ID_DWORD_CHECKSUM_VIEW, "Dword Check Sum"},
      {ID_HIGH_SPEED_BLANK, nullptr},  // not on this device: disabled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    if (!c.key) {
      EXPECT_FALSE(app->OnCommand(c.id));
      continue;
    }
    ASSERT_TRUE(app->OnCommand(c.id));
    EXPECT_EQ(DeviceKey(c.key), "1");
    EXPECT_TRUE(MainFrame().MenuAction(c.id)->isChecked());
    // A refresh of the menus, as when a menu opens, writes nothing.
    WriteDeviceKey(c.key, "7");
    MainFrame().RefreshCommands();
    app->UpdateAllViews(HINT_SETTING_CHANGED);
    EXPECT_EQ(DeviceKey(c.key), "7");
    ASSERT_TRUE(app->OnCommand(c.id));
    EXPECT_EQ(DeviceKey(c.key), "0");
    EXPECT_FALSE(MainFrame().MenuAction(c.id)->isChecked());
  }
  ASSERT_TRUE(app->OnCommand(ID_INPUT_PARAMETER_SAVE));
  EXPECT_EQ(ProfileValue("Device Command Aux.", "Input Parameter Save"), "1");
  EXPECT_TRUE(MainFrame().MenuAction(ID_INPUT_PARAMETER_SAVE)->isChecked());
}

TEST_F(CommandWindow, EnvironmentCancelledSendsNoHintAndKeepsTheDialogDefaults) {
  StartApp();
  ASSERT_TRUE(app->OnCommand(ID_DEVICE_STATUS_WINDOW));
  auto* status = dynamic_cast<CMCUView*>(app->FindView(ViewKind::kMcu));
  ASSERT_NE(status, nullptr);
  // A setting-changed hint would fill the field again.
  auto* deviceType = dynamic_cast<QLabel*>(ui::FindControl(status, mcuview::DeviceType));
  ASSERT_NE(deviceType, nullptr);
  deviceType->setText("MARK");
  SetBlankDefaults({"00000001", "00000002", "00000003", "00000004"});

  AnswerModals({false});
  EXPECT_TRUE(app->OnCommand(ID_TB_ENVIRONMENT));
  EXPECT_EQ(modals, std::vector<std::string>{"CEnvSettingDlg"});
  EXPECT_EQ(status->ControlText(mcuview::DeviceType), "MARK");
  EXPECT_EQ(RememberedBlankValues(), (AreaRanges{"00000001", "00000002", "00000003", "00000004"}));

  // Accepted: the hint and the device's defaults.
  AnswerModals({true, true});
  EXPECT_TRUE(app->OnCommand(ID_ENVIRONMENT));
  EXPECT_EQ(Document().GetStatus(), 0u);
  EXPECT_EQ(status->ControlText(mcuview::DeviceType), "KF8A100");
  EXPECT_EQ(RememberedBlankValues(), (AreaRanges{"00004000", "0000FFFF", "00001000", "00001FFF"}));
}

TEST_F(CommandWindow, OffsetSettingLogsItsBlockOnlyWhenAccepted) {
  StartApp();
  const std::string before = LogText();
  AnswerModals({false});
  EXPECT_TRUE(app->OnCommand(ID_OFFSET));
  EXPECT_EQ(LogText(), before);
  AnswerModals({true});
  EXPECT_TRUE(app->OnCommand(ID_TB_OFFSET));
  EXPECT_EQ(modals, (std::vector<std::string>{"COffsetDlg", "COffsetDlg"}));
  const std::string added = LogText().substr(before.size());
  EXPECT_EQ(added.rfind(">Offset Setting \n [RAM Offset] \n  ", 0), 0u) << added;
  EXPECT_NE(added.find("Offset Dump View : "), std::string::npos) << added;
  EXPECT_NE(added.find(" [MCU Offset] \n"), std::string::npos) << added;

  // The offsets in force (saved for the device), each in its place of the block.
  ASSERT_TRUE(app->GetDocument()->SetOffset(0x1000, 0x2000, 0x5000, 0x6000, 0x3000, 0x4000,
                                            0x7000, 0x8000, 1, true));
  const std::string before2 = LogText();
  AnswerModals({true});
  EXPECT_TRUE(app->OnCommand(ID_OFFSET));
  EXPECT_EQ(LogText().substr(before2.size()),
            ">Offset Setting \n [RAM Offset] \n  00001000H -> 00002000H\n  Offset Dump View : ON\n"
            " [MCU Offset] \n  00003000H -> 00004000H\n *** finished ***\n\n");
}

TEST_F(CommandWindow, EveryRegisteredDialogCommandOpensItsDialog) {
  StartApp();
  Info().deviceEntryOn = 1;  // devices that need entry
  const DWORD dialogs[] = {ID_DOWNLOAD, ID_UPLOAD, ID_RAM_CHECKSUM, ID_RAM_FILL, ID_RAM_MOVE,
                           ID_RAM_COPY, ID_RAM_CLEAR, ID_RAM_EXCHANGE, ID_RAM_FIND, ID_ERASE,
                           ID_BLANK, ID_READ, ID_PROGRAM, ID_VERIFY, ID_DEVICE_MACRO,
                           ID_BOOT_READ, ID_BP_SET, ID_SUM_READ, ID_CRC_SUM_READ,
                           ID_CHECKSUM_READ, ID_CHECKSUM_PROGRAM, ID_DEVICE_ENTRY_OFF,
                           ID_APP_ABOUT};
  for (DWORD id : dialogs) {
    if (!app->HasHandler(id) || !app->GetCommandState(id).enabled) continue;
    SCOPED_TRACE(id);
    modals.clear();
    AnswerModals({false});
    EXPECT_TRUE(app->OnCommand(id));
    EXPECT_EQ(modals.size(), 1u);
  }
  // Block Set reads the lock bits before it shows. The entry above is only
  // a flag, so the target refuses the read: the error is told and the
  // dialog ends before it is shown.
  boxes.clear();
  EXPECT_TRUE(app->OnCommand(ID_BLOCK_SET));
  EXPECT_EQ(boxes, std::vector<std::string>{" Device error (01)\n"});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  Info().deviceEntryOn = 0;
}

TEST_F(CommandWindow, WindowCommandsOpenOnceAndTheDumpWindowOpensWithItsView) {
  StartApp();
  for (DWORD id : {ID_DEVICE_STATUS_WINDOW, ID_COM_STATUS_WINDOW, ID_COMMAND_COUNT_WINDOW}) {
    const std::size_t before = MainFrame().ChildFrames().size();
    EXPECT_TRUE(app->OnCommand(id)) << id;
    EXPECT_TRUE(app->OnCommand(id)) << id;  // a second command only activates it
    EXPECT_EQ(MainFrame().ChildFrames().size(), before + 1) << id;
  }
  EXPECT_EQ(app->FindFrame(ViewKind::kCount)->Title(), "Command Counter");
  // The dump window's command is enabled and opens the dump window.
  EXPECT_TRUE(app->GetCommandState(ID_DUMP_WINDOW).enabled);
  EXPECT_TRUE(app->OnCommand(ID_DUMP_WINDOW));
  EXPECT_NE(dynamic_cast<CMemoryView*>(app->FindView(ViewKind::kMemory)), nullptr);
}

// A view that owns the Save command.
class SavingView : public QWidget, public IAppView {
 public:
  ViewKind Kind() const override { return ViewKind::kBatch; }
  QWidget* Widget() override { return this; }
  bool OnViewCommand(DWORD id) override {
    saves += id == ID_FILE_SAVE ? 1 : 0;
    return id == ID_FILE_SAVE;
  }
  CommandUiState ViewCommandState(DWORD id) const override { return {id == ID_FILE_SAVE, false}; }
  int saves = 0;
};

TEST_F(CommandWindow, TheViewsCommandsAreDisabledUnlessTheActiveViewTakesThem) {
  StartApp();
  (void)app->ActivateViewWindow(ViewKind::kLog);  // the script window takes Save
  for (DWORD id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT_SETUP, ID_FILE_PRINT,
                   ID_FILE_PRINT_PREVIEW, ID_DUMP_START_ADDRESS}) {
    EXPECT_FALSE(app->GetCommandState(id).enabled) << id;
    EXPECT_FALSE(app->OnCommand(id)) << id;
  }
  auto* frame = new CChildFrame({"TestWindow", "Test", 0, false});
  auto* view = new SavingView;
  MainFrame().AddChildFrame(frame);
  (void)frame->Create(view);  // the test view cannot fail
  frame->show();
  MainFrame().MdiArea()->setActiveSubWindow(frame);
  EXPECT_TRUE(app->GetCommandState(ID_FILE_SAVE).enabled);
  EXPECT_FALSE(app->GetCommandState(ID_FILE_OPEN).enabled);
  EXPECT_TRUE(app->OnCommand(ID_FILE_SAVE));
  EXPECT_EQ(view->saves, 1);
  EXPECT_FALSE(app->OnCommand(ID_DUMP_START_ADDRESS));
}

TEST_F(CommandWindow, TheCountWindowFollowsCountedCommandsResetsAndSavesItsReport) {
  StartApp();
  ASSERT_TRUE(app->OnCommand(ID_COMMAND_COUNT_WINDOW));
  CCountView* view = CountView();
  ASSERT_NE(view, nullptr);
  const CountRowIds read = kCountRowIds[COUNT_READ];
  const int totalBefore = Info().commandCounts[COUNT_READ].totalExecutions;
  EXPECT_EQ(view->FieldText(read.total), std::to_string(totalBefore));

  // A counted command on the programmer, succeeded or not, refreshes the view.
  CommandParams params;
  params.command = 0x8200;
  params.rangeStart = 0x4000;
  params.rangeEnd = 0x40FF;
  (void)Document().Read(params, true);  // counted whether it succeeds or not
  EXPECT_EQ(Info().commandCounts[COUNT_READ].totalExecutions, totalBefore + 1);
  for (const auto& [id, text] : CountFieldTexts(Info())) EXPECT_EQ(view->FieldText(id), text) << id;
  EXPECT_EQ(view->FieldText(read.total), std::to_string(totalBefore + 1));

  // Other hints leave the fields as they are.
  Info().commandCounts[COUNT_READ].executions = 99;
  app->UpdateAllViews(HINT_SETTING_CHANGED);
  app->UpdateAllViews(HINT_RAM_CHANGED);
  EXPECT_NE(view->FieldText(read.execution), "99");
  app->UpdateAllViews(HINT_COUNT_CHANGED);
  EXPECT_EQ(view->FieldText(read.execution), "99");

  // Reset: 0 since the last reset, the totals kept, all saved at once.
  view->Button(countctl::Reset)->click();
  EXPECT_EQ(view->FieldText(read.execution), "0");
  EXPECT_EQ(view->FieldText(read.normal), "0");
  EXPECT_EQ(view->FieldText(read.error), "0");
  EXPECT_EQ(view->FieldText(read.total), std::to_string(totalBefore + 1));
  EXPECT_EQ(ProfileValue("F8-UNIT KF8A100", "Read Count"), "00000000");
  EXPECT_EQ(ProfileValue("F8-UNIT KF8A100", "Read Total Count"),
            platform::Format("%08d", {totalBefore + 1}));

  // Save: cancelled writes nothing; chosen writes the report of now.
  platform::TestClock clock;
  clock.SetNow({2026, 12, 31, 23, 59, 58});
  platform::ScopedClock scoped(&clock);
  const std::string file = apptest::AppTestBed::ScratchFile("counts.txt");
  chosenFile.reset();
  view->Button(countctl::Save)->click();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, ui::FileDialogMode::kSave);
  EXPECT_EQ(requests[0].filter, "Count Info Files (*.txt)|*.txt|");
  EXPECT_EQ(requests[0].initialName, "");
  chosenFile = file;
  view->Button(countctl::Save)->click();
  // The counts after the reset: 0 since it, the read's total one more.
  const std::string rule = "+----------+----------+----------+----------+----------+\r\n";
  const std::string zeros = " 00000000 | 00000000 | 00000000 |";
  const std::string readTotal = platform::Format(" %08d |\r\n", {totalBefore + 1});
  EXPECT_EQ(uitest::ReadFile(file),
            "[WinKVZ2 device command count info. 2026/12/31 23:59:58]\r\n\r\n" + rule +
                "| Command  |  Normal  |  Error   |Execution |  Total   |\r\n" + rule +
                "|  Erase   |" + zeros + " 00000000 |\r\n" + rule +
                "|  Read    |" + zeros + readTotal + rule +
                "|  Blank   |" + zeros + " 00000000 |\r\n" + rule +
                "|  Program |" + zeros + " 00000000 |\r\n" + rule +
                "|  Verify  |" + zeros + " 00000000 |\r\n" + rule);

  // A file that cannot be written is said so.
  chosenFile = apptest::AppTestBed::ScratchFile("missing/counts.txt");
  view->Button(countctl::Save)->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(captions[0], "Error:");
  EXPECT_NE(boxes[0].find("missing/counts.txt"), std::string::npos);

  EXPECT_TRUE(uitest::Screenshot(app->FindFrame(ViewKind::kCount), "command-count-window"));
}

}  // namespace
