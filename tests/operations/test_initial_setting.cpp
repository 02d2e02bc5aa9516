// The initial setting of the real document over the real link against the
// emulated programmer (RS-232C on a pseudo-terminal), with the fixture
// device files as the program folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DocumentTestBed.h"
#include "emulator/Fault.h"
#include "link/LinkStatus.h"
#include "operations/EnvironmentFile.h"
#include "support/FaultText.h"

namespace {

using doc_test::EmulatedProgrammer;
using doc_test::ReadBytes;
using doc_test::StartedDocument;
using doc_test::TestFiles;
using test_support::MakeFault;

// Keeps the unit at F8-UNIT and varies only the device, so it suits KF8A100. A device of another
// unit, such as KM16X64 of M16-SERIAL, needs DefaultProfile called with both names.
std::string WithDevice(const std::string& device) {
  return TestFiles::DefaultProfile("F8-UNIT", device);
}

// The order of the members matters: C++ constructs them as declared, so the profile and program
// folder exist before the document in started is built. doc and ui are references into started and
// must stay below it. A copied Bed would still refer to the first one's document.
struct Bed {
  explicit Bed(emu::ProgrammerOptions options = {},
               const std::string& profile = TestFiles::DefaultProfile())
      : files(profile), emulator(std::move(options)) {}

  // Leaves the port closed. Tests that need the link call OpenSerial afterwards, while the dialog
  // tests rely on starting without a port.
  bool Start() { return emulator.Start() && started.loaded; }

