// Boot read, version and download, the HEX download into programmer RAM,
// checksum, CRC and sum reads, the checksum program, custom words, the
// protect bit, device entry and the script's system commands, against the
// emulated programmer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestBed.h"
#include "device/HexFileInfo.h"
#include "device/HexRecords.h"
#include "emulator/Fault.h"
#include "link/LinkStatus.h"
#include "operations/HexDownload.h"
#include "operations/Offsets.h"
#include "platform/Format.h"
#include "support/FaultText.h"

namespace {

using device_test::DeviceBed;
using device_test::kKF8A100;
using device_test::kKF8B200;
using device_test::kKM16X64;
using platform::Format;
using test_support::MakeFault;

// The data is taken by value so that a braced list can be passed directly; an empty list gives a
// record without data, as the end record needs.
std::string Intel(BYTE type, WORD address, std::vector<BYTE> data) {
  return hexrec::IntelRecord(type, address, data.data(), data.size()) + "\r\n";
}
// The address is a DWORD because an S3 record carries 32 bits; kind is the digit as a character,
// not a number.
std::string SRec(char kind, DWORD address, std::vector<BYTE> data) {
  return hexrec::SRecord(kind, address, data.data(), data.size()) + "\r\n";
}

// ---- HEX download ----

class HexDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bed.Start()); }

  std::string File(const std::string& name, const std::string& text) {
    const std::string path = bed.Files().Temp(name);
    doc_test::WriteBytes(path, text);
    return path;
  }
  std::vector<std::uint8_t> Ram(DWORD address, DWORD n) { return bed.Ram(address, n); }

  DeviceBed bed{kKF8A100};
};

TEST_F(HexDownloadTest, IntelRecordsWithTheirBaseRecords) {
  // Each base record replaces the one before. Type 02 holds a segment, 0x1000 * 16 = 0x10000; type
  // 04 holds the upper 16 bits, 0x0002 giving 0x20000; type FF is taken like type 04, 0x0003
  // giving 0x30000. With the offset 0x100, the byte at 0x20010 lands at RAM 0x20110. The end
  // record does not reset the base, so the last byte lands at 0x30120.
  const std::string path = File(
      "a.hex", Intel(0x00, 0x0000, {1, 2, 3, 4}) + Intel(0x00, 0x0004, {5, 6}) +
                   Intel(0x02, 0x0000, {0x10, 0x00}) + Intel(0x00, 0x0000, {0x21}) +  // 0x10000
                   Intel(0x04, 0x0000, {0x00, 0x02}) + Intel(0x00, 0x0010, {0x31}) +  // 0x20010
                   Intel(0xFF, 0x0000, {0x00, 0x03}) + Intel(0x01, 0x0000, {}) +
                   Intel(0x00, 0x0020, {0x41}) + "\x1A");  // after the end record: still taken
  ASSERT_TRUE(bed.doc.DownloadAt(path, 0x100)) << theLogMessage.text;
  EXPECT_EQ(bed.doc.GetStatus(), 0u);
  // The seventh byte is read along to show that nothing was written behind the six bytes of the
  // first two records.
  EXPECT_EQ(Ram(0x100, 7), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 0xFF}));
  EXPECT_EQ(Ram(0x10100, 1)[0], 0x21);
  EXPECT_EQ(Ram(0x20110, 1)[0], 0x31);
  EXPECT_EQ(Ram(0x30120, 1)[0], 0x41);
}

// Line ends CR LF, LF or a lone CR; blanks at the ends of lines, blank
// lines and a final end-of-file mark are skipped.
TEST_F(HexDownloadTest, EveryLineEndAndTheSkippedLines) {
  // b is a copy owned by the lambda, so its address can serve as a buffer of one byte.
  auto rec = [](WORD address, BYTE b, const char* end) {
    return hexrec::IntelRecord(0, address, &b, 1) + end;
  };
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"CR only", rec(0x600, 0x61, "\r") + rec(0x601, 0x62, "\r") + ":00000001FF\r"},
      {"LF only", rec(0x600, 0x61, "\n") + rec(0x601, 0x62, "\n")},
      {"mixed, blanks, blank lines, end mark",
       rec(0x600, 0x61, " \t\r\n") + "\r\n  \n" + rec(0x601, 0x62, "\r") + ":00000001FF\r\n\x1A"},
  };
  // The LF case has no end record and must still succeed: the end of the file is enough to finish
  // a download.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases write the same two bytes, so without this reset a case that wrote nothing would
    // pass on what the case before it left.
    bed.WriteRam(0x600, {0xFF, 0xFF});
    ASSERT_TRUE(bed.doc.DownloadAt(File("le.hex", c.text), 0)) << theLogMessage.text;
    EXPECT_EQ(Ram(0x600, 2), (std::vector<std::uint8_t>{0x61, 0x62}));
  }
}

