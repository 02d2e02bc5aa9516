// The device command dialogs as the user meets them: the application
// started on the emulated programmer with its simulated target (KF8A100),
// each dialog opened on the application's document, filled in and
// accepted, and what the target, the log and the boxes show afterwards.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/Fault.h"
#include "emulator/TargetDevice.h"
#include "ui/AppTestBed.h"
#include "ui/CommandIds.h"
#include "ui/LayoutCheck.h"
#include "ui/dialogs/DeviceCommandDlgs.h"
#include "ui/dialogs/DeviceMacroDlg.h"
#include "ui/dialogs/EnvSettingLogic.h"
#include "ui/dialogs/EraseDlg.h"
#include "ui/dialogs/FlashCommandDlgs.h"
#include "ui/dialogs/IdCollationDlg.h"
#include "ui/dialogs/RamDialogs.h"

namespace {

using apptest::ProfileText;
using uitest::WhenModal;

// The strings in target describe the simulated device, such as "locked=00008000" in LockedFlash,
// and are handed over by move. The emulator's home is the fixtures folder, so a run does not
// depend on files elsewhere.
emu::ProgrammerOptions TargetOptions(std::vector<std::string> target, std::uint16_t unitCode) {
  emu::ProgrammerOptions options;
  options.unitCode = unitCode;
  options.home = devtest::FixturesDir();
  options.target = std::move(target);
  return options;
}

// Yields null both when the dialog has no control of that id and when the control is of another
// class than T, because qobject_cast passes a null through. Most tests use the result unchecked,
// so a changed id or control type crashes the test there instead of failing an expectation.
template <class T>
T* Find(QWidget* dialog, int id) {
  return qobject_cast<T*>(ui::FindControl(dialog, id));
}

// Works for push, radio and check buttons alike. The tests use id 1 to accept a dialog and id 2 to
// cancel it. ASSERT needs a void function and leaves just this helper: after a missing button the
// failure is recorded and the calling test carries on.
void Click(QWidget* dialog, int id) {
  auto* button = Find<QAbstractButton>(dialog, id);
  ASSERT_NE(nullptr, button) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Types the text key by key, so a field's length limit applies as it does for a user; setting the
// text in code would not show that. Selecting the old text first makes the first key replace it.
// An empty text sends no key and therefore leaves the old content in place.
void SetText(QWidget* dialog, int id, const char* text) {
  auto* edit = Find<QLineEdit>(dialog, id);
  ASSERT_NE(nullptr, edit) << id;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The constructor starts nothing. A test first writes the profile, then starts the emulator, then
// the application, because the application reads its unit, device and saved settings from the
// profile as it starts. StartEntered does all of this for the default device; tests that need
// another profile repeat the steps themselves.
class FlashDialogs : public apptest::AppTestBed {
 protected:
  // The defaults let TEST_F build the fixture without arguments: no special target settings, unit
  // code 1. Derived fixtures pass their own target strings or unit code, which must be known here
  // because the base class receives the options at construction.
  explicit FlashDialogs(std::vector<std::string> target = {}, std::uint16_t unitCode = 1)
      : AppTestBed({}, TargetOptions(std::move(target), unitCode)) {}

  // Started in script mode on KF8A100, with the device entry made through
  // the Device Entry On dialog.
  void StartEntered() {
    WriteProfile(ProfileText());
    ASSERT_TRUE(StartEmulator());
    // The message after << is built only when the assertion fails. Start may fail without having
    // shown a box, so boxes[0] needs the check for empty here; after ASSERT_TRUE(boxes.empty()) it
    // does not.
    ASSERT_TRUE(Start()) << (boxes.empty() ? "" : boxes[0]);
    // Shown with show() and not exec(), so control stays with the test. The command runs inside
    // the click, and its effect on the document can be checked on the next line.
    CDeviceEntryOnDlg entry(Document(), &MainFrame());
    entry.show();
    Click(&entry, 1);
    ASSERT_EQ(1, Document().m_mcuInfo.deviceEntryOn) << LogText();
    ASSERT_TRUE(boxes.empty()) << boxes[0];
    // Gives the dialogs opened later a known area, whatever the entry left selected. The erase
    // test relies on it when it expects the boot list to be disabled.
    Document().m_mcuInfo.selectedArea = AREA_NORMAL;
    // Moves the mark past the start-up and entry lines, so that the first NewLog returns what the
    // test itself caused.
    logMark = LogText().size();
  }
  // The log text written since the mark.
  std::string NewLog() {
    const std::string text = LogText();
    // Without the min, substr would throw if the log had become shorter than the mark. Each call
    // consumes what it returns: with the mark at 120 and a log of 150 characters it gives the last
    // 30 and moves the mark to 150, so a caller that needs the text twice must keep it.
    const std::string since = text.substr(std::min(logMark, text.size()));
    logMark = text.size();
    return since;
  }
  // Reads the cells of the simulated target itself, not the programmer's RAM, so a test can check
  // a program command without trusting its log. The whole range is read within one WithTarget
  // call.
  std::vector<std::uint8_t> Flash(DWORD address, DWORD length) {
    return emu::WithTarget(programmer, [&](emu::TargetDevice& t) {
      std::vector<std::uint8_t> bytes;
      for (DWORD i = 0; i < length; ++i) bytes.push_back(t.Byte(address + i));
      return bytes;
    });
  }

  // Offset in characters into the log text; 0 means that the whole log counts as new. Tests that
  // do not use StartEntered set it themselves after the start.
  std::size_t logMark = 0;
};

// The steps build on one another: the erase leaves the range blank for the blank check, the
// program copies RAM into it, and the verify and the read work on what was programmed. Their order
// cannot be changed.
TEST_F(FlashDialogs, EraseBlankProgramVerifyAndReadTheNormalArea) {
  StartEntered();
  const std::vector<std::uint8_t> data = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  std::vector<std::uint8_t> block;
  // 32 copies of 8 bytes make 256, exactly the inclusive range 4000 to 40FF typed into the dialogs
  // below.
  for (int i = 0; i < 32; ++i) block.insert(block.end(), data.begin(), data.end());
  ASSERT_TRUE(programmer.WriteRam(0x4000, block));

  {
    // Each dialog lives in a block of its own and is destroyed before the next one opens, so a
    // later dialog can take over earlier input only through the remembered values.
    CEraseDlg erase(Document(), &MainFrame());
    erase.show();
    EXPECT_EQ("All Erase", Find<QComboBox>(&erase, erasectl::NormalList)->currentText());
    EXPECT_FALSE(Find<QWidget>(&erase, erasectl::BootList)->isEnabled());
    Click(&erase, 1);
    EXPECT_FALSE(erase.isVisible());
    EXPECT_EQ(QDialog::Accepted, erase.result());
  }
  std::string log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">Erase")) << log;
  {
    CBlankDlg blank(Document(), &MainFrame());
    blank.show();
    SetText(&blank, flashctl::BlankNormalStart, "4000");
    // Lower-case hex digits on purpose: the field must accept them like the upper-case ones used
    // in the other dialogs.
    SetText(&blank, flashctl::BlankNormalEnd, "40ff");
    Click(&blank, 1);
    EXPECT_FALSE(blank.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  }
  log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">Blank")) << log;
  EXPECT_NE(std::string::npos, log.find("00004000H")) << log;
  {
    CProgramDlg program(Document(), &MainFrame());
    program.show();
    SetText(&program, flashctl::ProgramNormalStart, "4000");
    SetText(&program, flashctl::ProgramNormalEnd, "40FF");
    Click(&program, 1);
    EXPECT_FALSE(program.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  }
  log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">Program")) << log;
  // Compares the target's cells with the pattern, since a ">Program" line in the log alone would
  // not prove that the right bytes arrived.
  EXPECT_EQ(block, Flash(0x4000, 0x100));
  {
    CVerifyDlg verify(Document(), &MainFrame());
    verify.show();
    EXPECT_EQ("Normal Verify Check", Find<QComboBox>(&verify, flashctl::VerifyTypeList)->currentText());
    SetText(&verify, flashctl::VerifyNormalStart, "4000");
    SetText(&verify, flashctl::VerifyNormalEnd, "40FF");
    Click(&verify, 1);
    EXPECT_FALSE(verify.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  }
  log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">Verify")) << log;
  EXPECT_TRUE(boxes.empty());

  // One byte of RAM differs: the verify names the address and both values
  // and the dialog stays open.
  ASSERT_TRUE(programmer.WriteRam(0x4021, {0x00}));
  {
    // The changed byte lies 0x21 = 33 bytes into the block. The pattern repeats every 8 bytes and
    // 33 % 8 = 1, so the flash holds data[1] = 0x34 there, which is the rom value expected in the
    // message; ram is the 00 just written.
    CVerifyDlg verify(Document(), &MainFrame());
    verify.show();
    // A new dialog opens with the range accepted before, so this second verify runs without typing
    // one.
    EXPECT_EQ("4000", Find<QLineEdit>(&verify, flashctl::VerifyNormalStart)->text());
    Click(&verify, 1);
    EXPECT_TRUE(verify.isVisible());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Error:", captions[0]);
    EXPECT_NE(std::string::npos,
              boxes[0].find(" Verify defect (01) (address:00004021H, ram:0000H, rom:0034H)"))
        << boxes[0];
  }
  log = NewLog();
  EXPECT_NE(std::string::npos, log.find("address:00004021H, ram:0000H, rom:0034H")) << log;

  // Read brings the flash back into RAM.
  ASSERT_TRUE(programmer.WriteRam(0x4000, std::vector<std::uint8_t>(0x100, 0xFF)));
  {
    CReadDlg read(Document(), &MainFrame());
    read.show();
    SetText(&read, flashctl::ReadNormalStart, "4000");
    SetText(&read, flashctl::ReadNormalEnd, "40FF");
    Click(&read, 1);
    // The box of the failed verify is still in the list, so boxes.back() has an element to print
    // even if the read shows no box.
    EXPECT_FALSE(read.isVisible()) << boxes.back();
  }
  log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">Read")) << log;
  // The RAM was filled with FF beforehand and the pattern contains no FF, so a match means that
  // every byte came from the flash.
  EXPECT_EQ(block, programmer.ReadRam(0x4000, 0x100));
}

