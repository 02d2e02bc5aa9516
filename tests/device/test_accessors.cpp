// The device-record accessors of CMcuInfo: derived ranges, each command
// accessor reading its own section's group, and an index outside the device
// list reading the reset defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device/McuInfo.h"

namespace {

// The filled record sits at index 1 behind a default one, so an accessor that ignored its index
// and read the first device would return defaults and fail. The second range goes into both the
// osd and the normal2 fields, which lets one expected pair serve the GetNormalOsd and the
// GetNormalArea accessors alike.
CMcuInfo InfoWithRanges(DWORD normalStart, DWORD normalEnd, DWORD otherStart, DWORD otherEnd) {
  CMcuInfo info;
  CMcuDevice record;
  record.normalStart = normalStart;
  record.normalEnd = normalEnd;
  record.osdStart = record.normal2Start = otherStart;
  record.osdEnd = record.normal2End = otherEnd;
  info.devices = {CMcuDevice(), record};
  return info;
}

// Gives every field of a command group a value that tells which group it
// belongs to, so that an accessor reading another section's group shows.
void Tag(CMcuCommand& group, int tag) {
  group.mode = "mode" + std::to_string(tag);
  // The base lies above 16 bits, so a pin value cut to a WORD on its way out would lose it: tag 5
  // gives 0x10005, not 5.
  group.pins = 0x10000u + static_cast<DWORD>(tag);
  group.algorithm = static_cast<DWORD>(tag);
  // The offset of 100 parts the block algorithm from the plain one of the same group. For tag 1
  // they are 101 and 1, so an accessor that returned the wrong one of the two shows.
  group.blockAlgorithm = 100u + static_cast<DWORD>(tag);
  // The last digit names the voltage field and the digits before it name the group: tag 12 gives
  // 121, 122, 123 and 124. A wrong number in a failure message therefore tells which group and
  // which field were read.
  group.vdd = tag * 10 + 1;
  group.vpp = tag * 10 + 2;
  group.vdd2 = tag * 10 + 3;
  group.vpp2 = tag * 10 + 4;
  group.qzRomMode = static_cast<BYTE>(tag);
  // The largest tag in use is 21, so the highest of these values is 90 + 21 = 111 and the casts to
  // BYTE lose nothing. A new group must keep 90 + tag at or below 255.
  group.unit1Algorithm = static_cast<BYTE>(30 + tag);
  group.unit4Algorithm = static_cast<BYTE>(60 + tag);
  group.unit8Algorithm = static_cast<BYTE>(90 + tag);
}

}  // namespace

TEST(McuAccessors, DerivedRangesTakeTheLowerStartAndTheHigherEnd) {
  // The fields start and end are what both accessor pairs must give. An empty second range is not
  // left out of the comparison: its 0 becomes the lower start although the normal range begins at
  // 0x1000, while the end stays 0xFFFF. In the unsigned case a signed comparison would take
  // 0x80000000 for a negative number and choose it over 0x100.
  const struct {
    const char* name;
    DWORD normalStart, normalEnd, otherStart, otherEnd;
    DWORD start, end;
  } cases[] = {
      {"no other range", 0x1000, 0xFFFF, 0, 0, 0, 0xFFFF},
      {"other range below", 0x4000, 0xFFFF, 0x1000, 0x1FFF, 0x1000, 0xFFFF},
      {"other range above", 0x1000, 0x1FFF, 0x4000, 0xFFFF, 0x1000, 0xFFFF},
      {"unsigned compare", 0x80000000, 0x8000FFFF, 0x100, 0x1FF, 0x100, 0x8000FFFF},
      {"equal bounds", 0x2000, 0x2FFF, 0x2000, 0x2FFF, 0x2000, 0x2FFF},
  };
  for (const auto& c : cases) {
    const CMcuInfo info = InfoWithRanges(c.normalStart, c.normalEnd, c.otherStart, c.otherEnd);
    EXPECT_EQ(info.GetNormalOsdStart(1), c.start) << c.name;
    EXPECT_EQ(info.GetNormalOsdEnd(1), c.end) << c.name;
    EXPECT_EQ(info.GetNormalAreaStart(1), c.start) << c.name;
    EXPECT_EQ(info.GetNormalAreaEnd(1), c.end) << c.name;
  }
}

