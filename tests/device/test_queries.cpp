// Device queries, the field splitter, the key finder, paths, pin patterns
// and value texts.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "device/DeviceText.h"
#include "device/McuInfo.h"
#include "platform/Paths.h"
#include "tests/device/DeviceTestFiles.h"

namespace {

TEST(NextToken, Cases) {
  struct Case {
    const char* line;
    char separator;
    int start;
    const char* token;
    bool found;
    int end;
  } cases[] = {
      {"a:b", ':', 0, "a", true, 2},
      {"a:b", ':', 2, "b", false, 3},
      {"  key  :  value  ", ':', 0, "key", true, 8},
      {"  key  :  value  ", ':', 8, "value", false, 17},
      {"0-7FFFF", '-', 0, "0", true, 2},
      {"::", ':', 1, "", true, 2},
      {"abc", ':', 3, "", false, 3},
      {"abc", ':', 9, "", false, 3},   // past the end: nothing read past the line
      {"abc", ':', -4, "abc", false, 3},
      {"", '-', 0, "", false, 0},
      {"\tx y\t-", '-', 0, "x y", true, 6},
  };
  for (const auto& c : cases) {
    std::string token = "stale";
    int pos = c.start;
    EXPECT_EQ(NextToken(token, c.line, c.separator, pos), c.found) << c.line << " @" << c.start;
    EXPECT_EQ(token, c.token) << c.line << " @" << c.start;
    EXPECT_EQ(pos, c.end) << c.line << " @" << c.start;
  }
}

TEST(FindKeyValue, Cases) {
  devtest::ScratchDir dir;
  platform::TextReader file;
  ASSERT_TRUE(file.Open(dir.Write("env.kvi", "\n  \n[Head]\nDevice Type = KF8A100 = rest\r\n"
                                            "  clock = 1Mbps  \nEmpty=\nclock=second\n")));
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"Device Type", "KF8A100"},  // up to the second '=', trimmed
      {"device type", "KF8A100"},
      {"CLOCK", "1Mbps"},          // the first matching line wins
      {"Empty", ""},
      {"[Head]", ""},              // a line without '=' is a key without value
      {"Missing", "NONE"},
  };
  for (const auto& c : cases) EXPECT_EQ(FindKeyValue(file, c.key), c.value) << c.key;
}

TEST(Paths, ProgramFolderNames) {
  devtest::ScratchDir dir;
  dir.Write("MAP/Map1.mot", "S9030000FC\n");
  dir.Write("KVZS2F.MOT", "S9030000FC\n");
  devtest::ScopedProgramFolder home(dir.Path());
  EXPECT_EQ(GetProgramFilePath("x.inf"), dir.File("x.inf"));
  EXPECT_EQ(MakeFirmwareFilePath(), dir.File("KVZS2F.MOT"));
  EXPECT_EQ(MakeFullPath("BOOT.MOT"), dir.File("BOOT.MOT"));
  EXPECT_EQ(MakeFullPath("sub/BOOT.MOT"), "sub/BOOT.MOT");
  EXPECT_EQ(MakeFullPath("/abs/BOOT.MOT"), "/abs/BOOT.MOT");
  EXPECT_EQ(MakeMapFilePath("MAP1.MOT"), dir.File("MAP/Map1.mot"));  // folder and name in any case
  EXPECT_EQ(MakeMapFilePath("other.mot"), dir.File("MAP/other.mot"));
}

TEST(HexFromFileName, Cases) {
  EXPECT_EQ(HexFromFileName("C:\\BOOT\\BTK1612F.MOT"), 0x12Fu);
  EXPECT_EQ(HexFromFileName("/x/BTK16110.mot"), 0x110u);
  EXPECT_EQ(HexFromFileName("BTK1612F"), 0x12Fu);
  EXPECT_EQ(HexFromFileName("BTK161G0.MOT"), 0x1u);  // reading stops at G
  EXPECT_EQ(HexFromFileName("ABC.MOT"), 0u);
  EXPECT_EQ(HexFromFileName("BTK1612FF.MOT"), 0u);
  // Read from the sixth character on: no blank or 0x is skipped.
  EXPECT_EQ(HexFromFileName("BTK16 12.MOT"), 0u);
  EXPECT_EQ(HexFromFileName("BTK160x1.MOT"), 0u);
  EXPECT_EQ(HexFromFileName("BTK161 2.MOT"), 1u);
  EXPECT_EQ(SwapBytes16(0x12AB), 0xAB12);
}

