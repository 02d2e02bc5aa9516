// Table-file keys and command sections, one row each: the key or section
// written into a device block of a scratch table file, and the record field
// it must set. Covers the value words of the code keys and the command
// sections that the fixture tables do not hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "device/McuInfo.h"
#include "tests/device/DeviceTestFiles.h"

namespace {

using devtest::ScopedProgramFolder;
using devtest::ScratchDir;

const char kHead[] = "[TBL Version]\nT1\n[Unit]\nUnit name=U\n";

struct KeyCase {
  const char* name;
  const char* block;  // the lines between "[MCU]" and "}"
  std::function<bool(const CMcuDevice&)> holds;
};

class TableKeys : public testing::Test {
 protected:
  // Loads one device block; false when the file is refused.
  bool LoadBlock(const std::string& block) {
    dir.Write("TBL/T.TBL", std::string(kHead) + "[MCU]\nDevice name=A\n" + block + "}\n");
    return info.LoadTbl("T.TBL") == 0 && info.devices.size() == 1;
  }
  void Check(const KeyCase* begin, const KeyCase* end) {
    for (const KeyCase* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->name);
      ASSERT_TRUE(LoadBlock(c->block));
      EXPECT_TRUE(c->holds(info.devices.front()));
    }
  }
  ScratchDir dir;
  ScopedProgramFolder home{dir.Path()};
  CMcuInfo info;
};

