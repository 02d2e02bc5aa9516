// HEX upload and download against the emulated programmer on both
// interfaces: the records byte for byte, round trips read back by srec_cat,
// the read patterns, the temporary file that keeps an old file on failure
// and cancel, and the device dump into the log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/HexRecords.h"
#include "emulator/Fault.h"
#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "operations/DeviceDump.h"
#include "operations/HexDownload.h"
#include "operations/HexUpload.h"
#include "support/BytePattern.h"
#include "support/EmulatorLink.h"
#include "support/FakeDocumentUi.h"
#include "support/FakeLinkHost.h"
#include "support/FaultText.h"
#include "support/TempFolder.h"

namespace {

using platform_test::ReadBytes;
using platform_test::WriteBytes;
using test_support::EmulatorLink;
using test_support::MakeFault;
using test_support::Pattern;

std::string Golden(const std::string& name) {
  return ReadBytes(std::string(WINKVZ_SOURCE_DIR) + "/tests/operations/golden/" + name);
}

// Files of a folder, for "no partial file behind".
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  return names;
}

// The ways to reach the programmer.
struct Interface {
  const char* name;
  int type;          // EmulatorLink::kSerial or kUsb
  int newerFirmware;  // streamed USB reads
  std::uint32_t ackPiece;  // bytes the emulator releases per acknowledge byte (0: all)
};
const Interface kInterfaces[] = {
    {"Serial", EmulatorLink::kSerial, 0, 0},
    {"SerialPacedBy16", EmulatorLink::kSerial, 0, 16},
    {"UsbStreamed", EmulatorLink::kUsb, 1, 0},
    {"UsbOlderFirmware", EmulatorLink::kUsb, 0, 0},
};

emu::ProgrammerOptions OptionsFor(const Interface& i) {
  emu::ProgrammerOptions options;
  options.ackPiece = i.ackPiece;
  options.ramSizeId = 2;  // 2 MiB
  return options;
}

class Transfer : public ::testing::TestWithParam<Interface> {
 protected:
  void SetUp() override {
    host.info.newerFirmware = GetParam().newerFirmware;
    ASSERT_TRUE(emu.Start());
    theLogMessage.Clear();
  }
  std::string Path(const std::string& name) { return folder / name; }
  bool Upload(const std::string& path, DWORD start, DWORD end, DWORD offset, BYTE format,
              IJobWindows* windows = nullptr) {
    CHexUpload job(emu.link, host.info, windows, true);
    return job.Run(path, start, end, offset, format, true);
  }
  bool Download(const std::string& path, DWORD offset, IJobWindows* windows = nullptr) {
    CHexDownload job(emu.link, host.info, windows, true);
    return job.Download(path, offset, true);
  }

  FakeLinkHost host;
  EmulatorLink emu{host, GetParam().type, OptionsFor(GetParam())};
  platform_test::TempFolder folder;
};

// The records of the examples, byte for byte (CR LF line ends, upper-case
// digits, the end records in their order).
TEST_P(Transfer, RecordsAreWrittenAsTheGoldenFiles) {
  ASSERT_TRUE(emu.programmer.WriteRam(0, Pattern(0x20000, 1)));
  ASSERT_TRUE(emu.programmer.WriteRam(0x101000, Pattern(0x100, 2)));
  struct Case {
    const char* golden;
    DWORD start, end, offset;
    BYTE format;
  } cases[] = {
      {"intel_0000_001F.hex", 0x0000, 0x001F, 0, CHexUpload::kIntel},
      {"intel_FFF8_10007.hex", 0xFFF8, 0x10007, 0, CHexUpload::kIntel},
      {"intel_1FFE0_1FFFF.hex", 0x1FFE0, 0x1FFFF, 0, CHexUpload::kIntel},
      {"intel_0005.hex", 0x0005, 0x0005, 0, CHexUpload::kIntel},
      {"mot_FFF0_1000F.mot", 0xFFF0, 0x1000F, 0, CHexUpload::kMotorola},
      {"mot_0005.mot", 0x0005, 0x0005, 0, CHexUpload::kMotorola},
      // Across 0x1000000: S2 then S3 records; RAM at the wrapped offset.
      {"mot_FFFFF8_1000017.mot", 0xFFFFF8, 0x1000017, DWORD(0x101000 - 0xFFFFF8), CHexUpload::kMotorola},
      // The file shows the addresses asked for, RAM is read at the offset.
      {"intel_offset_0000_00FF.hex", 0x0000, 0x00FF, 0x101000, CHexUpload::kIntel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string path = Path(c.golden);
    ASSERT_TRUE(Upload(path, c.start, c.end, c.offset, c.format)) << theLogMessage.text;
    EXPECT_EQ(ReadBytes(path), Golden(c.golden));
    EXPECT_EQ(emu.link.m_status, 0u);
    EXPECT_NE(theLogMessage.text.find(c.format == CHexUpload::kIntel ? "Intel expansion HEX format"
                                                                    : "Motorola S format"),
              std::string::npos)
        << theLogMessage.text;
  }
}

// Every format up and down again: the file read back by srec_cat (checksums
// on) gives the RAM's bytes, and the download puts them back.
TEST_P(Transfer, RoundTripsReadBackBySrecCat) {
  if (std::system("srec_cat -VERSion >/dev/null 2>&1") != 0) GTEST_SKIP() << "srec_cat missing";
  struct Case {
    DWORD start, end;
    BYTE format;
  } cases[] = {
      {0x0FFF3, 0x1100C, CHexUpload::kIntel},     // unaligned, across 0x10000
      {0x0FFF3, 0x1100C, CHexUpload::kMotorola},  // S1 and S2 records
      {0x00000, 0x0000F, CHexUpload::kIntel},     // one record
      {0x00100, 0x0010A, CHexUpload::kMotorola},  // one short record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    SCOPED_TRACE(int(c.format));
    const DWORD n = c.end - c.start + 1;
    const std::vector<std::uint8_t> bytes = Pattern(n, c.start + c.format);
    ASSERT_TRUE(emu.programmer.WriteRam(c.start, bytes));
    const std::string path = Path(c.format ? "up.mot" : "up.hex");
    ASSERT_TRUE(Upload(path, c.start, c.end, 0, c.format)) << theLogMessage.text;
    const std::string bin = Path("up.bin");
    const std::string command = "srec_cat '" + path + "' " +
                                (c.format ? "-Motorola" : "-Intel") + " -offset -" +
                                std::to_string(c.start) + " -o '" + bin + "' -Binary 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string back = ReadBytes(bin);
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), bytes);

    ASSERT_TRUE(emu.programmer.WriteRam(c.start, std::vector<std::uint8_t>(n, 0xFF)));
    ASSERT_TRUE(Download(path, 0)) << theLogMessage.text;
    EXPECT_EQ(emu.programmer.ReadRam(c.start, n), bytes);
  }
}

