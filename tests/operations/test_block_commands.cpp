// The block-wise flash commands of the document: the block list along the
// memory areas, and read, blank check, verify and program against the
// emulated programmer on devices with one and with several memory areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestBed.h"
#include "link/LinkStatus.h"
#include "operations/Offsets.h"
#include "platform/Format.h"

namespace {

using device_test::DeviceBed;
using device_test::kKF8A100;
using device_test::kKF8B200;
using device_test::kKM16X64;

struct Block {
  WORD kind;
  DWORD start, end;
  int reentry;
  DWORD ram, pins;
  bool operator==(const Block&) const = default;
};

std::vector<Block> Blocks(const std::vector<BlockCommand>& list) {
  std::vector<Block> out;
  for (const BlockCommand& b : list)
    out.push_back({b.areaCode, b.start, b.end, b.reentry, b.ramAddress, b.pnc});
  return out;
}

// The document of the fixture unit, its device selected and its tables
// loaded; no programmer is needed to cut a range.
class BlockList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(started.loaded);
    CMcuInfo& info = doc.m_mcuInfo;
    ASSERT_EQ(info.LoadTbl("FLASH8.TBL"), 0);
    info.selectedDevice = info.FindDevice("KF8A100");
    ASSERT_EQ(info.LoadDeviceTables("FLASH8.TBL"), 0);
  }

  doc_test::TestFiles files;
  doc_test::StartedDocument started;
  CWinKVZDoc& doc = started.doc;
};