TEST(VersionToNumber, Cases) {
  EXPECT_EQ(VersionToNumber("1.00.15"), 0x10015u);
  EXPECT_EQ(VersionToNumber("1.10.00"), 0x11000u);
  EXPECT_EQ(VersionToNumber("1.0"), 0x10u);
  EXPECT_EQ(VersionToNumber("1.00.1x"), 0x1001u);
  EXPECT_EQ(VersionToNumber(""), 0u);
  EXPECT_EQ(VersionToNumber(" .00.15"), 0u);   // no blank is skipped
  EXPECT_EQ(VersionToNumber("0.x1.00"), 0u);   // nor a 0x
  EXPECT_EQ(VersionToNumber("1. 0.15"), 0x1u);
}

TEST(FirmwareVersions, SupportedAndUpdatable) {
  struct Case {
    const char* monitor;
    const char* file;
    bool supported;
    bool updatable;
  } cases[] = {
      {"1.00.10", "1.00.10", true, false},  // equal: no update
      {"1.00.10", "1.00.11", true, true},
      {"1.00.10", "1.00.21", true, false},  // beyond the range
      {"1.00.21", "1.00.20", false, false},
      {"0.99.99", "1.00.00", false, true},
      {"1.00.00", "0.99.00", true, false},
  };
  CMcuInfo info;
  info.minFirmVersion = "1.00.00";
  info.maxFirmVersion = "1.00.20";
  for (const auto& c : cases) {
    info.monitorVersion = c.monitor;
    info.firmFileVersion = c.file;
    EXPECT_EQ(info.IsFirmwareSupported(), c.supported) << c.monitor;
    EXPECT_EQ(info.IsFirmwareUpdatable(), c.updatable) << c.monitor << " " << c.file;
  }
}

TEST(FirmwareVersions, NewerFeaturesAreNeverCleared) {
  CMcuInfo info;
  const std::pair<const char*, int> steps[] = {{"1.00.15", 0}, {"1.00.16", 1}, {"1.00.15", 1}, {"1.01.00", 1}};
  for (const auto& [version, expected] : steps) {
    info.monitorVersion = version;
    info.CheckFirmwareFeatures();
    EXPECT_EQ(info.newerFirmware, expected) << version;
  }
}

TEST(Lookups, RamSizeTableFileAndDevice) {
  CMcuInfo info;
  info.ramSizeTable = {{1, 0, 0xFFFFF}, {0, 0, 0x7FFFF}, {1, 0x100, 0x1FF}};
  info.tblFileList = {{"A.TBL", 1}, {"B.TBL", 2}, {"C.TBL", 2}};
  EXPECT_TRUE(info.SelectRamSize(1));
  EXPECT_EQ(info.ramEnd, 0xFFFFFu);  // the first entry of the id
  EXPECT_EQ(info.ramSizeId, 1);
  EXPECT_FALSE(info.SelectRamSize(7));
  EXPECT_EQ(info.ramStart, 0u);
  EXPECT_EQ(info.ramEnd, 0u);
  EXPECT_EQ(info.ramSizeId, 1);  // kept
  EXPECT_EQ(info.GetTblFileName(2), "B.TBL");
  EXPECT_EQ(info.GetTblFileName(3), "");
  EXPECT_EQ(info.FindDevice("X"), -1);
  info.devices.resize(2);
  info.devices[1].deviceName = "KF8A100";
  EXPECT_EQ(info.FindDevice("kf8A100"), 1);
  EXPECT_EQ(info.FindDevice("KF8A10"), -1);
}

TEST(AreaKindFromRomType, Cases) {
  const std::pair<const char*, const char*> cases[] = {
      {"FLASH NORMAL+BOOT", "NORMAL+BOOT"}, {"BOOT NORMAL", "NORMAL+BOOT"}, {"MASK", "NORMAL+BOOT"},
      {"FLASH NORMAL", "NORMAL"},           {"MASK BOOT", "BOOT"},          {"normal", "NORMAL+BOOT"},
  };
  for (const auto& [rom, kind] : cases) EXPECT_EQ(CMcuInfo::AreaKindFromRomType(rom), kind) << rom;
}