TEST(McuAccessors, IndexOutsideTheDeviceListReadsTheResetDefaults) {
  // One record makes 0 the sole valid index. Its fields are set to values other than the defaults,
  // so an accessor that fell back to the first device instead of the defaults would be caught.
  CMcuInfo loaded;
  CMcuDevice record;
  record.deviceName = "M30620";
  record.readProtectBit = 0x0001;
  record.checksumType = 1;
  record.eraseNormal.pins = 0x3F3F;
  record.erasePresent = 1;
  record.vddIndex = 2;
  loaded.devices = {record};
  const CMcuInfo empty;

  for (const CMcuInfo* info : std::vector<const CMcuInfo*>{&empty, &loaded}) {
    // The indexes stand for below the list, one past its end and far past it. With the empty list
    // the index 1 is out of range as well, so the same expectations hold for both objects.
    for (int index : {-1, 1, 1000}) {
      SCOPED_TRACE(index);
      EXPECT_EQ(info->GetDevice(index), CMcuDevice());
      EXPECT_EQ(info->GetDeviceName(index), "");
      EXPECT_EQ(info->GetReadProtectBit(index), 0xFFFF);
      EXPECT_EQ(info->Get4BitProtectBit(index), 0xFFFF);
      EXPECT_EQ(info->GetChecksumType(index), 0xFF);
      // The reset value of the pins is not zero, and likewise the protect bits read 0xFFFF, the
      // checksum type 0xFF and the VDD index -1. Code that tests for an unset field has to compare
      // with these values.
      EXPECT_EQ(info->GetEraseNormalPins(index), 0x3F00u);
      EXPECT_EQ(info->GetVddIndex(index), -1);
      EXPECT_FALSE(info->CanErase(index));
      EXPECT_EQ(info->GetNormalOsdEnd(index), 0u);
    }
  }
  // Index 0 still reads the record, which shows that the defaults above come from the range check
  // and not from accessors that ignore the list.
  EXPECT_EQ(loaded.GetDeviceName(0), "M30620");
  EXPECT_EQ(loaded.GetReadProtectBit(0), 0x0001);

  CMcuInfo stale = loaded;  // selection left over from a table that failed to load
  stale.devices.clear();
  // clear() keeps the capacity of the vector, so the old record's memory could still be read
  // through a wrong index. Asking for the storage to be given back makes such a read more likely
  // to show.
  stale.devices.shrink_to_fit();
  stale.selectedDevice = 3;
  // This accessor takes no index but goes by selectedDevice, so the range check must cover the
  // stored selection too.
  EXPECT_EQ(stale.GetDumpBitWidth(), 8);
}