// The dialogs leave a reversed range to the command: they remember and save the input, then the
// command reports the error and the dialog stays open for a correction. One loop checks this for
// the eight dialogs in the table.
TEST_F(FlashDialogs, AStartAboveTheEndIsRememberedSavedAndReportedByTheCommand) {
  StartEntered();
  // Must be set before the dialogs are accepted, because the loop expects their ranges in the
  // profile.
  Document().m_mcuInfo.inputParamSave = 1;
  using Make = std::function<std::unique_ptr<CCommandDlg>()>;
  // The pointer argument carries nothing but the dialog type and is never dereferenced; the
  // callers pass a typed null. The result is a factory, so each dialog is built when its case runs
  // and not while the table is filled.
  auto make = [this]<class T>(T*) -> Make {
    return [this] { return std::make_unique<T>(Document(), &MainFrame()); };
  };
  // start and end are control ids within the dialog. remembered is a function and not a string
  // because the value has to be read after the dialog was accepted.
  struct Case {
    const char* name;
    Make dialog;
    int start, end;
    const char* key;  // "" for a dialog that saves nothing
    std::function<std::string()> remembered;
  } cases[] = {
      {"Read", make((CReadDlg*)nullptr), flashctl::ReadNormalStart, flashctl::ReadNormalEnd,
       "NORMAL Read Addr", [] { return RememberedReadValues().normalStart; }},
      {"Blank", make((CBlankDlg*)nullptr), flashctl::BlankNormalStart, flashctl::BlankNormalEnd,
       "NORMAL Blank Addr", [] { return RememberedBlankValues().normalStart; }},
      {"Verify", make((CVerifyDlg*)nullptr), flashctl::VerifyNormalStart,
       flashctl::VerifyNormalEnd, "NORMAL Verify Addr",
       [] { return RememberedVerifyValues().ranges.normalStart; }},
      {"Program", make((CProgramDlg*)nullptr), flashctl::ProgramNormalStart,
       flashctl::ProgramNormalEnd, "NORMAL Program Addr",
       [] { return RememberedProgramValues().ranges.normalStart; }},
      {"Boot Read", make((CBootReadDlg*)nullptr), rangectl::StartField, rangectl::EndField,
       "BOOT\tRead Com Addr", [] { return RememberedBootReadValues().start; }},
      {"CRC sum Read", make((CCrcSumReadDlg*)nullptr), rangectl::StartField, rangectl::EndField,
       "", [] { return RememberedCrcSumReadValues().start; }},
      {"Device Macro", make((CDeviceMacroDlg*)nullptr), macroctl::NormalStart,
       macroctl::NormalEnd, "NORMAL Macro Addr",
       [] { return RememberedMacroValues().ranges.normalStart; }},
      {"Fill", make((CFillDlg*)nullptr), ramctl::Start, ramctl::End, "",
       [] { return RememberedFillValues().start; }},
  };
  // Profile sections of a device are named after the unit and the device, separated by a space.
  const std::string section = "F8-UNIT KF8A100";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the case with an empty list, so boxes[0] is its own message. The captions are not
    // cleared, which is why the check below takes the last caption and not the first.
    boxes.clear();
    beeps = 0;
    std::unique_ptr<CCommandDlg> dialog = c.dialog();
    dialog->show();
    // 5000 to 4FFF is reversed by a single address, the smallest case the comparison has to catch.
    SetText(dialog.get(), c.start, "5000");
    SetText(dialog.get(), c.end, "4FFF");
    Click(dialog.get(), 1);
    const std::string log = NewLog();
    EXPECT_TRUE(dialog->isVisible());
    // No beep: the dialog did not refuse the input itself, and the message comes from the command,
    // which also wrote it to the log.
    EXPECT_EQ(0, beeps);
    ASSERT_EQ(1u, boxes.size()) << log;
    EXPECT_EQ("Error:", captions.back());
    EXPECT_EQ(" Parameter error (04)\n", boxes[0]);
    EXPECT_NE(std::string::npos, log.find(" Parameter error (04)")) << log;
    EXPECT_EQ("5000", c.remembered());
    if (*c.key) {
      // The remembered value keeps the text as typed, "5000", while the profile holds both ends as
      // eight upper-case hex digits joined by a hyphen.
      EXPECT_EQ("00005000-00004FFF", ProfileValue(section, c.key));
    }
  }
}

