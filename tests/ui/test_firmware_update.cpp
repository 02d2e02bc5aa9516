// The firmware update dialog against the emulated programmer: the update
// through the initial setting, Cancel before OK, failed writes, damaged
// firmware files refused before anything is sent, and a dialog that cannot
// be closed while the update runs.
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "TransferTestBed.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/FirmwareUpdateDlg.h"

namespace {

using transfer_test::Bed;
using transfer_test::Lines;
using transfer_test::MakeFault;
using transfer_test::Text;

// What the firmware dialog showed when the user's action had ended.
struct DialogSeen {
  bool shown = false;
  std::string status;
  int bar = -1;
  bool buttonsEnabled = true;
  std::uint32_t framesDuring = 0;  // frames the emulator received while it was open
};

// The document's firmware update dialog is the real one; once it is shown,
// `act` runs on it (clicks OK, presses Esc).
void UseRealFirmwareDialog(Bed& bed, DialogSeen& seen, std::function<void(QWidget*)> act) {
  bed.ui.firmwareUpdate = [&bed, &seen, act](CWinKVZDoc& document) {
    const std::uint32_t before = bed.emulator.programmer.Frames();
    QTimer::singleShot(0, [&seen, act] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(nullptr, dialog);
      seen.shown = true;
      act(dialog);
      seen.status = qobject_cast<QLabel*>(ui::FindControl(dialog, fwctl::StatusText))
                        ->text().toStdString();
      seen.bar = qobject_cast<QProgressBar*>(ui::FindControl(dialog, fwctl::Progress))->value();
      seen.buttonsEnabled = ui::FindControl(dialog, fwctl::IDOK)->isEnabled() ||
                            ui::FindControl(dialog, fwctl::IDCANCEL)->isEnabled();
    });
    const bool ok = bed.ui.setup->RunFirmwareUpdate(document);
    seen.framesDuring = bed.emulator.programmer.Frames() - before;
    return ok;
  };
}

void ClickOk(QWidget* dialog) {
  QTest::mouseClick(qobject_cast<QPushButton*>(ui::FindControl(dialog, fwctl::IDOK)),
                    Qt::LeftButton);
}

std::vector<std::string> BoxTexts(const Bed& bed) {
  std::vector<std::string> texts;
  for (const auto& box : bed.ui.boxes) texts.push_back(box.caption + box.text);
  return texts;
}

class FirmwareUpdate : public uitest::UiFixture {};