// The scanner reads with the download's reader: a file with a type 0xFF
// base record lands where the scan says its lowest address is.
TEST_F(HexDownloadTest, TheScanAndTheDownloadAgreeOnBaseRecords) {
  // The first byte lies at 0x10000 + 0x10 = 0x10010. The second base record is a segment, 0x2000 *
  // 16 = 0x20000, which puts the other byte at 0x20020.
  const std::string path = File("ff.hex", Intel(0xFF, 0, {0x00, 0x01}) + Intel(0, 0x0010, {0xAB}) +
                                              Intel(0x02, 0, {0x20, 0x00}) + Intel(0, 0x0020, {0xCD}));
  CHexFileInfo scan;
  ASSERT_EQ(scan.Scan(path), 0);
  EXPECT_EQ(scan.lowestAddress, 0x10010u);
  EXPECT_EQ(scan.byteCount, 2u);
  // The difference is negative and wraps to 0xFFFF01F0; adding 0x10010 to it in 32 bits gives
  // 0x200 again.
  ASSERT_TRUE(bed.doc.DownloadAt(path, 0x200 - scan.lowestAddress)) << theLogMessage.text;
  EXPECT_EQ(Ram(0x200, 1)[0], 0xAB);
  // The distance between the two bytes is kept: 0x20020 - 0x10010 = 0x10010, so the second lands
  // at 0x10210.
  EXPECT_EQ(Ram(0x200 + 0x20020 - 0x10010, 1)[0], 0xCD);
}

TEST_F(HexDownloadTest, MotorolaRecordsAndTheThirtyTwoBitWrap) {
  // S1, S2 and S3 carry addresses of two, three and four bytes, and each kind occurs once. The S0
  // header is text and must not reach the RAM. The offset used below amounts to minus 0x100, so
  // 0x10000 becomes 0xFF00 and 0x20000 becomes 0x1FF00.
  const std::string path =
      File("a.mot", SRec('0', 0, {'h', 'd', 'r'}) + SRec('1', 0x0100, {0xA1, 0xA2}) +
                        SRec('2', 0x010000, {0xB1}) + SRec('3', 0x00020000, {0xC1}) +
                        SRec('9', 0, {}));
  // The offset wraps: 0x0100 + 0xFFFFFF00 is RAM address 0.
  ASSERT_TRUE(bed.doc.DownloadAt(path, 0xFFFFFF00)) << theLogMessage.text;
  EXPECT_EQ(Ram(0, 2), (std::vector<std::uint8_t>{0xA1, 0xA2}));
  EXPECT_EQ(Ram(0xFF00, 1)[0], 0xB1);
  EXPECT_EQ(Ram(0x1FF00, 1)[0], 0xC1);
}