TEST_F(FlashDialogs, TheAllBlockBlankCheckTakesTheDevicesRangeWhateverItsDisabledFieldsHold) {
  StartEntered();
  // Changes the device record before the dialog is built, so that the list contains "All Block
  // Blank"; without the entry findText would return -1 and select nothing.
  Document().m_mcuInfo.devices[0].allBlockBlankPresent = 1;
  // Seeds the fields with input that could not serve as a range, 5000 with an empty end. If the
  // command read the disabled fields, the check could not succeed over 4000 to FFFF.
  RememberedBlankValues().normalStart = "5000";
  RememberedBlankValues().normalEnd = "";
  CBlankDlg dialog(Document(), &MainFrame());
  dialog.show();
  auto* list = Find<QComboBox>(&dialog, flashctl::BlankTypeList);
  list->setCurrentIndex(list->findText("All Block Blank"));
  // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user.
  // Emitting it by hand runs the dialog's reaction, which disables the range fields.
  emit list->activated(list->currentIndex());
  ASSERT_FALSE(Find<QWidget>(&dialog, flashctl::BlankNormalStart)->isEnabled());
  Click(&dialog, 1);
  const std::string log = NewLog();
  EXPECT_FALSE(dialog.isVisible()) << (boxes.empty() ? log : boxes[0]);
  EXPECT_EQ(0, beeps);
  EXPECT_NE(std::string::npos, log.find("00004000H")) << log;
  EXPECT_NE(std::string::npos, log.find("0000FFFFH")) << log;
}

