// The HEX-file scanner and the record fields it shares with the other HEX
// readers.
#include <gtest/gtest.h>

#include <vector>

#include "device/HexFileInfo.h"
#include "device/HexRecords.h"
#include "tests/device/DeviceTestFiles.h"

namespace {

using hexrec::HexProblem;

std::string I(BYTE type, WORD address, std::vector<BYTE> data, const char* end = "\r\n") {
  return hexrec::IntelRecord(type, address, data.data(), data.size()) + end;
}
std::string S(char kind, DWORD address, std::vector<BYTE> data, const char* end = "\r\n") {
  return hexrec::SRecord(kind, address, data.data(), data.size()) + end;
}

struct ScanCase {
  const char* name;
  std::string text;
  int code;
  DWORD lowest;
  DWORD count;
  BYTE sum;
  HexProblem problem = HexProblem::kNone;
  std::size_t line = 0;
};

const ScanCase kScanCases[] = {
    {"IntelOneRecord", I(0, 0x0100, {1, 2, 3, 4}) + I(1, 0, {}), 0, 0x0100, 4, 0x0A},
    {"IntelLowestOfTwo", I(0, 0x0200, {0x11, 0x22}, "\n") + I(0, 0x0100, {0x33, 0x44}, "\n"), 0,
     0x0100, 4, 0xAA},
    {"IntelSegmentBase02", I(2, 0, {0x10, 0x00}) + I(0, 0, {0x55}), 0, 0x10000, 1, 0x55},
    {"IntelLinearBase04", I(4, 0, {0x00, 0x01}) + I(0, 0x10, {0x66}), 0, 0x10010, 1, 0x66},
    {"IntelBaseAppliesToLaterRecords", I(0, 0x20, {0x11}) + I(2, 0, {0x10, 0x00}) + I(0, 0, {0x22}),
     0, 0x0020, 2, 0x33},
    {"IntelType81IsData", I(0x81, 0x30, {0xAB, 0xCD}), 0, 0x0030, 2, 0x78},
    // The programmer's own base record moves the data as in the download.
    {"IntelTypeFFIsABase", I(0xFF, 0, {0x00, 0x01}) + I(0, 0, {0x77}), 0, 0x10000, 1, 0x77},
    {"IntelDataAfterEndRecord", I(1, 0, {}) + I(0, 0x40, {0x88}), 0, 0x0040, 1, 0x88},
    {"IntelSumWraps", I(0, 0, {0xFF, 0xFF, 0x02}), 0, 0x0000, 3, 0x00},
    {"IntelNoData", I(1, 0, {}), 0, 0xFFFFFFFF, 0, 0},
    {"CrOnlyLineEnds", I(0, 0x10, {1}, "\r") + I(0, 0x08, {2}, "\r") + I(1, 0, {}, "\r"), 0, 0x08, 2,
     3},
    {"MixedLineEnds", I(0, 0x10, {1}, "\n") + I(0, 0x11, {2}, "\r") + I(0, 0x12, {3}), 0, 0x10, 3, 6},
    {"BlankLinesTrailingBlanksAndEndMark",
     I(0, 0x10, {1}, "  \t\r\n") + "\r\n   \r\n" + I(1, 0, {}) + "\x1A", 0, 0x10, 1, 1},
    {"EndMarkOnTheLastRecord", I(0, 0x10, {5}, "\x1A"), 0, 0x10, 1, 5},
    {"MotorolaThreeKinds",
     S('0', 0, {'H', 'D', 'R'}) + S('1', 0x0100, {0xAA, 0xBB}) + S('2', 0x000200, {0x11, 0x22}) +
         S('3', 0x00000005, {0x44, 0x55}) + S('5', 3, {}) + S('9', 0, {}),
     0, 0x0005, 6, 0x31},
    {"MotorolaS2Lowest", S('2', 0x001000, {0x11, 0x22}) + S('1', 0x0200, {0xAA, 0xBB}), 0, 0x0200,
     4, 0x98},
    {"MotorolaRecordsWithoutData", S('1', 0x0100, {}) + S('1', 0x0300, {0xAA}), 0, 0x0100, 1, 0xAA},
    // Refused files: the scan gives the format error and names the line.
    {"FirstLineOther", "#comment\n" + I(0, 0, {0x11}), 20, 0, 0, 0, HexProblem::kNoRecord, 1},
    {"FirstLineEmpty", "\n" + I(0, 0, {0x11}), 20, 0, 0, 0, HexProblem::kNoRecord, 1},
    {"EmptyFile", "", 20, 0, 0, 0, HexProblem::kNoRecord, 1},
    {"IntelShortLine", I(0, 0, {1}) + ":01000000\r\n" + I(0, 0x50, {0x99}), 20, 0, 0, 0,
     HexProblem::kTooShort, 2},
    {"IntelWrongChecksum", I(0, 0, {1}) + ":0100600011FF\r\n", 20, 0, 0, 0, HexProblem::kBadChecksum,
     2},
    {"IntelDataShorterThanCount", ":10007000AABB3B\r\n", 20, 0, 0, 0, HexProblem::kBadCount, 1},
    {"IntelDataLongerThanCount", ":0100700011223344\r\n", 20, 0, 0, 0, HexProblem::kBadCount, 1},
    {"IntelNotHexadecimal", ":0100G00011EE\r\n", 20, 0, 0, 0, HexProblem::kNotHex, 1},
    {"IntelOtherLine", I(0, 0, {1}) + "garbage\r\n", 20, 0, 0, 0, HexProblem::kNotARecord, 2},
    {"SRecordInAnIntelFile", I(0, 0, {1}) + S('1', 0, {1}), 20, 0, 0, 0, HexProblem::kNotARecord, 2},
    {"IntelBaseOfOneByte", I(2, 0, {0x10}), 20, 0, 0, 0, HexProblem::kBadCount, 1},
    {"LineAfterTheEndMark", I(0, 0, {1}, "\x1A\r\n") + I(0, 1, {2}), 20, 0, 0, 0,
     HexProblem::kAfterEndMark, 2},
    {"EndMarkInsideARecord", ":01000000\x1A" "01FE\r\n", 20, 0, 0, 0, HexProblem::kNotHex, 1},
    {"MotorolaCountBelowAddress", S('1', 0x0400, {0x77}) + "S1020100FC\r\n", 20, 0, 0, 0,
     HexProblem::kBadCount, 2},
    {"MotorolaShortLine", "S1050100\r\n", 20, 0, 0, 0, HexProblem::kTooShort, 1},
    {"MotorolaTypeS4", "S4030000FC\r\n", 20, 0, 0, 0, HexProblem::kBadType, 1},
    {"MotorolaWrongChecksum", S('1', 0, {1}) + "S104010001F0\r\n", 20, 0, 0, 0,
     HexProblem::kBadChecksum, 2},
};

class ScanTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, Results) {
  const ScanCase& c = GetParam();
  devtest::ScratchDir dir;
  CHexFileInfo info;
  ASSERT_EQ(info.Scan(dir.Write("in.hex", c.text)), c.code);
  EXPECT_EQ(info.problem, c.problem);
  EXPECT_EQ(info.problemLine, c.line);
  if (c.code != 0) return;
  EXPECT_EQ(info.lowestAddress, c.lowest);
  EXPECT_EQ(info.byteCount, c.count);
  EXPECT_EQ(info.byteSum, c.sum);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanTest, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase>& i) { return std::string(i.param.name); });

