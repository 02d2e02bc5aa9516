// The HEX-file scanner and the record fields it shares with the other HEX
// readers.
#include <gtest/gtest.h>

#include "device/HexFileInfo.h"
#include "device/HexRecords.h"
#include "tests/device/DeviceTestFiles.h"

namespace {

struct ScanCase {
  const char* name;
  const char* text;
  int code;
  DWORD lowest;
  DWORD count;
  BYTE sum;
};

const ScanCase kScanCases[] = {
    {"IntelOneRecord", ":0401000001020304F1\r\n:00000001FF\r\n", 0, 0x0100, 4, 0x0A},
    {"IntelLowestOfTwo", ":0202000011223C\n:0201000033447D\n", 0, 0x0100, 4, 0xAA},
    {"IntelSegmentBase02", ":020000021000EC\n:0100000055AA\n", 0, 0x10000, 1, 0x55},
    {"IntelLinearBase04", ":020000040001F9\n:0100100066F9\n", 0, 0x10010, 1, 0x66},
    {"IntelBaseAppliesToLaterRecords",
     ":0100200011CE\n:020000021000EC\n:0100000022DD\n", 0, 0x0020, 2, 0x33},
    {"IntelType81IsData", ":02003081ABCD25\n", 0, 0x0030, 2, 0x78},
    {"IntelTypeFFIsIgnored", ":020000FF0001FE\n:0100000077\n", 0, 0x0000, 1, 0x77},
    {"IntelDataAfterEndRecord", ":00000001FF\n:0100400088\n", 0, 0x0040, 1, 0x88},
    {"IntelShortLinesSkipped", ":01000000\n:0100500099\n", 0, 0x0050, 1, 0x99},
    {"IntelChecksumNotTested", ":0100600011FF\n", 0, 0x0060, 1, 0x11},
    {"IntelSumWraps", ":03000000FFFF02FD\n", 0, 0x0000, 3, 0x00},
    {"IntelTruncatedDataCountsAnnounced", ":10007000AABB\n", 0, 0x0070, 16, 0x65},
    {"IntelNoData", ":00000001FF\n", 0, 0xFFFFFFFF, 0, 0},
    {"MotorolaThreeKinds",
     "S00600004844521B\nS1050100AABB94\nS20600020011223B\nS3070000000544556E\nS9030000FC\n",
     0, 0x0005, 6, 0x31},
    {"MotorolaS2Lowest", "S20600100011224A\nS1050200AABB93\n", 0, 0x0200, 4, 0x98},
    {"MotorolaCountBelowOverhead", "S1020100FC\nS1040300AA4E\n", 0, 0x0100, 1, 0xAA},
    {"MotorolaOtherKindsSkipped", "S5030002FA\nS804FC0000FF\nS10500801234\n", 0, 0x0080, 2, 0x46},
    {"FirstLineOther", "#comment\n:0100000011EE\n", 20, 0, 0, 0},
    {"FirstLineEmpty", "\n:0100000011EE\n", 20, 0, 0, 0},
    {"EmptyFile", "", 20, 0, 0, 0},
};

class ScanTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, Results) {
  const ScanCase& c = GetParam();
  devtest::ScratchDir dir;
  CHexFileInfo info;
  ASSERT_EQ(info.Scan(dir.Write("in.hex", c.text)), c.code);
  if (c.code != 0) return;
  EXPECT_EQ(info.lowestAddress, c.lowest);
  EXPECT_EQ(info.byteCount, c.count);
  EXPECT_EQ(info.byteSum, c.sum);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanTest, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase>& i) { return std::string(i.param.name); });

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