TEST_F(FlashDialogs, TheRomProtectTypeEnablesTheProtectBitOfProgramVerifyAndTheMacro) {
  // KF8A100 has ROM-protect areas but no read-protect check of its own.
  WriteProfile(ProfileText() + "[F8-UNIT KF8A100]\nROM Protect type=1\nROM Protect status=00000001\n");
  // The programmer runs the firmware of the firmware file: no update is offered.
  programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start()) << (boxes.empty() ? "" : boxes[0]);
  // Makes sure the device record itself offers no protect-bit write, so that enabled boxes below
  // can only come from the ROM protect type.
  ASSERT_FALSE(Document().m_mcuInfo.HasProtectBitWrite(0));
  // Whether the protect-bit box of each dialog is enabled.
  auto protectBoxes = [this] {
    // Builds the three dialogs anew at each call, because the test asks what a dialog opened after
    // a settings change offers. They need not be shown for isEnabled to answer.
    CProgramDlg program(Document(), &MainFrame());
    CVerifyDlg verify(Document(), &MainFrame());
    CDeviceMacroDlg macro(Document(), &MainFrame());
    return std::vector<bool>{Find<QWidget>(&program, flashctl::ProtectCheck)->isEnabled(),
                             Find<QWidget>(&verify, flashctl::ProtectCheck)->isEnabled(),
                             Find<QWidget>(&macro, macroctl::Protect)->isEnabled()};
  };
  const std::vector<bool> all(3, true), none(3, false);
  EXPECT_EQ(all, protectBoxes());  // "Block" saved for the device, read at the start

  // The Environment Setting dialog's ROM protect page, then the Offset
  // dialog, each accepted once it shows.
  auto choose = [this](int radio) {
    // The command does not return while its modal dialogs are open, so the timer must be running
    // before OnCommand is called. With interval 0 it fires whenever the event loop has nothing
    // else to do, including the loop of the modal dialog.
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, radio, step = 0]() mutable {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Ticks that come before a dialog is up, or between the two, are skipped without advancing
      // step.
      if (!dialog || !dialog->isVisible()) return;
      // step counts the dialogs answered: 0 is Environment Setting, where page and radio button
      // are chosen, and the next one is the Offset dialog, which is simply accepted.
      if (step++ == 0) {
        Find<QTabWidget>(dialog, envctl::PageTabs)->setCurrentIndex(PAGE_ROM_PROTECT);
        Click(dialog, radio);
      } else {
        // The deletion is deferred, so the timer and the lambda it runs still exist for the click
        // that follows.
        timer->deleteLater();
      }
      Click(dialog, 1);
    });
    timer->start();
    EXPECT_TRUE(app->OnCommand(ID_ENVIRONMENT));
  };
  // Goes from the saved 1 to 0 and back to 1, so both disabling and enabling are seen within one
  // run of the application.
  choose(envctl::ProtectAll);
  EXPECT_EQ("0", ProfileValue("F8-UNIT KF8A100", "ROM Protect type"));
  EXPECT_EQ(none, protectBoxes());
  choose(envctl::ProtectBlock);
  EXPECT_EQ("1", ProfileValue("F8-UNIT KF8A100", "ROM Protect type"));
  EXPECT_EQ(all, protectBoxes());
}