// A CR LF whose CR is the last byte of one read block and whose LF is the
// first of the next ends one line, not two.
TEST(HexFileReader, LineEndSplitOverTheReadBlocks) {
  std::string text = I(1, 0, {}, "       \r\n");  // 20 bytes
  ASSERT_EQ(text.size(), 20u);
  const std::size_t records = 5825 + 100;  // the CR of record 5825 is byte 262143
  for (std::size_t i = 0; i < records; ++i)
    text += I(0, static_cast<WORD>(i * 16), std::vector<BYTE>(16, 0x01));
  ASSERT_EQ(text[20 + 5825 * 45 - 2], '\r');
  ASSERT_EQ(20 + 5825 * 45 - 2, 256 * 1024 - 1);
  devtest::ScratchDir dir;
  hexrec::HexFileReader reader;
  ASSERT_TRUE(reader.Open(dir.Write("big.hex", text)));
  hexrec::HexRecord record;
  std::size_t n = 0;
  while (reader.Next(record)) ++n;
  EXPECT_EQ(reader.Problem(), HexProblem::kNone);
  EXPECT_EQ(n, records + 1);
  EXPECT_EQ(reader.Line(), records + 1);
}

TEST(Scan, MissingFileCannotBeOpened) {
  devtest::ScratchDir dir;
  CHexFileInfo info;
  EXPECT_EQ(info.Scan(dir.File("absent.hex")), 0x4000);
}