  TestFiles files;
  EmulatedProgrammer emulator;
  StartedDocument started;
  CWinKVZDoc& doc = started.doc;
  test_support::FakeDocumentUi& ui = started.ui;
};

TEST(InitialSetting, NonInteractiveRunSelectsTheDeviceOfTheProfile) {
  // The three values of a row belong together: unitCode goes to the emulator, unit and device go
  // to the profile, and the run has to bring both sides into agreement.
  struct Case {
    WORD unitCode;
    const char* unit;
    const char* device;
  } cases[] = {{1, "F8-UNIT", "KF8A100"}, {2, "M16-SERIAL", "KM16X64"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    emu::ProgrammerOptions options;
    options.unitCode = c.unitCode;
    Bed bed(options, TestFiles::DefaultProfile(c.unit, c.device));
    ASSERT_TRUE(bed.Start());
    ASSERT_TRUE(bed.started.OpenSerial());
    ASSERT_TRUE(bed.doc.InitialSetting(false)) << theLogMessage.text;
    const CMcuInfo& info = bed.doc.m_mcuInfo;
    EXPECT_EQ(bed.doc.GetStatus(), 0u);
    EXPECT_EQ(info.GetMcuUnitName(), c.unit);
    // selectedDevice is a key into the device list, not a name, so it is turned into a name before
    // the comparison.
    EXPECT_EQ(info.GetDeviceName(info.selectedDevice), c.device);
    EXPECT_EQ(info.settingDone, 1);
    EXPECT_EQ(info.ramEnd, 0xFFFFFu);  // RAM size id 1 of the device information file
    // No dialog, no box, no log line; the environment text is built.
    EXPECT_EQ(bed.ui.environmentRuns + bed.ui.firmwareRuns + bed.ui.offsetRuns, 0);
    EXPECT_TRUE(bed.ui.boxes.empty());
    EXPECT_TRUE(bed.ui.logText.empty());
    EXPECT_NE(theLogMessage.text.find(c.device), std::string::npos);
    EXPECT_EQ(bed.ui.dialogDefaultsRuns, 1);
  }
}

TEST(InitialSetting, TheMapFileIsDownloadedAtTheDevicesMapAddress) {
  Bed bed({}, WithDevice("KF8A100"));
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.started.OpenSerial());
  ASSERT_TRUE(bed.doc.InitialSetting(false)) << theLogMessage.text;
  const CMcuInfo& info = bed.doc.m_mcuInfo;
  const DWORD mapAddress = info.GetMapRamAddress(info.selectedDevice);
  EXPECT_EQ(mapAddress, 0x80000u);
  // ramDataEnd is an inclusive end: with the map at 0x80000, the last address left for data is
  // 0x7FFFF.
  EXPECT_EQ(info.ramDataEnd, mapAddress - 1);
  // The map file holds 64 bytes at 0: its first record starts with 00 01 02.
  const std::vector<std::uint8_t> ram = bed.emulator.programmer.ReadRam(mapAddress, 64);
  const std::string file = ReadBytes(bed.files.HomePath() + "/MAP/KF8A100.MOT");
  ASSERT_GE(file.size(), 20u);
  const std::size_t firstData = file.find("S1");
  // Must be fatal: npos + 8 would wrap round to 7 and the check below would read an unrelated
  // field.
  ASSERT_NE(firstData, std::string::npos);
  // In an S1 record the type takes 2 characters, the byte count 2 and the address 4, so the first
  // data byte is the two hex digits at offset 8.
  EXPECT_EQ(ram[0], CProgrammerLink::GetHexField(file, firstData + 8, 2));
  EXPECT_EQ(bed.ui.mapFileWindows, 1);
  EXPECT_EQ(bed.ui.transferTexts, std::vector<std::string>{"Map file Download."});
  EXPECT_EQ(bed.ui.hints, std::vector<int>{HINT_RAM_CHANGED});
}

// Each failure of the run: its status and the text the user sees.
TEST(InitialSetting, FailuresGiveTheirStatusAndText) {
  // One row is one way to fail. A row sets up its failure through the emulator options, a removed
  // file, the device entry flag or a changed table line; members left at their defaults change
  // nothing.
  struct Case {
    const char* name;
    emu::ProgrammerOptions options;
    std::string device;
    const char* removeFile;  // below the program folder
    bool entryOn;
    DWORD status;
    std::string text;        // "" : built from the program folder below
    const char* vddOutput = nullptr;  // the device's "VDD output" line instead of its own
  };
  // 2.00.00 lies above the accepted range of 1.00.00 to 1.10.00, and the expected message quotes
  // it as Ver.2.00.00.
  emu::ProgrammerOptions newMonitor;
  newMonitor.monitorVersion = {0x02, 0x00, 0x00};
  emu::ProgrammerOptions unknownRam;
  unknownRam.ramSizeId = 5;
  emu::ProgrammerOptions unknownUnit;
  unknownUnit.unitCode = 0x0007;
  const Case cases[] = {
      {"monitor version", newMonitor, "KF8A100", nullptr, false, 0x106,
       " System error (06)\n"
       "\n The version to which WinKVZ2 can operate is from Ver.1.00.00 to Ver.1.10.00."
       "\n The monitor program version of KVZ-S2 was Ver.2.00.00."},
      {"RAM size id", unknownRam, "KF8A100", nullptr, false, 0x107, " System error (07)\n"},
      {"unit code", unknownUnit, "KF8A100", nullptr, false, 0xA200,
       "MCU is not found in a table or data is unjust.\n"},
      {"table file", {}, "KF8A100", "TBL/FLASH8.TBL", false, 0xA000,
       " Flash8.tbl was not found.\n"},
      {"device entry", {}, "KF8A100", nullptr, true, kStatusNotExecuted,
       " Please do device entry off."},
      {"map file", {}, "KF8A100", "MAP/KF8A100.MOT", false, 0xA000, ""},
      {"VDD too large for its number", {}, "KF8A100", nullptr, false, kStatusDataTooWide,
       " Parameter error (05)\n", "VDD output=4294967346"},
  };
  for (const Case& c : cases) {
    // Each row runs in both modes with a Bed of its own, because the steps below delete or rewrite
    // files of the program folder. Status and error text must be the same in both modes; only the
    // message box differs.
    for (const bool interactive : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (interactive ? " (interactive)" : ""));
      Bed bed(c.options, WithDevice(c.device));
      ASSERT_TRUE(bed.Start());
      ASSERT_TRUE(bed.started.OpenSerial());
      // The file goes only after Start has succeeded, so the document loads with a full folder and
      // the loss is met in InitialSetting. The result of remove is not needed: if the file stayed,
      // the run would not fail as the row expects.
      if (c.removeFile) std::remove((bed.files.HomePath() + "/" + c.removeFile).c_str());
      // 4294967346 is 2^32 + 50. Cut to 32 bits it would become 50, the value the table normally
      // holds, so this row fails if the number is wrapped instead of refused.
      if (c.vddOutput) {
        const std::string table = bed.files.HomePath() + "/TBL/FLASH8.TBL";
        std::string text = ReadBytes(table);
        // The line end is part of the search so that a longer number starting with 50 cannot
        // match. The replacement covers only the text before it, which keeps the CR LF in place.
        const std::size_t at = text.find("VDD output=50\r\n");  // KF8A100's
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string("VDD output=50").size(), c.vddOutput);
        doc_test::WriteBytes(table, text);
      }
      bed.doc.m_mcuInfo.deviceEntryOn = c.entryOn ? 1 : 0;
      // Built here and not in the table because the map file path depends on the program folder,
      // which exists only once the Bed does.
      const std::string text =
          !c.text.empty() ? c.text
                          : " " + MakeMapFilePath("KF8A100.MOT") + " was not found.\n";

      EXPECT_FALSE(bed.doc.InitialSetting(interactive));
      EXPECT_EQ(bed.doc.GetStatus(), c.status);
      EXPECT_EQ(theLogMessage.error, text);
      EXPECT_EQ(bed.doc.m_mcuInfo.settingDone, 0);
      if (interactive) {
        ASSERT_EQ(bed.ui.boxes.size(), 1u);
        EXPECT_EQ(bed.ui.boxes[0].text, text);
        EXPECT_EQ(bed.ui.boxes[0].caption, "Error:");
      } else {
        EXPECT_TRUE(bed.ui.boxes.empty());
      }
    }
  }
}