TEST_F(BlockList, CutsTheRangeAlongTheMemoryAreasOfTheKind) {
  CMcuInfo& info = doc.m_mcuInfo;
  info.memAreas = {{MEMAREA_NORMAL, 0x0000, 0x0FFF, 1, 1, 0x0703},
                   {MEMAREA_NORMAL, 0x2000, 0x2FFF, 0, 0, 0x3F00},
                   {MEMAREA_BOOT, 0x8000, 0x8FFF, 0, 0, 0x3F00},
                   {MEMAREA_OSD1, 0x9000, 0x90FF, 0, 0, 0x3F00}};
  info.mcuOffsetDiff1 = McuOffsetDifference(0x40100, 0x100);  // RAM = MCU + 0x40000
  const DWORD pins = info.GetReadNormalPins(info.selectedDevice);  // the command's pins
  const DWORD bootPins = info.GetReadBootPins(info.selectedDevice);
  struct Case {
    const char* name;
    WORD command;
    int area;
    DWORD start, end;
    std::vector<Block> blocks;
  } cases[] = {
      {"inside one area", 0x8200, 0, 0x100, 0x200, {{0, 0x100, 0x200, 1, 0x40100, 0x0703}}},
      {"over two areas", 0x8200, 0, 0x800, 0x27FF,
       {{0, 0x800, 0xFFF, 1, 0x40800, 0x0703}, {0, 0x2000, 0x27FF, 0, 0x42000, pins}}},
      {"ending in a gap", 0x8200, 0, 0x800, 0x1800, {{0, 0x800, 0xFFF, 1, 0x40800, 0x0703}}},
      {"NORMAL skips BOOT, takes OSD", 0x8200, 0, 0x2F00, 0x90FF,
       {{0, 0x2F00, 0x2FFF, 0, 0x42F00, pins}, {3, 0x9000, 0x90FF, 0, 0x49000, pins}}},
      {"BOOT skips NORMAL, takes OSD", 0x8200, 1, 0x8F00, 0x90FF,
       {{1, 0x8F00, 0x8FFF, 0, 0x48F00, bootPins}, {3, 0x9000, 0x90FF, 0, 0x49000, bootPins}}},
      {"outside every area of the kind", 0x8200, 0, 0x8000, 0x8FFF, {}},
      {"custom read outside every area", 0x8C, 0, 0xA000, 0xA000, {{0, 0xA000, 0xA000, 0, 0, pins}}},
      {"custom program outside, BOOT", 0x8B, 1, 0xA000, 0xA001,
       {{1, 0xA000, 0xA001, 0, 0, kDefaultPins}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BlockCommand> list(3);  // emptied first
    doc.BuildBlockList(c.start, c.end, c.command, c.area, list);
    EXPECT_EQ(Blocks(list), c.blocks);
    for (const BlockCommand& b : list) EXPECT_EQ(b.command, c.command);
  }
}

TEST_F(BlockList, OneRecordForTheWholeRangeWithoutAreasOrWithABlankAddress) {
  CMcuInfo& info = doc.m_mcuInfo;
  // KF8A100 has a "Blank address": the blank check is one record.
  ASSERT_TRUE(info.GetDevice(info.selectedDevice).blankAddressPresent);
  std::vector<BlockCommand> list;
  doc.BuildBlockList(0x1000, 0xFFFF, 0x8210, 0, list);
  EXPECT_EQ(Blocks(list), (std::vector<Block>{{0, 0x1000, 0xFFFF, 0, 0x1000, info.GetReadNormalPins(0)}}));
  // Without memory areas any range is one record of the requested area.
  info.memAreas.clear();
  doc.BuildBlockList(0x20, 0x2F, 0x8200, 1, list);
  EXPECT_EQ(Blocks(list), (std::vector<Block>{{1, 0x20, 0x2F, 0, 0x20, info.GetReadBootPins(0)}}));
}

TEST_F(BlockList, CommandValuesComeFromTheCommandSectionAndTheUsersVdd) {
  CMcuInfo& info = doc.m_mcuInfo;
  CommandParameters values;
  doc.GetCommandParameters(values, 0x83, 0);  // Program NORMAL: 5.0 V, VPP 12.0 V
  EXPECT_EQ(values.pins, 0x0F02u);
  EXPECT_EQ(values.vdd, 50);
  EXPECT_EQ(values.vpp, 120);
  doc.GetCommandParameters(values, 0x8E, 0);  // fixed pins for the CRC read
  EXPECT_EQ(values.pins, kDefaultPins);
  // The device offers a T_VDD output choice: the user's output voltage wins.
  info.tVddType = 1;
  info.tVddVoltage = 33;
  doc.GetCommandParameters(values, 0x83, 0);
  EXPECT_EQ(values.vdd, 33);
  EXPECT_EQ(values.vpp, 120);
}

// ---- Against the emulated programmer ----

struct RoundTrip {
  const char* name;
  const device_test::FixtureDevice* device;
  int area;
  DWORD start, end;
  int blocks;  // blocks of the range
};

// Program from programmer RAM, verify, then read the flash back into RAM.
TEST(FlashWalks, ProgramVerifyAndReadBackOverOneAndSeveralAreas) {
  const RoundTrip cases[] = {
      {"one NORMAL area", &kKF8A100, 0, 0x4003, 0x4132, 1},
      {"one BOOT area", &kKF8A100, 1, 0x1000, 0x10FF, 1},
      {"two NORMAL areas with power re-entry", &kKF8B200, 0, 0x1FF80, 0x2007F, 2},
      {"serial unit, unit forms, MCU offset", &kKM16X64, 0, 0xF00011, 0xF00130, 1},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceBed bed(*c.device);
    ASSERT_TRUE(bed.Start()) << theLogMessage.text;
    CMcuInfo& info = bed.doc.m_mcuInfo;
    if (info.CanDeviceEntry(info.selectedDevice)) {
      ASSERT_TRUE(bed.EnterByHand()) << theLogMessage.text;
    }
    // KM16X64 keeps its flash image at RAM 0x20000.
    if (c.device == &kKM16X64) info.mcuOffsetDiff1 = McuOffsetDifference(0x20000, 0xF00000);
    const DWORD ram = McuToRam(c.start, info.mcuOffsetDiff1);
    const DWORD length = c.end - c.start + 1;
    const std::vector<std::uint8_t> data = DeviceBed::Pattern(length, c.start);
    bed.WriteRam(ram, data);
    CurrentSettings.programEndWav = "program.wav";
    CurrentSettings.verifyEndWav = "NONE";
    const DWORD entriesBefore = bed.OnTarget([](emu::TargetDevice& t) { return t.entriesOn; });

    CommandParams program = DeviceBed::Range(0x83, c.start, c.end, c.area);
    ASSERT_TRUE(bed.doc.Program(program, true, true)) << bed.ui.logText;
    EXPECT_EQ(bed.Flash(c.start, length), data);
    EXPECT_EQ(program.blockCount, 0);
    EXPECT_EQ(bed.sounds, std::vector<std::string>{"program.wav"});

    CommandParams verify = DeviceBed::Range(0, c.start, c.end, c.area);
    ASSERT_TRUE(bed.doc.Verify(verify, true, true)) << bed.ui.logText;

    bed.WriteRam(ram, std::vector<std::uint8_t>(length, 0x00));
    bed.ui.hints.clear();
    CommandParams read = DeviceBed::Range(0x8200, c.start, c.end, c.area);
    ASSERT_TRUE(bed.doc.Read(read, true)) << bed.ui.logText;
    EXPECT_EQ(bed.Ram(ram, length), data);
    EXPECT_EQ(bed.ui.hints, (std::vector<int>{HINT_COUNT_CHANGED, HINT_RAM_CHANGED}));

    // One log line per block and command, each with the block's sum.
    const std::string& log = bed.ui.logText;
    for (const char* header : {">Program :", ">Verify :", ">Read :"}) {
      std::size_t n = 0;
      for (std::size_t at = log.find(header); at != std::string::npos; at = log.find(header, at + 1)) ++n;
      EXPECT_EQ(n, static_cast<std::size_t>(c.blocks)) << header;
    }
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    // Every block after a power re-entry is entered anew.
    const DWORD entries = bed.OnTarget([](emu::TargetDevice& t) { return t.entriesOn; });
    if (c.device == &kKF8B200) {
      EXPECT_GE(entries - entriesBefore, 3u * (1 + c.blocks));
      EXPECT_GE(bed.SleptMs(), 3u * 500 * c.blocks);
    }
    for (CommandCountIndex kind : {COUNT_PROGRAM, COUNT_VERIFY, COUNT_READ}) {
      EXPECT_EQ(bed.Counts(kind).executions, 1) << kind;
      EXPECT_EQ(bed.Counts(kind).normal, 1) << kind;
    }
    EXPECT_EQ(bed.ProfileCount("Program Normal Count"), "00000001");
    EXPECT_EQ(bed.ui.cursorDepth, 0);
  }
}

TEST(FlashWalks, BlankCheckAfterEraseAndTheBlankDefect) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  bed.WriteRam(0x8000, DeviceBed::Pattern(0x100, 3));
  CommandParams program = DeviceBed::Range(0x83, 0x8000, 0x80FF);
  ASSERT_TRUE(bed.doc.Program(program, true, false));

  CommandParams blank = DeviceBed::Range(0x8210, 0x8000, 0x80FF);
  EXPECT_FALSE(bed.doc.Blank(blank, true, true, 0x10));
  EXPECT_NE(bed.ui.logText.find("Blank defect (01) (address:00008000H"), std::string::npos)
      << bed.ui.logText;

  CEraseBlock block;
  for (const CEraseBlock& b : bed.doc.m_mcuInfo.eraseBlocks)
    if (b.start == 0x8000 && b.kind == ERASEKIND_BLOCK) block = b;
  ASSERT_EQ(block.start, 0x8000u);
  ASSERT_TRUE(bed.doc.Erase(block, false)) << theLogMessage.text;
  bed.ui.logText.clear();
  blank = DeviceBed::Range(0x8210, 0x8000, 0xFFFF);
  EXPECT_TRUE(bed.doc.Blank(blank, true, true, 0x10)) << bed.ui.logText;
  EXPECT_NE(bed.ui.logText.find(">Blank :"), std::string::npos);
  EXPECT_EQ(bed.Counts(COUNT_BLANK).executions, 2);
  EXPECT_EQ(bed.Counts(COUNT_BLANK).errors, 1);
}

TEST(FlashWalks, VerifyFailureNamesTheDefectAddressAndBothData) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  std::vector<std::uint8_t> data = DeviceBed::Pattern(0x40, 5);
  bed.WriteRam(0x4000, data);
  CommandParams program = DeviceBed::Range(0x83, 0x4000, 0x403F);
  ASSERT_TRUE(bed.doc.Program(program, true, false));
  const std::uint8_t flashByte = data[0x12];
  const std::uint8_t ramByte = static_cast<std::uint8_t>(flashByte ^ 0x5A);
  bed.WriteRam(0x4012, {ramByte});
  bed.ui.hints.clear();
  bed.sounds.clear();
  CurrentSettings.verifyEndWav = "verify.wav";

  CommandParams verify = DeviceBed::Range(0, 0x4000, 0x403F);
  EXPECT_FALSE(bed.doc.Verify(verify, true, true));
  const std::string expected = platform::Format(
      " Verify defect (01) (address:00004012H, ram:%04XH, rom:%04XH)", {ramByte, flashByte});
  EXPECT_NE(bed.ui.logText.find(expected), std::string::npos) << bed.ui.logText;
  EXPECT_EQ(bed.Counts(COUNT_VERIFY).errors, 1);
  EXPECT_EQ(bed.ProfileCount("Verify Error Count"), "00000001");
  EXPECT_EQ(bed.ui.hints, std::vector<int>{HINT_COUNT_CHANGED});
  EXPECT_TRUE(bed.sounds.empty());  // no completion sound after a failure
}