// Block 1 (0x8000) starts locked.
class LockedFlash : public FlashDialogs {
 protected:
  // The value is the first address of block 1, the same one its row shows in the Block Set dialog.
  LockedFlash() : FlashDialogs({"locked=00008000"}) {}
};

TEST_F(LockedFlash, BlockSetShowsTheLockedBlockAndLocksTheMarkedOne) {
  StartEntered();
  CBlockSetDlg dialog(Document(), &MainFrame());
  // Checked before show() because the constructor already reads the lock states from the target
  // and can fail at it.
  ASSERT_FALSE(dialog.StartFailed()) << (boxes.empty() ? "" : boxes[0]);
  dialog.show();
  auto* list = Find<QTreeWidget>(&dialog, erasectl::BlockList);
  ASSERT_EQ(2, list->topLevelItemCount());
  // Joins the three columns with bars so that one comparison covers the row. The space before
  // "lock" and "unlock" belongs to the cell's text.
  auto row = [&](int i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    return (item->text(0) + "|" + item->text(1) + "|" + item->text(2)).toStdString();
  };
  EXPECT_EQ("0|00004000H-00007FFFH| unlock", row(0));
  EXPECT_EQ("1|00008000H-0000FFFFH| lock", row(1));
  EXPECT_TRUE(uitest::NothingCut(&dialog));
  EXPECT_TRUE(uitest::Screenshot(&dialog, "block-set"));
  // Its rows read from the target fit in every test font too.
  EXPECT_TRUE(uitest::NothingCutInAnyFont(
      [this] { return std::make_unique<CBlockSetDlg>(Document(), &MainFrame()); }));
  // Emits the list's own signal instead of simulating mouse events, so the result does not depend
  // on where the row is drawn.
  auto doubleClick = [&](int i) { emit list->itemDoubleClicked(list->topLevelItem(i), 0); };
  doubleClick(1);  // read as locked: stays
  EXPECT_EQ("1|00008000H-0000FFFFH| lock", row(1));
  // A block read as unlocked can be marked and unmarked freely. Three double clicks, an odd
  // number, leave block 0 marked as locked for the write below.
  doubleClick(0);
  EXPECT_EQ("0|00004000H-00007FFFH| lock", row(0));
  doubleClick(0);
  EXPECT_EQ("0|00004000H-00007FFFH| unlock", row(0));
  doubleClick(0);
  EXPECT_EQ("0|00004000H-00007FFFH| lock", row(0));
  Click(&dialog, erasectl::LockBitWrite);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  // Asks the target at the first address of block 0, because the row had shown "lock" before
  // anything was written.
  EXPECT_TRUE(emu::WithTarget(programmer, [](emu::TargetDevice& t) { return t.Locked(0x4000); }));
  // Reads the states back; the rows now show what the target holds and no longer the marks made in
  // the list.
  Click(&dialog, erasectl::LockBitRead);
  EXPECT_EQ("0|00004000H-00007FFFH| lock", row(0));
  EXPECT_EQ("1|00008000H-0000FFFFH| lock", row(1));
}

TEST_F(FlashDialogs, TheMenuCommandsOpenTheirDialogsOnceTheDeviceIsEntered) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start()) << (boxes.empty() ? "" : boxes[0]);
  // KF8A100 is entered by hand: its flash commands wait for the entry.
  EXPECT_FALSE(app->GetCommandState(ID_ERASE).enabled);
  EXPECT_TRUE(app->GetCommandState(ID_DEVICE_ENTRY_ON).enabled);
  EXPECT_FALSE(app->GetCommandState(ID_DEVICE_ENTRY_OFF).enabled);
  // The answer is arranged before the command is issued, since OnCommand returns only after the
  // modal dialog has closed. The same order holds for the two commands further down.
  WhenModal([](QWidget* dialog) { Click(dialog, 1); });
  EXPECT_TRUE(app->OnCommand(ID_TB_DEVICE_ENTRY_ON));
  ASSERT_EQ(1, Document().m_mcuInfo.deviceEntryOn);
  for (DWORD id : {ID_ERASE, ID_BLANK, ID_READ, ID_PROGRAM, ID_VERIFY, ID_BLOCK_SET,
                   ID_DEVICE_ENTRY_OFF}) {
    EXPECT_TRUE(app->GetCommandState(id).enabled) << id;
  }
  EXPECT_FALSE(app->GetCommandState(ID_DEVICE_ENTRY_ON).enabled);
  logMark = LogText().size();
  std::string title;
  // Capturing title by reference works because the callback runs inside the OnCommand call below,
  // while the string is still in scope.
  WhenModal([&title](QWidget* dialog) {
    title = dialog->windowTitle().toStdString();
    Click(dialog, 1);
  });
  EXPECT_TRUE(app->OnCommand(ID_TB_ERASE));
  EXPECT_EQ("Erase", title);
  EXPECT_NE(std::string::npos, NewLog().find(">Erase")) << LogText();
  WhenModal([](QWidget* dialog) { Click(dialog, 1); });
  EXPECT_TRUE(app->OnCommand(ID_DEVICE_ENTRY_OFF));
  EXPECT_EQ(0, Document().m_mcuInfo.deviceEntryOn);
  EXPECT_FALSE(app->GetCommandState(ID_ERASE).enabled);
}