TEST(InitialSetting, CancellingTheEnvironmentDialogStoresNone) {
  Bed bed;
  ASSERT_TRUE(bed.Start());
  // Returning false plays the user pressing Cancel.
  bed.ui.environment = [](CMcuInfo&) { return false; };
  EXPECT_FALSE(bed.doc.InitialSetting(true));  // no port open: the dialog comes first
  EXPECT_EQ(bed.doc.GetStatus(), kStatusCancelled);
  // Cancelling is written to the profile too: the interface type becomes NONE.
  EXPECT_EQ(bed.files.Profile("COM I/F", "I/F Type"), "NONE");
  EXPECT_EQ(bed.ui.environmentRuns, 1);
  EXPECT_TRUE(bed.ui.boxes.empty());
  EXPECT_FALSE(bed.doc.IsPortOpen());
}

TEST(InitialSetting, InteractiveRunOpensThePortAndEndsWithTheOffsetDialogAndTheLog) {
  Bed bed;
  ASSERT_TRUE(bed.Start());
  // First OK with a port that cannot open, then OK with COM1.
  int runs = 0;
  // Plays the user: it writes the choice into the global CurrentSettings and returns true for OK.
  // The pre-increment makes the first call choose port 0 and each later call port 1. runs is
  // captured by reference, so it has to outlive the run.
  bed.ui.environment = [&runs](CMcuInfo&) {
    CurrentSettings.isRs232c = 1;
    CurrentSettings.comPort = ++runs == 1 ? 0 : 1;  // COM0 cannot open
    return true;
  };
  ASSERT_TRUE(bed.doc.InitialSetting(true)) << theLogMessage.text;
  EXPECT_TRUE(bed.doc.IsPortOpen());
  // The port dialog twice, the environment dialog once more, the firmware
  // update offered (the file is newer) and declined.
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(bed.ui.firmwareRuns, 1);
  // The single box comes from the first, failed opening; the second attempt must add none.
  ASSERT_EQ(bed.ui.boxes.size(), 1u);
  EXPECT_EQ(bed.ui.boxes[0].text, " Opening of a port or setting is failed.\n");
  EXPECT_EQ(bed.ui.offsetRuns, 1);
  EXPECT_NE(bed.ui.logText.find("KF8A100"), std::string::npos);
  EXPECT_EQ(bed.doc.GetStatus(), 0u);
  EXPECT_EQ(bed.files.Profile("COM I/F", "I/F Type"), "RS-232C");
}

// The fault makes the unit read fail with status B100. Either answer gives false after a single
// question, so the call does not loop by itself; the answer shows only in the status, where yes
// keeps 0xB100 and no turns it into kStatusCancelled.
TEST(InitialSetting, AFailedUnitReadAsksToTryAgain) {
  for (const bool again : {true, false}) {
    emu::ProgrammerOptions options;
    options.faults.push_back(MakeFault("code=10:sub=82:status=B100"));
    Bed bed(options);
    ASSERT_TRUE(bed.Start());
    ASSERT_TRUE(bed.started.OpenSerial());
    bed.ui.answerYes = again;
    EXPECT_FALSE(bed.doc.CheckMcuUnit(true));
    EXPECT_EQ(bed.ui.questions,
              std::vector<std::string>{"Communication error occurred. Do you try it again?"});
    EXPECT_EQ(bed.doc.GetStatus(), again ? 0xB100u : kStatusCancelled);
  }
}