TEST_P(Transfer, AFailedOrCancelledUploadKeepsTheOldFile) {
  ASSERT_TRUE(emu.programmer.WriteRam(0, Pattern(0x1000, 3)));
  const std::string path = Path("old.hex");
  WriteBytes(path, "old contents\r\n");
  // The programmer stops answering mid-way.
  emu.programmer.AddFault(MakeFault("code=32:sub=01:phase=close:status=4100:times=1"));
  emu.programmer.AddFault(MakeFault("code=32:sub=03:phase=close:status=4100:times=1"));
  EXPECT_FALSE(Upload(path, 0x10, 0x0FFF, 0, CHexUpload::kIntel));
  EXPECT_NE(emu.link.m_status, 0u);
  EXPECT_EQ(ReadBytes(path), "old contents\r\n");
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"old.hex"});
  emu.programmer.ClearFaults();
  (void)emu.link.Port().Purge(CSerialPort::kPurgeRxClear);  // FALSE over USB: no port is open

  // Cancel pressed after the second piece.
  test_support::FakeDocumentUi ui;
  ui.whileJobRuns = [](test_support::FakeDocumentUi::Job& job) {
    if (job.eventRuns == 2) job.cancel = true;
  };
  EXPECT_FALSE(Upload(path, 0x3, 0x0FFF, 0, CHexUpload::kMotorola, &ui));
  EXPECT_EQ(emu.link.m_status, kStatusNotExecuted);
  EXPECT_NE(theLogMessage.text.find(CCancelableOperation::kCancelledText), std::string::npos)
      << theLogMessage.text;
  ASSERT_EQ(ui.jobs.size(), 1u);
  EXPECT_EQ(ui.jobs[0]->caption, "Upload progression");
  EXPECT_EQ(ui.jobs[0]->closedAgain, 0);
  EXPECT_EQ(ReadBytes(path), "old contents\r\n");
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"old.hex"});

  // The line is usable again afterwards.
  ASSERT_TRUE(Upload(path, 0x0, 0x1F, 0, CHexUpload::kIntel)) << theLogMessage.text;
  EXPECT_EQ(ReadBytes(path), Golden("intel_0000_001F_pattern3.hex"));
}