TEST_F(FlashDialogs, AFailedEraseKeepsTheDialogOpenWithTheError) {
  StartEntered();
  emu::Fault fault;
  std::string error;
  ASSERT_TRUE(emu::ParseFault("code=81:status=5301", fault, error)) << error;
  // Added once the device entry is through, so it is the erase that meets the fault.
  programmer.AddFault(fault);
  Document().m_mcuInfo.selectedArea = AREA_BOTH;
  CEraseDlg dialog(Document(), &MainFrame());
  dialog.show();
  // Both areas remembered from elsewhere: the dialog opens on NORMAL.
  EXPECT_TRUE(Find<QRadioButton>(&dialog, IDC_NORMAL)->isChecked());
  EXPECT_EQ(AREA_NORMAL, Document().m_mcuInfo.selectedArea);
  Click(&dialog, 1);
  const std::string log = NewLog();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(1u, boxes.size()) << log;
  EXPECT_EQ("Error:", captions[0]);
  // Command headings in the log begin with ">", so a single one shows that one command ran and
  // that no second erase followed for the boot area.
  EXPECT_EQ(1, std::count(log.begin(), log.end(), '>')) << log;
  EXPECT_NE(std::string::npos, log.find("Flash type : NORMAL")) << log;
  // The box may hold more than one line; its first line, up to the line break, must appear in the
  // log as well. Without a line break, find returns npos and substr takes the whole text.
  EXPECT_NE(std::string::npos, log.find(boxes[0].substr(0, boxes[0].find('\n')))) << log;
}

TEST_F(FlashDialogs, IdCollationCancelledWhileEnteredEndsTheEntry) {
  StartEntered();
  {
    CIdCollationDlg dialog(Document(), &MainFrame());
    dialog.show();
    // Cancel is more than closing here: while the device is entered it also sends the entry-off
    // command, which the log must show.
    Click(&dialog, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Rejected, dialog.result());
  }
  EXPECT_EQ(0, Document().m_mcuInfo.deviceEntryOn);
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_NE(std::string::npos, NewLog().find(">Device entry Off"));
  // With the entry off, Cancel only closes.
  const std::uint32_t frames = programmer.Frames();
  CIdCollationDlg again(Document(), &MainFrame());
  again.show();
  Click(&again, 2);
  EXPECT_FALSE(again.isVisible());
  // An unchanged frame count shows that opening and cancelling the dialog exchanged nothing with
  // the programmer.
  EXPECT_EQ(frames, programmer.Frames());
}

TEST_F(FlashDialogs, BootReadCopiesTheBootAreaIntoRam) {
  StartEntered();
  CBootReadDlg dialog(Document(), &MainFrame());
  dialog.show();
  Click(&dialog, rangectl::Default);
  EXPECT_EQ("00001000", Find<QLineEdit>(&dialog, rangectl::StartField)->text());
  EXPECT_EQ("00001FFF", Find<QLineEdit>(&dialog, rangectl::EndField)->text());
  // Cuts the default range of 0x1000 bytes down to 1000 to 10FF, the 0x100 bytes compared below.
  SetText(&dialog, rangectl::EndField, "10ff");
  // Zeros in RAM make the result visible: the FF bytes found there afterwards must have come from
  // the erased boot area.
  ASSERT_TRUE(programmer.WriteRam(0x1000, std::vector<std::uint8_t>(0x100, 0x00)));
  Click(&dialog, 1);
  EXPECT_FALSE(dialog.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  const std::string log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">Boot Read")) << log;
  EXPECT_NE(std::string::npos, log.find("000010FFH")) << log;
  EXPECT_EQ(std::vector<std::uint8_t>(0x100, 0xFF), programmer.ReadRam(0x1000, 0x100));
  // Each field is remembered as its text stood: the start with the eight digits the Default button
  // wrote, the end as typed, in lower case.
  EXPECT_EQ((RangeValues{"00001000", "10ff"}), RememberedBootReadValues());
}