TEST_F(HexDownloadTest, HxwBytesAndTwoPlaneWords) {
  // Builds an HXW file: a signature line, then first and last address (the last one included) and
  // the kind character, then the raw data.
  auto hxw = [](char kind, DWORD start, DWORD end, const std::string& data) {
    std::string header = "KVZ-RC HXW file.\r\n";
    header += Format("%08X %08X  %c", {start, end, kind});
    // The data has to start at byte 512, so the header is filled up with blanks.
    header.resize(512, ' ');
    return header + data;
  };
  // Words are stored low byte first. FF 01 is the 9-bit cell 0x1FF, which splits into FF at 0 and
  // 01 at 0x1000. E5 03 is 0x3E5, in halves of five bits 11111 and 00101, so 0x05 goes to 0x10 and
  // 0x1F to 0x4010. The strings are given with their length because a zero byte would otherwise
  // end them early.
  struct Case {
    const char* name;
    BYTE dumpMode;
    std::string file;
    std::vector<std::pair<DWORD, std::vector<std::uint8_t>>> ram;
  } cases[] = {
      {"bytes", 0, hxw('0', 0x200, 0x202, std::string("\x11\x22\x33", 3)),
       {{0x200, {0x11, 0x22, 0x33}}}},
      {"9-bit words", 3, hxw('1', 0, 2, std::string("\xFF\x01\x00\x00\x55\x01", 6)),
       {{0x0, {0xFF, 0x00, 0x55}}, {0x1000, {0x01, 0x00, 0x01}}}},
      {"10-bit words", 4, hxw('3', 0x10, 0x10, std::string("\xE5\x03", 2)),
       {{0x10, {0x05}}, {0x4010, {0x1F}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The kind in the header has to suit the dump mode of the device, so the mode is set before
    // the file is downloaded.
    bed.Record().dumpMode = c.dumpMode;
    ASSERT_TRUE(bed.doc.DownloadAt(File("a.hxw", c.file), 0)) << theLogMessage.text;
    for (const auto& [address, bytes] : c.ram)
      EXPECT_EQ(Ram(address, static_cast<DWORD>(bytes.size())), bytes) << address;
  }
}

// A file with a line that is not right is refused whole before the first
// RAM write: the format error names the line, nothing is sent.
TEST_F(HexDownloadTest, FilesThatCannotBeTakenFailWithTheirStatus) {
  // In this mode HXW kind 1 is accepted and kind 3 is not, which the last two cases need in order
  // to fail for different reasons.
  bed.Record().dumpMode = 3;
  const std::string good = Intel(0, 0x0300, {0x11}) + Intel(0, 0x0500, {0x22});
  // How some of the lines break: 04060000AABB announces four bytes but holds only AA and BB, the
  // checksum included. In 0106000011FF the sum 01 + 06 + 11 is 0x18, so the checksum would have to
  // be E8. S101 counts one byte, while an S1 record needs at least three for its address and
  // checksum.
  struct Case {
    const char* name;
    std::string text;
    DWORD status;
    const char* line;  // the line named in the result text
  } cases[] = {
      {"missing file", "", kStatusFileOpenFailed, nullptr},
      {"empty first line", "\r\n" + Intel(0, 0x0300, {1}), kStatusHexFormatError, " Line 1: "},
      {"unknown first line", "hello\r\n", kStatusHexFormatError, " Line 1: "},
      {"address not hexadecimal", good + ":0100G0000100\r\n", kStatusHexFormatError,
       " Line 3: a character is not a hexadecimal digit."},
      {"data shorter than announced", good + ":04060000AABB\r\n", kStatusHexFormatError,
       " Line 3: the byte count does not match the record."},
      {"wrong checksum", good + ":0106000011FF\r\n", kStatusHexFormatError,
       " Line 3: the checksum is wrong."},
      {"short record line", good + ":010600\r\n", kStatusHexFormatError,
       " Line 3: the record is too short."},
      {"other line", good + "; comment\r\n", kStatusHexFormatError,
       " Line 3: the line is not a record."},
      {"S1 count below its address", SRec('1', 0x0300, {0x77}) + "S1010700FF00\r\n",
       kStatusHexFormatError, " Line 2: "},
      {"HXW kind of another device",
       "KVZ-RC HXW file.\r\n00000000 00000000  3" + std::string(512, ' ') + "\x01\x00",
       kStatusHexFormatError, nullptr},
      {"HXW shorter than its range",
       "KVZ-RC HXW file.\r\n00000000 000000FF  1" + std::string(512, ' ') + "\x01\x00",
       kStatusHexFormatError, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fills 0x300 to 0x5FF, which covers both addresses checked after the attempt.
    bed.WriteRam(0x300, std::vector<std::uint8_t>(0x300, 0xFF));
    // An empty text stands for the missing file: the path is formed, but no file is written to it.
    const std::string path =
        c.text.empty() ? bed.Files().Temp("none.hex") : File("bad.hex", c.text);
    // The message object is global, so a line named by an earlier case has to be cleared out
    // before the search.
    theLogMessage.Clear();
    EXPECT_FALSE(bed.doc.DownloadAt(path, 0));
    EXPECT_EQ(bed.doc.GetStatus(), c.status);
    EXPECT_EQ(Ram(0x300, 1)[0], 0xFF);
    EXPECT_EQ(Ram(0x500, 1)[0], 0xFF);
    // Cases without a line text are checked by their status alone.
    if (c.line) {
      EXPECT_NE(theLogMessage.text.find(" Format error (00)\n"), std::string::npos) << theLogMessage.text;
      EXPECT_NE(theLogMessage.text.find(c.line), std::string::npos) << theLogMessage.text;
    }
  }
  EXPECT_TRUE(bed.ui.logText.empty());  // the download at an offset writes no log
}

TEST_F(HexDownloadTest, TheProgressWindowFollowsTheLinesAndTheTextIsComposed) {
  std::string text;
  // Four records of 16 bytes fill 0x40 bytes, so the progress has several lines to follow.
  for (WORD a = 0; a < 0x40; a += 0x10) text += Intel(0, a, std::vector<BYTE>(16, 0x5A));
  text += Intel(1, 0, {});
  const std::string path = File("p.hex", text);
  // The job is created directly instead of through the document, so that the test can hand it the
  // recording UI and watch the window it opens.
  CHexDownload job(bed.doc.m_link, bed.doc.m_mcuInfo, &bed.ui, true);
  ASSERT_TRUE(job.Download(path, 0x1000, true));
  ASSERT_EQ(bed.ui.jobs.size(), 1u);
  EXPECT_EQ(bed.ui.jobs[0]->caption, "Download progression");
  EXPECT_EQ(bed.ui.jobs[0]->progress.back(), 100);
  EXPECT_EQ(bed.ui.jobs[0]->progress.front(), 0);
  EXPECT_TRUE(bed.ui.jobs[0]->closed);
  EXPECT_NE(theLogMessage.text.find(" File name  " + path), std::string::npos) << theLogMessage.text;
  EXPECT_EQ(Ram(0x1000, 0x40), std::vector<std::uint8_t>(0x40, 0x5A));
  // Position 1 in the range 0 to 3 is 33, with the fraction cut off. An empty range such as 5 to 5
  // gives 0 instead of a division by zero.
  EXPECT_EQ(CCancelableOperation::Percent(1, 0, 3), 33);
  EXPECT_EQ(CCancelableOperation::Percent(5, 5, 5), 0);
}

// ---- Boot area ----

TEST(BootOperations, DownloadAndVersionOfTheBootProgram) {
  DeviceBed bed(kKM16X64, {"device=KM16X64"});
  ASSERT_TRUE(bed.Start()) << theLogMessage.text;
  // Taken after the start, so that the comparison below counts only what BootDownload adds.
  const std::uint32_t downloads = bed.OnTarget([](emu::TargetDevice& t) { return t.bootDownloads; });
  bed.ui.hints.clear();
  ASSERT_TRUE(bed.doc.BootDownload("BTK16110.MOT", 0, true)) << bed.ui.logText;
  const std::vector<std::uint8_t> program =
      bed.OnTarget([](emu::TargetDevice& t) { return t.bootProgram; });
  // The length together with the first and last byte shows that the program arrived neither cut
  // nor shifted.
  ASSERT_EQ(program.size(), 32u);
  EXPECT_EQ(program[0], 0x10);
  EXPECT_EQ(program[31], 0x6D);
  EXPECT_GT(bed.OnTarget([](emu::TargetDevice& t) { return t.bootDownloads; }), downloads);
  EXPECT_NE(bed.ui.logText.find(">Boot DownLoad : "), std::string::npos);
  EXPECT_NE(bed.ui.logText.find(" *** finished ***"), std::string::npos) << bed.ui.logText;
  EXPECT_EQ(bed.ui.hints, std::vector<int>{HINT_RAM_CHANGED});

  bed.ui.logText.clear();
  ASSERT_TRUE(bed.doc.BootVersion(true)) << bed.ui.logText;
  EXPECT_NE(bed.ui.logText.find(" Version : Ver.1.00"), std::string::npos) << bed.ui.logText;

  // A file that is not there: nothing is sent, the line is written.
  bed.ui.logText.clear();
  const std::uint32_t frames = bed.Programmer().Frames();
  EXPECT_FALSE(bed.doc.BootDownload("MISSING.MOT", 0, true));
  EXPECT_EQ(bed.Programmer().Frames(), frames);
  EXPECT_NE(bed.ui.logText.find(" Opening of file is failed."), std::string::npos)
      << bed.ui.logText;
}

// A boot program linked above its RAM address (0x400, loaded at 0): the
// offset wraps and the program reaches the target; one that does not fit
// the programmer RAM is refused before anything is sent.
TEST(BootOperations, AProgramLinkedAboveItsRamAddressIsDownloaded) {
  DeviceBed bed(kKM16X64, {"device=KM16X64"});
  ASSERT_TRUE(bed.Start()) << theLogMessage.text;
  std::vector<BYTE> data(32);
  // The values climb by 3 from 0x30 to 0x8D without a repeat, so a shifted byte or two swapped
  // records would show in the comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(0x30 + 3 * i);
  const std::string path = bed.Files().Temp("BTK16120.MOT");
  doc_test::WriteBytes(path, SRec('1', 0x0400, std::vector<BYTE>(data.begin(), data.begin() + 16)) +
                                 SRec('1', 0x0410, std::vector<BYTE>(data.begin() + 16, data.end())) +
                                 SRec('9', 0, {}));
  // The program starts at 0x400 and is wanted at RAM 0, so the offset is 0xFFFFFC00, and 0x400 +
  // 0xFFFFFC00 wraps to 0.
  ASSERT_TRUE(bed.doc.BootDownload(path, 0, true)) << bed.ui.logText;
  EXPECT_EQ(bed.OnTarget([](emu::TargetDevice& t) { return t.bootProgram; }),
            std::vector<std::uint8_t>(data.begin(), data.end()));
  EXPECT_EQ(bed.Ram(0, 32), std::vector<std::uint8_t>(data.begin(), data.end()));

  // One byte short of room at the end of the RAM: no RAM write, no 0x88.
  bed.ui.logText.clear();
  // From ramDataEnd - 30 up to and including ramDataEnd there are 31 bytes, while the program
  // needs 32. Reading those 31 bytes before and after shows that not even the part that would fit
  // was written.
  const DWORD last = bed.doc.m_mcuInfo.ramDataEnd - 30;
  const std::vector<std::uint8_t> before = bed.Ram(last, 31);
  const std::uint32_t downloads = bed.OnTarget([](emu::TargetDevice& t) { return t.bootDownloads; });
  EXPECT_FALSE(bed.doc.BootDownload(path, last, true));
  EXPECT_EQ(bed.Ram(last, 31), before);
  EXPECT_EQ(bed.OnTarget([](emu::TargetDevice& t) { return t.bootDownloads; }), downloads);
  EXPECT_NE(bed.ui.logText.find(" Parameter error (04)"), std::string::npos) << bed.ui.logText;
}

TEST(BootOperations, BootReadFillsProgrammerRam) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  const std::vector<std::uint8_t> data = DeviceBed::Pattern(0x100, 7);
  bed.WriteRam(0x1000, data);
  // The boot area has to hold known data before it can be read, so the pattern is first programmed
  // from RAM into area 1.
  CommandParams program = DeviceBed::Range(0x83, 0x1000, 0x10FF, 1);
  ASSERT_TRUE(bed.doc.Program(program, true, false));
  // The RAM still holds the pattern that was programmed. Clearing it makes sure that what is
  // compared below came from the device.
  bed.WriteRam(0x1000, std::vector<std::uint8_t>(0x100, 0));
  bed.ui.logText.clear();
  ASSERT_TRUE(bed.doc.BootRead(0x1000, 0x10FF, true)) << bed.ui.logText;
  EXPECT_EQ(bed.Ram(0x1000, 0x100), data);
  EXPECT_NE(bed.ui.logText.find(Format(" Checksum        %04XH", {DeviceBed::SumOf(data) & 0xFFFF})),
            std::string::npos)
      << bed.ui.logText;
  // The refused read must not reach the link, so the frames are counted around it.
  const std::uint32_t frames = bed.Programmer().Frames();
  EXPECT_FALSE(bed.doc.BootRead(0x4000, 0x40FF, true));  // not in the BOOT area
  EXPECT_EQ(bed.Programmer().Frames(), frames);
}

// ---- Sums and the checksum program ----

TEST(SumOperations, ChecksumProgramWritesTheDevicesSumOfTheRange) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  const std::vector<std::uint8_t> data = DeviceBed::Pattern(0x100, 11);
  bed.WriteRam(0x4000, data);
  CommandParams program = DeviceBed::Range(0x83, 0x4000, 0x40FF);
  ASSERT_TRUE(bed.doc.Program(program, true, false));
  // The checksum is stored as one 16-bit word, so the sum of the bytes is cut to its low 16 bits.
  const WORD sum = static_cast<WORD>(DeviceBed::SumOf(data));
  bed.Record().checkSumProgramAddress = 0xFFFC;  // where the checksum read looks
  bed.ui.logText.clear();

  ASSERT_TRUE(bed.doc.ChecksumProgram(0x4000, 0x40FF, true)) << bed.ui.logText;
  // The word is looked up in the device first; the checksum read that follows then has to report
  // the same value.
  EXPECT_EQ(bed.OnTarget([](emu::TargetDevice& t) { return t.Word(0xFFFC); }), sum);
  EXPECT_NE(bed.ui.logText.find(">Checksum Program : "), std::string::npos);
  EXPECT_NE(bed.ui.logText.find(" Start address   00004000H\n End   address   000040FFH\n"),
            std::string::npos)
      << bed.ui.logText;
  ASSERT_TRUE(bed.doc.ChecksumRead(true));
  EXPECT_NE(bed.ui.logText.find(Format(" Data sum        %04XH", {sum})), std::string::npos);

  // The code carries the command in its high byte and the sub-command in its low byte: 0x8201 is
  // what the fault further down matches as code 82, sub 01.
  CommandParams sumRead = DeviceBed::Range(0x8201, 0x4000, 0x40FF);
  ASSERT_TRUE(bed.doc.SumRead(sumRead, true));
  EXPECT_NE(bed.ui.logText.find(">Sum Read : "), std::string::npos);
  EXPECT_EQ(sumRead.dataSum, 0u);  // cleared after the line

  // The device cannot read the range: no checksum is written.
  bed.Record().checkSumProgramAddress = 0xFFF0;
  // The fault strikes a single time, at the sum read that comes before the write. Its status has
  // to reach the caller, and the word must stay blank. The address was moved to 0xFFF0 because
  // 0xFFFC already holds the checksum written above.
  bed.Programmer().AddFault(MakeFault("code=82:sub=01:times=1:status=4103"));
  EXPECT_FALSE(bed.doc.ChecksumProgram(0x4000, 0x40FF, false));
  EXPECT_EQ(bed.doc.GetStatus(), 0x4103u);
  EXPECT_EQ(bed.OnTarget([](emu::TargetDevice& t) { return t.Word(0xFFF0); }), 0xFFFF);
}

TEST(SumOperations, CrcOfTheDeviceAndTheHiSpeedVerify) {
  DeviceBed bed(kKM16X64);
  ASSERT_TRUE(bed.Start());
  CMcuInfo& info = bed.doc.m_mcuInfo;
  // Ties RAM 0x20000 to device address 0xF00000. The program and verify ranges below are given as
  // device addresses, while the image is written and summed at its RAM address.
  info.mcuOffsetDiff1 = McuOffsetDifference(0x20000, 0xF00000);
  const std::vector<std::uint8_t> data = DeviceBed::Pattern(0x100, 12);
  bed.WriteRam(0x20000, data);
  CommandParams program = DeviceBed::Range(0x83, 0xF00000, 0xF000FF);
  ASSERT_TRUE(bed.doc.Program(program, true, false));
  DWORD crc = 0;
  // The CRC of the RAM image is the reference: the device was programmed from the same bytes, so
  // its own CRC must equal it.
  ASSERT_TRUE(bed.doc.RamChecksum(0x20000, 0x200FF, 0xFFFF, 4, false, &crc));
  bed.ui.logText.clear();
  ASSERT_TRUE(bed.doc.CrcSumRead(0xF00000, 0xF000FF, true)) << bed.ui.logText;
  EXPECT_NE(bed.ui.logText.find(Format(" Checksum        %04XH", {crc})), std::string::npos)
      << bed.ui.logText;

  // "High speed Verify check": the CRC of the RAM image against the device's.
  info.hiSpeedVerify = 1;
  CommandParams verify = DeviceBed::Range(0, 0xF00000, 0xF000FF);
  EXPECT_TRUE(bed.doc.Verify(verify, true, true)) << bed.ui.logText;
  EXPECT_NE(bed.ui.logText.find(">CRC sum Verify Check : "), std::string::npos);
  // Flips one bit of the RAM image and leaves the device as it is, so the two CRCs have to differ.
  bed.WriteRam(0x20010, {static_cast<std::uint8_t>(data[0x10] ^ 1)});
  // The parameters are built anew, so nothing the first verify may have left in them can influence
  // the second.
  verify = DeviceBed::Range(0, 0xF00000, 0xF000FF);
  EXPECT_FALSE(bed.doc.Verify(verify, true, true));
  EXPECT_NE(bed.ui.logText.find(" Verify defect(CRC checksum is inharmonious."), std::string::npos)
      << bed.ui.logText;
}

// ---- Custom words and the protect bit ----

TEST(WordOperations, CustomProgramAndRead) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  ASSERT_TRUE(bed.doc.CustomProgram(0x4100, 0x1234, 0, true)) << bed.ui.logText;
  // Checked in the device before CustomRead is used, so a fault of the write cannot be hidden by a
  // matching one of the read.
  EXPECT_EQ(bed.OnTarget([](emu::TargetDevice& t) { return t.Word(0x4100); }), 0x1234);
  ASSERT_TRUE(bed.doc.CustomRead(0x4100, 0, true));
  EXPECT_NE(bed.ui.logText.find(" Read data       1234H"), std::string::npos) << bed.ui.logText;
}

TEST(WordOperations, TheProtectBitWrittenIsTheComplementCutToTheDataWidth) {
  // The word is the complement of the protect bits. Selection 0x0002 gives 0xFFFD, cut to a byte
  // 0x00FD. The device's own bit gives 0xFF7F as a full word; with 9-bit cells only the low byte
  // 0x7F remains. In the first case there is no bit at all, so the word stays 0xFFFF.
  struct Case {
    const char* name;
    const device_test::FixtureDevice* device;
    BYTE dumpMode;       // 0xFF: the device's own
    WORD romProtect;     // the user's ROM-protect selection (0: none)
    bool sends;
    DWORD address;
    WORD word;           // the word at the address afterwards
  } cases[] = {
      {"no protect bit, no selection", &kKF8A100, 0xFF, 0, false, 0, 0xFFFF},
      {"the user's selection, bytes", &kKF8A100, 0xFF, 0x0002, true, 0, 0x00FD},
      {"the device's bit, words", &kKF8B200, 0xFF, 0, true, 0x3FFE0, 0xFF7F},
      {"the device's bit, 9-bit cells", &kKF8B200, 3, 0, true, 0x3FFE0, 0x007F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own device, so a protect word written by one case cannot be found by the
    // next.
    DeviceBed bed(*c.device);
    ASSERT_TRUE(bed.Start());
    CMcuInfo& info = bed.doc.m_mcuInfo;
    // Only a device that supports entry is entered by hand; the others are used as they are after
    // the start.
    if (info.CanDeviceEntry(info.selectedDevice)) {
      ASSERT_TRUE(bed.EnterByHand());
    }
    if (c.dumpMode != 0xFF) bed.Record().dumpMode = c.dumpMode;
    // The selection consists of a flag and the bits, and both are set in each case, so a case
    // without a selection has neither.
    info.romProtectSelected = c.romProtect ? 1 : 0;
    info.romProtectBits = c.romProtect;
    if (!c.sends) {
      // Nothing to write: TRUE, and not a frame.
      const std::uint32_t frames = bed.Programmer().Frames();
      EXPECT_TRUE(bed.doc.WriteReadProtect(true));
      EXPECT_EQ(bed.Programmer().Frames(), frames);
    }
    bed.ui.logText.clear();
    EXPECT_TRUE(bed.doc.ReadProtectWrite(true)) << bed.ui.logText;
    const DWORD address = c.address;
    EXPECT_EQ(bed.OnTarget([&](emu::TargetDevice& t) { return t.Word(address); }), c.word);
    // Compares two truth values: the log line must be there when something is sent and must be
    // absent when nothing is.
    EXPECT_EQ(bed.ui.logText.find(">Protection bit write") != std::string::npos, c.sends)
        << bed.ui.logText;
  }
}

// ---- Entry and the script's system commands ----

TEST(EntryOperations, EntryOnAndOffAndTheScriptsEntry) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  // Asks the emulated device itself, so entry is judged by its real state and not by the return
  // value of the call.
  auto entered = [&] { return bed.OnTarget([](emu::TargetDevice& t) { return t.Entered(); }); };
  const CMcuInfo& info = bed.doc.m_mcuInfo;
  const int d = info.selectedDevice;
  ASSERT_TRUE(bed.doc.DeviceEntryOn(0, 0, "", 1, true)) << bed.ui.logText;
  EXPECT_TRUE(entered());
  EXPECT_NE(bed.ui.logText.find(">Device entry On"), std::string::npos) << bed.ui.logText;
  ASSERT_TRUE(bed.doc.DeviceEntryOff(true));
  EXPECT_FALSE(entered());
  EXPECT_NE(bed.ui.logText.find(">Device entry Off"), std::string::npos);
  // The third argument picks the direction: 0 enters with the first algorithm, 1 leaves with the
  // second.
  ASSERT_TRUE(bed.doc.DeviceEntry(info.GetNormalStart(d), info.GetEntryAlgorithm1(d), 0, true));
  EXPECT_TRUE(entered());
  ASSERT_TRUE(bed.doc.DeviceEntry(info.GetNormalStart(d), info.GetEntryAlgorithm2(d), 1, true));
  EXPECT_FALSE(entered());
  // The search is case-sensitive. The script's command writes a small off, so the entry Off logged
  // earlier by DeviceEntryOff cannot satisfy it.
  EXPECT_NE(bed.ui.logText.find(">Device entry off"), std::string::npos) << bed.ui.logText;
  EXPECT_EQ(bed.doc.GetStatus(), 0u);
}

TEST(EntryOperations, StatusReadAndPortOutputs) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.doc.StatusRead(true));
  EXPECT_NE(bed.ui.logText.find(" SRD : 0080H"), std::string::npos) << bed.ui.logText;
  // The stored setting begins with its own number, 0x0D, followed by the two bytes that were sent.
  auto port = [&] {
    return bed.Programmer().WithState([](emu::ProgrammerState& s) { return s.settings[0x0D]; });
  };
  // The word is split high byte first: 0x0F02 becomes 0F and then 02.
  ASSERT_TRUE(bed.doc.SetPncOutput(0x0F02, true));
  EXPECT_EQ(port(), (std::vector<std::uint8_t>{0x0D, 0x0F, 0x02}));
  ASSERT_TRUE(bed.doc.SetTResetHiZ(true));
  EXPECT_EQ(port(), (std::vector<std::uint8_t>{0x0D, 0x20, 0x00}));
  EXPECT_NE(bed.ui.logText.find(">T_Reset output"), std::string::npos);
  // The counter is compared with its earlier value, so clears made before this point do not matter
  // and exactly one more is required.
  const std::uint32_t clears =
      bed.Programmer().WithState([](emu::ProgrammerState& s) { return s.initClears; });
  ASSERT_TRUE(bed.doc.InitClearScript());
  EXPECT_EQ(bed.Programmer().WithState([](emu::ProgrammerState& s) { return s.initClears; }),
            clears + 1);
}

}  // namespace