TEST_F(FirmwareUpdate, OkWritesTheFilesFirmwareAndEndsTheRun) {
  Bed bed;
  ASSERT_TRUE(bed.Start());
  DialogSeen seen;
  UseRealFirmwareDialog(bed, seen, ClickOk);

  EXPECT_FALSE(bed.doc.InitialSetting(true));
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(bed.doc.GetStatus(), kStatusFirmwareUpdated);
  // The programmer now runs the file's version.
  EXPECT_EQ(bed.MonitorVersion(), "1.10.00");
  EXPECT_EQ(bed.FirmwarePrograms(), 1u);
  EXPECT_EQ(bed.emulator.programmer.LineRate(), 115200u);
  EXPECT_NE(bed.FirmwareTime(), "(absent)");
  EXPECT_EQ(BoxTexts(bed),
            (std::vector<std::string>{"Information:Update of firmware was completed. \nThe "
                                      "version of firmware was set to Ver.1.10.00. ",
                                      "Information:WinKVZ2 is ended. Please reboot KVZ-S2 and "
                                      "application."}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(seen.status, "Firmware data is written in.");
  EXPECT_EQ(seen.bar, 100);
  EXPECT_FALSE(seen.buttonsEnabled);
  EXPECT_EQ(bed.ui.cursorDepth, 0);
}

TEST_F(FirmwareUpdate, EscBeforeOkSendsNothingAndTheRunGoesOn) {
  Bed bed;
  ASSERT_TRUE(bed.Start());
  DialogSeen seen;
  UseRealFirmwareDialog(bed, seen, [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });

  EXPECT_TRUE(bed.doc.InitialSetting(true)) << theLogMessage.text;
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.framesDuring, 0u);
  EXPECT_EQ(seen.status, kFirmwareUpdateQuestion);
  EXPECT_EQ(bed.MonitorVersion(), "1.00.16");
  EXPECT_EQ(bed.FirmwareTime(), "(absent)");
}

// A write that fails is a failure: its status stays and its own error is
// shown, no completion, no firmware time, and no request to restart (that
// follows only a completed update); the run ends all the same.
TEST_F(FirmwareUpdate, AFailedWriteIsShownAndStoresNoFirmwareTime) {
  struct Case {
    const char* name;
    const char* fault;
    DWORD status;
    std::string box;
  } cases[] = {
      {"firmware write", "code=53:status=0101", 0x0101, "Error: System error (01)\n"},
      {"RAM write", "code=32:sub=00:status=1410", 0x1410, "Error:Download command is failed."},
      {"end of a RAM write", "code=32:sub=00:phase=close:status=B100", 0xB100,
       "Error:Download command is failed."},
      // Firmware whose sum the programmer does not confirm is never written.
      {"sum of a RAM write", "code=32:sub=00:phase=close:data:times=1", 0xB400,
       "Error:Download command is failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emu::ProgrammerOptions options;
    options.faults.push_back(MakeFault(c.fault));
    Bed bed(options);
    ASSERT_TRUE(bed.Start());
    DialogSeen seen;
    UseRealFirmwareDialog(bed, seen, ClickOk);

    EXPECT_FALSE(bed.doc.InitialSetting(true));
    EXPECT_EQ(bed.doc.GetStatus(), c.status);
    EXPECT_EQ(BoxTexts(bed), std::vector<std::string>{c.box});
    EXPECT_TRUE(bed.doc.m_firmwareUpdateTried);
    EXPECT_EQ(bed.FirmwareTime(), "(absent)");
    EXPECT_EQ(bed.MonitorVersion(), "1.00.16");
    EXPECT_FALSE(seen.buttonsEnabled);
  }
}

// The whole file is checked before the first command: a damaged one (or one
// that cannot be opened) is refused with its fault, the box says that the
// programmer was not changed, it receives nothing, and the run ends.
TEST_F(FirmwareUpdate, ADamagedFileIsRefusedAndNothingIsSent) {
  // Lines of the firmware file: 1 S0, 2 to 7 the S2 records from 0xFC0000
  // (the version text in lines 4 and 5), 8 the S8 end record.
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> damage;
    std::string fault;
  } cases[] = {
      {"checksum", [](auto& l) { l[6].back() = l[6].back() == '0' ? '1' : '0'; },
       "Line 7: the checksum is wrong."},
      {"byte count", [](auto& l) { l[5][3] = '5'; },
       "Line 6: the byte count does not match the record."},
      {"not hexadecimal", [](auto& l) { l[2][12] = 'G'; },
       "Line 3: a character is not a hexadecimal digit."},
      {"odd length", [](auto& l) { l[5].pop_back(); },
       "Line 6: the record is too short or has an odd length."},
      {"cut short", [](auto& l) { l.resize(6); }, "the end record is missing."},
      {"after the end", [](auto& l) { l.push_back(l[6]); }, "Line 9: a record follows the end record."},
      {"gone", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    captions.clear();
    Bed bed;
    const std::string path = bed.HomeFile("KVZS2F.MOT");
    std::vector<std::string> lines = Lines(doc_test::ReadBytes(path));
    ASSERT_EQ(lines.size(), 8u);
    if (c.damage) {
      c.damage(lines);
      doc_test::WriteBytes(path, Text(lines));
    }
    ASSERT_TRUE(bed.Start());
    ASSERT_TRUE(bed.doc.m_mcuInfo.hasFirmFile);
    if (!c.damage) std::filesystem::remove(path);  // after the start found it
    DialogSeen seen;
    UseRealFirmwareDialog(bed, seen, ClickOk);

    EXPECT_FALSE(bed.doc.InitialSetting(true));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.framesDuring, 0u);
    EXPECT_TRUE(bed.doc.m_firmwareUpdateTried);
    const std::string unchanged = "; nothing was sent to KVZ-S2.\n"
                                  "The firmware of KVZ-S2 was not changed.\n";
    if (c.damage) {
      EXPECT_EQ(bed.doc.GetStatus(), 0x1400u);
      EXPECT_EQ(boxes, std::vector<std::string>{"The firmware file is damaged" + unchanged +
                                                MakeFirmwareFilePath() + "\n" + c.fault});
    } else {
      EXPECT_EQ(bed.doc.GetStatus(), kStatusFileOpenFailed);
      EXPECT_EQ(boxes, std::vector<std::string>{"Download command is failed.\n"
                                                "The firmware file cannot be opened" +
                                                unchanged + MakeFirmwareFilePath()});
    }
    EXPECT_EQ(captions, std::vector<std::string>{"Error:"});
    EXPECT_TRUE(bed.ui.boxes.empty());  // no request to restart the unchanged programmer
    EXPECT_EQ(bed.FirmwareTime(), "(absent)");
    EXPECT_EQ(bed.emulator.programmer.LineRate(), 9600u);
  }
}

// From OK on, Esc, Enter and the window's close do not end the dialog; it
// ends with OK once the update is over.
TEST_F(FirmwareUpdate, EscAndCloseAreRefusedWhileTheUpdateRuns) {
  Bed bed;
  ASSERT_TRUE(bed.Start());
  CFirmwareUpdateDlg dialog(bed.doc);
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
  dialog.show();
  int attempts = 0;
  bool stayedOpen = true;
  bed.ui.onPump = [&] {
    if (!dialog.Logic().Busy()) return;
    ++attempts;
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.close());
    stayedOpen = stayedOpen && dialog.isVisible();
  };

  ClickOk(&dialog);
  EXPECT_GT(attempts, 0);
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(bed.FirmwarePrograms(), 1u);
  EXPECT_EQ(bed.MonitorVersion(), "1.10.00");
  EXPECT_EQ(bed.doc.GetStatus(), 0u);
}

}  // namespace