TEST(ReadVersionString, Cases) {
  // Records built with the writer, so that every checksum is right.
  const BYTE whole[] = {'1', '.', '1', '0', '.', '0', '0', 0xFF};
  const BYTE lead[] = {0x00, 0x01, '1', '.', '1', '0', '.', '0'};
  const BYTE tail[] = {'0', 0x20};
  const BYTE shortText[] = {'1', '.', '1', '0'};
  struct Case {
    const char* name;
    std::string text;
    const char* version;
  } cases[] = {
      {"RecordAtTheAddress", hexrec::SRecord('2', 0xFC002A, whole, sizeof whole), "1.10.00"},
      {"InsideAnS3Record", hexrec::SRecord('3', 0xFC0028, lead, sizeof lead) + "\n" +
                               hexrec::SRecord('3', 0xFC0030, tail, sizeof tail), "1.10.00"},
      {"SplitOverTwoRecords", hexrec::SRecord('2', 0xFC0028, lead, sizeof lead) + "\r\n" +
                                  hexrec::SRecord('2', 0xFC0030, tail, sizeof tail), "1.10.00"},
      {"StartsAfterTheAddress", hexrec::SRecord('2', 0xFC002B, whole, sizeof whole), "NONE"},
      {"FileEndsFirst", hexrec::SRecord('2', 0xFC002A, shortText, sizeof shortText), "NONE"},
      {"GapBeforeTheRest", hexrec::SRecord('2', 0xFC0028, lead, sizeof lead) + "\n" +
                               hexrec::SRecord('2', 0xFC0031, tail, sizeof tail), "NONE"},
      {"IntelFile", ":0100000011EE", "NONE"},
  };
  devtest::ScratchDir dir;
  for (const Case& c : cases) {
    platform::TextReader file;
    ASSERT_TRUE(file.Open(dir.Write("v.mot", c.text + "\n")));
    EXPECT_EQ(CHexFileInfo::ReadVersionString(file), c.version) << c.name;
  }
}

TEST(ReadVersionString, FirmwareFixture) {
  platform::TextReader file;
  ASSERT_TRUE(file.Open(devtest::FixturesDir() + "/KVZS2F.MOT"));
  EXPECT_EQ(CHexFileInfo::ReadVersionString(file), "1.10.00");
}

TEST(HexRecords, FieldsOfAnIntelLine) {
  hexrec::IntelLine rec;
  ASSERT_TRUE(hexrec::ParseIntelLine(":10FFF00001", rec));
  EXPECT_EQ(rec.byteCount, 0x10u);
  EXPECT_EQ(rec.address, 0xFFF0u);
  EXPECT_EQ(rec.type, 0u);
  EXPECT_EQ(rec.data, "01");  // cut at the line end
  EXPECT_FALSE(hexrec::ParseIntelLine(":10FFF0000", rec));
}

TEST(HexRecords, FieldsReadWithTheOneReader) {
  // Leading digits only, a blank skipped, no digit reads as 0.
  EXPECT_EQ(hexrec::HexField("12G4", 0, 4), 0x12u);
  EXPECT_EQ(hexrec::HexField(" 1AB", 0, 4), 0x1ABu);
  EXPECT_EQ(hexrec::HexField("ZZ", 0, 2), 0u);
  EXPECT_EQ(hexrec::HexField("AB", 1, 4), 0xBu);
  EXPECT_EQ(hexrec::HexField("AB", 5, 2), 0u);
  EXPECT_EQ(hexrec::DataByte("A", 0), 0xAu);  // odd last character
}

TEST(HexRecords, FieldsOfAnSRecordLine) {
  hexrec::SRecordLine rec;
  ASSERT_TRUE(hexrec::ParseSRecordLine("S3090012345601020304C1", rec));
  EXPECT_EQ(rec.kind, '3');
  EXPECT_EQ(rec.address, 0x00123456u);
  EXPECT_EQ(rec.dataBytes, 4u);
  EXPECT_EQ(rec.data, "01020304");
  EXPECT_FALSE(hexrec::ParseSRecordLine("S9030000FC", rec));
  EXPECT_FALSE(hexrec::ParseSRecordLine("S1030000", rec));
}

TEST(HexRecords, WritersGiveValidChecksums) {
  const BYTE data[] = {1, 2, 3, 4};
  EXPECT_EQ(hexrec::IntelRecord(0, 0x0100, data, 4), ":0401000001020304F1");
  EXPECT_EQ(hexrec::IntelRecord(1, 0, nullptr, 0), ":00000001FF");
  EXPECT_EQ(hexrec::SRecord('1', 0x0100, data, 4), "S107010001020304ED");
  EXPECT_EQ(hexrec::SRecord('9', 0, nullptr, 0), "S9030000FC");
  EXPECT_EQ(hexrec::SRecord('8', 0xFC0000, nullptr, 0), "S804FC0000FF");
}

}  // namespace