// An aligned range of 128 KiB: with the newer firmware on USB one streamed
// read covers all of it; its window is kept painted inside that read, and a
// Cancel there ends the upload as cancelled once the read is in.
TEST_P(Transfer, ALongUploadLetsTheWindowRunAndCancelHolds) {
  ASSERT_TRUE(emu.programmer.WriteRam(0, Pattern(0x20000, 8)));
  const std::string path = Path("long.mot");
  WriteBytes(path, "old\r\n");
  test_support::FakeDocumentUi ui;
  ui.whileJobRuns = [](test_support::FakeDocumentUi::Job& job) { job.cancel = true; };
  EXPECT_FALSE(Upload(path, 0x0, 0x1FFFF, 0, CHexUpload::kMotorola, &ui));
  EXPECT_EQ(emu.link.m_status, kStatusNotExecuted);
  ASSERT_EQ(ui.jobs.size(), 1u);
  EXPECT_EQ(ui.jobs[0]->eventRuns, 1);
  EXPECT_EQ(ui.jobs[0]->closedAgain, 0);
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  (void)emu.link.Port().Purge(CSerialPort::kPurgeRxClear);  // FALSE over USB: no port is open
  // Without a Cancel the events run all through and the file is made.
  test_support::FakeDocumentUi quiet;
  ASSERT_TRUE(Upload(path, 0x0, 0x1FFFF, 0, CHexUpload::kMotorola, &quiet)) << theLogMessage.text;
  EXPECT_GE(quiet.jobs.at(0)->eventRuns, 1);
  EXPECT_EQ(quiet.jobs[0]->progress.back(), 100);
}

TEST_P(Transfer, ACancelledDownloadStopsAfterTheCurrentBlock) {
  std::string text;
  const std::vector<std::uint8_t> bytes = Pattern(0x3000, 4);
  for (DWORD a = 0; a < 0x3000; a += 16)
    text += hexrec::IntelRecord(0, static_cast<WORD>(a), bytes.data() + a, 16) + "\r\n";
  text += ":00000001FF\r\n";
  const std::string path = Path("in.hex");
  WriteBytes(path, text);
  ASSERT_TRUE(emu.programmer.WriteRam(0, std::vector<std::uint8_t>(0x3000, 0xFF)));
  test_support::FakeDocumentUi ui;
  ui.whileJobRuns = [](test_support::FakeDocumentUi::Job& job) { job.cancel = true; };
  EXPECT_FALSE(Download(path, 0, &ui));
  EXPECT_EQ(emu.link.m_status, kStatusNotExecuted);
  EXPECT_NE(theLogMessage.text.find(CCancelableOperation::kCancelledText), std::string::npos);
  // The first block (2048 bytes) went out, nothing after it.
  const std::vector<std::uint8_t> ram = emu.programmer.ReadRam(0, 0x3000);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 0x800, ram.begin()));
  EXPECT_EQ(ram[0x800], 0xFF);
  EXPECT_EQ(ui.jobs.at(0)->closedAgain, 0);
}

