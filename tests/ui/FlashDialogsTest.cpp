// The device command dialogs on the fixture devices without a programmer:
// the defaults and the remembered values across openings, the area set-up
// of one-area devices, the options and the type lists, and the refusals
// that send nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "operations/WinKVZDoc.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/DeviceCommandDlgs.h"
#include "ui/dialogs/EraseDlg.h"
#include "ui/dialogs/FlashCommandDlgs.h"
#include "ui/dialogs/IdCollationDlg.h"

namespace {

using namespace flashctl;

// Fixture for dialogs built on a document with no programmer connected. The dialogs keep their
// last values in storage reached through the Remembered...() functions, which outlives a dialog
// and a test, so the constructor puts those records back to their default-built state. Without
// that, a range accepted in one test would be the opening value in the next.
class FlashDialogsOffline : public uitest::DocumentFixture {
 protected:
  FlashDialogsOffline() {
    // The log is a global object. It is emptied before and after each test so that the checks for
    // an empty text see this test's output alone.
    theLogMessage.Clear();
    RememberedReadValues() = {};
    RememberedVerifyValues() = {};
    RememberedBootReadValues() = {};
    RememberedCrcSumReadValues() = {};
  }
  ~FlashDialogsOffline() override { theLogMessage.Clear(); }

  // LoadUnit replaces the whole info object, so the device tables have to be loaded again
  // afterwards. A failed ASSERT here returns from this helper and not from the test that called
  // it.
  void Select(int unit, int device) {
    document.m_mcuInfo = LoadUnit(unit, device);
    ASSERT_EQ(0, document.m_mcuInfo.LoadDeviceTables(document.m_mcuInfo.tblFileName));
  }
  // Gives null when the control with this id is not a T. QWidget as T does for any control when
  // just its enabled state or focus matters.
  template <class T>
  static T* Find(QWidget* dialog, int id) {
    return qobject_cast<T*>(ui::FindControl(dialog, id));
  }
  // Sends a real press and release, so the slots have run when this returns. In these tests id 1
  // is the button that carries out the command and id 2 is Cancel.
  static void Click(QWidget* dialog, int id) {
    QTest::mouseClick(Find<QAbstractButton>(dialog, id), Qt::LeftButton);
  }
  static QString Text(QWidget* dialog, int id) { return Find<QLineEdit>(dialog, id)->text(); }
};

// Edits both ranges, takes the defaults with BOOT selected, edits again and cancels. The second
// opening must show the defaults, not the later edit, with BOOT still chosen.
TEST_F(FlashDialogsOffline, DefaultInBootThenCancelKeepsTheBootRangeAndDropsOtherEdits) {
  CReadDlg::SetDefaults("00004000", "0000FFFF", "00001000", "00001FFF");
  {
    CReadDlg dialog(document);
    dialog.show();
    EXPECT_EQ("00004000", Text(&dialog, ReadNormalStart));
    Find<QLineEdit>(&dialog, ReadNormalStart)->setText("00005000");  // not accepted
    Click(&dialog, IDC_BOOT);
    EXPECT_FALSE(Find<QWidget>(&dialog, ReadNormalStart)->isEnabled());
    Find<QLineEdit>(&dialog, ReadBootStart)->setText("00001800");
    // Default also resets the range that is greyed out: the normal start goes from 00005000 back
    // to 00004000 while BOOT is selected.
    Click(&dialog, IDC_DEFAULT);
    EXPECT_EQ("00001000", Text(&dialog, ReadBootStart));
    EXPECT_EQ("00004000", Text(&dialog, ReadNormalStart));
    // Typed after Default, so Cancel must lose it: the next opening shows 00001FFF, not 00001100.
    Find<QLineEdit>(&dialog, ReadBootEnd)->setText("00001100");
    Click(&dialog, 2);
  }
  // The chosen area is kept in the document even though the dialog was cancelled.
  EXPECT_EQ(AREA_BOOT, document.m_mcuInfo.selectedArea);
  CReadDlg again(document);
  EXPECT_TRUE(Find<QRadioButton>(&again, IDC_BOOT)->isChecked());
  EXPECT_EQ("00001FFF", Text(&again, ReadBootEnd));
  EXPECT_EQ("00004000", Text(&again, ReadNormalStart));
}

// Each case fills the normal range and presses the command button. A refusal leaves the dialog
// open, puts the focus on the field at fault, stores nothing and logs nothing.
TEST_F(FlashDialogsOffline, AddressFieldsAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* start;
    const char* end;
    std::string box;  // "" for a beep
    int focus;
  } cases[] = {
      {"12 4", "5000", kNotHexNumberMessage, ReadNormalStart},
      {"4000", "", "", ReadNormalEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // The recorded boxes and beeps add up over the loop, so they start from zero for each case.
    boxes.clear();
    beeps = 0;
    CReadDlg dialog(document);
    dialog.show();
    Find<QLineEdit>(&dialog, ReadNormalStart)->setText(c.start);
    Find<QLineEdit>(&dialog, ReadNormalEnd)->setText(c.end);
    Click(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    // The dialog's own focusWidget() is asked, not the application's, because it answers even if
    // the window is not the active one.
    EXPECT_EQ(Find<QWidget>(&dialog, c.focus), dialog.focusWidget());
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(1, beeps);
    } else {
      ASSERT_EQ(1u, boxes.size());
      EXPECT_EQ(c.box, boxes[0]);
      EXPECT_EQ("Error:", captions[0]);
    }
    // The fixture reset the remembered values, so a default-built start here means the refused
    // text did not get through.
    EXPECT_EQ(RangeValues{}.start, RememberedReadValues().normalStart);  // nothing stored
    EXPECT_TRUE(theLogMessage.text.empty());
  }
  // The one-range dialogs refuse the same way.
  CBootReadDlg boot(document);
  boot.show();
  Find<QLineEdit>(&boot, rangectl::StartField)->setText("2000");
  // The start is good and the end has a "g" in it, so the focus must land on the end field.
  Find<QLineEdit>(&boot, rangectl::EndField)->setText("1fgf");
  boxes.clear();
  Click(&boot, 1);
  EXPECT_TRUE(boot.isVisible());
  EXPECT_EQ(std::vector<std::string>{kNotHexNumberMessage}, boxes);
  EXPECT_EQ(Find<QWidget>(&boot, rangectl::EndField), boot.focusWidget());
}

TEST_F(FlashDialogsOffline, ABootOnlyDeviceOpensOnBootWithTheRadiosOffAndNothingToErase) {
  Select(2, 1);  // KM16S32: BOOT only, no erase section
  // The document asks for NORMAL, which this device lacks; the dialog has to switch to BOOT by
  // itself.
  document.m_mcuInfo.selectedArea = AREA_NORMAL;
  {
    CProgramDlg dialog(document);
    EXPECT_TRUE(Find<QRadioButton>(&dialog, IDC_BOOT)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(&dialog, IDC_NORMAL)->isChecked());
    EXPECT_FALSE(Find<QWidget>(&dialog, IDC_BOOT)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(&dialog, IDC_NORMAL)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(&dialog, ProgramNormalGroup)->isEnabled());
    EXPECT_TRUE(Find<QWidget>(&dialog, ProgramBootStart)->isEnabled());
  }
  CEraseDlg erase(document);
  erase.show();
  // With no erase section the list is empty, so the command button has no type to act on and must
  // answer with the message.
  EXPECT_EQ(0, Find<QComboBox>(&erase, erasectl::BootList)->count());
  Click(&erase, 1);
  EXPECT_TRUE(erase.isVisible());
  EXPECT_EQ(std::vector<std::string>{kNoEraseTypeMessage}, boxes);
  EXPECT_TRUE(theLogMessage.text.empty());  // nothing was erased or reported
}

TEST_F(FlashDialogsOffline, VerifyOptionsAndTheirDefault) {
  // The T_Reset and protect options are off for a device whose record lacks these flags, so they
  // are set before the dialog is built.
  CMcuDevice& record = document.m_mcuInfo.devices[0];
  record.tResetOutputMode = 1;
  record.readProtectCheck = 1;
  // The last three arguments are the T_Reset, protect and checksum flags, all starting at 1 so
  // that Default has something to clear.
  CVerifyDlg::SetDefaults("00004000", "0000FFFF", "00001000", "00001FFF", 1, 1, 1);
  {
    CVerifyDlg dialog(document);
    dialog.show();
    EXPECT_TRUE(Find<QRadioButton>(&dialog, TResetHiZ)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(&dialog, TResetLow)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(&dialog, ProtectCheck)->isChecked());
    // No checksum program section: the box is off and keeps its flag.
    EXPECT_FALSE(Find<QWidget>(&dialog, ChecksumCheck)->isEnabled());
    Click(&dialog, TResetLow);
    EXPECT_EQ(0, dialog.Flags().tReset);
    Click(&dialog, ProtectCheck);
    EXPECT_EQ(0, dialog.Flags().protect);
    // Back to Hi-Z, so that the change to Low below can come from Default alone.
    Click(&dialog, TResetHiZ);
    Click(&dialog, IDC_DEFAULT);
    EXPECT_TRUE(Find<QRadioButton>(&dialog, TResetLow)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(&dialog, TResetHiZ)->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(&dialog, ProtectCheck)->isChecked());
    // This includes the checksum flag, which started at 1 and whose box is disabled: Default
    // clears it too.
    EXPECT_EQ(OptionFlags{}, dialog.Flags());
    Click(&dialog, 2);
  }
  // Default stores its values at once. The dialog was left by Cancel, and the three flags are
  // still remembered as 0.
  EXPECT_EQ((FlashOptionValues{{"00004000", "0000FFFF", "00001000", "00001FFF"}, 0, 0, 0}),
            RememberedVerifyValues());
}

TEST_F(FlashDialogsOffline, AFailingProgramStillSavesItsRangeWithTheTResetFlag) {
  document.m_mcuInfo.devices[0].tResetOutputMode = 1;
  document.m_mcuInfo.inputParamSave = 1;
  CProgramDlg dialog(document);
  dialog.show();
  Click(&dialog, IDC_BOOT);
  Find<QLineEdit>(&dialog, ProgramBootStart)->setText("1000");
  Find<QLineEdit>(&dialog, ProgramBootEnd)->setText("17ff");
  Click(&dialog, TResetHiZ);
  Click(&dialog, 1);  // no programmer: the program fails
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(1u, boxes.size());
  // The profile gets the addresses as eight upper-case digits, "17ff" becoming 000017FF, while the
  // remembered value below keeps the text as typed.
  EXPECT_EQ("00001000-000017FF", ProfileValue("F8-UNIT KF8A100", "BOOT\tProgram Addr"));
  EXPECT_EQ("1", ProfileValue("F8-UNIT KF8A100", "Program T_Reset Output"));
  EXPECT_EQ(1, RememberedProgramValues().tReset);
  EXPECT_EQ("17ff", RememberedProgramValues().ranges.bootEnd);
}

// The blank type takes effect when it is picked in the list, not when the dialog is accepted, so
// Cancel does not undo it.
TEST_F(FlashDialogsOffline, ABlankTypeChosenThenCancelledStaysInForce) {
  CMcuDevice& record = document.m_mcuInfo.devices[0];
  // These two sections add two entries to the normal blank, which makes three.
  record.bootBlankPresent = 1;
  record.allBlockBlankPresent = 1;
  CBlankDlg dialog(document);
  dialog.show();
  auto* list = Find<QComboBox>(&dialog, BlankTypeList);
  ASSERT_EQ(3, list->count());
  EXPECT_TRUE(list->isEnabled());
  list->setFocus();
  // End moves to the last entry by way of the keyboard, as a user would, so the dialog's own
  // reaction to a new selection is exercised.
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ("All Block Blank", list->currentText());
  EXPECT_EQ(BLANK_ALL_BLOCK, dialog.Type());
  // An all-block blank covers the device without a range, so the address fields are off.
  EXPECT_FALSE(Find<QWidget>(&dialog, BlankNormalStart)->isEnabled());
  EXPECT_FALSE(Find<QWidget>(&dialog, BlankNormalEnd)->isEnabled());
  // The type belongs to the normal area; with BOOT selected the list is disabled but the choice
  // stays.
  Click(&dialog, IDC_BOOT);
  EXPECT_FALSE(list->isEnabled());
  Click(&dialog, 2);
  EXPECT_EQ(1, document.m_mcuInfo.allBlockBlank);
  EXPECT_EQ(0, document.m_mcuInfo.hiSpeedBlank);
  EXPECT_EQ("1", ProfileValue("F8-UNIT KF8A100", "All Block Blank check"));
}

TEST_F(FlashDialogsOffline, OneRangeDialogsTakeTheirDefaultAndSaveAsTheySay) {
  document.m_mcuInfo.inputParamSave = 1;
  {
    CCrcSumReadDlg crc(document);
    Click(&crc, rangectl::Default);
    EXPECT_EQ("00004000", Text(&crc, rangectl::StartField));
    EXPECT_EQ("0000FFFF", Text(&crc, rangectl::EndField));
  }
  // The dialog was destroyed without being accepted, so it was Default that stored the range.
  EXPECT_EQ((RangeValues{"00004000", "0000FFFF"}), RememberedCrcSumReadValues());
  CBootReadDlg boot(document);
  boot.show();
  Click(&boot, rangectl::Default);
  EXPECT_EQ("00001000", Text(&boot, rangectl::StartField));
  Click(&boot, 1);  // no programmer: fails after the range was saved
  EXPECT_TRUE(boot.isVisible());
  EXPECT_EQ("00001000-00001FFF", ProfileValue("F8-UNIT KF8A100", "BOOT\tRead Com Addr"));
  // at() throws when no box was shown, which fails the test instead of reading past the end.
  EXPECT_EQ("Error:", captions.at(0));
}

// With no programmer connected, a command that was sent would fail and raise a box. Empty boxes
// and an empty log therefore show that nothing was sent.
TEST_F(FlashDialogsOffline, EntryDialogsSendNothingWhenTheEntryIsAlreadyAsAsked) {
  document.m_mcuInfo.deviceEntryOn = 0;
  CDeviceEntryOffDlg off(document);
  off.show();
  Click(&off, 1);
  EXPECT_FALSE(off.isVisible());
  EXPECT_EQ(QDialog::Accepted, off.result());
  document.m_mcuInfo.deviceEntryOn = 1;
  CDeviceEntryOnDlg on(document);
  on.show();
  Click(&on, 1);
  EXPECT_FALSE(on.isVisible());
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(theLogMessage.text.empty());
}

// Cancel with the entry on first tries to switch it off. That fails here, yet the dialog must
// close as rejected and the flag must stay 1, since the device was not switched.
TEST_F(FlashDialogsOffline, IdCollationClosesOnCancelEvenWhenTheEntryOffFails) {
  document.m_mcuInfo.deviceEntryOn = 1;
  CIdCollationDlg dialog(document);
  dialog.show();
  Click(&dialog, 2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(QDialog::Rejected, dialog.result());
  ASSERT_EQ(1u, boxes.size());  // told while the dialog was still there
  EXPECT_EQ("Error:", captions[0]);
  EXPECT_EQ(1, document.m_mcuInfo.deviceEntryOn);
}

TEST_F(FlashDialogsOffline, IdCollationOfANineBitDeviceTakesHexOnly) {
  document.m_mcuInfo.devices[0].dumpMode = 3;
  CIdCollationDlg dialog(document);
  dialog.show();
  EXPECT_TRUE(Find<QRadioButton>(&dialog, idctl::Hex)->isChecked());
  EXPECT_FALSE(Find<QWidget>(&dialog, idctl::Ascii)->isEnabled());
  auto* code = Find<QLineEdit>(&dialog, idctl::Code);
  code->setFocus();
  // Typed key by key because setText() would bypass the checks a line edit makes on user input.
  // The "g" is dropped.
  QTest::keyClicks(code, "12g");
  EXPECT_EQ("12", code->text());
  // Two digits are there already and 23 more are typed; of these 25 the field keeps 21, three for
  // each of seven code units.
  QTest::keyClicks(code, "3456789abcdef0123456789");  // 21 digits at most
  EXPECT_EQ(21, code->text().size());
  EXPECT_EQ(1, document.m_mcuInfo.idInputFormat);
}

}  // namespace