TEST_F(FlashDialogs, CrcSumCheckSumAndSumReadLogTheirResults) {
  StartEntered();
  {
    CCrcSumReadDlg crc(Document(), &MainFrame());
    crc.show();
    SetText(&crc, rangectl::StartField, "4000");
    SetText(&crc, rangectl::EndField, "40FF");
    Click(&crc, 1);
    EXPECT_FALSE(crc.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  }
  std::string log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">CRC Sum Read")) << log;
  {
    CCheckSumReadDlg checksum(Document(), &MainFrame());
    checksum.show();
    Click(&checksum, 1);
    EXPECT_FALSE(checksum.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  }
  log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">Checksum Read : 0 sec.\n Data sum        FFFFH")) << log;
  {
    // The whole NORMAL range of the record, whatever the other dialogs hold.
    CSumReadDlg sum(Document(), &MainFrame());
    sum.show();
    Click(&sum, 1);
    EXPECT_FALSE(sum.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  }
  // The log gives the low 16 bits of the sum, so a total of BF4000 appears as 4000H.
  log = NewLog();
  // 0xC000 erased cells of 0xFF from 0x4000 to 0xFFFF: 0xBF4000.
  EXPECT_NE(std::string::npos, log.find(">Sum Read : 0 sec.\n Data sum        4000H")) << log;
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FlashDialogs, BpProtectSetAndCheckSumProgramOfADeviceWithoutEntry) {
  WriteProfile(ProfileText("", 115200, "KF8B200"));
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start()) << (boxes.empty() ? "" : boxes[0]);
  logMark = LogText().size();
  // This device needs no manual entry, so its commands are enabled right after the start and the
  // test opens the dialogs directly.
  EXPECT_TRUE(app->GetCommandState(ID_BP_SET).enabled);
  {
    CBpProtectSetDlg bp(Document(), &MainFrame());
    bp.show();
    Click(&bp, 1);
    EXPECT_FALSE(bp.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  }
  std::string log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">B.P. protect set")) << log;
  EXPECT_NE(std::string::npos, log.find("*** finished ***")) << log;
  {
    CCheckSumProgramDlg checksum(Document(), &MainFrame());
    checksum.show();
    // Short input is enough: "0" and "FFF" are logged as 00000000H and 00000FFFH.
    SetText(&checksum, rangectl::StartField, "0");
    SetText(&checksum, rangectl::EndField, "FFF");
    Click(&checksum, 1);
    EXPECT_FALSE(checksum.isVisible()) << (boxes.empty() ? "" : boxes[0]);
  }
  // The sum is cut to 16 bits here too: 0x1000 times 0xFF is 0xFF000, logged as F000H.
  log = NewLog();
  // 0x1000 erased cells of 0xFF: the sum 0xFF000.
  EXPECT_NE(std::string::npos, log.find(">Checksum Program : 0 sec.\n Start address   00000000H\n"
                                        " End   address   00000FFFH\n Data sum        F000H"))
      << log;
  EXPECT_TRUE(boxes.empty());
}

// The serial unit's KM16X64, whose high-speed verify is a CRC sum verify.
class SerialUnitFlash : public FlashDialogs {
 protected:
  // Unit code 2 makes the emulator answer as the serial unit, which has to match the M16-SERIAL
  // device named in the profile of the test.
  SerialUnitFlash() : FlashDialogs({}, 2) {}
};

TEST_F(SerialUnitFlash, TheHighSpeedVerifyTypeChosenInTheListRunsTheCrcVerify) {
  WriteProfile("[COM I/F]\nI/F Type=RS-232C\nCom Port=1\nBaud Rate=115200\n"
               "[M16-SERIAL]\nDevice Type=KM16X64\n"
               // The device's own MCU offset, as the Offset dialog proposes it:
               // its flash at F00000 is programmer RAM from 0.
               "[M16-SERIAL KM16X64]\nMcu Base Addr1=00000000\nMcu Offset Addr1=00F00000\n");
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start()) << (boxes.empty() ? "" : boxes[0]);
  logMark = LogText().size();
  CVerifyDlg verify(Document(), &MainFrame());
  verify.show();
  auto* list = Find<QComboBox>(&verify, flashctl::VerifyTypeList);
  ASSERT_EQ(2, list->count());
  EXPECT_TRUE(list->isEnabled());
  list->setFocus();
  // A key press chooses the entry as a user does and so emits activated; the choice then reaches
  // the document and the profile at once, before the dialog is accepted.
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ("CRC sum Verify Check", list->currentText());
  EXPECT_EQ(1, Document().m_mcuInfo.hiSpeedVerify);
  EXPECT_EQ("1", ProfileValue("M16-SERIAL KM16X64", "High speed Verify check"));
  SetText(&verify, flashctl::VerifyNormalStart, "F00000");
  SetText(&verify, flashctl::VerifyNormalEnd, "F000FF");
  Click(&verify, 1);
  const std::string log = NewLog();
  EXPECT_FALSE(verify.isVisible()) << (boxes.empty() ? "" : boxes[0]) << log;
  EXPECT_NE(std::string::npos, log.find(">CRC sum Verify Check")) << log;
  // The preparation put the device's boot program at its own RAM address,
  // clear of the user's data that the verify compares.
  EXPECT_EQ(emu::WithTarget(programmer, [](emu::TargetDevice& t) { return t.bootProgram; }),
            programmer.ReadRam(0x70000, 0x20));
  // RAM and the erased flash both hold FF, which is why the verify succeeds without a program
  // command before it.
  EXPECT_EQ(std::vector<std::uint8_t>(0x100, 0xFF), programmer.ReadRam(0, 0x100));
  // One RAM byte differs: the CRCs differ and the dialog stays open.
  ASSERT_TRUE(programmer.WriteRam(0x10, {0x00}));
  // With the offset of F00000, RAM byte 10 stands for flash address F00010, inside the verified
  // range. The dialog opens with the type and range used last, so it can be accepted as it is.
  CVerifyDlg again(Document(), &MainFrame());
  again.show();
  EXPECT_EQ("CRC sum Verify Check", Find<QComboBox>(&again, flashctl::VerifyTypeList)->currentText());
  Click(&again, 1);
  EXPECT_TRUE(again.isVisible());
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find(" Verify defect(CRC checksum is inharmonious."))
      << boxes[0];
}

