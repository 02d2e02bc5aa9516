// The device information file, the start-up script list, the firmware file
// and the MCU-unit table files with their per-device sub-tables.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "device/ErrorText.h"
#include "device/HexFileInfo.h"
#include "device/McuInfo.h"
#include "platform/Paths.h"
#include "tests/device/DeviceTestFiles.h"

namespace {

using devtest::FixturesDir;
using devtest::ScopedProgramFolder;
using devtest::ScratchDir;

// ---------------------------------------------------------------------------
// Device information file
// ---------------------------------------------------------------------------

TEST(SystemInf, FixtureFile) {
  // ReadSystemInf takes no path and finds its file through the program folder, so the folder has
  // to be set before the call.
  ScopedProgramFolder home(FixturesDir());
  CMcuInfo info;
  ASSERT_TRUE(info.ReadSystemInf()) << GetErrorText();
  EXPECT_EQ(info.infVersion, "1.00.03");
  EXPECT_EQ(info.usbProductId, 1);
  EXPECT_EQ(info.mutexCheck, 1);
  EXPECT_EQ(info.windowMode, 0);
  EXPECT_EQ(info.minFirmVersion, "1.00.00");
  EXPECT_EQ(info.maxFirmVersion, "1.10.00");
  EXPECT_EQ(info.firmwareTimeCheck, 1);
  // An entry holds the id, the first and the last address. The id is what SelectRamSize takes in
  // the table tests further down, where id 1 selects 0 to 0xFFFFF.
  EXPECT_EQ(info.ramSizeTable, (std::vector<CRamSizeEntry>{{0, 0, 0x7FFFF}, {1, 0, 0xFFFFF}}));
  // The number after the name is the unit code by which GetTblFileName finds the file. The names
  // keep the spelling of the list, though the file is opened elsewhere as FLASH8.TBL.
  EXPECT_EQ(info.tblFileList, (std::vector<CTblFileEntry>{{"Flash8.tbl", 1}, {"MCU16.TBL", 2}}));
}

// A minimal complete file; the cases below change one part of it.
const char kInfHead[] = "[INF Version]\n1.00\n";
// These are the sections a read needs besides the version. The system and time check sections are
// missing here on purpose: they are optional, and their fields then keep the defaults. Used alone,
// this text serves as the case without a version section.
const char kInfRest[] =
    "[KVZ-S2 Firm Version]\n1.00.00-1.00.20\n"
    "[KVZ-S2 RAM Size Table]\n0:0-7FFFF\n"
    "[TBL File name & Mcu Unit Code]\nA.TBL:01\n";

// The text is the whole file, and check runs after a read that succeeded. Files that must be
// refused belong in the Failures test.
struct InfCase {
  const char* name;
  std::string text;
  std::function<void(const CMcuInfo&)> check;
};

TEST(SystemInf, Cases) {
  // A std::string is needed on one side of each +, since two character arrays cannot be added.
  const std::string rest = kInfRest;
  const InfCase cases[] = {
      {"LastVersionLineWins", "[INF Version]\n1.00\n1.01\n" + rest,
       [](const CMcuInfo& i) { EXPECT_EQ(i.infVersion, "1.01"); }},
      {"FirstFirmLineOnly",
       std::string(kInfHead) + "[KVZ-S2 Firm Version]\n1.00.05-1.00.20\n2.00.00-2.00.09\n" + rest,
       [](const CMcuInfo& i) {
         // The text holds a second line in the section and, through the appended rest, a second
         // section that starts at 1.00.00. Neither may replace the first line's value.
         EXPECT_EQ(i.minFirmVersion, "1.00.05");
         EXPECT_EQ(i.maxFirmVersion, "1.00.20");
       }},
      {"HeaderWithLeadingBlanksAndOtherCase", "   [inf version]\n  1.02  \n" + rest,
       [](const CMcuInfo& i) { EXPECT_EQ(i.infVersion, "1.02  "); }},
      {"CommentsSkipped", "// head\n[INF Version]\n/ note\n\n1.03\n" + rest,
       [](const CMcuInfo& i) { EXPECT_EQ(i.infVersion, "1.03"); }},
      {"SystemKeys",
       kInfHead + std::string("[KVZ-S2 System]\nUSB Product ID   : 00a5\nMutex check : off\n"
                              "Display mode of Window : maximized\n") + rest,
       [](const CMcuInfo& i) {
         // The number is read as hexadecimal, so 00a5 is 165, and the blanks around the colon do
         // not count.
         EXPECT_EQ(i.usbProductId, 0xA5);
         EXPECT_EQ(i.mutexCheck, 0);
         EXPECT_EQ(i.windowMode, 1);
       }},
      {"SystemKeysAreCaseSensitive",
       kInfHead + std::string("[KVZ-S2 System]\nusb product id:00a5\nMutex check:no\n"
                              "Display mode of Window:MINIMIZED\n") + rest,
       [](const CMcuInfo& i) {
         // A key in another case is not recognised and the default 1 stays.
         EXPECT_EQ(i.usbProductId, 1);
         // The word "no" is not "off", so the check stays on.
         EXPECT_EQ(i.mutexCheck, 1);
         // The value, unlike the key, is compared without regard to case. Across the cases 0 is
         // the default, 1 is maximized and 2 is minimized.
         EXPECT_EQ(i.windowMode, 2);
       }},
      {"EmptySystemSection", kInfHead + std::string("[KVZ-S2 System]\n[Other]\nUSB Product ID:5\n") + rest,
       [](const CMcuInfo& i) { EXPECT_EQ(i.usbProductId, 1); }},
      {"TimeCheckNeedsTheWord",
       kInfHead + std::string("[KVZ-S2 Firmware Time Check]\nyes\nENABLE\n") + rest,
       [](const CMcuInfo& i) { EXPECT_EQ(i.firmwareTimeCheck, 1); }},
      {"RamLinesShortAndRepeated",
       std::string(kInfHead) +
           "[KVZ-S2 Firm Version]\n1.00.00-1.00.20\n"
           "[KVZ-S2 RAM Size Table]\n3:0-7FFFF\n3\n103:zz-10\n5:\n0:0x00000000FFFFFFFF-FFFFFFFF\n"
           "[TBL File name & Mcu Unit Code]\nA.TBL:01\nB.TBL\n",
       [](const CMcuInfo& i) {
         // Short lines are accepted and the missing parts become 0. The id 103 is read as 0x103
         // and keeps its low byte, 3. The text "zz" gives 0, so that range is 0 to 0x10. Repeated
         // ids stay in the list in file order, and a range whose end equals its start is valid.
         EXPECT_EQ(i.ramSizeTable, (std::vector<CRamSizeEntry>{
                                       {3, 0, 0x7FFFF}, {3, 0, 0}, {3, 0, 0x10}, {5, 0, 0},
                                       {0, 0xFFFFFFFF, 0xFFFFFFFF}}));
         // A table name without a code is kept with code 0.
         EXPECT_EQ(i.tblFileList, (std::vector<CTblFileEntry>{{"A.TBL", 1}, {"B.TBL", 0}}));
       }},
      {"SectionsInAnyOrder",
       "[TBL File name & Mcu Unit Code]\nA.TBL:1F\n[KVZ-S2 RAM Size Table]\n1:0-FFFFF\n"
       "[KVZ-S2 Firm Version]\n1.00.00-1.00.20\n[INF Version]\n2.00\n",
       [](const CMcuInfo& i) {
         // The version stands last in this text and is still found, so a section is looked for in
         // the whole file and not just after the one read before it.
         EXPECT_EQ(i.infVersion, "2.00");
         EXPECT_EQ(i.tblFileList, (std::vector<CTblFileEntry>{{"A.TBL", 0x1F}}));
       }},
      {"SecondOccurrenceNeverRead", "[INF Version]\n1.00\n[INF Version]\n9.99\n" + rest,
       [](const CMcuInfo& i) { EXPECT_EQ(i.infVersion, "1.00"); }},
  };
  for (const InfCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("KVZS2.INF", c.text);
    // Declared after dir, this object is destroyed first, while the scratch folder object still
    // exists. The same order is kept wherever the two appear together.
    ScopedProgramFolder home(dir.Path());
    CMcuInfo info;
    // A fatal assertion ends the whole test, so the cases after a failing one do not run. The
    // check functions would make no sense on a file that was refused.
    ASSERT_TRUE(info.ReadSystemInf()) << GetErrorText();
    c.check(info);
  }
}

TEST(SystemInf, Failures) {
  // The pairs of cases draw the line between a section that is absent and one that is there
  // without a value, since the two have different texts. Blanks before a header are accepted in
  // the Cases test, but a blank after it makes the section count as not found.
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* error; // %s: the file's path
  } cases[] = {
      {"NoFile", nullptr, " %s was not found."},
      {"NoVersionSection", kInfRest, " The section [INF Version] was not found in %s."},
      {"HeaderWithTrailingBlank", "[INF Version] \n1.00\n", " The section [INF Version] was not found in %s."},
      {"EmptyVersionSection", "[INF Version]\n/ none\n[KVZ-S2 Firm Version]\n1.00.00-1.00.20\n",
       " The section [INF Version] of %s has no value."},
      {"NoFirmVersion", "[INF Version]\n1.00\n", " The section [KVZ-S2 Firm Version] was not found in %s."},
      {"EmptyRamTable",
       "[INF Version]\n1.00\n[KVZ-S2 Firm Version]\n1.00.00-1.00.20\n[KVZ-S2 RAM Size Table]\n"
       "[TBL File name & Mcu Unit Code]\nA.TBL:01\n",
       " The section [KVZ-S2 RAM Size Table] of %s has no value."},
      {"NoTableList",
       "[INF Version]\n1.00\n[KVZ-S2 Firm Version]\n1.00.00-1.00.20\n[KVZ-S2 RAM Size Table]\n0:0-7FFFF\n",
       " The section [TBL File name & Mcu Unit Code] was not found in %s."},
      // A RAM range that every RAM command would refuse.
      {"RamEndBelowStart",
       "[INF Version]\n1.00\n[KVZ-S2 Firm Version]\n1.00.00-1.00.20\n[KVZ-S2 RAM Size Table]\n"
       "0:0-7FFFF\n/ the S2\n1:10000-FFFF\n[TBL File name & Mcu Unit Code]\nA.TBL:01\n",
       " Line 8 of %s: the RAM range \"1:10000-FFFF\" ends below its start or past 32 bits."},
      {"RamEndPast32Bits",
       "[INF Version]\n1.00\n[KVZ-S2 Firm Version]\n1.00.00-1.00.20\n[KVZ-S2 RAM Size Table]\n"
       "1:0-1FFFFFFFF\n[TBL File name & Mcu Unit Code]\nA.TBL:01\n",
       " Line 6 of %s: the RAM range \"1:0-1FFFFFFFF\" ends below its start or past 32 bits."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    if (c.text) dir.Write("KVZS2.INF", c.text);
    ScopedProgramFolder home(dir.Path());
    CMcuInfo info;
    // The error text outlives the CMcuInfo object. Emptying it keeps a message from an earlier
    // case from passing for this one's.
    ReportErrorText("");
    EXPECT_FALSE(info.ReadSystemInf());
    std::string error = c.error;
    // Each expected text must contain %s: without it find() returns npos and replace() throws.
    error.replace(error.find("%s"), 2, dir.File("KVZS2.INF"));
    EXPECT_EQ(GetErrorText(), error);
  }
}

TEST(SystemInf, FailureKeepsTheSectionsReadBefore) {
  ScratchDir dir;
  // The file stops before the RAM size table, so the read fails half-way. What was stored up to
  // that point is not taken back, and a caller that goes on after a failure sees new values beside
  // defaults.
  dir.Write("KVZS2.INF", "[INF Version]\n1.07\n[KVZ-S2 System]\nUSB Product ID:22\n"
                         "[KVZ-S2 Firm Version]\n1.00.01-1.00.09\n");
  ScopedProgramFolder home(dir.Path());
  CMcuInfo info;
  EXPECT_FALSE(info.ReadSystemInf());
  EXPECT_EQ(info.infVersion, "1.07");
  EXPECT_EQ(info.usbProductId, 0x22);
  EXPECT_EQ(info.maxFirmVersion, "1.00.09");
  EXPECT_TRUE(info.ramSizeTable.empty());
}

TEST(SystemInf, ErrorTextReachesTheInstalledSink) {
  struct Sink : IErrorTextSink {
    std::string text;
    void SetErrorText(const std::string& t) override { text = t; }
  } sink;
  // The sink is a local object, so the previous one must be put back before the test returns, or
  // later reports would go to an object that no longer exists. The check in between is an EXPECT
  // for that reason: an ASSERT would leave the function before the sink is restored.
  IErrorTextSink* previous = SetErrorTextSink(&sink);
  ScratchDir dir;
  ScopedProgramFolder home(dir.Path());
  CMcuInfo info;
  EXPECT_FALSE(info.ReadSystemInf());
  SetErrorTextSink(previous);
  EXPECT_EQ(sink.text, " " + dir.File("KVZS2.INF") + " was not found.");
}

// ---------------------------------------------------------------------------
// Start-up script list
// ---------------------------------------------------------------------------

TEST(ScriptInf, FixtureNamesItsScriptRelativeToTheCurrentFolder) {
  ScopedProgramFolder home(FixturesDir());
  // Two folders matter here. The list is looked up in the program folder, while the script it
  // names is checked from the current folder.
  devtest::ScopedCurrentDir cwd(FixturesDir());
  CMcuInfo info;
  ASSERT_TRUE(info.ReadScriptInf()) << GetErrorText();
  EXPECT_EQ(info.startupScript, "startup.pbt");
  EXPECT_EQ(info.hasStartupScript, 1);
}

TEST(ScriptInf, Cases) {
  // The first case names a script that does not exist on its first line and still succeeds, so the
  // existence check applies to the last line alone. The second shows that backslashes are taken as
  // separators and that the result carries the spelling found on disk.
  struct Case {
    const char* name;
    const char* text;  // nullptr: no list file
    bool ok;
    const char* result;  // the script on success, the error text (%s the list's path) otherwise
  } cases[] = {
      {"LastLineWins", "[SCRIPT File name]\nnone.pbt\nrun.pbt\n", true, "run.pbt"},
      {"BackslashAndCase", "[SCRIPT File name]\nSCRIPTS\\RUN2.PBT\n", true, "scripts/Run2.pbt"},
      {"ScriptMissing", "[SCRIPT File name]\nmissing.pbt\n", false, " missing.pbt was not found."},
      {"NoValueLine", "[SCRIPT File name]\n// none\n", false,
       " The section [SCRIPT File name] of %s has no value."},
      {"NoSection", "[Scripts]\nrun.pbt\n", false, " The section [SCRIPT File name] was not found in %s."},
      {"NoListFile", nullptr, false, " %s was not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    // Both scripts exist in every case, so a failure comes from the list and not from a lost
    // script.
    dir.Write("run.pbt", "TIMEON\n");
    dir.Write("scripts/Run2.pbt", "TIMEON\n");
    if (c.text) dir.Write("SCRIPT.INF", c.text);
    ScopedProgramFolder home(dir.Path());
    devtest::ScopedCurrentDir cwd(dir.Path());
    CMcuInfo info;
    // Old values are planted so that a failed read which left the flag standing would show.
    info.startupScript = "old";
    info.hasStartupScript = 1;
    bool ok = info.ReadScriptInf();
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(info.startupScript, c.result);
      EXPECT_EQ(info.hasStartupScript, 1);
    } else {
      std::string error = c.result;
      // The text for a missing script names the script and has no %s, so the replacement depends
      // on finding one.
      if (std::size_t at = error.find("%s"); at != std::string::npos) error.replace(at, 2, dir.File("SCRIPT.INF"));
      EXPECT_EQ(GetErrorText(), error);
      // The flag is checked for the failures in which a list file was there to be read: a missing
      // script, a missing value and a missing section each have to reset it.
      if (c.text) {
        EXPECT_EQ(info.hasStartupScript, 0);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Firmware file
// ---------------------------------------------------------------------------

TEST(FirmwareFile, FixtureVersionAndTime) {
  ScopedProgramFolder home(FixturesDir());
  CMcuInfo info;
  ASSERT_TRUE(info.ReadFirmwareFileInfo());
  EXPECT_EQ(info.firmFileVersion, "1.10.00");
  std::uint16_t date = 0, time = 0;
  // The expected time is taken from the file itself, because the time stamp of a fixture depends
  // on when it was written to this disk.
  ASSERT_TRUE(platform::FileDosTime(FixturesDir() + "/KVZS2F.MOT", date, time));
  // The date fills the upper 16 bits and the time the lower ones, so a later file gives the
  // greater number. A date of 0x5A21 with a time of 0x6000 becomes 0x5A216000.
  EXPECT_EQ(info.firmFileTime, (static_cast<DWORD>(date) << 16) | time);
}

TEST(FirmwareFile, WithoutVersionOrFile) {
  ScratchDir dir;
  ScopedProgramFolder home(dir.Path());
  CMcuInfo info;
  // The planted version must outlast both failures below, first without a file and then with one
  // that holds no version.
  info.firmFileVersion = "0.99.00";
  EXPECT_FALSE(info.ReadFirmwareFileInfo());
  dir.Write("KVZS2F.MOT", "S00600004844521B\nS1050100AABB94\nS9030000FC\n");
  EXPECT_FALSE(info.ReadFirmwareFileInfo());
  EXPECT_EQ(info.firmFileVersion, "0.99.00");
}

// ---------------------------------------------------------------------------
// MCU-unit table files of the fixtures
// ---------------------------------------------------------------------------

// The fixture program folder with the S2 programmer's RAM (id 1) selected.
class FixtureTable : public testing::Test {
 protected:
  // The order matters, since SelectRamSize picks from the table that ReadSystemInf fills. Both
  // steps must come before LoadTbl, because the records take their RAM values from the selection.
  // A fatal failure here makes googletest skip the test body.
  void SetUp() override {
    ASSERT_TRUE(info.ReadSystemInf()) << GetErrorText();
    ASSERT_TRUE(info.SelectRamSize(1));
  }
  // Members are built before SetUp runs, so the program folder is already in place when the file
  // is read.
  ScopedProgramFolder home{FixturesDir()};
  CMcuInfo info;
};

// Every group with voltages takes the "[MCU]" VDD and VPP, except ID.
void SetMcuVoltages(CMcuDevice& d, int vdd, int vpp) {
  d.vddOutput = vdd;
  d.vppOutput = vpp;
  // The groups id, shortRead and shortProgram are not in this list and keep their reset voltages,
  // as do the second voltages of the listed groups. Call this before setting a voltage of a single
  // group, since it overwrites what it finds.
  for (CMcuCommand* g : {&d.eraseNormal, &d.eraseBoot, &d.readNormal, &d.readBoot, &d.programNormal,
                         &d.programBoot, &d.blockSetNormal, &d.blockSetBoot, &d.bootRead, &d.bootDownload,
                         &d.bootVersion, &d.bpSetNormal, &d.bpSetBoot, &d.crcSumRead, &d.bootSumRead,
                         &d.onesCompSumRead, &d.bootBlank, &d.allBlockBlank}) {
    g->vdd = vdd;
    g->vpp = vpp;
  }
}

// The record starts from the reset defaults, and fields are named where the table file changes
// them. Because the test compares whole records, a field that the loader sets by mistake fails as
// surely as one it misses.
CMcuDevice ExpectedKF8A100() {
  CMcuDevice d;
  d.deviceName = "KF8A100";
  d.romType = "FLASH NORMAL+BOOT";
  d.areaKind = "NORMAL+BOOT";
  d.vddInput = 1;
  SetMcuVoltages(d, 50, 50);
  d.vddIndex = 0;
  d.vppIndex = 0;
  d.normalStart = 0x4000, d.normalEnd = 0xFFFF;
  d.normal2Start = 0x10000, d.normal2End = 0x1FFFF;
  d.bootStart = 0x1000, d.bootEnd = 0x1FFF;
  d.entryAlgorithm1 = 0x10, d.entryAlgorithm2 = 0x11;
  d.clockTiming = 1;
  d.defaultClockTiming = 3;
  d.maxClockSpeed = 5;
  d.lockType = 1;
  d.uploadHexType = 2;
  d.checksumType = 1;
  d.vddInOutType = 3;
  d.deviceManualEntry = 1;
  d.mapFilePresent = 1;
  d.mapFileName = "KF8A100.MOT";
  d.mapRamAddress = 0x80000;
  // This is the end of the RAM range with id 1 chosen in SetUp, not an address of the device.
  d.mapRamEnd = 0xFFFFF;
  d.pnc1Label = "MODE", d.pnc2Label = "CNVSS", d.eresLabel = "RESET";
  d.erasePresent = 1;
  d.eraseNormal.pins = 0x0F02;
  // The table gives one number for both uses here. The second device has 0x22 and 0x23, which
  // covers the case where they differ.
  d.eraseNormal.algorithm = d.eraseNormal.blockAlgorithm = 0x20;
  d.eraseBoot.algorithm = d.eraseBoot.blockAlgorithm = 0x21;
  d.readPresent = 1;
  d.blankAddressPresent = 1;
  d.readNormal.pins = 0x0F02;
  d.readNormal.algorithm = 0x30;
  d.readNormal.mode = "NORMAL READ";
  d.readNormal.blankStart = 0x4000, d.readNormal.blankEnd = 0xFFFF;
  d.readBoot.algorithm = 0x31;
  d.readBoot.mode = "BOOT READ";
  d.programPresent = 1;
  d.programNormal.pins = 0x0F02;
  d.programNormal.algorithm = 0x40;
  // The program section has a VPP of its own, which replaces the 50 from the unit-wide setting.
  // The line has to stay below the SetMcuVoltages call.
  d.programNormal.vpp = 120;
  d.programNormal.qzRomMode = 4;
  d.programNormal.unit1Algorithm = 0x41, d.programNormal.unit4Algorithm = 0x44;
  d.programNormal.unit8Algorithm = 0x48;
  d.programBoot.algorithm = 0x42;
  d.programBoot.qzRomMode = 8;
  // No 4-unit algorithm is set for BOOT, so that field is compared with its default.
  d.programBoot.unit1Algorithm = 0x43, d.programBoot.unit8Algorithm = 0x4C;
  // Without a section of their own the memory-set algorithms take those of the two program
  // sections, 0x40 and 0x42. SerialUnit has the other case, a separate section with its own
  // number.
  d.memSetNormalAlgorithm = 0x40, d.memSetBootAlgorithm = 0x42;
  d.blockSetPresent = 1;
  d.blockSetNormal.algorithm = 0x50;
  d.idPresent = 1;
  d.id.algorithm = 0x60;
  // The ID group gets nothing from the device's general voltages, so its VDD is set by itself and
  // its VPP remains at the default.
  d.id.vdd = 50;
  d.idCodeAddress = 0xFFDF;
  d.idCodeSize = 7;
  d.idAutoCheck = 1;
  d.checkSumReadPresent = 1;
  d.checkSumReadAddress = 0xFFFC;
  d.bpSetPresent = 1;
  d.bpSetBoot.algorithm = 0x72;
  d.bpSetBoot.pins = 0x3F30;
  return d;
}

// This device fills what the first one leaves at its defaults, such as the osd range, the gbd
// fields, the read protection and the 4-bit protection. Together the two records exercise far more
// of the loader than either would alone.
CMcuDevice ExpectedKF8B200() {
  CMcuDevice d;
  d.deviceName = "KF8B200";
  d.romType = "FLASH NORMAL";
  d.areaKind = "NORMAL";
  SetMcuVoltages(d, 33, 33);
  d.normalStart = 0, d.normalEnd = 0x3FFFF;
  d.osdStart = 0x40000, d.osdEnd = 0x403FF;
  // The S2 pairs (RAM-size id 1): written at 0x40000, each maps an address
  // to the same RAM address.
  d.ramOffset1 = 0x40000, d.ramOffset2 = 0x40000;
  d.mcuOffset1 = 0x40000, d.mcuOffset2 = 0x40000;
  d.entryAlgorithm1 = 0x12, d.entryAlgorithm2 = 0x13;
  d.clockTiming = 1, d.clockTimingHL = 1;
  d.defaultClockTiming = 2;
  d.dumpMode = 1;
  d.endianMode = 1;
  d.uploadHexType = 1;
  d.checksumType = 0;
  d.macroEntryCtrl = 0;
  d.maxAtmBps = 4;
  d.memoryCountComm = 1;
  d.memoryCountAddress32 = 0x3FFF0, d.memoryCountAddress24 = 0x3FFF1;
  d.memoryCountAddress16 = 0x3FFF2, d.memoryCountAddress8 = 0x3FFF3;
  d.readProtectCheck = 1;
  d.readProtectAddress = 0x3FFE0;
  d.readProtectBit = 0x80;
  d.gbdPresent = 1;
  d.gbdDeviceCode = 0x4B38;
  d.gbdClockType = 3;
  d.gbdClockMode1 = 1, d.gbdClockMode2 = 2;
  // The multipliers are kept as the text of the table, not as numbers, so an entry such as 1/2
  // survives unchanged.
  d.gbdMainMultiplierPresent = 1, d.gbdMainMultiplier = "1,2,4";
  d.gbdPeripheralMultiplierPresent = 1, d.gbdPeripheralMultiplier = "1/2,1,2";
  d.gbdClockAtmMode = 1;
  d.gbdMaxAtmBps = 7;
  d.erasePresent = 1;
  d.eraseNormal.pins = 0x3F01;
  d.eraseNormal.algorithm = 0x22, d.eraseNormal.blockAlgorithm = 0x23;
  d.eraseNormal.fqzErase = 1;
  d.eraseNormal.fqzProtectEraseCode = 0x5A;
  d.eraseNormal.fqzProtectBlockEnd = 0xFFF;
  d.readPresent = 1;
  d.readNormal.algorithm = 0x32;
  d.readNormal.fourBitMcuSum = 1;
  d.programPresent = 1;
  d.programNormal.algorithm = 0x45;
  // The value follows the NORMAL program algorithm. There is no BOOT program algorithm in this
  // record, so its memory-set counterpart stays at the default.
  d.memSetNormalAlgorithm = 0x45;
  d.blockSetPresent = 1;
  d.blockSetBoot.algorithm = 0x51;
  d.blockSetBoot.vdd2 = 30;
  d.bpSetPresent = 1;
  d.bpSetNormal.algorithm = 0x70;
  d.protect4BitCheck = 1;
  d.protect4BitAlgorithm = 0x71;
  d.protect4BitAddress = 0x3FF00;
  d.protect4BitBit = 0x000F;
  return d;
}

TEST_F(FixtureTable, UnitAndDeviceRecords) {
  // LoadTbl returns 0 for success. The tests below expect 160 for a file that cannot be read and
  // 161 for one whose content is refused.
  ASSERT_EQ(info.LoadTbl(info.GetTblFileName(1)), 0);
  EXPECT_EQ(info.tblVersion, "F8 1.02");
  EXPECT_EQ(info.unitName, "F8-UNIT");
  EXPECT_EQ(info.unitTypeSerial, 0);
  EXPECT_EQ(info.hasPinContact, 1);
  EXPECT_EQ(info.dataContactText, "0-7");
  // The text "0-7" becomes a mask with bits 0 to 7 set, which is 0xFF.
  EXPECT_EQ(info.dataContactMask, 0x00FF);
  EXPECT_EQ(info.addressContactMask, 0x000FFFFFu);
  EXPECT_EQ(info.extAddrContactMask, 0x03);
  EXPECT_EQ(info.gbdMultiplierNumber, 2);
  // The size is asserted first because the two lines after it index the vector directly.
  ASSERT_EQ(info.devices.size(), 2u);
  EXPECT_EQ(info.devices[0], ExpectedKF8A100());
  EXPECT_EQ(info.devices[1], ExpectedKF8B200());
}

TEST_F(FixtureTable, SelectedDeviceSubTablesFromTheFile) {
  ASSERT_EQ(info.LoadTbl(info.GetTblFileName(1)), 0);
  // The name is found without regard to case. LoadDeviceTables works on selectedDevice, so the
  // order is to load the table, select the device and then load its sub-tables.
  info.selectedDevice = info.FindDevice("kf8a100");
  ASSERT_EQ(info.selectedDevice, 0);
  ASSERT_EQ(info.LoadDeviceTables(info.GetTblFileName(1)), 0);

  // No "[MCU Rom]": NORMAL and BOOT from the record.
  EXPECT_EQ(info.memAreas, (std::vector<CMemArea>{{MEMAREA_NORMAL, 0x4000, 0xFFFF, 0, 0, 0x3F00},
                                                  {MEMAREA_BOOT, 0x1000, 0x1FFF, 0, 0, 0x3F00}}));
  std::vector<CEraseBlock> erase(4);
  erase[0] = {0, ERASEKIND_ALL, 0x4000, 0, 0, 0, 0, 0, "All Erase", 0, 0, ""};
  // The block length comes from the inclusive bounds: 0x7FFF - 0x4000 + 1 = 0x4000. The label is
  // made of the same bounds in eight hexadecimal digits.
  erase[1] = {0, ERASEKIND_BLOCK, 0x4000, 0x4000, 0x7FFF, 0x4000, 0x4000, 0x4000, "00004000-00007FFF", 0, 0, ""};
  // The length is 0xFFFF - 0x8000 + 1 = 0x8000, while the last number is 0x100. That field can
  // therefore differ from the length, and the two must not be merged.
  erase[2] = {0, ERASEKIND_BLOCK, 0x8000, 0x8000, 0xFFFF, 0x8000, 0x8000, 0x100, "00008000-0000FFFF", 0, 0, ""};
  // The working block keeps what no later line changed.
  erase[3] = {1, ERASEKIND_ALL, 0x1000, 0x8000, 0xFFFF, 0x8000, 0x8000, 0x100, "All Erase", 0, 0, ""};
  EXPECT_EQ(info.eraseBlocks, erase);
  EXPECT_EQ(info.lockBlocks, (std::vector<CLockBlock>{{0, 0, 0, 0x4000, "00004000H-00007FFFH"},
                                                      {0, 0, 0, 0x8000, "00008000H-0000FFFFH"}}));
  // The bits 1, 2 and 4 do not overlap, so several areas can be told apart in one value. The entry
  // ALL has no addresses and keeps 0 for both.
  EXPECT_EQ(info.protectAreas, (std::vector<CProtectArea>{{"ALL", 0, 0, 1},
                                                          {"00004000-00007FFF", 0x4000, 0x7FFF, 2},
                                                          {"00008000-0000FFFF", 0x8000, 0xFFFF, 4}}));
  // Two of the areas above have an address range, which sets the flag. A list with nothing but an
  // "all" entry leaves it at 0, as SubTableRules shows.
  EXPECT_EQ(info.hasProtectRange, 1);
  CProtect4Bit bp;
  bp.area = 1, bp.count = 1, bp.address1 = 0x1000, bp.type = "Boot BP";
  EXPECT_EQ(info.protect4Bits, std::vector<CProtect4Bit>{bp});
  EXPECT_EQ(info.hasOsdArea, 0);
}

TEST_F(FixtureTable, SecondDeviceReplacesTheSubTables) {
  ASSERT_EQ(info.LoadTbl("FLASH8.TBL"), 0);
  info.selectedDevice = 0;
  // The first device is loaded merely to leave its sub-tables behind, so that rows not cleared by
  // the second load would appear in the lists below.
  ASSERT_EQ(info.LoadDeviceTables("FLASH8.TBL"), 0);
  info.selectedDevice = 1;
  ASSERT_EQ(info.LoadDeviceTables("FLASH8.TBL"), 0);

  // The two NORMAL areas split the record's range of 0 to 0x3FFFF at 0x20000 and carry their own
  // pins, 0x0703. The OSD1 area has the bounds of the record's osd range and the default pins.
  EXPECT_EQ(info.memAreas, (std::vector<CMemArea>{{MEMAREA_NORMAL, 0x00000, 0x1FFFF, 1, 1, 0x0703},
                                                  {MEMAREA_NORMAL, 0x20000, 0x3FFFF, 1, 1, 0x0703},
                                                  {MEMAREA_OSD1, 0x40000, 0x403FF, 0, 0, 0x3F00}}));
  EXPECT_EQ(info.hasOsdArea, 1);
  std::vector<CEraseBlock> erase(3);
  // For the range kinds the plain address fields stay 0. The bounds are in the last two numbers,
  // and the text of the range is carried on into the block entries that follow.
  erase[0] = {0, ERASEKIND_ALL_RANGE, 0, 0, 0, 0, 0, 0, "All Erase", 0, 0, "00000000>00020000"};
  erase[1] = {0, ERASEKIND_BLOCK_RANGE, 0, 0, 0, 0, 0, 0, "All Erase", 0, 0x1FFFF, "00000000>00020000"};
  erase[2] = {0, ERASEKIND_BLOCK_RANGE, 0, 0, 0, 0, 0, 0, "All Erase", 0x20000, 0x3FFFF, "00000000>00020000"};
  EXPECT_EQ(info.eraseBlocks, erase);
  EXPECT_EQ(info.lockBlocks, (std::vector<CLockBlock>{{0, 0, 1, 0, "00000000H-00000FFFH"}}));
  EXPECT_TRUE(info.protectAreas.empty());
  EXPECT_EQ(info.hasProtectRange, 0);  // not the first device's
  // Fields not named keep their defaults. The entry for two bits sets its second address alone,
  // and the one for six bits sets the second to the fourth, so the first address is not required.
  CProtect4Bit two, six;
  two.count = 2, two.address2 = 0x10000, two.type = "BP0-1";
  six.count = 6, six.address2 = 0x8000, six.address3 = 0x10000, six.address4 = 0x18000, six.type = "BP all";
  EXPECT_EQ(info.protect4Bits, (std::vector<CProtect4Bit>{two, six}));
}

TEST_F(FixtureTable, SerialUnit) {
  ASSERT_EQ(info.LoadTbl(info.GetTblFileName(2)), 0);
  EXPECT_EQ(info.unitName, "M16-SERIAL");
  EXPECT_EQ(info.unitTypeSerial, 1);
  EXPECT_EQ(info.hasPinContact, 0);
  ASSERT_EQ(info.devices.size(), 4u);
  const CMcuDevice& x = info.devices[0];
  EXPECT_EQ(x.normalStart, 0xF00000u);
  EXPECT_EQ(x.ramOffset1, 0u);  // RAM 0 for the file's address 0xF00000
  EXPECT_EQ(x.ramOffset2, 0xF00000u);
  EXPECT_EQ(x.mcuOffset2, 0xF00000u);
  EXPECT_EQ(x.readNormal.qzRomMode, 8);
  EXPECT_EQ(x.programNormal.qzRomMode, 4);
  EXPECT_EQ(x.bootDownloadPresent, 1);
  // The numbers here and for the CRC command are hexadecimal in the record, and 0x1234 shows that
  // the CRC algorithm is held in more than 8 bits.
  EXPECT_EQ(x.bootDownload.algorithm, 0x81u);
  EXPECT_EQ(x.downloadFile, "BTK16110.MOT");
  EXPECT_EQ(x.crcSumRead.algorithm, 0x1234u);
  EXPECT_EQ(x.crcSumRead.mode, "CRC16");
  EXPECT_EQ(x.hiSpeedVerifyPresent, 1);
  EXPECT_EQ(x.hiSpeedVerifyType, 2);
  EXPECT_EQ(x.memSetPresent, 1);
  EXPECT_EQ(x.memSetNormalAlgorithm, 0x90);  // its own section, after the program section

  // A BOOT-only device without command sections: one BOOT area from the record.
  CMcuDevice s;
  s.deviceName = "KM16S32", s.romType = "MASK BOOT", s.areaKind = "BOOT";
  // The VPP of 0 is passed on to the groups like any other value. The bootStart field is not set
  // below because its default is already the 0 that is expected.
  SetMcuVoltages(s, 33, 0);
  s.bootEnd = 0x7FFF;
  EXPECT_EQ(info.devices[1], s);
  // The two-plane devices: 9-bit and 10-bit data words.
  EXPECT_EQ(info.devices[2].deviceName, "KM9W720");
  EXPECT_EQ(info.devices[2].dumpMode, 3);
  EXPECT_EQ(info.devices[2].normalEnd, 0xFFFu);
  EXPECT_EQ(info.devices[3].deviceName, "KM10W4500");
  EXPECT_EQ(info.devices[3].dumpMode, 4);
  EXPECT_EQ(info.devices[3].normalEnd, 0x3FFFu);
  info.selectedDevice = 1;
  ASSERT_EQ(info.LoadDeviceTables("MCU16.TBL"), 0);
  EXPECT_EQ(info.memAreas, (std::vector<CMemArea>{{MEMAREA_BOOT, 0, 0x7FFF, 0, 0, 0x3F00}}));
}

TEST_F(FixtureTable, ProtectAreasOfANamedDevice) {
  // The work is done on a copy, and neither LoadTbl nor a selected device is needed:
  // LoadProtectAreas finds the device block in the file by the name it is given.
  CMcuInfo copy(info);
  EXPECT_TRUE(copy.LoadProtectAreas("FLASH8.TBL", "KF8A100"));
  EXPECT_EQ(copy.protectAreas.size(), 3u);
  // A device without protect areas gives false, just as an unknown device and an unknown file do.
  // The result alone does not tell which of them it was.
  EXPECT_FALSE(copy.LoadProtectAreas("FLASH8.TBL", "KF8B200"));
  EXPECT_FALSE(copy.LoadProtectAreas("FLASH8.TBL", "NOSUCH"));
  EXPECT_FALSE(copy.LoadProtectAreas("NOSUCH.TBL", "KF8A100"));
  // The three areas from the first call are gone after the failures, so a caller cannot go on with
  // another device's areas.
  EXPECT_TRUE(copy.protectAreas.empty());
}

// ---------------------------------------------------------------------------
// Table files written by the tests
// ---------------------------------------------------------------------------

const char kHead[] = "[TBL Version]\nT1\n[Unit]\nUnit name=U\n";

// Loads `text` as TBL/T.TBL of a scratch program folder.
class WrittenTable : public testing::Test {
 protected:
  // Later calls overwrite the same file and load into the same CMcuInfo, so a test can also check
  // what one load leaves for the next.
  int Load(const std::string& text) {
    dir.Write("TBL/T.TBL", text);
    return info.LoadTbl("T.TBL");
  }
  // at() throws when a load gave fewer devices than expected, where plain indexing would read
  // outside the vector.
  const CMcuDevice& Device(std::size_t i = 0) const { return info.devices.at(i); }
  // The order of these members matters: home is initialised from dir.Path(), so dir has to be
  // declared first.
  ScratchDir dir;
  ScopedProgramFolder home{dir.Path()};
  CMcuInfo info;
};

TEST_F(WrittenTable, LoadResults) {
  // A device counts when its closing brace is found, even if its lines make no sense, so malformed
  // lines still give one record. A missing version, unit name or closing brace refuses the whole
  // file. As in the INF file, a blank after the version header hides it, while the [MCU] header
  // and the brace may have blanks on either side.
  struct Case {
    const char* name;
    std::string text;
    int result;
    std::size_t devices;
  } cases[] = {
      {"OneDevice", std::string(kHead) + "[MCU]\nDevice name=A\n[Erase Comm. NORMAL]\nCommand algorithm=1\n}\n", 0, 1},
      {"NoBlockEnd", std::string(kHead) + "[MCU]\nDevice name=A\n[Erase Comm. NORMAL]\n", 161, 0},
      {"LastSectionMcu", std::string(kHead) + "[MCU]\nDevice name=A\n}\n", 0, 1},
      {"HeadersWithOtherCaseAndBlanks", std::string(kHead) + "  [mcu]  \nDevice name=A\n  }  \n", 0, 1},
      {"TwoBlocksCommentsAndMarks",
       std::string(kHead) + "// c\n[MCU]\n<skip me>\nDevice name=A\n}\n/ c\n[MCU]\nDevice name=B\n}\n", 0, 2},
      {"NoVersion", "[Unit]\nUnit name=U\n[MCU]\n}\n", 161, 0},
      {"VersionHeaderWithTrailingBlank", "[TBL Version] \nT1\n[Unit]\nUnit name=U\n[MCU]\n}\n", 161, 0},
      {"EmptyVersion", "[TBL Version]\n// none\n[Unit]\nUnit name=U\n[MCU]\n}\n", 161, 0},
      {"NoUnitName", "[TBL Version]\nT1\n[Unit]\nUnit type=SERIAL\n[MCU]\n}\n", 161, 0},
      {"MalformedLinesAccepted",
       std::string(kHead) + "[MCU]\nDevice name\nNORMAL address=zz-\n=5\nNoSuchKey=1\n}\n", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.text), c.result);
    // The cases share one CMcuInfo, so the 0 expected after a refusal also shows that the devices
    // of the case before were dropped.
    EXPECT_EQ(info.devices.size(), c.devices);
  }
}

// A control character hides the keyword of its line: a NUL after the "}"
// of one device would give the next device that device's fields. Such a
// table is refused whole, naming the file and the line; tabs are blanks,
// and an end-of-file mark alone on the last line ends the text.
TEST_F(WrittenTable, ALineWithAControlCharacterIsRefusedWithFileAndLine) {
  const std::string twoDevices = std::string(kHead) + "[MCU]\nDevice name=A\nBOOT address=1000-1FFF\n";
  struct Case {
    const char* name;
    std::string text;
    int result;
    std::size_t devices;
    const char* refusal;  // the end of the refusal text
  } cases[] = {
      {"NulOnTheBlockEnd", twoDevices + std::string("}\0", 2) + "\n[MCU]\nDevice name=B\n}\n", 161, 0,
       "\n Line 8: the control character 00H is not allowed."},
      {"CarriageReturnInsideALine", std::string(kHead) + "[MCU]\nDevice name=A\rB\r\n}\r\n", 161, 0,
       "\n Line 6: the control character 0DH is not allowed."},
      {"Delete", std::string(kHead) + "// \x7F\n[MCU]\n}\n", 161, 0,
       "\n Line 5: the control character 7FH is not allowed."},
      {"TabsAndTheEndOfFileMark", std::string(kHead) + "[MCU]\n\tDevice name =\tA\n\t}\r\n\x1A", 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good table goes first, so that a refused one must be seen to remove the device OLD and not
    // merely to add nothing.
    ASSERT_EQ(Load(std::string(kHead) + "[MCU]\nDevice name=OLD\n}\n"), 0);
    EXPECT_EQ(Load(c.text), c.result);
    EXPECT_EQ(info.devices.size(), c.devices);
    // An empty refusal stands for success, and tblRefusal must then be empty too. The path is put
    // in here because the scratch folder is not known when the table of cases is built.
    const std::string expected = *c.refusal ? " " + info.GetTblPath("T.TBL") + c.refusal : "";
    EXPECT_EQ(info.tblRefusal, expected);
  }
  // The loop ends with the accepted table, so this reads its device. The tabs before the key and
  // around the equals sign are not part of the name.
  EXPECT_EQ(Device().deviceName, "A");
}

TEST_F(WrittenTable, MissingFileKeepsTheDevices) {
  ASSERT_EQ(Load(std::string(kHead) + "[MCU]\n}\n"), 0);
  // A file that cannot be read changes nothing, unlike a refused one, after which the device list
  // is empty.
  EXPECT_EQ(info.LoadTbl("NONE.TBL"), 160);
  EXPECT_EQ(info.devices.size(), 1u);
  EXPECT_EQ(info.LoadDeviceTables("NONE.TBL"), 160);
  EXPECT_TRUE(info.memAreas.empty());
}

// A FIFO or a folder in place of a device file is refused at once, as a
// file that cannot be read: nothing waits for a writer, nothing reads on
// without end.
TEST_F(WrittenTable, DeviceFilesThatAreNoRegularFilesAreRefused) {
  // mkfifo does not create missing parent folders, so TBL has to be there first.
  std::filesystem::create_directories(dir.File("TBL"));
  ASSERT_EQ(mkfifo(dir.File("TBL/T.TBL").c_str(), 0600), 0);
  // Opening a FIFO to read normally waits until something opens it to write, and nothing does so
  // here. A loader without the check would hang in this line instead of failing.
  EXPECT_EQ(info.LoadTbl("T.TBL"), 160);
  EXPECT_EQ(info.LoadDeviceTables("T.TBL"), 160);
  std::filesystem::create_directories(dir.File("TBL/D.TBL"));
  EXPECT_EQ(info.LoadTbl("D.TBL"), 160);

  ASSERT_EQ(mkfifo(dir.File("KVZS2.INF").c_str(), 0600), 0);
  ReportErrorText("");
  EXPECT_FALSE(info.ReadSystemInf());
  // The exact wording is left open for this case. What matters is that some text was reported
  // after it had been emptied above.
  EXPECT_NE(GetErrorText(), "");
  ASSERT_EQ(mkfifo(dir.File("SCRIPT.INF").c_str(), 0600), 0);
  EXPECT_FALSE(info.ReadScriptInf());
  ASSERT_EQ(mkfifo(dir.File("KVZS2F.MOT").c_str(), 0600), 0);
  EXPECT_FALSE(info.ReadFirmwareFileInfo());
  ASSERT_EQ(mkfifo(dir.File("data.hex").c_str(), 0600), 0);
  CHexFileInfo hex;
  EXPECT_EQ(hex.Scan(dir.File("data.hex")), CHexFileInfo::kScanOpenFailed);
}

TEST_F(WrittenTable, FolderTblBeforeTheProgramFolder) {
  dir.Write("T.TBL", std::string(kHead) + "[MCU]\nDevice name=ROOT\n}\n");
  // There is no TBL folder yet, so the file beside it in the program folder is taken. The
  // lower-case name still finds T.TBL.
  ASSERT_EQ(info.LoadTbl("t.tbl"), 0);
  EXPECT_EQ(Device().deviceName, "ROOT");
  // Both files exist from here on, and the one in TBL wins.
  ASSERT_EQ(Load(std::string(kHead) + "[MCU]\nDevice name=INTBL\n}\n"), 0);
  EXPECT_EQ(Device().deviceName, "INTBL");
  // The path carries the spelling on disk and not the one that was asked for.
  EXPECT_EQ(info.GetTblPath("t.tbl"), dir.File("TBL/T.TBL"));
}

TEST_F(WrittenTable, RecordRules) {
  ASSERT_EQ(Load(std::string(kHead) +
                 "[MCU]\nDevice name=X-1\nVDD output=50\nS2 RAM Offset=10-20\n"
                 "Map File=M.MOT\n"
                 "[Erase Comm. NORMAL]\nComm. VDD output=33\nPNC2 output=h\n"
                 "[Read Comm. NORMAL]\nPNC output=******\nPNC1 output=L\nCommand mode=FAST\n"
                 "[BOOT Read Comm.]\nCommand mode=BR\n"
                 "[Generic Boot Device]\nDevice code=AB\nMultiplier Number=Peripheral\n"
                 "[Program Comm. BOOT]\nCommand algorithm=1234\n"
                 "[BPbitSet Comm. NORMAL]\nCommand algorithm=1234\n"
                 "[BlockSet Comm. BOOT]\nComm. VDD output2=27\n"
                 "[ID Comm.]\nID type=7900\nDownLoad File=B.MOT\n}\n"
                 "[MCU]\nDevice name=NEXT\n}\n"),
            0);
  const CMcuDevice& d = Device();
  EXPECT_EQ(d.deviceName, "X");  // a value ends at '-'
  // The section's own VDD replaces the 50 of [MCU] for this group alone. The BOOT erase group,
  // which has no section, keeps 50.
  EXPECT_EQ(d.eraseNormal.vdd, 33);
  EXPECT_EQ(d.eraseBoot.vdd, 50);
  EXPECT_EQ(d.id.vdd, 0);
  EXPECT_EQ(d.ramOffset1, 0u);  // "S2 RAM Offset" alone changes nothing
  EXPECT_EQ(d.ramOffset2, 0u);
  EXPECT_EQ(d.mapRamAddress, 0u);  // no RAM size selected
  // The default pins are 0x3F00, and the output h for PNC2 adds 0x02 in the low byte. A lower-case
  // h counts as H.
  EXPECT_EQ(d.eraseNormal.pins, 0x3F02u);
  // The asterisks take away the 0x3F of the default, and the L for PNC1 then leaves 0x01 in the
  // high byte. The order of the two lines in the table therefore matters.
  EXPECT_EQ(d.readNormal.pins, 0x0100u);
  EXPECT_EQ(d.readNormal.mode, "FAST");
  EXPECT_EQ(d.bootRead.mode, "BR");
  // The code is the two characters themselves, A as 0x41 and B as 0x42, and not the hexadecimal
  // number AB.
  EXPECT_EQ(d.gbdDeviceCode, 0x4142u);
  EXPECT_EQ(d.gbdPeripheralMultiplierPresent, 1);
  EXPECT_EQ(d.gbdMainMultiplierPresent, 0);
  // The unit's count follows the kinds of multiplier named in the section. Here it is one, while
  // the fixture file with both kinds gives two.
  EXPECT_EQ(info.gbdMultiplierNumber, 1);
  EXPECT_EQ(d.programBoot.algorithm, 0x1234u);
  // The program algorithm 0x1234 is stored whole, but the memory-set field it is copied to holds a
  // byte and keeps 0x34.
  EXPECT_EQ(d.memSetBootAlgorithm, 0x34);
  EXPECT_EQ(d.bpSetNormal.algorithm, 0x34u);  // 8-bit
  EXPECT_EQ(d.blockSetBoot.vdd2, 27);
  // The type 7900 is stored as a small number, not as the text or the number 7900.
  EXPECT_EQ(d.idType, 1);
  EXPECT_EQ(d.downloadFile, "B.MOT");
  // The next record starts from the defaults.
  CMcuDevice next;
  // The comparison covers the whole record, so voltages, pins or file names left over from the
  // device X would show here.
  next.deviceName = "NEXT";
  EXPECT_EQ(Device(1), next);
}

TEST_F(WrittenTable, OffsetPairsFollowTheRamSize) {
  const std::string text = std::string(kHead) +
                           "[MCU]\nS2V RAM Offset=1-2\nS2 RAM Offset=3-4\n"
                           "S2 MCU Offset=5-6\nS2V MCU Offset=7-8\n}\n";
  for (int id : {0, 1, 2}) {
    SCOPED_TRACE(id);
    // The id is set directly because this scratch folder has no INF file from which SelectRamSize
    // could pick. The table must be loaded again for each id, since the pair is chosen while the
    // lines are read.
    info.ramSizeId = static_cast<BYTE>(id);
    ASSERT_EQ(Load(text), 0);
    // Id 0 takes the S2V lines, id 1 the S2 lines, and id 2 matches neither and keeps zeros. The
    // text has the two kinds in opposite order for RAM and MCU, so a loader that let the last line
    // win would fail.
    DWORD ram[3][2] = {{1, 2}, {3, 4}, {0, 0}}, mcu[3][2] = {{7, 8}, {5, 6}, {0, 0}};
    EXPECT_EQ(Device().ramOffset1, ram[id][0]);
    EXPECT_EQ(Device().ramOffset2, ram[id][1]);
    EXPECT_EQ(Device().mcuOffset1, mcu[id][0]);
    EXPECT_EQ(Device().mcuOffset2, mcu[id][1]);
  }
}

TEST_F(WrittenTable, SubTableRules) {
  ASSERT_EQ(Load(std::string(kHead) +
                 "[MCU]\nDevice name=A\nNORMAL address=0-FFFF\nBOOT address=0-0\n"
                 "Mcu Rom address=0-1\n"  // before "[MCU Rom]": nothing
                 "Rom Protect bit=1\n"    // before "[Rom Protect]": nothing
                 "[Erase Comm. NORMAL]\nErase type=All Erase\nErase addr=100\nErase addr=200\n"
                 "Erase block=0-3FF\nErase addr=300\n"
                 "[Rom Protect]\nRom Protect area=all\nRom Protect bit=1\n}\n"
                 "[MCU]\nDevice name=a\n[BlockSet Comm. NORMAL]\nBlock type=B-1\nBlock addr=40\n}\n"),
            0);
  ASSERT_EQ(info.LoadDeviceTables("T.TBL"), 0);
  // The bounds 0-0 count as no BOOT area, so the record yields the NORMAL one alone.
  EXPECT_EQ(info.memAreas, (std::vector<CMemArea>{{MEMAREA_NORMAL, 0, 0xFFFF, 0, 0, 0x3F00}}));
  // An address line closes an entry. The addresses 100 and 200 give two entries of the kind set
  // before them, and the block line followed by the address 300 gives the third.
  ASSERT_EQ(info.eraseBlocks.size(), 3u);
  EXPECT_EQ(info.eraseBlocks[0].address, 0x100u);
  EXPECT_EQ(info.eraseBlocks[1].kind, ERASEKIND_ALL);
  EXPECT_EQ(info.eraseBlocks[1].address, 0x200u);
  // The bounds are inclusive: 0x3FF - 0 + 1 = 0x400. With nothing said about zero writing, its
  // start and size are those of the block.
  EXPECT_EQ(info.eraseBlocks[2].size, 0x400u);
  EXPECT_EQ(info.eraseBlocks[2].zeroWriteStart, 0u);
  EXPECT_EQ(info.eraseBlocks[2].zeroWriteSize, 0x400u);
  // The area name keeps the lower case of the file, although the fixture writes it as ALL.
  EXPECT_EQ(info.protectAreas, (std::vector<CProtectArea>{{"all", 0, 0, 1}}));
  EXPECT_EQ(info.hasProtectRange, 0);
  // Both blocks named A (without regard to case) give their records.
  EXPECT_EQ(info.lockBlocks, (std::vector<CLockBlock>{{0, 0, 0, 0x40, "B-1"}}));

  // A name no block carries: only the areas of the record.
  info.devices[0].deviceName = "GONE";
  ASSERT_EQ(info.LoadDeviceTables("T.TBL"), 0);
  EXPECT_EQ(info.memAreas.size(), 1u);
  EXPECT_TRUE(info.eraseBlocks.empty());
  EXPECT_TRUE(info.lockBlocks.empty());
  EXPECT_TRUE(info.protectAreas.empty());
}

}  // namespace