// The all-block blank check takes its blocks from the range it checks, not
// from the caller's: the NORMAL area is checked with NORMAL selected (0x10/09
// with 1, not the OSD's 2), and a caller's range outside every area does
// not refuse it.
TEST(FlashWalks, AllBlockBlankCheckTakesItsBlocksFromTheRangeItChecks) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  const struct {
    const char* name;
    DWORD first, last;
  } callers[] = {{"caller's range in the OSD area", 0x40000, 0x400FF},
                 {"caller's range outside every area", 0x50000, 0x500FF}};
  for (const auto& c : callers) {
    SCOPED_TRACE(c.name);
    bed.ui.logText.clear();
    CommandParams blank = DeviceBed::Range(0x8210, c.first, c.last);
    EXPECT_TRUE(bed.doc.BlankAllBlocks(blank, 0, 0x3FFFF, true, true, 0x10)) << bed.ui.logText;
    EXPECT_NE(bed.ui.logText.find(" Start address   00000000H\n End   address   0003FFFFH\n"),
              std::string::npos)
        << bed.ui.logText;
    const std::vector<std::uint8_t> selected =
        bed.Programmer().WithState([](emu::ProgrammerState& s) { return s.settings[0x09]; });
    EXPECT_EQ(selected, (std::vector<std::uint8_t>{0x09, 0x01}));
  }
}

