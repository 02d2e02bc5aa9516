// The map-file download window against the emulated programmer: the map
// file lands in programmer RAM at the device's map-file address under the
// window, a damaged map file is refused before anything is sent, the window
// cannot be closed by the user; and the whole-file check of S-record files.
#include <QTest>
#include <gtest/gtest.h>

#include "TransferTestBed.h"
#include "device/HexRecords.h"
#include "device/SRecordFileCheck.h"
#include "ui/UiTestSupport.h"

namespace {

using transfer_test::Bed;
using transfer_test::Lines;
using transfer_test::Text;

constexpr DWORD kMapAddress = 0x80000;  // KF8A100's map-file RAM address

std::string WithDevice(const std::string& device) {
  return doc_test::TestFiles::DefaultProfile("F8-UNIT", device);
}

// A map file of `records` contiguous 16-byte S1 records from 0 and its bytes.
std::string MakeMapFile(int records, std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines{hexrec::SRecord('0', 0, reinterpret_cast<const BYTE*>("MAP"), 3)};
  for (int r = 0; r < records; ++r) {
    BYTE data[16];
    for (int i = 0; i < 16; ++i) {
      data[i] = static_cast<BYTE>((r * 16 + i) * 7 + 3);
      bytes.push_back(data[i]);
    }
    lines.push_back(hexrec::SRecord('1', static_cast<DWORD>(r * 16), data, 16));
  }
  lines.push_back(hexrec::SRecord('9', 0, nullptr, 0));
  return Text(lines);
}

class MapDownload : public uitest::UiFixture {};

TEST_F(MapDownload, TheMapFileLandsAtTheDevicesMapAddress) {
  struct Case {
    const char* name;
    int records;  // 0: the fixture's map file (64 bytes 0x80 to 0xBF)
    int bar;      // the bar at the end: a file of fewer than 100 lines never moves it
  } cases[] = {{"fixture map file", 0, 0}, {"300 records", 300, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bed bed({}, WithDevice("KF8A100"));
    std::vector<std::uint8_t> expected;
    if (c.records == 0) {
      for (int i = 0; i < 64; ++i) expected.push_back(static_cast<std::uint8_t>(0x80 + i));
    } else {
      doc_test::WriteBytes(bed.HomeFile("MAP/KF8A100.MOT"), MakeMapFile(c.records, expected));
    }
    ASSERT_TRUE(bed.Start());

    ASSERT_TRUE(bed.doc.InitialSetting(false)) << theLogMessage.text;
    const CMcuInfo& info = bed.doc.m_mcuInfo;
    ASSERT_EQ(info.GetMapRamAddress(info.selectedDevice), kMapAddress);
    const auto size = static_cast<std::uint32_t>(expected.size());
    EXPECT_EQ(bed.emulator.programmer.ReadRam(kMapAddress, size), expected);
    EXPECT_EQ(bed.emulator.programmer.ReadRam(kMapAddress - 1, 1)[0], 0xFF);
    EXPECT_EQ(bed.emulator.programmer.ReadRam(kMapAddress + size, 1)[0], 0xFF);

    const transfer_test::MapWindowRecord& map = bed.ui.map;
    EXPECT_EQ(map.windows, 1);
    EXPECT_GT(map.reports, 0);
    EXPECT_TRUE(map.alwaysVisible);
    ASSERT_FALSE(map.labels.empty());
    EXPECT_EQ(map.labels.front(), "Map file Download.");
    EXPECT_EQ(map.lastBar, c.bar);
    EXPECT_TRUE(map.window.isNull());  // gone with the download
  }
}

TEST_F(MapDownload, ADamagedMapFileIsRefusedAndNothingIsSent) {
  Bed bed({}, WithDevice("KF8A100"));
  const std::string path = bed.HomeFile("MAP/KF8A100.MOT");
  std::vector<std::string> lines = Lines(doc_test::ReadBytes(path));
  ASSERT_GE(lines.size(), 3u);
  lines[2].back() = lines[2].back() == '0' ? '1' : '0';  // a checksum of the second data record
  doc_test::WriteBytes(path, Text(lines));
  ASSERT_TRUE(bed.Start());

  EXPECT_FALSE(bed.doc.InitialSetting(true));
  EXPECT_EQ(bed.doc.GetStatus(), kStatusHexFormatError);
  ASSERT_EQ(bed.ui.boxes.size(), 1u);
  EXPECT_EQ(bed.ui.boxes[0].caption, "Error:");
  EXPECT_EQ(bed.ui.boxes[0].text, " Format error (00)\n");
  EXPECT_EQ(bed.emulator.programmer.ReadRam(kMapAddress, 64), std::vector<std::uint8_t>(64, 0xFF));
  EXPECT_EQ(bed.doc.m_mcuInfo.settingDone, 0);
}

TEST_F(MapDownload, TheWindowCannotBeClosedByTheUser) {
  CMapFileDownloadDlg window;
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  window.show();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  window.SetProgress(150);  // steps beyond the end show a full bar
  EXPECT_EQ(window.Logic().BarPosition(), 100);
}

// Files that pass and files that are refused, with the line at fault.
TEST(SRecordFileCheck, TheWholeFileIsChecked) {
  const std::string s0 = "S00600004844521B";
  const std::string s1 = "S1060000010203F3";   // 3 bytes at 0
  const std::string s1b = "S1060003040506E7";  // 3 bytes at 3
  const std::string s5 = "S5030002FA";         // two data records
  const std::string s9 = "S9030000FC";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    hexrec::SRecordFileCheck::Problem problem;
    std::size_t line;
  } cases[] = {
      {"plain", {s0, s1, s1b, s9}, hexrec::SRecordFileCheck::kOk, 0},
      {"blank lines, trailing blanks, lower-case digits",
       {"", s0 + "  \t", s1, "", "S1060003040506e7", s9, ""}, hexrec::SRecordFileCheck::kOk, 0},
      {"lower-case record letter", {s1, "s1060003040506E7", s9},
       hexrec::SRecordFileCheck::kNotARecord, 2},
      {"count record right", {s1, s1b, s5, s9}, hexrec::SRecordFileCheck::kOk, 0},
      {"count record wrong", {s1, s5, s9}, hexrec::SRecordFileCheck::kBadRecordCount, 2},
      {"S4 record", {s1, "S4030000FC", s9}, hexrec::SRecordFileCheck::kBadType, 2},
      {"leading blank", {" " + s1, s9}, hexrec::SRecordFileCheck::kNotARecord, 1},
      {"too short for its type", {"S304000000FB", s9}, hexrec::SRecordFileCheck::kBadLength, 1},
      {"no data", {s0, s9}, hexrec::SRecordFileCheck::kNoData, 0},
      {"no end", {s0, s1}, hexrec::SRecordFileCheck::kNoEnd, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const hexrec::SRecordFileCheck result = hexrec::CheckSRecordLines(c.lines);
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_EQ(result.line, c.line);
  }
}

}  // namespace