TEST(LookupTblKeyword, Cases) {
  const std::pair<const char*, int> cases[] = {
      {"[TBL Version]", 0}, {"[tbl version]", 0},   {"Pararerl check", 54}, {"ID type", 805},
      {"ID code type", 805}, {"}", 255},            {"[MCU]", 18},          {"ERES LABEL", 1030},
      {"Hi Speed Verify Type", 819}, {"[MCU] ", -1}, {"", -1},              {"Unknown key", -1},
  };
  for (const auto& [text, id] : cases) EXPECT_EQ(CMcuInfo::LookupTblKeyword(text), id) << text;
}

TEST(ParsePinPattern, Cases) {
  const std::pair<const char*, DWORD> cases[] = {
      {"HHHHHH", 0x3F3F}, {"******", 0x0000}, {"*****H", 0x0101}, {"LLLLLL", 0x3F00},
      {"hl*Hl*", 0x3624}, {"H*****", 0x2020}, {"HHHHH", 0x3F00},  {"HHHHHHH", 0x3F00},
      {"HHxHHH", 0x3F00}, {"", 0x3F00},
  };
  for (const auto& [text, pins] : cases) EXPECT_EQ(CMcuInfo::ParsePinPattern(text), pins) << text;
}

TEST(ValueTexts, Codes) {
  const char* clock[] = {"100Kbps", "200Kbps", "500Kbps", "1Mbps", "1.5Mbps", "2Mbps", ""};
  for (BYTE c = 0; c < 7; ++c) EXPECT_EQ(ClockTimingToText(c), clock[c]);

  const std::pair<BYTE, const char*> async[] = {{0, "921600bps"}, {1, "460800bps"}, {2, ""},
                                                {3, "230400bps"}, {7, "115200bps"}, {15, "57600bps"},
                                                {23, "38400bps"}, {47, "19200bps"}, {95, "9600bps"},
                                                {96, ""}};
  for (const auto& [code, text] : async) EXPECT_EQ(AsyncBpsCodeToText(code), text) << int(code);

  const std::pair<WORD, const char*> gbd[] = {{96, "9600bps"},     {192, "19200bps"},   {384, "38400bps"},
                                              {576, "57600bps"},   {1152, "115200bps"}, {2304, "230400bps"},
                                              {3072, "307200bps"}, {4608, "460800bps"}, {9216, "921600bps"},
                                              {95, ""}};
  for (const auto& [code, text] : gbd) EXPECT_EQ(GbdBpsToText(code), text) << code;
}

TEST(ValueTexts, VoltagesAndClocks) {
  const std::pair<int, const char*> tenths[] = {
      {50, "5.0"},     {33, "3.3"},         {125, "12.5"}, {0, "0.0"},
      {999, "99.9"},   {1000, "100.0"},     {-5, "-0.5"},  {INT_MAX, "214748364.7"},
      {INT_MIN, "-214748364.8"},
  };
  for (const auto& [value, text] : tenths) EXPECT_EQ(TenthsToText(value), text) << value;
  const std::pair<WORD, const char*> clocks[] = {
      {1000, "10.00MHz"}, {1843, "18.43MHz"}, {65535, "655.35MHz"}, {5, "0.05MHz"}, {0, "0.00MHz"}};
  for (const auto& [value, text] : clocks) EXPECT_EQ(InputClockToText(value), text) << value;
}

TEST(ContactMasks, Cases) {
  EXPECT_EQ(DataContactMask(3, 5), 0x0038);
  EXPECT_EQ(DataContactMask(0, 255), 0xFFFF);
  EXPECT_EQ(DataContactMask(16, 20), 0);
  EXPECT_EQ(DataContactMask(5, 3), 0);
  EXPECT_EQ(AddressContactMask(0, 21), 0x3FFFFFu);
  EXPECT_EQ(AddressContactMask(20, 255), 0x300000u);
  EXPECT_EQ(ExtAddrContactMask(20, 23), 0x03);
  EXPECT_EQ(ExtAddrContactMask(29, 40), 0x80);
  EXPECT_EQ(ExtAddrContactMask(0, 21), 0);
}