TEST_F(TableKeys, McuSectionKeys) {
  const KeyCase cases[] = {
      {"NORMAL offset", "NORMAL offset=1F00\n", [](const CMcuDevice& d) { return d.normalOffset == 0x1F00u; }},
      {"BOOT offset", "BOOT offset=0x2A\n", [](const CMcuDevice& d) { return d.bootOffset == 0x2Au; }},
      {"RAM Offset Ext", "RAM Offset Ext=10-20\n",
       [](const CMcuDevice& d) { return d.offsetExt == 1 && d.ramOffsetExt1 == 0x10u && d.ramOffsetExt2 == 0x20u; }},
      {"MCU Offset Ext", "MCU Offset Ext=30-40\n",
       [](const CMcuDevice& d) { return d.offsetExt == 1 && d.mcuOffsetExt1 == 0x30u && d.mcuOffsetExt2 == 0x40u; }},
      {"Auto Exchange", "Auto Exchange=enable\n", [](const CMcuDevice& d) { return d.autoExchange == 1; }},
      {"Exchange comm.", "Exchange comm.=ENABLE\n", [](const CMcuDevice& d) { return d.exchangeComm == 1; }},
      {"Checksum Comp.Ctrl", "Checksum Comp.Ctrl=ENABLE\n",
       [](const CMcuDevice& d) { return d.checksumCompCtrl == 1; }},
      {"T_RESET output mode", "T_RESET output mode=ENABLE\n",
       [](const CMcuDevice& d) { return d.tResetOutputMode == 1; }},
      {"ID Writing check", "ID Writing check=ENABLE\n", [](const CMcuDevice& d) { return d.idWritingCheck == 1; }},
      {"Pararerl check", "Pararerl check=ENABLE\n", [](const CMcuDevice& d) { return d.parallelCheck == 1; }},
      {"Clock ATM mode", "Clock ATM mode=ENABLE\n", [](const CMcuDevice& d) { return d.clockAtmMode == 1; }},
      {"Mcu Clock", "Mcu Clock=ENABLE\n", [](const CMcuDevice& d) { return d.mcuClock == 1; }},
      {"ENABLE flag keeps its value on other words", "Auto Exchange=ENABLE\nAuto Exchange=DISABLE\n",
       [](const CMcuDevice& d) { return d.autoExchange == 1; }},
      {"Lock type DISABLE clears", "Lock type=ENABLE\nLock type=disable\n",
       [](const CMcuDevice& d) { return d.lockType == 0; }},
      {"Device manual entry", "Device manual entry=ENABLE\n",
       [](const CMcuDevice& d) { return d.deviceManualEntry == 1; }},
      {"Clock timing H/L sets Clock timing", "Clock timing H/L=ENABLE\n",
       [](const CMcuDevice& d) { return d.clockTimingHL == 1 && d.clockTiming == 1; }},
      {"PNC3 LABEL", "PNC3 LABEL=P3\n", [](const CMcuDevice& d) { return d.pnc3Label == "P3"; }},
      {"PNC4 LABEL", "PNC4 LABEL=P4\n", [](const CMcuDevice& d) { return d.pnc4Label == "P4"; }},
      {"PNC5 LABEL", "PNC5 LABEL=P5\n", [](const CMcuDevice& d) { return d.pnc5Label == "P5"; }},
      {"Rom type BOOT only", "Rom type=FLASH BOOT\n", [](const CMcuDevice& d) { return d.areaKind == "BOOT"; }},
      {"Rom type in small letters", "Rom type=normal\n",
       [](const CMcuDevice& d) { return d.areaKind == "NORMAL+BOOT"; }},
      {"Unused key is ignored", "Mcu Infomation=1\n", [](const CMcuDevice& d) { return d == [] {
         CMcuDevice r;
         r.deviceName = "A";
         return r;
       }(); }},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST_F(TableKeys, CodeKeyValueWords) {
  struct Word {
    const char* key;
    const char* value;
    int code;
  };
  const Word words[] = {
      {"Default clock timing", "100Kbps", 0}, {"Default clock timing", "200Kbps", 1},
      {"Default clock timing", "500Kbps", 2}, {"Default clock timing", "1.5Mbps", 4},
      {"Default clock timing", "2Mbps", 5},   {"Default clock timing", "3Mbps", 0},
      {"Max Clock Speed", "100Kbps", 0},      {"Max Clock Speed", "1.5Mbps", 4},
      {"Max Clock Speed", "3Mbps", 5},        {"Dump mode", "DWORD", 2},
      {"Dump mode", "9BIT", 3},               {"Dump mode", "10bit", 4},
      {"Dump mode", "QWORD", 0},              {"Endian mode", "LITTLE", 0},
      {"Upload HEX type", "INTEL HEX", 1},    {"Upload HEX type", "MOTOROL HEX", 2},
      {"Upload HEX type", "BINARY", 0},       {"Checksum type", "720", 2},
      {"Checksum type", "4500", 3},           {"Checksum type", "LONG", 0xFF},
      {"VDD In/Output Type", "In/3.3V", 1},   {"VDD In/Output Type", "In/5V", 2},
      {"VDD In/Output Type", "In/4.5V", 4},   {"VDD In/Output Type", "In/3.3V/4.5V", 5},
      {"VDD In/Output Type", "In/4.5V/5V", 6}, {"VDD In/Output Type", "In/3.3V/4.5V/5V", 7},
      {"VDD In/Output Type", "Out", 0},       {"Max ATM Bps", "9600Bps", 0},
      {"Max ATM Bps", "19200Bps", 1},         {"Max ATM Bps", "38400Bps", 2},
      {"Max ATM Bps", "57600Bps", 3},         {"Max ATM Bps", "230400Bps", 5},
      {"Max ATM Bps", "460800Bps", 6},        {"Max ATM Bps", "921600Bps", 7},
      {"Max ATM Bps", "1Mbps", 7},
  };
  for (const Word& w : words) {
    SCOPED_TRACE(std::string(w.key) + "=" + w.value);
    ASSERT_TRUE(LoadBlock(std::string(w.key) + "=" + w.value + "\n"));
    const CMcuDevice& d = info.devices.front();
    const std::string key = w.key;
    const int got = key == "Default clock timing" ? d.defaultClockTiming
                    : key == "Max Clock Speed"    ? d.maxClockSpeed
                    : key == "Dump mode"          ? d.dumpMode
                    : key == "Endian mode"        ? d.endianMode
                    : key == "Upload HEX type"    ? d.uploadHexType
                    : key == "Checksum type"      ? d.checksumType
                    : key == "VDD In/Output Type" ? d.vddInOutType
                                                  : d.maxAtmBps;
    EXPECT_EQ(got, w.code);
  }
}

TEST_F(TableKeys, GenericBootDeviceValueWords) {
  const KeyCase cases[] = {
      {"GBD Max ATM Bps 307200", "[Generic Boot Device]\nGBD Max ATM Bps=307200Bps\n",
       [](const CMcuDevice& d) { return d.gbdPresent == 1 && d.gbdMaxAtmBps == 6; }},
      {"GBD Max ATM Bps 460800", "[Generic Boot Device]\nGBD Max ATM Bps=460800Bps\n",
       [](const CMcuDevice& d) { return d.gbdMaxAtmBps == 7; }},
      {"GBD Max ATM Bps other", "[Generic Boot Device]\nGBD Max ATM Bps=9600Bps\nGBD Max ATM Bps=1Mbps\n",
       [](const CMcuDevice& d) { return d.gbdMaxAtmBps == 8; }},
      {"Clock Type External", "[Generic Boot Device]\nClock Type=External\n",
       [](const CMcuDevice& d) { return d.gbdClockType == 1; }},
      {"Clock Type Internal", "[Generic Boot Device]\nClock Type=internal\n",
       [](const CMcuDevice& d) { return d.gbdClockType == 2; }},
      {"Multiplier Main", "[Generic Boot Device]\nMultiplier Number=Main\nMain multiplier=x2\n",
       [](const CMcuDevice& d) {
         return d.gbdMainMultiplierPresent == 1 && d.gbdPeripheralMultiplierPresent == 0 &&
                d.gbdMainMultiplier == "x2";
       }},
      {"Multiplier both", "[Generic Boot Device]\nMultiplier Number=Main/Peripheral\n",
       [](const CMcuDevice& d) { return d.gbdMainMultiplierPresent == 1 && d.gbdPeripheralMultiplierPresent == 1; }},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST_F(TableKeys, CommandSections) {
  const KeyCase cases[] = {
      {"Short Read", "[Short Read Comm.]\nCommand mode=SR\nCommand algorithm=1A5\n",
       [](const CMcuDevice& d) {
         return d.shortReadPresent == 1 && d.readPresent == 0 && d.shortRead.mode == "SR" &&
                d.shortRead.algorithm == 0xA5u;
       }},
      {"Short Program", "[Short Program Comm.]\nCommand mode=SP\nCommand algorithm=2B6\n",
       [](const CMcuDevice& d) {
         return d.shortProgramPresent == 1 && d.programPresent == 0 && d.shortProgram.mode == "SP" &&
                d.shortProgram.algorithm == 0xB6u;
       }},
      {"MemSet BOOT before Program BOOT",
       "[Device MemSet Comm. BOOT]\nCommand algorithm=17\n[Program Comm. BOOT]\nCommand algorithm=42\n",
       [](const CMcuDevice& d) {
         return d.memSetPresent == 1 && d.memSetBootAlgorithm == 0x17 && d.programBoot.algorithm == 0x42u;
       }},
      {"BOOT Setup sets the download algorithm", "[BOOT Setup Comm.]\nCommand algorithm=88\n",
       [](const CMcuDevice& d) {
         return d.bootSetupPresent == 1 && d.bootDownloadPresent == 0 && d.bootDownload.algorithm == 0x88u;
       }},
      {"BOOT Download", "[BOOT Download Comm.]\nDownLoad address=F000\nDownLoad File=BOOT1.MOT\n",
       [](const CMcuDevice& d) {
         return d.bootDownloadPresent == 1 && d.downloadAddress == 0xF000u && d.downloadFile == "BOOT1.MOT";
       }},
      {"BOOT Version", "[BOOT Version Comm.]\nCommand algorithm=9\n",
       [](const CMcuDevice& d) { return d.bootVersionPresent == 1 && d.bootVersion.algorithm == 9u; }},
      {"CheckSum Program", "[CheckSum Program Comm.]\nCheckSum Program address=FFFE\n",
       [](const CMcuDevice& d) { return d.checkSumProgramPresent == 1 && d.checkSumProgramAddress == 0xFFFEu; }},
      {"CRC Checksum Read", "[CRC Checksum Read Comm.]\nCommand mode=C\nCommand algorithm=12345\n",
       [](const CMcuDevice& d) {
         return d.crcSumReadPresent == 1 && d.crcSumRead.mode == "C" && d.crcSumRead.algorithm == 0x2345u;
       }},
      {"BOOT Checksum Read", "[BOOT Checksum Read Comm.]\nCommand algorithm=1BEEF\n",
       [](const CMcuDevice& d) { return d.bootSumReadPresent == 1 && d.bootSumRead.algorithm == 0xBEEFu; }},
      {"Ones Comp Checksum Read", "[Ones Comp Checksum Read Comm.]\nCommand algorithm=77\n",
       [](const CMcuDevice& d) { return d.onesCompSumReadPresent == 1 && d.onesCompSumRead.algorithm == 0x77u; }},
      {"Boot Blank check", "[Boot Blank check Comm.]\nCommand algorithm=1C3\nBOOT Blank Ext=no\n",
       [](const CMcuDevice& d) {
         return d.bootBlankPresent == 1 && d.bootBlank.algorithm == 0xC3u && d.bootBlankExt == 1;
       }},
      {"All Block Blank check", "[All Block Blank check Comm.]\nCommand algorithm=D4\nAll Block Blank Ext=\n",
       [](const CMcuDevice& d) {
         return d.allBlockBlankPresent == 1 && d.allBlockBlank.algorithm == 0xD4u && d.allBlockBlankExt == 1;
       }},
      {"Hi-Speed Verify Ones Comp", "[Hi-Speed Verify Comm.]\nHi Speed Verify Type=Ones Comp\n",
       [](const CMcuDevice& d) { return d.hiSpeedVerifyPresent == 1 && d.hiSpeedVerifyType == 3; }},
      {"Hi-Speed Verify Normal all", "[Hi-Speed Verify Comm.]\nHi Speed Verify Type=normal ALL\n",
       [](const CMcuDevice& d) { return d.hiSpeedVerifyType == 4; }},
      {"Hi-Speed Verify CRC", "[Hi-Speed Verify Comm.]\nHi Speed Verify Type=CRC\n",
       [](const CMcuDevice& d) { return d.hiSpeedVerifyType == 2; }},
      {"Hi-Speed Verify other", "[Hi-Speed Verify Comm.]\nHi Speed Verify Type=FAST\n",
       [](const CMcuDevice& d) { return d.hiSpeedVerifyType == 1; }},
      {"4Bit Protect Check2", "[4Bit Protect Check2]\n4bit Protect address2=3FF10\n",
       [](const CMcuDevice& d) {
         return d.protect4BitCheck2 == 1 && d.protect4BitCheck == 0 && d.protect4BitAddress2 == 0x3FF10u;
       }},
      {"Comm. VPP output2 of Erase BOOT", "[Erase Comm. BOOT]\nComm. VPP output2=125\nComm. VDD output2=27\n",
       [](const CMcuDevice& d) {
         return d.erasePresent == 1 && d.eraseBoot.vpp2 == 125 && d.eraseBoot.vdd2 == 27 && d.eraseNormal.vpp2 == 0;
       }},
      {"All and Block Erase algorithms one at a time",
       "[Erase Comm. NORMAL]\nCommand algorithm=5\nAll Erase algorithm=6\nBlock Erase algorithm=7\n",
       [](const CMcuDevice& d) { return d.eraseNormal.algorithm == 6u && d.eraseNormal.blockAlgorithm == 7u; }},
      {"Manual erase", "[Erase Comm. BOOT]\nManual erase=ENABLE\n",
       [](const CMcuDevice& d) { return d.eraseBoot.manualErase == 1 && d.eraseNormal.manualErase == 0; }},
      {"Manual erase cleared by another word", "[Erase Comm. BOOT]\nManual erase=ENABLE\nManual erase=yes\n",
       [](const CMcuDevice& d) { return d.eraseBoot.manualErase == 0; }},
      {"ID Busy timeout check", "[ID Comm.]\nID Busy timeout check=ENABLE\n",
       [](const CMcuDevice& d) { return d.idPresent == 1 && d.idBusyTimeoutCheck == 1; }},
      {"ID type M32C gives 0", "[ID Comm.]\nID type=7900\nID code type=M32C\n",
       [](const CMcuDevice& d) { return d.idType == 0; }},
      {"ID type M32R gives 0", "[ID Comm.]\nID type=7900\nID type=m32r\n",
       [](const CMcuDevice& d) { return d.idType == 0; }},
      {"ID type 38000 gives 0", "[ID Comm.]\nID type=7900\nID type=38000\n",
       [](const CMcuDevice& d) { return d.idType == 0; }},
      {"ID type other text keeps it", "[ID Comm.]\nID type=7900\nID type=9999\n",
       [](const CMcuDevice& d) { return d.idType == 1; }},
      {"Sum index and unit algorithms of Read BOOT",
       "[Read Comm. BOOT]\nSum index=4bit mcu\nQzROM optimization mode=8BYTE\n1Byte Mode Alg.=101\n"
       "4Byte Mode Alg.=4\n8Byte Mode Alg.=8\n",
       [](const CMcuDevice& d) {
         return d.readBoot.fourBitMcuSum == 1 && d.readBoot.qzRomMode == 8 && d.readBoot.unit1Algorithm == 1 &&
                d.readBoot.unit4Algorithm == 4 && d.readBoot.unit8Algorithm == 8 && d.readNormal.fourBitMcuSum == 0;
       }},
  };
  Check(std::begin(cases), std::end(cases));
}

// The record accessors read what the table file set: one row per accessor,
// the block that sets its field, and the value it must give for the device
// read from that block. The same accessor on a block without the key or
// section gives the default.
TEST_F(TableKeys, AccessorsReadWhatTheTableSets) {
  using Get = std::function<std::int64_t(const CMcuInfo&)>;
  struct Row {
    const char* name;
    Get get;
    const char* block;
    std::int64_t value, absent;
  };
#define ACC(Accessor) #Accessor, [](const CMcuInfo& i) { return std::int64_t(i.Accessor(0)); }
  const Row rows[] = {
      {ACC(CanErase), "[Erase Comm. BOOT]\n", 1, 0},
      {ACC(CanReadBlankVerify), "[Read Comm. BOOT]\n", 1, 0},
      {ACC(CanProgram), "[Program Comm. BOOT]\n", 1, 0},
      {ACC(CanBlockSet), "[BlockSet Comm. BOOT]\n", 1, 0},
      {ACC(CanBpSet), "[BPbitSet Comm. BOOT]\n", 1, 0},
      {ACC(CanBootRead), "[BOOT Read Comm.]\n", 1, 0},
      {ACC(CanBootSumRead), "[BOOT Checksum Read Comm.]\n", 1, 0},
      {ACC(CanHiSpeedVerify), "[Hi-Speed Verify Comm.]\n", 1, 0},
      {ACC(CanBootBlank), "[Boot Blank check Comm.]\n", 1, 0},
      {ACC(CanAllBlockBlank), "[All Block Blank check Comm.]\n", 1, 0},
      {ACC(CanCrcSumRead), "[CRC Checksum Read Comm.]\n", 1, 0},
      {ACC(CanCheckSumRead), "[CheckSum Read Comm.]\n", 1, 0},
      {ACC(HasIdCode), "[ID Comm.]\n", 1, 0},
      {ACC(CanCompoundChecksums), "Checksum Comp.Ctrl=ENABLE\n", 1, 0},
      {ACC(HasProtectBitWrite), "Read protect check=ENABLE\n", 1, 0},
      {ACC(GetHiSpeedVerifyType), "[Hi-Speed Verify Comm.]\nHi Speed Verify Type=CRC\n", 2, 0},
      {ACC(HasClockTiming), "Clock timing H/L=ENABLE\n", 1, 0},
      {ACC(HasClockAtmMode), "Clock ATM mode=ENABLE\n", 1, 0},
      {ACC(GetLockType), "Lock type=ENABLE\n", 1, 0},
      {ACC(GetDumpMode), "Dump mode=WORD\n", 1, 0},
      {ACC(GetEndianMode), "Endian mode=BIG\n", 1, 0},
      {ACC(GetChecksumType), "Checksum type=WORD\n", 1, 0xFF},
      {ACC(GetVddInOutType), "VDD In/Output Type=In/3.3V/5V\n", 3, 0},
      {ACC(GetAutoExchange), "Auto Exchange=ENABLE\n", 1, 0},
      {ACC(CanRamExchange), "Exchange comm.=ENABLE\n", 1, 0},
      {ACC(CanDeviceEntry), "Device manual entry=ENABLE\n", 1, 0},
      {ACC(GetReadProtectAddress), "Read protect address=3FFE0\n", 0x3FFE0, 0},
      {ACC(GetReadProtectBit), "Read protect bit=12345\n", 0x2345, 0xFFFF},
      {ACC(Get4BitProtectBit), "[Read Comm. NORMAL]\n4bit Protect bit=F\n", 0xF, 0xFFFF},
      {ACC(HasMapFile), "Map File=M.MOT\n", 1, 0},
      {ACC(GetVddOutput), "VDD output=33\n", 33, 0},
      {ACC(GetVppOutput), "VPP output=125\n", 125, 0},
      // A number too large for 32 bits is the largest 32-bit value: -1 in
      // the voltage's int.
      {ACC(GetVddOutput), "VDD output=4294967346\n", -1, 0},
      {ACC(GetEraseNormalVdd2), "[Erase Comm. NORMAL]\nComm. VDD output2=99999999999\n", -1, 0},
      {ACC(GetVddIndex), "VDD index=4294967296\n", -1, -1},
      {ACC(GetNormal2Start), "NORMAL address2=10000-1FFFF\n", 0x10000, 0},
      {ACC(GetNormal2End), "NORMAL address2=10000-1FFFF\n", 0x1FFFF, 0},
      {ACC(GetBootStart), "BOOT address=1000-1FFF\n", 0x1000, 0},
      {ACC(GetBootEnd), "BOOT address=1000-1FFF\n", 0x1FFF, 0},
      {ACC(GetOsdStart), "OSD address=40000-403FF\n", 0x40000, 0},
      {ACC(GetOsdEnd), "OSD address=40000-403FF\n", 0x403FF, 0},
      {ACC(GetEntryAlgorithm1), "Entry algorithm=10-11\n", 0x10, 0},
      {ACC(GetEntryAlgorithm2), "Entry algorithm=10-11\n", 0x11, 0},
      {ACC(GetMemSetNormalAlgorithm), "[Program Comm. NORMAL]\nCommand algorithm=140\n", 0x40, 0},
      {ACC(GetShortProgramAlgorithm), "[Short Program Comm.]\nCommand algorithm=1F5\n", 0xF5, 0},
  };
#undef ACC
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(LoadBlock(r.block));
    EXPECT_EQ(r.get(info), r.value);
    ASSERT_TRUE(LoadBlock(""));
    EXPECT_EQ(r.get(info), r.absent);
  }

  using GetText = std::function<std::string(const CMcuInfo&)>;
  const struct {
    const char* name;
    const char* block;
    GetText get;
    const char* value;
  } texts[] = {
      {"GetMapFileName", "Map File=M.MOT\n", [](const CMcuInfo& i) { return i.GetMapFileName(0); }, "M.MOT"},
      {"GetBootDownloadFile", "[BOOT Version Comm.]\nDownLoad File=B1.MOT\n",
       [](const CMcuInfo& i) { return i.GetBootDownloadFile(0); }, "B1.MOT"},
      {"GetAreaKind", "Rom type=FLASH NORMAL\n", [](const CMcuInfo& i) { return i.GetAreaKind(0); }, "NORMAL"},
      {"GetPnc5Label", "PNC5 LABEL=P5\n", [](const CMcuInfo& i) { return i.GetPnc5Label(0); }, "P5"},
      {"GetEresLabel", "ERES LABEL=RES\n", [](const CMcuInfo& i) { return i.GetEresLabel(0); }, "RES"},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(LoadBlock(t.block));
    EXPECT_EQ(t.get(info), t.value);
  }
}

}  // namespace