// The read commands of an upload of 0x0003-0x01F3 (497 bytes): the first
// partial record under its own command, then the pattern of the interface.
TEST_P(Transfer, TheReadCommandsFollowTheInterfacesPattern) {
  struct Read {
    int type;  // 0x32 type byte: 01 read, 03 streamed
    DWORD start, length;
    bool operator==(const Read& o) const {
      return type == o.type && start == o.start && length == o.length;
    }
  };
  for (BYTE format : {CHexUpload::kIntel, CHexUpload::kMotorola}) {
    SCOPED_TRACE(int(format));
    const std::size_t before = emu.programmer.RecentFrames().size();
    ASSERT_TRUE(Upload(Path("p.hex"), 0x0003, 0x01F3, 0, format)) << theLogMessage.text;
    std::vector<Read> reads;
    const std::vector<std::string> frames = emu.programmer.RecentFrames();
    for (std::size_t i = before; i < frames.size(); ++i) {
      const std::string& f = frames[i];
      if (f.size() < 25 || f.substr(3, 2) != "32") continue;
      reads.push_back({std::stoi(f.substr(5, 2), nullptr, 16),
                       static_cast<DWORD>(std::stoul(f.substr(7, 8), nullptr, 16)),
                       static_cast<DWORD>(std::stoul(f.substr(15, 8), nullptr, 16))});
    }
    const int small = format == CHexUpload::kMotorola && GetParam().newerFirmware ? 3 : 1;
    std::vector<Read> expected;
    if (GetParam().type == EmulatorLink::kSerial) {
      expected = {{1, 0x3, 13}, {1, 0x10, 484}};
    } else if (GetParam().newerFirmware) {
      expected = {{1, 0x3, 13},      {3, 0x10, 256},     {small, 0x110, 128}, {small, 0x190, 64},
                  {small, 0x1D0, 16}, {small, 0x1E0, 16}, {small, 0x1F0, 4}};
    } else {
      expected = {{1, 0x3, 13},  {1, 0x10, 256}, {1, 0x110, 128}, {1, 0x190, 64},
                  {1, 0x1D0, 16}, {1, 0x1E0, 16}, {1, 0x1F0, 4}};
    }
    EXPECT_TRUE(reads == expected) << "reads: " << reads.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Interfaces, Transfer, ::testing::ValuesIn(kInterfaces),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- Checks before anything is read ----

TEST(UploadChecks, RangesAreRefusedBeforeAFileIsMade) {
  FakeLinkHost host;
  EmulatorLink emu{host, EmulatorLink::kSerial};
  ASSERT_TRUE(emu.Start());
  platform_test::TempFolder folder;
  struct Case {
    const char* name;
    DWORD start, end, offset;
    BYTE format;
    DWORD status;
  } cases[] = {
      {"end below start", 0x20, 0x10, 0, CHexUpload::kIntel, kStatusEndBelowStart},
      {"beyond the RAM", 0x0, 0x200000, 0, CHexUpload::kMotorola, kStatusEndNotAllowed},
      // Segment records reach file address 0xFFFFF: the file addresses count.
      {"Intel start above 0xFFFFF", 0x100000, 0x100010, 0xFFF00000, CHexUpload::kIntel,
       kStatusStartNotAllowed},
      {"Intel end above 0xFFFFF", 0xFFFF0, 0x100010, 0xFFF10000, CHexUpload::kIntel,
       kStatusEndNotAllowed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "x.hex";
    CHexUpload job(emu.link, host.info, nullptr, true);
    EXPECT_FALSE(job.Run(path, c.start, c.end, c.offset, c.format, false));
    EXPECT_EQ(emu.link.m_status, c.status);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(theLogMessage.text.find(">UpLoad"), std::string::npos) << theLogMessage.text;
  }
  // Good ranges whatever the offset: RAM 0x1000 read as file address 0, and
  // file addresses up to 0xFFFFF from low RAM.
  ASSERT_TRUE(emu.programmer.WriteRam(0x1000, {0xAB}));
  CHexUpload low(emu.link, host.info, nullptr, true);
  EXPECT_TRUE(low.Run(folder / "a.hex", 0x0, 0x0, 0x1000, CHexUpload::kIntel, true));
  EXPECT_EQ(ReadBytes(folder / "a.hex"), ":020000020000FC\r\n:01000000AB54\r\n:00000001FF\r\n");
  CHexUpload high(emu.link, host.info, nullptr, true);
  EXPECT_TRUE(high.Run(folder / "b.hex", 0xFFFFF, 0xFFFFF, 0xFFF01001, CHexUpload::kIntel, true));
  EXPECT_EQ(ReadBytes(folder / "b.hex"), ":02000002F0000C\r\n:01FFFF00AB56\r\n:00000001FF\r\n");
  // A folder that cannot be written: the open failure, no log text without `log`.
  theLogMessage.Clear();
  CHexUpload noFolder(emu.link, host.info, nullptr, true);
  EXPECT_FALSE(noFolder.Run(folder / "absent/c.hex", 0, 0xF, 0, CHexUpload::kIntel, false));
  EXPECT_EQ(emu.link.m_status, kStatusFileOpenFailed);
  EXPECT_EQ(theLogMessage.text, "");
}

// The window of a job that cannot be opened: nothing is read, no file.
TEST(UploadChecks, AWindowThatCannotOpenEndsTheUpload) {
  FakeLinkHost host;
  EmulatorLink emu{host, EmulatorLink::kSerial};
  ASSERT_TRUE(emu.Start());
  platform_test::TempFolder folder;
  test_support::FakeDocumentUi ui;
  ui.jobWindowsCanOpen = false;
  const std::uint32_t frames = emu.programmer.Frames();
  CHexUpload job(emu.link, host.info, &ui, true);
  EXPECT_FALSE(job.Run(folder / "x.hex", 0, 0xF, 0, CHexUpload::kIntel, true));
  EXPECT_EQ(emu.programmer.Frames(), frames);
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

}  // namespace

// ---- The document's entry points ----

#include "DeviceTestBed.h"

namespace {

class DocumentTransfer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bed.Start()); }
  device_test::DeviceBed bed{device_test::kKF8A100};
};

TEST_F(DocumentTransfer, NamesWithoutAFolderAreTakenFromTheProgramFolder) {
  const std::string home = bed.Files().HomePath();
  WriteBytes(home + "/rel.hex", hexrec::IntelRecord(0, 0x0010, std::vector<BYTE>{0x5A}.data(), 1) +
                                    "\r\n:00000001FF\r\n");
  platform_test::TempFolder elsewhere;
  std::filesystem::current_path(elsewhere.Path());
  // The RAM offset difference of pair 1 is added whatever the dump view says.
  bed.doc.m_mcuInfo.ramOffsetDiff1 = 0x1000;
  bed.doc.m_mcuInfo.offsetDumpView = 0;
  ASSERT_TRUE(bed.doc.Download("rel.hex", true)) << bed.ui.logText;
  EXPECT_EQ(bed.Ram(0x1010, 1)[0], 0x5A);
  EXPECT_EQ(bed.ui.hints, std::vector<int>{HINT_RAM_CHANGED});
  EXPECT_NE(bed.ui.logText.find(">DownLoad : "), std::string::npos) << bed.ui.logText;
  EXPECT_NE(bed.ui.logText.find(" *** finished ***"), std::string::npos) << bed.ui.logText;
  ASSERT_EQ(bed.ui.jobs.size(), 1u);
  EXPECT_EQ(bed.ui.jobs[0]->caption, "Download progression");
  EXPECT_EQ(bed.ui.jobs[0]->message, "The file is downloading...");
  EXPECT_TRUE(bed.ui.jobs[0]->closed);

  // The upload reads RAM at the offset only in offset dump view.
  bed.ui.hints.clear();
  bed.ui.logText.clear();
  bed.WriteRam(0x10, {0x0A});
  ASSERT_TRUE(bed.doc.Upload("up.mot", 0x0010, 0x0010, 1, true)) << bed.ui.logText;
  EXPECT_EQ(ReadBytes(home + "/up.mot"), "S10400100AE1\r\nS9030000FC\r\n");
  bed.doc.m_mcuInfo.offsetDumpView = 1;
  ASSERT_TRUE(bed.doc.Upload("up.mot", 0x0010, 0x0010, 1, true)) << bed.ui.logText;
  EXPECT_EQ(ReadBytes(home + "/up.mot"), "S10400105A91\r\nS9030000FC\r\n");
  EXPECT_TRUE(bed.ui.hints.empty());
  EXPECT_NE(bed.ui.logText.find(">UpLoad : "), std::string::npos) << bed.ui.logText;
  EXPECT_NE(bed.ui.logText.find(" Hex type : Motorola S format"), std::string::npos);
  EXPECT_EQ(bed.ui.jobs.back()->caption, "Upload progression");
  EXPECT_EQ(bed.ui.jobs.back()->message, "RAM data is uploading...");
  std::filesystem::current_path(home);
}

// A negative RAM offset difference both ways: the download writes below the
// file's addresses, the upload in offset dump view reads there and gives the
// file back as it was.
TEST_F(DocumentTransfer, ANegativeOffsetGoesBothWays) {
  const std::vector<std::uint8_t> bytes = Pattern(0x30, 10);
  const std::string intel = ":020000021000EC\r\n" +
                            hexrec::IntelRecord(0, 0xFFF8, bytes.data(), 8) + "\r\n" +
                            ":020000022000DC\r\n" +
                            hexrec::IntelRecord(0, 0x0000, bytes.data() + 8, 16) + "\r\n" +
                            ":00000001FF\r\n";
  // 0x1FFF8 .. 0x20017 in the file; 0x1000 lower in RAM.
  const std::string home = bed.Files().HomePath();
  WriteBytes(home + "/neg.hex", intel);
  bed.doc.m_mcuInfo.ramOffsetDiff1 = -0x1000;
  bed.doc.m_mcuInfo.offsetDumpView = 1;
  ASSERT_TRUE(bed.doc.Download("neg.hex", true)) << bed.ui.logText;
  EXPECT_EQ(bed.Ram(0x1EFF8, 24), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 24));
  ASSERT_TRUE(bed.doc.Upload("back.hex", 0x1FFF8, 0x20007, 0, true)) << bed.ui.logText;
  EXPECT_EQ(ReadBytes(home + "/back.hex"),
            ":020000021000EC\r\n" + hexrec::IntelRecord(0, 0xFFF8, bytes.data(), 8) + "\r\n" +
                ":020000022000DC\r\n" + hexrec::IntelRecord(0, 0x0000, bytes.data() + 8, 8) +
                "\r\n:00000001FF\r\n");
  ASSERT_TRUE(bed.doc.Upload("back.mot", 0x1FFF8, 0x20007, 1, true)) << bed.ui.logText;
  EXPECT_EQ(ReadBytes(home + "/back.mot"), hexrec::SRecord('2', 0x1FFF8, bytes.data(), 8) + "\r\n" +
                                               hexrec::SRecord('2', 0x20000, bytes.data() + 8, 8) +
                                               "\r\nS804000000FB\r\n");
}