TEST(PackFileTime, DosLayout) {
  EXPECT_EQ(PackFileTime({2026, 1, 2, 3, 4, 5}),
            ((46u << 25) | (1u << 21) | (2u << 16) | (3u << 11) | (4u << 5) | 2u));
  EXPECT_EQ(PackFileTime({1980, 1, 1, 0, 0, 0}), (1u << 21) | (1u << 16));
}

// A selected device with distinct algorithms per command, area and unit.
CMcuInfo UnitDevice() {
  CMcuInfo info;
  CMcuDevice d;
  d.programNormal.unit1Algorithm = 0x11, d.programNormal.unit4Algorithm = 0x14;
  d.programNormal.unit8Algorithm = 0x18, d.programNormal.qzRomMode = 4;
  d.programBoot.unit1Algorithm = 0x21, d.programBoot.unit4Algorithm = 0x24;
  d.programBoot.unit8Algorithm = 0x28, d.programBoot.qzRomMode = 8;
  d.readNormal.unit1Algorithm = 0x31, d.readNormal.unit4Algorithm = 0x34;
  d.readNormal.unit8Algorithm = 0x38, d.readNormal.qzRomMode = 8;
  d.readBoot.unit1Algorithm = 0x41, d.readBoot.unit4Algorithm = 0x44;
  d.readBoot.unit8Algorithm = 0x48, d.readBoot.qzRomMode = 4;
  info.devices = {CMcuDevice(), d};
  info.selectedDevice = 1;
  return info;
}

TEST(UnitAlgorithms, ByCommandAreaAndUnit) {
  const CMcuInfo info = UnitDevice();
  struct Case {
    WORD command;
    int area;
    BYTE u1, u4, u8, qz;
  } cases[] = {
      {0x83, 0, 0x11, 0x14, 0x18, 4},   {0x83, 1, 0x21, 0x24, 0x28, 8},
      {0x8200, 0, 0x31, 0x34, 0x38, 8}, {0x8210, 0, 0x31, 0x34, 0x38, 8},
      {0x8220, 1, 0x41, 0x44, 0x48, 4}, {0x81, 0, 0, 0, 0, 0},
      {0x83, 2, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.command << " area " << c.area);
    EXPECT_EQ(info.GetUnitAlgorithm(c.command, c.area, 1), c.u1);
    EXPECT_EQ(info.GetUnitAlgorithm(c.command, c.area, 4), c.u4);
    EXPECT_EQ(info.GetUnitAlgorithm(c.command, c.area, 8), c.u8);
    EXPECT_EQ(info.GetUnitAlgorithm(c.command, c.area, 2), 0);
    EXPECT_EQ(info.GetQzRomMode(c.command, c.area), c.qz);
  }
}