// The firmware update road: the update succeeds, or its firmware write
// fails and is then no success; either way the run ends.
TEST(InitialSetting, FirmwareUpdate) {
  for (const bool writeFails : {false, true}) {
    SCOPED_TRACE(writeFails ? "write fails" : "write succeeds");
    emu::ProgrammerOptions options;
    if (writeFails) options.faults.push_back(MakeFault("code=53:status=0101"));
    Bed bed(options);
    ASSERT_TRUE(bed.Start());
    ASSERT_TRUE(bed.started.OpenSerial());
    // Without a firmware file in the program folder there would be nothing to offer, so the test
    // stops here.
    ASSERT_TRUE(bed.doc.m_mcuInfo.hasFirmFile);
    std::unique_ptr<ITransferProgress> bar = bed.ui.MakeTransferProgress();
    // Stands in for the firmware dialog and returns true even when the update failed, so the run
    // has to learn the outcome from the document's status. bar is held by reference and must live
    // until InitialSetting returns.
    bed.ui.firmwareUpdate = [&bar](CWinKVZDoc& document) {
      (void)document.UpdateFirmware(bar.get());  // the document's status is checked
      return true;
    };

    // False even after a successful update, because the application has to be restarted;
    // kStatusFirmwareUpdated tells this apart from a failure.
    EXPECT_FALSE(bed.doc.InitialSetting(true));
    const std::string fileTime = bed.files.Profile("F/W Prog", "F/W File MTime");
    std::vector<std::string> boxTexts;
    // Caption and text are joined so that one comparison checks both, along with the number and
    // order of the boxes.
    for (const auto& box : bed.ui.boxes) boxTexts.push_back(box.caption + box.text);
    if (!writeFails) {
      EXPECT_EQ(bed.doc.GetStatus(), kStatusFirmwareUpdated);
      EXPECT_EQ(boxTexts,
                (std::vector<std::string>{
                    "Information:Update of firmware was completed. \nThe version of firmware "
                    "was set to Ver.1.10.00. ",
                    "Information:WinKVZ2 is ended. Please reboot KVZ-S2 and application."}));
      EXPECT_NE(fileTime, "(absent)");
      // The firmware image went to RAM 0 (file address 0xFC0000).
      const std::string image = ReadBytes(bed.files.HomePath() + "/KVZS2F.MOT");
      const std::size_t record = image.find("S2");
      ASSERT_NE(record, std::string::npos);
      // An S2 record has a 6-digit address, two digits more than S1, so its data starts at offset
      // 10 instead of 8.
      EXPECT_EQ(bed.emulator.programmer.ReadRam(0, 1)[0],
                CProgrammerLink::GetHexField(image, record + 10, 2));
    } else {
      EXPECT_EQ(bed.doc.GetStatus(), 0x0101u);
      // The run ends all the same; only the failure is shown, no request to
      // restart.
      EXPECT_EQ(boxTexts, std::vector<std::string>{"Error: System error (01)\n"});
      // The file time is stored only after a successful write; a failed one leaves the profile
      // without the entry.
      EXPECT_EQ(fileTime, "(absent)");
    }
    EXPECT_EQ(bed.emulator.programmer.LineRate(), 115200u);
    EXPECT_EQ(bed.ui.transferTexts.back(), "Firmware data is written in.");
    // On a failed write the bar stays at 90 and never reaches 100.
    EXPECT_EQ(bed.ui.transferProgress.back(), writeFails ? 90 : 100);
    // Set after a failure as well: it records the attempt, not the success.
    EXPECT_TRUE(bed.doc.m_firmwareUpdateTried);
  }
}

TEST(InitialSetting, HintsInTheirOrder) {
  Bed bed({}, WithDevice("KF8A100"));
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.started.OpenSerial());
  ASSERT_TRUE(bed.doc.CheckMcuUnit(false));
  // A copy taken after the unit check, so choosing a device in it does not touch the document's
  // own data before the file is loaded.
  CMcuInfo working = bed.doc.m_mcuInfo;
  working.selectedDevice = working.FindDevice("KF8A100");
  const std::string path = bed.files.Temp("env.kvi");
  std::string error;
  ASSERT_TRUE(WriteEnvironmentFile(working, path, error)) << error;

  ASSERT_TRUE(bed.doc.LoadEnvironmentFile(path)) << theLogMessage.text;  // map file, then setting
  bed.doc.CountCommand(COUNT_READ, 1);
  ASSERT_TRUE(bed.doc.SetOffset(0, 0, 0, 0, 0, 0, 0, 0, 0, false));
  // The full list is compared, so an extra hint fails too, even one from CheckMcuUnit. Loading
  // gives the first two, CountCommand the third and SetOffset the last.
  EXPECT_EQ(bed.ui.hints, (std::vector<int>{HINT_RAM_CHANGED, HINT_SETTING_CHANGED,
                                            HINT_COUNT_CHANGED, HINT_RAM_CHANGED}));
}

}  // namespace