// The target holds the ID code "KVZ2ABC".
class IdGuardedFlash : public FlashDialogs {
 protected:
  // The value is the code's ASCII text in hex, two digits a character: 4B is K, 56 is V, and so on
  // to 43 for C, seven bytes in total.
  IdGuardedFlash() : FlashDialogs({"id-code=4B565A32414243"}) {}
};

TEST_F(IdGuardedFlash, EntryOnOpensTheIdCollationWhichRefusesAWrongCode) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start()) << (boxes.empty() ? "" : boxes[0]);
  logMark = LogText().size();
  bool collationShown = false;
  // Runs while the click on the entry dialog is still in progress, because the ID Collation dialog
  // opens modally on top of it. It must therefore be arranged before that click.
  WhenModal([&](QWidget* dialog) {
    collationShown = dialog->windowTitle() == "ID Collation";
    EXPECT_EQ("0000FFDFh", Find<QLabel>(dialog, idctl::Address)->text());
    // The input format is switched before typing, so that the characters are taken as text and not
    // as hex digits.
    Click(dialog, idctl::Ascii);
    // Differs from the target's code in the last character alone, D for C, so a comparison that
    // stopped early would let it pass.
    SetText(dialog, idctl::Code, "KVZ2ABD");
    EXPECT_FALSE(Find<QWidget>(dialog, idctl::All00)->isEnabled());
    Click(dialog, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(1u, boxes.size());
    SetText(dialog, idctl::Code, "KVZ2ABCX");  // one beyond the 7 bytes
    EXPECT_EQ("KVZ2ABC", Find<QLineEdit>(dialog, idctl::Code)->text());
    Click(dialog, 1);
    EXPECT_FALSE(dialog->isVisible());
  });
  CDeviceEntryOnDlg entry(Document(), &MainFrame());
  entry.show();
  Click(&entry, 1);
  // Confirms that the callback really ran; otherwise its expectations would be skipped unnoticed.
  EXPECT_TRUE(collationShown);
  EXPECT_EQ(1, Document().m_mcuInfo.deviceEntryOn);
  EXPECT_EQ(0, Document().m_mcuInfo.idCheckNeeded);
  // Still the one box from the wrong code: the second attempt and the finished entry added none.
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Error:", captions[0]);
  const std::string log = NewLog();
  EXPECT_NE(std::string::npos, log.find(">Device entry On")) << log;
  EXPECT_NE(std::string::npos, log.find(">ID")) << log;
  EXPECT_EQ("KVZ2ABC", CurrentSettings.idCode);
  // The chosen input format is saved for the device; 0 is the value for ASCII.
  EXPECT_EQ("0", ProfileValue("F8-UNIT KF8A100", "ID Input Format"));

  // Entry off through its dialog; a second one sends nothing.
  CDeviceEntryOffDlg off(Document(), &MainFrame());
  off.show();
  Click(&off, 1);
  EXPECT_EQ(0, Document().m_mcuInfo.deviceEntryOn);
  EXPECT_NE(std::string::npos, NewLog().find(">Device entry Off"));
  // Taken after the entry has ended, so any frame sent by the second dialog would show as a
  // difference.
  const std::uint32_t frames = programmer.Frames();
  CDeviceEntryOffDlg again(Document(), &MainFrame());
  again.show();
  Click(&again, 1);
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(frames, programmer.Frames());
}

}  // namespace