// Refused before anything is sent: no counts, one log line.
TEST(FlashWalks, RangesOutsideTheAreasSendNothing) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  const std::uint32_t frames = bed.Programmer().Frames();
  struct Case {
    const char* name;
    DWORD start, end;
    int area;
    DWORD status;
  } cases[] = {{"start outside", 0x50000, 0x50010, 0, 0x2001},
               {"end outside", 0x3FFF0, 0x50000, 0, 0x2002},
               {"BOOT on a device without one", 0x0, 0x10, 1, 0x2001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bed.ui.logText.clear();
    CommandParams program = DeviceBed::Range(0x83, c.start, c.end, c.area);
    EXPECT_FALSE(bed.doc.Program(program, true, false));
    EXPECT_EQ(bed.doc.GetStatus(), c.status);
    CommandParams read = DeviceBed::Range(0x8200, c.start, c.end, c.area);
    EXPECT_FALSE(bed.doc.Read(read, true));
    EXPECT_NE(bed.ui.logText.find(" Parameter error"), std::string::npos) << bed.ui.logText;
  }
  EXPECT_EQ(bed.Programmer().Frames(), frames);
  EXPECT_EQ(bed.Counts(COUNT_PROGRAM).executions + bed.Counts(COUNT_READ).executions, 0);
}

