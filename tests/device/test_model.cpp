// The device information object and its records: defaults of the resets,
// independence of copies, what CopyFrom leaves to the destination, and the
// list getters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/McuInfo.h"

namespace {

struct NumberCase {
  const char* name;
  std::int64_t actual;
  std::int64_t expected;
};

void ExpectNumbers(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

CMcuDevice NamedDevice(const std::string& name) {
  CMcuDevice record;
  record.deviceName = name;
  record.romType = "NORMAL";
  record.readBoot.mode = "MODE-" + name;
  return record;
}

// An object holding something in every list and in the members that
// CopyFrom treats apart.
CMcuInfo FilledInfo() {
  CMcuInfo info;
  info.ramSizeTable = {{1, 0, 0x7FFFF}, {3, 0x100000, 0x1FFFFF}};
  info.tblFileList = {{"M16C.TBL", 0x10}};
  info.devices = {NamedDevice("A"), NamedDevice("B")};
  info.eraseBlocks = {{}, {}};
  info.eraseBlocks[0].eraseTypeName = "All Erase";
  info.lockBlocks = {{0, 0, 1, 0x1000, "Block 0"}};
  info.memAreas = {{MEMAREA_OSD1, 0x100, 0x1FF, 1, 0, 0x3F00}};
  info.protectAreas = {{"ALL", 0, 0, 1}, {"0-FFF", 0, 0xFFF, 2}};
  info.protect4Bits = {{0, 0, 1, 2, 0x10, 0x20, 0, 0, "BP"}};
  info.commandCounts[COUNT_VERIFY].totalErrors = 7;
  info.unitName = "M16C";
  info.idCode = "00112233445566";
  info.monitorVersion = "1.00.16";
  info.selectedDevice = 1;
  info.firmFileTime = 0x12345678;
  info.bootSetupReady = 1;
  info.hasOsdArea = 1;
  info.deviceEntryOn = 1;
  info.memAreaCount = 3;
  info.dialogStateFlag = 1;
  return info;
}

}  // namespace

TEST(McuInfoModel, NewObjectHoldsTheResetDefaults) {
  CMcuInfo info;
  EXPECT_TRUE(info.ramSizeTable.empty() && info.tblFileList.empty() && info.devices.empty() &&
              info.eraseBlocks.empty() && info.lockBlocks.empty() && info.memAreas.empty() &&
              info.protectAreas.empty() && info.protect4Bits.empty());
  EXPECT_EQ(info.monitorVersion, "");
  EXPECT_EQ(info.idCode, "");
  EXPECT_EQ(info.gbdMainMultiplierText, "0");
  EXPECT_EQ(info.gbdPeripheralMultiplierText, "0");
  ExpectNumbers({
      {"clockTimingBps", info.clockTimingBps, 3},
      {"uartBps", info.uartBps, 95},
      {"gbdUartBps", info.gbdUartBps, 96},
      {"baudRate", info.baudRate, 9600},
      {"comPort", info.comPort, 0},
      {"selectedDevice", info.selectedDevice, 0},
      {"lastEntryArea", info.lastEntryArea, 0xFF},
      {"deviceEntryOn", info.deviceEntryOn, 0},
  });
}

TEST(McuInfoModel, ResetInfDataGivesTheFileDefaults) {
  CMcuInfo info;
  info.minFirmVersion = info.maxFirmVersion = "1.00.20";
  info.usbProductId = 0xA5;
  info.mutexCheck = 0;
  info.timeOn = 0;
  info.workFolder = "/tmp";
  info.interfaceType = InterfaceType::kRs232c;
  info.ramSizeTable = {{1, 0, 0xFFFF}};
  info.tblFileList = {{"A.TBL", 1}};
  info.ResetInfData();

  EXPECT_EQ(info.minFirmVersion, "0.00.00");
  EXPECT_EQ(info.maxFirmVersion, "0.00.00");
  EXPECT_EQ(info.workFolder, "NONE");
  EXPECT_TRUE(info.ramSizeTable.empty());
  EXPECT_TRUE(info.tblFileList.empty());
  ExpectNumbers({
      {"usbProductId", info.usbProductId, 1},
      {"mutexCheck", info.mutexCheck, 1},
      {"timeOn", info.timeOn, 1},
      {"interfaceType", static_cast<int>(info.interfaceType), 0},
  });
}

TEST(McuInfoModel, ResetTableClearsTableAndStateButKeepsWhatItDoesNotName) {
  CMcuInfo info = FilledInfo();
  info.tblVersion = "1.00";
  info.ramSizeId = 3;
  info.ramEnd = 0x7FFFF;
  info.dataContactMask = 0xFFFF;
  info.uartBps = 7;
  info.closeDumpRequest = 1;
  info.ResetTable();

  EXPECT_TRUE(info.devices.empty());
  EXPECT_EQ(info.idCode, "");
  EXPECT_EQ(info.tblVersion, "1.00");
  EXPECT_EQ(info.unitName, "M16C");
  ExpectNumbers({
      {"ramEnd", info.ramEnd, 0},
      {"dataContactMask", info.dataContactMask, 0},
      {"uartBps", info.uartBps, 95},
      {"selectedDevice", info.selectedDevice, 0},
      {"hasOsdArea", info.hasOsdArea, 0},
      {"deviceEntryOn", info.deviceEntryOn, 0},
      {"ramSizeId kept", info.ramSizeId, 3},
      {"firmFileTime kept", info.firmFileTime, 0x12345678},
      {"bootSetupReady kept", info.bootSetupReady, 1},
      {"closeDumpRequest kept", info.closeDumpRequest, 1},
  });
}

TEST(McuDeviceModel, ResetRecordGivesTheListedDefaults) {
  CMcuDevice record = NamedDevice("dirty");
  record.vddIndex = 4;
  record.eraseBoot.pins = 0;
  record.bootRead.mode = "X";
  record.bootDownload.timeout = 1;
  record.erasePresent = 1;
  CMcuInfo::ResetDeviceRecord(record);

  EXPECT_EQ(record, CMcuDevice());
  EXPECT_EQ(record.deviceName, "");
  EXPECT_EQ(record.bootRead.mode, "");
  ExpectNumbers({
      {"vddIndex", record.vddIndex, -1},
      {"vppIndex", record.vppIndex, -1},
      {"defaultClockTiming", record.defaultClockTiming, 3},
      {"maxClockSpeed", record.maxClockSpeed, 5},
      {"macroEntryCtrl", record.macroEntryCtrl, 1},
      {"checksumType", record.checksumType, 0xFF},
      {"maxAtmBps", record.maxAtmBps, 7},
      {"gbdMaxAtmBps", record.gbdMaxAtmBps, 8},
      {"readProtectBit", record.readProtectBit, 0xFFFF},
      {"protect4BitBit", record.protect4BitBit, 0xFFFF},
      {"memoryCountAddress32", record.memoryCountAddress32, 0},
      {"memoryCountAddress24", record.memoryCountAddress24, 1},
      {"memoryCountAddress16", record.memoryCountAddress16, 2},
      {"memoryCountAddress8", record.memoryCountAddress8, 3},
      {"vddOutput", record.vddOutput, 0},
      {"dumpMode", record.dumpMode, 0},
      {"erasePresent", record.erasePresent, 0},
      {"hiSpeedVerifyType", record.hiSpeedVerifyType, 0},
  });
}

TEST(McuDeviceModel, EveryCommandGroupStartsWithDefaultPinsAndItsTimeout) {
  const CMcuDevice record;
  struct GroupCase {
    int section;
    DWORD timeout;
  };
  const GroupCase groups[] = {
      {SECTION_ERASE_NORMAL, 60000},   {SECTION_ERASE_BOOT, 60000},     {SECTION_READ_NORMAL, 60000},
      {SECTION_READ_BOOT, 60000},      {SECTION_PROGRAM_NORMAL, 60000}, {SECTION_PROGRAM_BOOT, 60000},
      {SECTION_BLOCKSET_NORMAL, 30000}, {SECTION_BLOCKSET_BOOT, 30000}, {SECTION_ID, 30000},
      {SECTION_BOOT_READ, 30000},      {SECTION_BOOT_DOWNLOAD, 30000},  {SECTION_BOOT_VERSION, 15000},
      {SECTION_BPSET_NORMAL, 15000},   {SECTION_BPSET_BOOT, 15000},     {SECTION_CRC_SUM_READ, 15000},
      {SECTION_BOOT_SUM_READ, 15000},  {SECTION_ONES_COMP_SUM_READ, 15000}, {SECTION_BOOT_BLANK, 15000},
      {SECTION_ALL_BLOCK_BLANK, 15000}, {SECTION_SHORT_READ, 0},         {SECTION_SHORT_PROGRAM, 0},
  };
  for (const GroupCase& g : groups) {
    const CMcuCommand* group = record.CommandGroup(g.section);
    ASSERT_NE(group, nullptr) << g.section;
    EXPECT_EQ(group->pins, 0x3F00u) << g.section;
    EXPECT_EQ(group->timeout, g.timeout) << g.section;
    EXPECT_EQ(group->vdd, 0) << g.section;
    EXPECT_EQ(group->mode, "") << g.section;
  }
  for (int section : std::vector<int>{SECTION_BOOT_SETUP, SECTION_CHECKSUM_READ, SECTION_CHECKSUM_PROGRAM,
                      SECTION_MEMSET_NORMAL, SECTION_MEMSET_BOOT, SECTION_4BIT_PROTECT_CHECK,
                      SECTION_4BIT_PROTECT_CHECK2, SECTION_HI_SPEED_VERIFY, 511, 541, 18}) {
    EXPECT_EQ(record.CommandGroup(section), nullptr) << section;
  }
}

TEST(McuDeviceModel, CopyIsIndependentOfItsSource) {
  CMcuDevice source = NamedDevice("A");
  CMcuDevice copy = source;
  copy.deviceName = "changed";
  copy.readBoot.mode.clear();
  CMcuDevice assigned;
  assigned = source;
  source.romType = "BOOT";

  EXPECT_EQ(source.deviceName, "A");
  EXPECT_EQ(source.readBoot.mode, "MODE-A");
  EXPECT_EQ(assigned.romType, "NORMAL");
}

TEST(McuInfoModel, CopyCarriesEveryListButLeavesTheExcludedMembers) {
  const CMcuInfo source = FilledInfo();
  CMcuInfo copy(source);

  EXPECT_EQ(copy.ramSizeTable, source.ramSizeTable);
  EXPECT_EQ(copy.tblFileList, source.tblFileList);
  EXPECT_EQ(copy.devices, source.devices);
  EXPECT_EQ(copy.eraseBlocks, source.eraseBlocks);
  EXPECT_EQ(copy.lockBlocks, source.lockBlocks);
  EXPECT_EQ(copy.memAreas, source.memAreas);
  EXPECT_EQ(copy.protect4Bits, source.protect4Bits);
  EXPECT_EQ(copy.commandCounts, source.commandCounts);
  EXPECT_EQ(copy.idCode, source.idCode);
  EXPECT_EQ(copy.selectedDevice, 1);

  EXPECT_TRUE(copy.protectAreas.empty());
  ExpectNumbers({
      {"hasOsdArea", copy.hasOsdArea, 0},
      {"firmFileTime", copy.firmFileTime, 0},
      {"bootSetupReady", copy.bootSetupReady, 0},
      {"deviceEntryOn", copy.deviceEntryOn, 0},
      {"memAreaCount", copy.memAreaCount, 0},
      {"dialogStateFlag", copy.dialogStateFlag, 0},
  });
}

TEST(McuInfoModel, ChangingACopyLeavesTheSourceUnchanged) {
  CMcuInfo source = FilledInfo();
  CMcuInfo copy(source);
  copy.devices[0].deviceName = "X";
  copy.devices[1].readBoot.mode = "Y";
  copy.devices.pop_back();
  copy.eraseBlocks[0].eraseTypeName = "Block";
  copy.lockBlocks.clear();
  copy.unitName += "-2";

  EXPECT_EQ(source.devices.size(), 2u);
  EXPECT_EQ(source.devices[0].deviceName, "A");
  EXPECT_EQ(source.devices[1].readBoot.mode, "MODE-B");
  EXPECT_EQ(source.eraseBlocks[0].eraseTypeName, "All Erase");
  EXPECT_EQ(source.lockBlocks.size(), 1u);
  EXPECT_EQ(source.unitName, "M16C");
}

TEST(McuInfoModel, CopyingBackKeepsTheDestinationsOwnValues) {
  CMcuInfo document = FilledInfo();
  CMcuInfo dialog(document);
  dialog.uartBps = 7;
  dialog.protectAreas = {{"ALL", 0, 0, 9}};
  dialog.hasOsdArea = 0;
  dialog.deviceEntryOn = 0;
  dialog.firmFileTime = 1;

  CMcuInfo& result = document.CopyFrom(dialog);
  EXPECT_EQ(&result, &document);
  EXPECT_EQ(document.uartBps, 7);
  EXPECT_EQ(document.protectAreas.size(), 2u);
  ExpectNumbers({
      {"hasOsdArea", document.hasOsdArea, 1},
      {"deviceEntryOn", document.deviceEntryOn, 1},
      {"firmFileTime", document.firmFileTime, 0x12345678},
      {"bootSetupReady", document.bootSetupReady, 1},
      {"memAreaCount", document.memAreaCount, 3},
      {"dialogStateFlag", document.dialogStateFlag, 1},
  });

  document.CopyFrom(document);  // a copy onto itself changes nothing
  EXPECT_EQ(document.protectAreas.size(), 2u);
  EXPECT_EQ(document.devices.size(), 2u);
}

TEST(McuInfoModel, ListGettersHandOutCopies) {
  CMcuInfo info = FilledInfo();

  std::vector<CMcuDevice> devices;
  ASSERT_TRUE(info.GetDevices(devices));
  devices[0].deviceName = "changed";
  EXPECT_EQ(info.devices[0].deviceName, "A");

  std::vector<CEraseBlock> blocks(5);
  ASSERT_TRUE(info.GetEraseBlocks(blocks));
  EXPECT_EQ(blocks, info.eraseBlocks);
  blocks[0].eraseTypeName.clear();
  EXPECT_EQ(info.eraseBlocks[0].eraseTypeName, "All Erase");

  std::vector<CProtectArea> areas;
  EXPECT_TRUE(info.GetProtectAreas(areas));
  EXPECT_EQ(areas, info.protectAreas);
  std::vector<CRamSizeEntry> sizes;
  EXPECT_TRUE(info.GetRamSizeTable(sizes));
  EXPECT_EQ(sizes, info.ramSizeTable);
}

TEST(McuInfoModel, ListGettersOnEmptyListsEmptyTheCallersListAndFail) {
  const CMcuInfo info;
  std::vector<CMcuDevice> devices(2);
  std::vector<CEraseBlock> eraseBlocks(2);
  std::vector<CLockBlock> lockBlocks(2);
  std::vector<CMemArea> memAreas(2);
  std::vector<CProtectArea> protectAreas(2);
  std::vector<CProtect4Bit> protect4Bits(2);
  std::vector<CRamSizeEntry> ramSizes(2);
  std::vector<CTblFileEntry> tblFiles(2);

  EXPECT_FALSE(info.GetDevices(devices));
  EXPECT_FALSE(info.GetEraseBlocks(eraseBlocks));
  EXPECT_FALSE(info.GetLockBlocks(lockBlocks));
  EXPECT_FALSE(info.GetMemAreas(memAreas));
  EXPECT_FALSE(info.GetProtectAreas(protectAreas));
  EXPECT_FALSE(info.GetProtect4Bit(protect4Bits));
  EXPECT_FALSE(info.GetRamSizeTable(ramSizes));
  EXPECT_FALSE(info.GetTblFileList(tblFiles));
  EXPECT_TRUE(devices.empty() && eraseBlocks.empty() && lockBlocks.empty() && memAreas.empty() &&
              protectAreas.empty() && protect4Bits.empty() && ramSizes.empty() && tblFiles.empty());
}

TEST(McuInfoModel, DumpBitWidthFollowsTheSelectedDevicesDumpMode) {
  const struct {
    BYTE dumpMode;
    BYTE width;
  } cases[] = {{0, 8}, {1, 16}, {2, 8}, {3, 9}, {4, 10}, {5, 8}, {0xFF, 8}};
  for (const auto& c : cases) {
    CMcuInfo info;
    info.devices.resize(2);
    info.devices[1].dumpMode = c.dumpMode;
    info.selectedDevice = 1;
    EXPECT_EQ(info.GetDumpBitWidth(), c.width) << int(c.dumpMode);
  }
}

TEST(SubTableRecords, EraseBlockGetAtCopiesOrGivesDefaultsOutsideTheList) {
  CEraseBlockArray blocks(2);
  blocks[1].eraseTypeName = "Block 1";
  blocks[1].size = 0x400;

  CEraseBlock copy = blocks.GetAt(1);
  EXPECT_EQ(copy, blocks[1]);
  copy.eraseTypeName.clear();
  EXPECT_EQ(blocks[1].eraseTypeName, "Block 1");
  for (int index : {-1, 2, 100}) EXPECT_EQ(blocks.GetAt(index), CEraseBlock()) << index;
  EXPECT_EQ(CMemArea().pncPins, 0x3F00u);
}