TEST(McuAccessors, EachCommandAccessorReadsItsOwnSection) {
  // Counting starts at 1 because a group that was left untagged would hold zeros, which must not
  // match an expected value. The order gives ID = 11, CRC = 15 and SP = 21.
  enum Group { EN = 1, EB, RN, RB, PN, PB, BSN, BSB, BPN, BPB, ID, BR, BD, BV, CRC, BS, OC, BB, AB, SR, SP };
  CMcuDevice record;
  const struct {
    CMcuCommand* group;
    int tag;
  } groups[] = {
      {&record.eraseNormal, EN},    {&record.eraseBoot, EB},        {&record.readNormal, RN},
      {&record.readBoot, RB},       {&record.programNormal, PN},    {&record.programBoot, PB},
      {&record.blockSetNormal, BSN}, {&record.blockSetBoot, BSB},   {&record.bpSetNormal, BPN},
      {&record.bpSetBoot, BPB},     {&record.id, ID},               {&record.bootRead, BR},
      {&record.bootDownload, BD},   {&record.bootVersion, BV},      {&record.crcSumRead, CRC},
      {&record.bootSumRead, BS},    {&record.onesCompSumRead, OC},  {&record.bootBlank, BB},
      {&record.allBlockBlank, AB},  {&record.shortRead, SR},        {&record.shortProgram, SP},
  };
  // The pointers lead into the local record, which is copied into the device list afterwards.
  // Tagging after that copy would leave the list with default groups.
  for (const auto& g : groups) Tag(*g.group, g.tag);
  CMcuInfo info;
  info.devices = {CMcuDevice(), record};

  using Get = std::function<std::int64_t(const CMcuInfo&)>;
  // These five functions repeat the arithmetic of Tag for the expected side. A changed formula
  // there needs the same change here.
  auto pins = [](int t) { return std::int64_t(0x10000 + t); };
  auto vdd = [](int t) { return std::int64_t(t * 10 + 1); };
  auto vpp = [](int t) { return std::int64_t(t * 10 + 2); };
  auto vdd2 = [](int t) { return std::int64_t(t * 10 + 3); };
  auto vpp2 = [](int t) { return std::int64_t(t * 10 + 4); };
// The accessors return different integer types, so the lambda widens each result to 64 bits and
// one table can hold them. The accessor's name is also turned into text for the failure message.
// Index 1 is the tagged record.
#define ROW(Accessor, expected) {#Accessor, [](const CMcuInfo& i) { return std::int64_t(i.Accessor(1)); }, expected}
// One line makes the five rows of a group that has pins and four voltages. FAMILY(ReadNormal, RN)
// with tag 3 expects 0x10003, 31, 32, 33 and 34 from GetReadNormalPins and its four companions.
// Groups that are checked for fewer values use single ROW entries.
#define FAMILY(Prefix, tag)                                                                     \
  ROW(Get##Prefix##Pins, pins(tag)), ROW(Get##Prefix##Vdd, vdd(tag)), ROW(Get##Prefix##Vpp, vpp(tag)), \
      ROW(Get##Prefix##Vdd2, vdd2(tag)), ROW(Get##Prefix##Vpp2, vpp2(tag))
  const struct {
    const char* name;
    Get get;
    std::int64_t expected;
  } numbers[] = {
      FAMILY(EraseNormal, EN), FAMILY(EraseBoot, EB), FAMILY(ReadNormal, RN), FAMILY(ReadBoot, RB),
      FAMILY(ProgramNormal, PN), FAMILY(ProgramBoot, PB), FAMILY(BlockSetNormal, BSN),
      FAMILY(BlockSetBoot, BSB), FAMILY(BpSetNormal, BPN), FAMILY(BpSetBoot, BPB),
      ROW(GetIdVdd, vdd(ID)), ROW(GetIdVpp, vpp(ID)),
      ROW(GetBootReadVdd, vdd(BR)), ROW(GetBootReadVpp, vpp(BR)),
      ROW(GetBootDownloadVdd, vdd(BD)), ROW(GetBootDownloadVpp, vpp(BD)),
      ROW(GetBootVersionVdd, vdd(BV)), ROW(GetBootVersionVpp, vpp(BV)),
      ROW(GetCrcSumReadVdd, vdd(CRC)), ROW(GetCrcSumReadVpp, vpp(CRC)),
      ROW(GetBootSumReadVdd, vdd(BS)), ROW(GetBootSumReadVpp, vpp(BS)),
      ROW(GetOnesCompSumReadVdd, vdd(OC)), ROW(GetOnesCompSumReadVpp, vpp(OC)),
      ROW(GetBootBlankVdd, vdd(BB)), ROW(GetBootBlankVpp, vpp(BB)),
      ROW(GetAllBlockBlankVdd, vdd(AB)), ROW(GetAllBlockBlankVpp, vpp(AB)),
      ROW(GetEraseNormalAllAlgorithm, EN), ROW(GetEraseNormalBlockAlgorithm, 100 + EN),
      ROW(GetEraseBootBlockAlgorithm, 100 + EB),
      ROW(GetReadNormalAlgorithm, RN), ROW(GetProgramNormalAlgorithm, PN),
      ROW(GetShortProgramAlgorithm, SP), ROW(GetBlockSetNormalAlgorithm, BSN),
      ROW(GetBlockSetBootAlgorithm, BSB), ROW(GetBpSetNormalAlgorithm, BPN),
      ROW(GetBpSetBootAlgorithm, BPB), ROW(GetBootReadAlgorithm, BR), ROW(GetBootSumReadAlgorithm, BS),
      ROW(GetReadNormalQzRomMode, RN), ROW(GetReadBootQzRomMode, RB),
      ROW(GetProgramNormalQzRomMode, PN), ROW(GetProgramBootQzRomMode, PB),
      ROW(GetReadNormalUnit1Algorithm, 30 + RN), ROW(GetReadNormalUnit4Algorithm, 60 + RN),
      ROW(GetReadNormalUnit8Algorithm, 90 + RN), ROW(GetReadBootUnit1Algorithm, 30 + RB),
      ROW(GetReadBootUnit4Algorithm, 60 + RB), ROW(GetReadBootUnit8Algorithm, 90 + RB),
      ROW(GetProgramNormalUnit1Algorithm, 30 + PN), ROW(GetProgramNormalUnit4Algorithm, 60 + PN),
      ROW(GetProgramNormalUnit8Algorithm, 90 + PN), ROW(GetProgramBootUnit1Algorithm, 30 + PB),
      ROW(GetProgramBootUnit4Algorithm, 60 + PB), ROW(GetProgramBootUnit8Algorithm, 90 + PB),
  };
#undef FAMILY
#undef ROW
  for (const auto& row : numbers) EXPECT_EQ(row.get(info), row.expected) << row.name;

  using GetText = std::function<std::string(const CMcuInfo&)>;
// The text accessors need a table of their own because their results do not convert to a number.
// Tag 3 expects "mode3".
#define TEXT(Accessor, tag) {#Accessor, [](const CMcuInfo& i) { return i.Accessor(1); }, "mode" + std::to_string(tag)}
  const struct {
    const char* name;
    GetText get;
    std::string expected;
  } modes[] = {
      TEXT(GetReadNormalMode, RN),     TEXT(GetReadBootMode, RB),       TEXT(GetProgramNormalMode, PN),
      TEXT(GetProgramBootMode, PB),    TEXT(GetShortReadMode, SR),      TEXT(GetShortProgramMode, SP),
      TEXT(GetBootReadMode, BR),       TEXT(GetCrcSumReadMode, CRC),    TEXT(GetBootSumReadMode, BS),
      TEXT(GetOnesCompSumReadMode, OC), TEXT(GetBootBlankMode, BB),     TEXT(GetAllBlockBlankMode, AB),
  };
#undef TEXT
  for (const auto& row : modes) EXPECT_EQ(row.get(info), row.expected) << row.name;
}

TEST(McuAccessors, OffsetPairsAndMemoryCountAddressesReadTheirOwnValues) {
  CMcuDevice record;
  record.ramOffset1 = 0x11;     // "RAM Offset" first value
  record.ramOffset2 = 0x12;     // "RAM Offset" second value
  record.ramOffsetExt1 = 0x21;  // "RAM Offset Ext"
  record.ramOffsetExt2 = 0x22;
  record.mcuOffset1 = 0x31;     // "MCU Offset"
  record.mcuOffset2 = 0x32;
  record.mcuOffsetExt1 = 0x41;  // "MCU Offset Ext"
  record.mcuOffsetExt2 = 0x42;
  // The other three count addresses stay as the record's constructor left them, so their rows
  // expect 1, 2 and 3. A mix-up between the four accessors would show as 0x532 in the wrong row.
  record.memoryCountAddress32 = 0x532;
  record.offsetExt = 1;
  CMcuInfo info;
  info.devices = {record};

  const struct {
    const char* name;
    DWORD actual, expected;
  } cases[] = {
      {"GetRamOffsetFrom1", info.GetRamOffsetFrom1(0), 0x11}, {"GetRamOffsetTo1", info.GetRamOffsetTo1(0), 0x12},
      {"GetRamOffsetFrom2", info.GetRamOffsetFrom2(0), 0x21}, {"GetRamOffsetTo2", info.GetRamOffsetTo2(0), 0x22},
      {"GetMcuOffsetRam1", info.GetMcuOffsetRam1(0), 0x31},   {"GetMcuOffsetMcu1", info.GetMcuOffsetMcu1(0), 0x32},
      {"GetMcuOffsetRam2", info.GetMcuOffsetRam2(0), 0x41},   {"GetMcuOffsetMcu2", info.GetMcuOffsetMcu2(0), 0x42},
      {"GetMemoryCountAddressD31_24", info.GetMemoryCountAddressD31_24(0), 0x532},
      {"GetMemoryCountAddressD23_16", info.GetMemoryCountAddressD23_16(0), 1},
      {"GetMemoryCountAddressD15_8", info.GetMemoryCountAddressD15_8(0), 2},
      {"GetMemoryCountAddressD7_0", info.GetMemoryCountAddressD7_0(0), 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  EXPECT_TRUE(info.HasSecondOffsetPair(0));
}

TEST(McuAccessors, TextResultsAreIndependentOfTheRecord) {
  CMcuInfo info;
  CMcuDevice record;
  record.deviceName = "M30620";
  record.pnc1Label = "CNVss";
  info.devices = {record};
  info.unitName = "M16C";

  std::string name = info.GetDeviceName(0);
  std::string label = info.GetPnc1Label(0);
  std::string unit = info.GetMcuUnitName();
  // The strings are changed in different ways, by appending and by clearing, and the accessors are
  // then asked again for the stored text.
  name += "X";
  label.clear();
  unit.clear();
  EXPECT_EQ(info.GetDeviceName(0), "M30620");
  EXPECT_EQ(info.GetPnc1Label(0), "CNVss");
  EXPECT_EQ(info.GetMcuUnitName(), "M16C");
  // No base path was set on this object, so the accessor answers with a word and not with an empty
  // string.
  EXPECT_EQ(info.GetBasePath(), "NONE");
}