// With every block logged, the tail's checksum is still the sum of the
// whole range; compounded, the gap between two blocks counts as erased
// bytes and one line is written.
TEST(FlashWalks, TheWholeSumSurvivesTheLogOfEachBlock) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  const DWORD first = 0x1FF00, last = 0x200FF, length = last - first + 1;
  const std::vector<std::uint8_t> data = DeviceBed::Pattern(length, 9);
  bed.WriteRam(first, data);
  bed.Record().checkSumProgramAddress = 0x3FF80;

  CommandParams program = DeviceBed::Range(0x83, first, last, 0, kOptionChecksumProgram);
  ASSERT_TRUE(bed.doc.Program(program, true, true)) << bed.ui.logText;
  const WORD checksum =
      bed.OnTarget([](emu::TargetDevice& t) { return t.Word(0x3FF80); });
  EXPECT_EQ(checksum, static_cast<WORD>(DeviceBed::SumOf(data)));
  EXPECT_NE(bed.ui.logText.find(">Checksum Program :"), std::string::npos);

  // Compounded over a gap of 0x100 bytes between two areas of the document.
  bed.doc.m_mcuInfo.checksumCompound = 1;
  bed.doc.m_mcuInfo.memAreas[1].start = 0x20100;
  bed.ui.logText.clear();
  CommandParams verify = DeviceBed::Range(0, first, 0x201FF);
  bed.WriteRam(0x20100, bed.Flash(0x20100, 0x100));
  ASSERT_TRUE(bed.doc.Verify(verify, true, true)) << bed.ui.logText;
  std::size_t lines = 0;
  for (std::size_t at = bed.ui.logText.find(">Verify :"); at != std::string::npos;
       at = bed.ui.logText.find(">Verify :", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u);
  const DWORD expected = DeviceBed::SumOf(std::vector<std::uint8_t>(data.begin(), data.begin() + 0x100)) +
                         0x100 * 0xFF + DeviceBed::SumOf(bed.Flash(0x20100, 0x100));
  EXPECT_EQ(verify.dataSum, expected);
}

TEST(FlashWalks, TheExpectedSumIsComparedWithTheWholeOperation) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  const std::vector<std::uint8_t> data = DeviceBed::Pattern(0x80, 2);
  bed.WriteRam(0x5000, data);
  CommandParams program = DeviceBed::Range(0x83, 0x5000, 0x507F);
  ASSERT_TRUE(bed.doc.Program(program, true, false));
  CMcuInfo& info = bed.doc.m_mcuInfo;
  info.sumVerifyPending = 1;
  for (const DWORD expected : {DeviceBed::SumOf(data) & 0xFFFF, DeviceBed::SumOf(data) + 1}) {
    info.sumVerifyValue = static_cast<int>(expected);
    CommandParams verify = DeviceBed::Range(0, 0x5000, 0x507F);
    const bool agrees = expected == (DeviceBed::SumOf(data) & 0xFFFF);
    EXPECT_EQ(bed.doc.Verify(verify, true, false), agrees);
    EXPECT_EQ(bed.doc.GetStatus(), agrees ? 0u : kStatusSumMismatch);
  }
}

TEST(FlashWalks, TheExpectedSumOfSeveralBlocksIsTheSumOfTheWholeRange) {
  // Two NORMAL areas: the expected sum is met only by the whole range, never
  // by the first block alone.
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  const DWORD first = 0x1FF80, last = 0x2007F;
  const std::vector<std::uint8_t> data = DeviceBed::Pattern(last - first + 1, 5);
  bed.WriteRam(first, data);
  CommandParams program = DeviceBed::Range(0x83, first, last);
  ASSERT_TRUE(bed.doc.Program(program, true, false)) << bed.ui.logText;
  CMcuInfo& info = bed.doc.m_mcuInfo;
  info.sumVerifyPending = 1;
  for (const DWORD expected : {DeviceBed::SumOf(data) & 0xFFFF, (DeviceBed::SumOf(data) + 1) & 0xFFFF}) {
    info.sumVerifyValue = static_cast<int>(expected);
    CommandParams verify = DeviceBed::Range(0, first, last);
    const bool agrees = expected == (DeviceBed::SumOf(data) & 0xFFFF);
    EXPECT_EQ(bed.doc.Verify(verify, true, false), agrees) << bed.ui.logText;
    EXPECT_EQ(bed.doc.GetStatus(), agrees ? 0u : kStatusSumMismatch);
    EXPECT_EQ(info.sumVerifyPending, 1);
  }
}

TEST(FlashWalks, ExplicitAlgorithmFormsAreLoggedAndNotCounted) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  DebugCommandParams read;
  read.start = 0x4000;
  read.end = 0x400F;
  read.ramAddress = 0x100;
  read.algorithm = 0x30;
  EXPECT_TRUE(bed.doc.DebugRead(read)) << theLogMessage.text;
  EXPECT_EQ(bed.ui.hints, std::vector<int>{HINT_RAM_CHANGED});
  EXPECT_FALSE(bed.ui.logText.empty());
  EXPECT_EQ(bed.doc.GetStatus(), 0u);
  for (int kind = 0; kind < COUNT_KINDS; ++kind) EXPECT_EQ(bed.Counts(static_cast<CommandCountIndex>(kind)).executions, 0);
}

}  // namespace