TEST(SplitRangeByUnit, Cases) {
  const CMcuInfo info = UnitDevice();
  struct Case {
    const char* name;
    DWORD start, end;
    WORD command;
    int area;
    BYTE unit;
    std::vector<UnitPiece> pieces;
  } cases[] = {
      {"HeadAndBody", 0x1004, 0x101F, 0x83, 0, 4, {{0x11, 0x1004, 0x1007}, {0x14, 0x1008, 0x101F}}},
      {"BodyAndTail", 0x2000, 0x2011, 0x8200, 1, 8, {{0x48, 0x2000, 0x200F}, {0x41, 0x2010, 0x2011}}},
      {"ShorterThanAUnit", 0x3000, 0x3002, 0x83, 0, 4, {{0x11, 0x3000, 0x3002}}},
      {"HeadToTheNext8AlsoForUnit4", 0x1001, 0x100F, 0x83, 0, 4,
       {{0x11, 0x1001, 0x1007}, {0x14, 0x1008, 0x100F}}},
      {"HeadBodyTail", 0x0003, 0x0015, 0x8210, 0, 8,
       {{0x31, 0x0003, 0x0007}, {0x38, 0x0008, 0x000F}, {0x31, 0x0010, 0x0015}}},
      {"HeadClippedToTheRange", 0x1001, 0x1005, 0x83, 0, 4, {{0x11, 0x1001, 0x1005}}},
      {"AlignedAtLowNibble8", 0x1008, 0x100F, 0x83, 0, 8, {{0x18, 0x1008, 0x100F}}},
      {"LongBodyInPiecesOf65535Units", 0, 0x4FFFF, 0x83, 0, 4,
       {{0x14, 0x00000, 0x3FFFB}, {0x14, 0x3FFFC, 0x4FFFF}}},
      {"WholeAddressSpace", 0, 0xFFFFFFFF, 0x8220, 0, 8,
       {{0x38, 0x00000000, 0x0007FFF7}, {0x38, 0x0007FFF8, 0x000FFFEF}}},  // first two of many
      {"TopOfTheAddressSpace", 0xFFFFFFF9, 0xFFFFFFFF, 0x83, 1, 4,
       {{0x21, 0xFFFFFFF9, 0xFFFFFFFF}}},
      {"OtherUnitByteWise", 0x10, 0x2F, 0x83, 0, 2, {{0x11, 0x10, 0x2F}}},
      {"StartAfterEnd", 0x20, 0x10, 0x83, 0, 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<UnitPiece> pieces = {{1, 2, 3}};
    info.SplitRangeByUnit(c.start, c.end, c.command, c.area, c.unit, pieces);
    if (std::string(c.name) == "WholeAddressSpace") {
      ASSERT_GE(pieces.size(), 2u);
      EXPECT_EQ(pieces.size(), 8193u);  // 2^29 units of 8 in pieces of at most 65535
      EXPECT_EQ(pieces.back().end, 0xFFFFFFFFu);
      pieces.resize(2);
    }
    EXPECT_EQ(pieces, c.pieces);
  }
}

TEST(SplitRangeByUnit, PiecesCoverTheRangeExactly) {
  const CMcuInfo info = UnitDevice();
  for (DWORD start : {0u, 1u, 5u, 7u, 8u, 9u, 0xFFFFFu}) {
    for (DWORD length : {1u, 3u, 4u, 7u, 8u, 9u, 17u, 40u, 0x40001u}) {
      for (BYTE unit : {4, 8}) {
        std::vector<UnitPiece> pieces;
        info.SplitRangeByUnit(start, start + length - 1, 0x83, 0, unit, pieces);
        ASSERT_FALSE(pieces.empty());
        DWORD next = start;
        for (const UnitPiece& p : pieces) {
          EXPECT_EQ(p.start, next);
          EXPECT_LE(p.start, p.end);
          if (p.algorithm != 0x11) {
            EXPECT_EQ((p.end - p.start + 1) % unit, 0u);
            EXPECT_LE((p.end - p.start + 1) / unit, 0xFFFFu);
          }
          next = p.end + 1;
        }
        EXPECT_EQ(next, start + length) << start << "+" << length << " unit " << int(unit);
      }
    }
  }
}

TEST(SetRomProtectSelection, Cases) {
  struct Case {
    const char* name;
    std::vector<CProtectArea> areas;
    DWORD status;
    int selected;
    WORD bits;
  };
  const std::vector<CProtectArea> withAll = {{"ALL", 0, 0, 0x01}, {"0-FF", 0, 0xFF, 0x02}, {"100-1FF", 0x100, 0x1FF, 0x04}};
  const std::vector<CProtectArea> noAll = {{"0-FF", 0, 0xFF, 0x10}, {"100-1FF", 0x100, 0x1FF, 0x20}};
  const Case cases[] = {
      {"WholeRom", withAll, 0, 1, 0x01},
      {"WholeRomIgnoresOtherBits", withAll, 0x6, 1, 0x01},
      {"TypeOneAlone", withAll, 1, 0, 0},
      {"ChosenArea", withAll, 1 | 4, 1, 0x04},
      {"AllChosen", withAll, 7, 1, 0x06},
      {"FirstAreaByTheTypeBit", noAll, 1 | 2, 1, 0x30},
      {"WholeRomWithoutAllEntry", noAll, 0, 0, 0},
      {"NoAreaQualifies", withAll, 1 | 8, 0, 0},
      {"NoAreas", {}, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMcuInfo info;
    info.protectAreas = c.areas;
    info.romProtectSelected = 1;
    info.romProtectBits = 0x8000;  // an earlier device's selection
    info.SetRomProtectSelection(c.status);
    EXPECT_EQ(info.romProtectSelected, c.selected);
    EXPECT_EQ(info.romProtectBits, c.bits);
  }
}

}  // namespace