TEST_F(DocumentTransfer, AFailedDownloadSendsNoHintButWritesItsText) {
  bed.ui.hints.clear();
  EXPECT_FALSE(bed.doc.Download(bed.Files().Temp("absent.hex"), true));
  EXPECT_TRUE(bed.ui.hints.empty());
  EXPECT_NE(bed.ui.logText.find(" Opening of file is failed."), std::string::npos) << bed.ui.logText;
  // A window that cannot be opened: nothing is sent, no earlier text is logged.
  bed.ui.logText.clear();
  bed.ui.jobWindowsCanOpen = false;
  WriteBytes(bed.Files().Temp("a.hex"), ":0100000011EE\r\n");
  EXPECT_FALSE(bed.doc.Download(bed.Files().Temp("a.hex"), true));
  EXPECT_EQ(bed.ui.logText, "");
  EXPECT_EQ(bed.Ram(0, 1)[0], 0xFF);
}

// A block whose sum the programmer does not confirm fails the download
// with an error of its own; it is never logged as a finished download.
TEST_F(DocumentTransfer, ABlockSumTheProgrammerDoesNotConfirmFailsWithItsError) {
  bed.Programmer().AddFault(MakeFault("code=32:sub=00:phase=close:data:times=1"));
  WriteBytes(bed.Files().Temp("a.hex"), ":0100000011EE\r\n:00000001FF\r\n");
  bed.ui.logText.clear();
  EXPECT_FALSE(bed.doc.Download(bed.Files().Temp("a.hex"), true));
  EXPECT_EQ(bed.ui.logText.find("finished"), std::string::npos) << bed.ui.logText;
  EXPECT_NE(bed.ui.logText.find(" Injustice data is received."), std::string::npos) << bed.ui.logText;
}

}  // namespace

// ---- The device dump ----

namespace {

class DumpTest : public DocumentTransfer {
 protected:
  // The log lines after the header of the last dump.
  std::string Log() const { return bed.ui.logText; }
};

TEST_F(DumpTest, TheFiveLayoutsAsTheGoldenLogs) {
  bed.WriteRam(0x100, Pattern(0x20, 5));
  bed.WriteRam(0x1100, Pattern(0x20, 6));
  bed.WriteRam(0x4100, Pattern(0x20, 7));
  for (BYTE layout = 0; layout <= 4; ++layout) {
    SCOPED_TRACE(int(layout));
    bed.ui.logText.clear();
    bed.ui.jobs.clear();
    ASSERT_TRUE(bed.doc.Dump(0x100, 0x11F, layout, true)) << bed.ui.logText;
    EXPECT_EQ(Log(), Golden("dump_layout" + std::to_string(layout) + ".log") + " *** finished ***\n\n");
    ASSERT_EQ(bed.ui.jobs.size(), 1u);
    EXPECT_TRUE(bed.ui.jobs[0]->cancelWindow);
    EXPECT_EQ(bed.ui.jobs[0]->caption, "Dumping...");
    EXPECT_TRUE(bed.ui.jobs[0]->closed);
    EXPECT_EQ(bed.ui.jobs[0]->eventRuns, 2);  // after every row
  }
}

TEST_F(DumpTest, RangesThatDoNotFitAreRefused) {
  struct Case {
    DWORD start, end;
    BYTE layout;
    const char* text;
  } cases[] = {
      {0x0010, 0x001E, 0, " Parameter error (02)"},
      {0x0008, 0x001F, 0, " Parameter error (01)"},
      {0x0FF0, 0x100F, 3, " Parameter error (02)"},
      {0x3FF0, 0x400F, 4, " Parameter error (02)"},
  };
  for (const Case& c : cases) {
    bed.ui.logText.clear();
    EXPECT_FALSE(bed.doc.Dump(c.start, c.end, c.layout, true));
    EXPECT_NE(Log().find(c.text), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Address"), std::string::npos) << Log();
  }
  bed.ui.logText.clear();
  EXPECT_TRUE(bed.doc.Dump(0x0FF0, 0x0FFF, 3, true)) << Log();
}

TEST_F(DumpTest, OffsetViewReadsAtTheOffsetAndPrintsTheAddressAsked) {
  bed.WriteRam(0x1000, {0x41, 0x42});
  bed.doc.m_mcuInfo.offsetDumpView = 1;
  bed.doc.m_mcuInfo.ramOffsetDiff1 = 0x1000;
  ASSERT_TRUE(bed.doc.Dump(0x0000, 0x000F, 0, true)) << Log();
  EXPECT_NE(Log().find(" 00000000H  41 42 FF"), std::string::npos) << Log();
  EXPECT_NE(Log().find("  AB..............\n"), std::string::npos) << Log();
}

TEST_F(DumpTest, CancelEndsTheDumpAfterTheCurrentRow) {
  bed.ui.whileJobRuns = [](test_support::FakeDocumentUi::Job& job) {
    if (job.eventRuns == 3) job.cancel = true;
  };
  ASSERT_TRUE(bed.doc.Dump(0x0000, 0x009F, 0, true)) << Log();  // ten rows
  EXPECT_NE(Log().find(" 00000020H "), std::string::npos) << Log();
  EXPECT_EQ(Log().find(" 00000030H "), std::string::npos) << Log();
  EXPECT_NE(Log().find(" *** finished ***"), std::string::npos) << Log();
  EXPECT_EQ(bed.ui.jobs.at(0)->closedAgain, 0);
  // A window that cannot open: nothing read, no text.
  bed.ui.logText.clear();
  bed.ui.jobWindowsCanOpen = false;
  EXPECT_FALSE(bed.doc.Dump(0x0000, 0x000F, 0, true));
  EXPECT_EQ(Log(), "");
}

}  // namespace

// ---- HXW planes and failures in the document ----

namespace {

std::string Hxw(char kind, DWORD start, DWORD end, const std::string& data) {
  std::string header = "KVZ-RC HXW file.\r\n";
  char fields[32];
  std::snprintf(fields, sizeof fields, "%08X %08X  %c", unsigned(start), unsigned(end), kind);
  header += fields;
  header.resize(512, ' ');
  return header + data;
}

// More words than one block: both planes in blocks of 2048 and a rest.
TEST_F(DocumentTransfer, HxwWordsGoIntoTheirTwoPlanesBlockByBlock) {
  struct Case {
    const char* name;
    BYTE dumpMode;
    char kind;
    DWORD plane;
    DWORD words;
  } cases[] = {{"9-bit", 3, '1', 0x1000, 3000}, {"10-bit", 4, '3', 0x4000, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bed.Record().dumpMode = c.dumpMode;
    const std::vector<std::uint8_t> raw = Pattern(2 * c.words, c.words);
    std::vector<std::uint8_t> low(c.words), high(c.words);
    for (DWORD i = 0; i < c.words; ++i) {
      const unsigned word = (raw[2 * i] | raw[2 * i + 1] << 8) & (c.kind == '1' ? 0x1FF : 0x3FF);
      low[i] = static_cast<std::uint8_t>(c.kind == '1' ? word & 0xFF : word & 0x1F);
      high[i] = static_cast<std::uint8_t>(c.kind == '1' ? word >> 8 : (word >> 5) & 0xFF);
    }
    std::string data;
    for (DWORD i = 0; i < c.words; ++i) {
      const unsigned word = (raw[2 * i] | raw[2 * i + 1] << 8) & (c.kind == '1' ? 0x1FF : 0x3FF);
      data.push_back(static_cast<char>(word & 0xFF));
      data.push_back(static_cast<char>(word >> 8));
    }
    const std::string path = bed.Files().Temp("w.hxw");
    WriteBytes(path, Hxw(c.kind, 0, c.words - 1, data));
    bed.doc.m_mcuInfo.ramOffsetDiff1 = 0;
    bed.ui.jobs.clear();
    ASSERT_TRUE(bed.doc.Download(path, true)) << bed.ui.logText;
    EXPECT_EQ(bed.Ram(0, c.words), low);
    EXPECT_EQ(bed.Ram(c.plane, c.words), high);
    ASSERT_EQ(bed.ui.jobs.size(), 1u);
    EXPECT_EQ(bed.ui.jobs[0]->progress.back(), 100);
    // A file of the other word kind is refused.
    bed.Record().dumpMode = c.dumpMode == 3 ? 4 : 3;
    EXPECT_FALSE(bed.doc.Download(path, true));
    EXPECT_NE(bed.ui.logText.find(" Format error (00)"), std::string::npos);
    // So is a file of bytes on this device.
    bed.ui.logText.clear();
    bed.Record().dumpMode = c.dumpMode;
    WriteBytes(path, Hxw('0', 0, c.words - 1, data));
    EXPECT_FALSE(bed.doc.Download(path, true));
    EXPECT_NE(bed.ui.logText.find(" Format error (00)"), std::string::npos);
  }
}

// A download that fails on the line closes its window before the text is
// there to be shown, and sends nothing after the failed block.
TEST_F(DocumentTransfer, AFailedBlockClosesTheWindowFirst) {
  std::string text;
  const std::vector<std::uint8_t> bytes = Pattern(0x2000, 9);
  for (DWORD a = 0; a < 0x2000; a += 16)
    text += hexrec::IntelRecord(0, static_cast<WORD>(a), bytes.data() + a, 16) + "\r\n";
  const std::string path = bed.Files().Temp("f.hex");
  WriteBytes(path, text);
  bed.doc.m_mcuInfo.ramOffsetDiff1 = 0;
  bed.WriteRam(0, std::vector<std::uint8_t>(0x2000, 0xFF));
  bed.Programmer().AddFault(MakeFault("code=32:sub=00:phase=close:status=1410:times=1"));
  bed.ui.logText.clear();
  bed.ui.hints.clear();
  EXPECT_FALSE(bed.doc.Download(path, true));
  // The block's data went to the programmer: the views are told.
  EXPECT_EQ(bed.ui.hints, std::vector<int>{HINT_RAM_CHANGED});
  EXPECT_TRUE(bed.ui.jobs.at(0)->closed);
  EXPECT_EQ(bed.ui.jobs.at(0)->closedAgain, 0);
  EXPECT_NE(bed.ui.logText.find(">DownLoad"), std::string::npos) << bed.ui.logText;
  EXPECT_EQ(bed.Ram(0x1FF0, 1)[0], 0xFF);
}

// Files of two blocks: Intel HEX, HXW bytes, HXW 9-bit words (one block a
// plane). `second` is where the second block goes in RAM.
struct TwoBlocks {
  const char* name;
  BYTE dumpMode;
  std::string file;
  DWORD second;
};
std::vector<TwoBlocks> TwoBlockFiles(const std::vector<std::uint8_t>& bytes) {
  std::string intel;
  for (DWORD a = 0; a < 0x1000; a += 16)
    intel += hexrec::IntelRecord(0, static_cast<WORD>(a), bytes.data() + a, 16) + "\r\n";
  intel += ":00000001FF\r\n";
  std::string words;
  for (DWORD i = 0; i < 0x800; ++i) {
    words.push_back(static_cast<char>(bytes[i]));
    words.push_back(static_cast<char>(bytes[0x800 + i] & 1));
  }
  return {{"Intel", 0, intel, 0x800},
          {"HXW bytes", 0, Hxw('0', 0, 0xFFF, std::string(bytes.begin(), bytes.end())), 0x800},
          {"HXW 9-bit words", 3, Hxw('1', 0, 0x7FF, words), 0x1000}};
}

// A Cancel pressed while the last block goes out comes too late to stop
// anything: the whole file is in programmer RAM and the download is done.
// One pressed before stops the download after the block that goes out.
TEST_F(DocumentTransfer, ACancelDuringTheLastBlockLeavesTheDownloadDone) {
  const std::vector<std::uint8_t> bytes = Pattern(0x1000, 12);
  bed.doc.m_mcuInfo.ramOffsetDiff1 = 0;
  for (const TwoBlocks& c : TwoBlockFiles(bytes)) {
    SCOPED_TRACE(c.name);
    bed.Record().dumpMode = c.dumpMode;
    const std::string path = bed.Files().Temp("two");
    WriteBytes(path, c.file);
    for (const bool late : {false, true}) {
      SCOPED_TRACE(late ? "during the last block" : "during the first block");
      bed.WriteRam(0, std::vector<std::uint8_t>(0x1800, 0xFF));
      bed.ui.jobs.clear();
      bed.ui.logText.clear();
      bed.ui.whileJobShows = [late](test_support::FakeDocumentUi::Job& job) {
        if (!late || job.progress.back() == 100) job.cancel = true;
      };
      EXPECT_EQ(bed.doc.Download(path, true), late) << bed.ui.logText;
      EXPECT_EQ(bed.ui.logText.find(CCancelableOperation::kCancelledText) == std::string::npos, late)
          << bed.ui.logText;
      EXPECT_EQ(bed.ui.logText.find(" *** finished ***") != std::string::npos, late) << bed.ui.logText;
      EXPECT_EQ(bed.Ram(c.second, 1)[0], late ? (c.dumpMode ? bytes[0x800] & 1 : bytes[0x800]) : 0xFF);
      if (late) {
        EXPECT_EQ(bed.Ram(0, 0x800), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 0x800));
      }
      EXPECT_EQ(bed.ui.jobs.at(0)->closedAgain, 0);
    }
  }
  bed.ui.whileJobShows = nullptr;
}

// A file that runs past the top of usable programmer RAM, by its own
// addresses, by the offset or by the high plane of its words, is refused
// with the range error before anything is written, although its first block
// would fit.
TEST_F(DocumentTransfer, AFileThatRunsPastTheRamIsRefusedBeforeItsFirstBlock) {
  const std::vector<std::uint8_t> bytes = Pattern(0x1000, 13);
  const DWORD top = bed.doc.m_mcuInfo.ramDataEnd;
  const DWORD below = top + 1 - 0x800;  // the last 2048 bytes
  std::string motorola;
  for (DWORD a = 0; a < 0x1000; a += 16)
    motorola += hexrec::SRecord('2', below + a, bytes.data() + a, 16) + "\r\n";
  motorola += "S804000000FB\r\n";
  const std::string data(bytes.begin(), bytes.end());
  const struct {
    const char* name;
    BYTE dumpMode;
    std::string file;
    DWORD offset;
    DWORD first;  // where the first block would go
  } cases[] = {
      {"S records past the top", 0, motorola, 0, below},
      {"HXW bytes moved past the top by the offset", 0, Hxw('0', 0, 0xFFF, data), below, below},
      {"HXW words whose high plane runs past the top", 3,
       Hxw('1', top + 1 - 0x1000, top - 0x800, data), 0, top + 1 - 0x1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bed.Record().dumpMode = c.dumpMode;
    bed.doc.m_mcuInfo.ramOffsetDiff1 = static_cast<int>(c.offset);
    const std::string path = bed.Files().Temp("past");
    WriteBytes(path, c.file);
    bed.WriteRam(c.first, std::vector<std::uint8_t>(0x800, 0xFF));
    bed.ui.logText.clear();
    bed.ui.hints.clear();
    const std::uint32_t frames = bed.Programmer().Frames();
    EXPECT_FALSE(bed.doc.Download(path, true));
    EXPECT_NE(bed.ui.logText.find(" Parameter error (02)"), std::string::npos) << bed.ui.logText;
    EXPECT_EQ(bed.Programmer().Frames(), frames);
    EXPECT_EQ(bed.Ram(c.first, 0x800), std::vector<std::uint8_t>(0x800, 0xFF));
    EXPECT_TRUE(bed.ui.hints.empty());
  }
}

}  // namespace
