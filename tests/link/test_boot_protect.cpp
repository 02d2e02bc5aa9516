// Boot area, status register, custom words and checksums, read-protect
// checks, B.P. bits and the CRC sum: frames and statuses against a
// programmer the test plays, and the state of a simulated target.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EntryTestBed.h"

namespace {

using namespace entry_test;
using platform_test::TempFolder;
using platform_test::WriteBytes;

// The fixture boot program: 32 data bytes at 0 whose sum is 0x7D0.
const std::string kBootFile = "BTK16110.MOT";
// The command has room for the sum's low byte only: 0x7D0 is sent as D0.
constexpr unsigned kBootBytes = 0x20, kBootSum = 0xD0;

// The boot version is taken from the file's name, so the same contents under another name stand
// for another version.
std::string CopyOfBootFile(const TempFolder& folder, const std::string& name) {
  const std::string path = folder / name;
  WriteBytes(path, platform_test::ReadBytes(FixturePath(kBootFile)));
  return path;
}

// ---------------------------------------------------------------------------
// Against a programmer played by the test

class BootCommands : public ScriptedBed {
 protected:
  // The base opens the port first. The algorithms 80 and 81 are chosen so that they can be
  // recognised in the frames' parameters, and RAM 0-3FFF is the limit the size tests work against.
  void SetUp() override {
    ScriptedBed::SetUp();
    Device().bootVersion.algorithm = 0x80;
    Device().bootDownload.algorithm = 0x81;
    host_.info.ramStart = 0;
    host_.info.ramDataEnd = 0x3FFF;
  }
  // The boot version query answers these characters (or this status).
  void DeviceVersion(const std::string& hexCharacters, unsigned status = 0) {
    // Captured by value, because the function is kept in `answer` and called after this one has
    // returned.
    answer = [=](const SentFrame& f) {
      return f.code == 0x87 ? Answer{status, hexCharacters} : Answer{};
    };
  }
  TempFolder folder_;
};

TEST_F(BootCommands, ANewerOrEqualBootVersionIsNotDownloadedAgain) {
  struct Case {
    const char* file;
    const char* device;  // the three characters' codes
    unsigned status;
    bool downloads;
  };
  // The device's version comes as character codes: 313033 is "103", equal to BTK16103, so nothing
  // is sent; 313030 is "100", older, so the file goes out. In the last two cases the query ends
  // with a status other than 0, and the download is made whatever the characters say.
  for (const Case& c : {Case{"BTK16103.MOT", "313033", 0, false},
                        Case{"BTK16103.MOT", "313030", 0, true},
                        Case{"BOOT.MOT", "303030", 0, false},  // no version in the name: 0
                        Case{"BTK16103.MOT", "313033", 0x01, true},
                        Case{"BTK16103.MOT", "", 0x4101, true}}) {
    DeviceVersion(c.device, c.status);
    programmer_.frames.clear();
    host_.downloads.clear();
    // BootDownload refuses to start on a status other than 0, so what the last case left must go.
    link_.m_status = 0;
    EXPECT_TRUE(link_.BootDownload(CopyOfBootFile(folder_, c.file), 0x100, true)) << c.file;
    EXPECT_EQ(Frames(0x87).size(), 1u);
    EXPECT_EQ(Frames(0x87)[0].params, "0080");
    EXPECT_EQ(host_.downloads.size(), c.downloads ? 1u : 0u) << c.file << " " << c.device;
    EXPECT_EQ(Frames(0x88).size(), c.downloads ? 1u : 0u);
  }
}

TEST_F(BootCommands, TheDownloadPlacesTheLowestAddressAtTheRamAddress) {
  EXPECT_TRUE(link_.BootDownload(CopyOfBootFile(folder_, kBootFile), 0x100, false));
  EXPECT_TRUE(Frames(0x87).empty());
  ASSERT_EQ(host_.downloads.size(), 1u);
  // The file's lowest address is 0, so the offset equals the RAM address.
  EXPECT_EQ(host_.downloads[0].second, 0x100u);
  ASSERT_EQ(Frames(0x88).size(), 1u);
  // 00, the RAM address, the length, the sum's low byte and the algorithm: 00 00000100 0020 D0 81,
  // sent without gaps.
  EXPECT_EQ(Frames(0x88)[0].params, platform::Format("00%08X%04X%02X81", {0x100, kBootBytes, kBootSum}));
}

TEST_F(BootCommands, AFileThatCannotBeDownloadedStopsBeforeAnythingIsSent) {
  const std::string noData = folder_ / "NODATA00.MOT";
  // Only a header and an end record: the file opens, but there is nothing to download.
  WriteBytes(noData, "S00B000042544B31363131301A\r\nS9030000FC\r\n");
  const std::string high = folder_ / "HIGHADDR.MOT";
  WriteBytes(high, "S1052000AABB75\r\nS9030000FC\r\n");
  const std::string boot = CopyOfBootFile(folder_, kBootFile);  // 0x20 bytes
  const std::string gaps = folder_ / "GAPS0000.MOT";  // 4 bytes over 0x1002
  WriteBytes(gaps, "S1052000AABB75\r\nS1053000CCDD21\r\nS9030000FC\r\n");
  struct Case {
    std::string path;
    DWORD ramAddress;
    DWORD status;
  };
  // The usable RAM ends at 3FFF. The boot file's 0x20 bytes from 3FE1 end at 4000; from FFFFFFF0
  // the end would wrap to a small address that looks as if it fitted. Two bytes from 3FFF also end
  // at 4000, and 0x1002 bytes from 3000 end at 4001. A missing file has a status of its own.
  for (const Case& c : {Case{folder_ / "MISSING0.MOT", 0, 0x400000},
                        Case{noData, 0, 0x2004},
                        Case{boot, 0x3FE1, 0x2004},       // one byte past the usable RAM
                        Case{boot, 0xFFFFFFF0, 0x2004},   // would run past the address space
                        Case{high, 0x3FFF, 0x2004},
                        Case{gaps, 0x3000, 0x2004}}) {  // its gap does not fit
    link_.m_status = 0;
    // Puts another command's text into the log message first, so the check for an empty header
    // shows that the failing download cleared it.
    theLogMessage.FormatRamClear(0, host_.info, 0);
    EXPECT_FALSE(link_.BootDownload(c.path, c.ramAddress, false)) << c.path;
    EXPECT_EQ(link_.m_status, c.status) << c.path;
    EXPECT_TRUE(host_.downloads.empty());
    EXPECT_EQ(theLogMessage.header, "") << "no earlier text is left";
  }
  EXPECT_TRUE(programmer_.frames.empty());
  link_.m_status = 0;
  // 0x1002 bytes from 2FFD end at 3FFE, inside the RAM, so it is the length over the gap that
  // counts and not the four data bytes.
  EXPECT_TRUE(link_.BootDownload(gaps, 0x2FFD, false)) << "the whole span fits";
  host_.downloads.clear();
  programmer_.frames.clear();
  link_.m_status = 0;
  // Raising the start to 100 makes FF the last address below it; the same file would fit at the
  // upper end.
  host_.info.ramStart = 0x100;
  EXPECT_FALSE(link_.BootDownload(boot, 0xFF, false)) << "below the usable RAM";
  EXPECT_EQ(link_.m_status, 0x2004u);
  EXPECT_TRUE(programmer_.frames.empty());
}

// The offset "RAM address - lowest address" wraps: a program linked above
// its RAM address is sent, and lands there.
TEST_F(BootCommands, AProgramLinkedAboveItsRamAddressIsSentWithAWrappingOffset) {
  const std::string high = folder_ / "HIGHADDR.MOT";
  WriteBytes(high, "S1052000AABB75\r\nS9030000FC\r\n");
  struct Case {
    DWORD ramAddress;
    DWORD offset;
  };
  // The data is at 2000. For RAM address 1000 the offset is 1000 - 2000 = FFFFF000 in 32 bits, and
  // 2000 + FFFFF000 wraps back to 1000. At 3FFE the two bytes just fill the RAM up to 3FFF.
  for (const Case& c : {Case{0x1000, 0xFFFFF000}, Case{0, 0xFFFFE000}, Case{0x3FFE, 0x1FFE},
                        Case{0x3000, 0x1000}}) {
    programmer_.frames.clear();
    host_.downloads.clear();
    link_.m_status = 0;
    EXPECT_TRUE(link_.BootDownload(high, c.ramAddress, false)) << c.ramAddress;
    ASSERT_EQ(host_.downloads.size(), 1u);
    EXPECT_EQ(host_.downloads[0].second, c.offset);
    // The cast keeps the sum to 32 bits, so that it wraps as the address does.
    EXPECT_EQ(DWORD(0x2000 + host_.downloads[0].second), c.ramAddress) << "lands on the RAM address";
    ASSERT_EQ(Frames(0x88).size(), 1u);
    // Two bytes, AA + BB = 165, of which 65 is sent.
    EXPECT_EQ(Frames(0x88)[0].params, platform::Format("00%08X00026581", {c.ramAddress}));
  }
}

TEST_F(BootCommands, AFailedRamWriteSendsNoDownloadCommand) {
  struct Case {
    DWORD leftStatus;  // what the download job leaves in the link
    DWORD status;
  };
  // A download job that fails without a status gets the sum mismatch; a status it has set itself
  // is kept, as it tells more.
  for (const Case& c : {Case{0, kStatusBootSumMismatch}, Case{0x1400, 0x1400}}) {
    host_.download = [&](const std::string&, DWORD) {
      link_.m_status = c.leftStatus;
      return false;
    };
    link_.m_status = 0;
    EXPECT_FALSE(link_.BootDownload(CopyOfBootFile(folder_, kBootFile), 0, false));
    EXPECT_EQ(link_.m_status, c.status);
  }
  EXPECT_TRUE(Frames(0x88).empty());
  // Checked after the loop, so this is the text of the last case, status 1400.
  EXPECT_EQ(theLogMessage.text, " Format error (00)\n");
}

TEST_F(BootCommands, StatusReadWithoutItsUnitSendsNoStatusCommand) {
  // Replaces the programmer's whole answer function, not the bed's `answer`, because the bed
  // serves the unit code read itself before it asks `answer`. Every other frame would succeed
  // here, so a status command sent in spite of the failure would show up in the frames.
  programmer_.answer = [](const SentFrame& f) {
    return f.code == 0x10 ? Answer{0x4101} : Answer{0, "1234"};
  };
  EXPECT_FALSE(link_.StatusRead());
  EXPECT_TRUE(Frames(0x89).empty());
}

// Guarded members send nothing while the status word is not 0, a detail
// of a success included.
TEST_F(BootCommands, GuardedCommandsRefuseAnyStatusButZero) {
  // Each call is wrapped into the same signature, so one loop can test them all. BootDownload gets
  // a file that exists, so that its refusal cannot come from a missing one.
  const std::vector<std::pair<const char*, std::function<bool()>>> guarded = {
      {"BootRead", [&] { return link_.BootRead(0x1000, 0x1FFF, 0); }},
      {"BootVersion", [&] { return link_.BootVersion(); }},
      {"BootDownload", [&] { return link_.BootDownload(FixturePath(kBootFile), 0, true); }},
      {"ProtectBitWrite", [&] { return link_.ProtectBitWrite(0, 0); }},
      {"CustomProgram", [&] { return link_.CustomProgram(0, 0, 0); }},
      {"CustomRead", [&] { return link_.CustomRead(0, 0); }},
      {"ChecksumRead", [&] { return link_.ChecksumRead(0, 0); }},
      {"ChecksumProgram", [&] { return link_.ChecksumProgram(0, 0, 0, 0, 0); }},
      {"CheckBlockReadProtect", [&] { return link_.CheckBlockReadProtect(0, 0); }},
      {"BpBitSet", [&] { return link_.BpBitSet(0, 0, 0); }},
      {"CrcSumRead", [&] { return link_.CrcSumRead(0, 0xFF); }},
  };
  for (const auto& [name, call] : guarded) {
    // Set anew for each call; a refused member must also leave the value as it found it.
    link_.m_status = 0x16;
    EXPECT_FALSE(call()) << name;
    EXPECT_EQ(link_.m_status, 0x16u) << name;
  }
  EXPECT_TRUE(programmer_.frames.empty());
  EXPECT_TRUE(host_.downloads.empty());
}

TEST_F(BootCommands, ChecksumProgramCutsTheChecksumToTheDataWidth) {
  struct Case {
    BYTE dumpMode;
    unsigned sent;
  };
  // The same checksum 1234 each time: dump mode 4 sends 0234, mode 3 only the low byte 0034, and
  // mode 0 the whole word.
  for (const Case& c : {Case{4, 0x0234}, Case{3, 0x0034}, Case{0, 0x1234}}) {
    Device().dumpMode = c.dumpMode;
    programmer_.frames.clear();
    EXPECT_TRUE(link_.ChecksumProgram(0xFFFC, 0, 0xFFFB, 0x1234, 0));
    ASSERT_EQ(Frames(0x8B).size(), 1u);
    EXPECT_EQ(Frames(0x8B)[0].Field(5, 2), c.sent);
  }
}

// Protection as one word, in which a cleared bit means that its area is protected. The areas "ALL"
// and "all" have bits of their own, in both spellings.
class ProtectChecks : public ScriptedBed {
 protected:
  void SetUp() override {
    ScriptedBed::SetUp();
    host_.info.protectAreas = {{"ALL", 0, 0, 0x0001},
                               {"00004000-00007FFF", 0x4000, 0x7FFF, 0x0002},
                               {"00008000-0000FFFF", 0x8000, 0xFFFF, 0x0004},
                               {"all", 0, 0, 0x0100}};
  }
  void ProtectWord(unsigned word, unsigned status = 0) {
    answer = [=](const SentFrame& f) {
      return f.code == 0x8C ? Answer{status, platform::Format("%04X", {word})} : Answer{};
    };
  }
};

TEST_F(ProtectChecks, ProtectedAreasAreListedAndAnOverlapFails) {
  struct Case {
    unsigned word;
    DWORD start, end;
    bool passes;
    const char* list;
  };
  // FEFE clears just the two ALL bits and passes. FFFD clears bit 2: the area 4000-7FFF is listed
  // in any case, but the check fails only if the range touches it, as 4100-4200 does and 8000-8FFF
  // does not. FFF9 clears bits 2 and 4, and a range over both areas lists both.
  for (const Case& c : {Case{0xFFFF, 0x4000, 0xFFFF, true, ""},
                        Case{0xFEFE, 0x4000, 0xFFFF, true, ""},  // ALL areas are not tested
                        Case{0xFFFD, 0x8000, 0x8FFF, true, " 00004000H-00007FFFH\n"},
                        Case{0xFFFD, 0x4100, 0x4200, false, " 00004000H-00007FFFH\n"},
                        Case{0xFFF9, 0x3000, 0x10000, false,
                             " 00004000H-00007FFFH\n 00008000H-0000FFFFH\n"}}) {
    ProtectWord(c.word);
    link_.m_status = 0;
    EXPECT_EQ(link_.CheckReadProtect(c.start, c.end, 0), c.passes) << std::hex << c.word;
    EXPECT_EQ(host_.info.protectListText, c.list);
    if (!c.passes) {
      EXPECT_EQ(link_.m_status, kStatusReadProtection);
      EXPECT_EQ(theLogMessage.text,
                std::string(" Read protect enabled.\n\n [Protect Block]\n") + c.list + "\n");
    }
  }
  // The word 0 would mean that everything is protected, but the read itself failed: the check must
  // fail without listing areas from a word that is not valid.
  ProtectWord(0, 0x4101);
  EXPECT_FALSE(link_.CheckReadProtect(0x4000, 0x4FFF, 0));
  EXPECT_EQ(host_.info.protectListText, "");
}

TEST_F(ProtectChecks, TheBlockCheckTestsOnlyBlocksBelowTheSeriesLimit) {
  Device().protect4BitBit = 0x000F;
  // All four bits of the mask 000F are 0 in this word, so the block counts as protected wherever
  // the check is made; what decides the cases is the block's address.
  ProtectWord(0xFFF0);
  struct Case {
    BYTE dumpMode;
    DWORD block;
    DWORD status;
  };
  // With dump mode 3 the limit is 1000: 0FFF is tested, 1000 no longer is. With mode 0 it is
  // higher, so 1000 is still tested and 4000 is not.
  for (const Case& c : {Case{3, 0x1000, 0}, Case{3, 0x0FFF, kStatusBlockReadProtected},
                        Case{0, 0x1000, kStatusBlockReadProtected}, Case{0, 0x4000, 0}}) {
    Device().dumpMode = c.dumpMode;
    link_.m_status = 0;
    EXPECT_EQ(link_.CheckBlockReadProtect(0x3FF00, c.block), c.status == 0);
    EXPECT_EQ(link_.m_status, c.status);
  }
}

// ---------------------------------------------------------------------------
// On the emulated programmer

using BootOnTarget = EmulatedBed;

// KM16X64 on the serial unit: boot version and boot download commands,
// the boot program BTK16110.MOT (version 0x110) at RAM address 0x70000,
// clear of the flash image the MCU offset puts at RAM 0.
class SerialUnitDevice : public EmulatedBed {
 protected:
  // Start comes first, since it loads the device information in which the flag is then set.
  void Prepare(const std::vector<std::string>& presets) {
    Start("MCU16.TBL", "KM16X64", 2, presets);
    host_.info.bootDownloadReady = 1;
  }
  std::uint32_t Downloads() {
    // Counted on the target itself, so a download is seen by its effect and not by the frames
    // sent.
    return OnTarget([](emu::TargetDevice& t) { return t.bootDownloads; });
  }
};

TEST_F(SerialUnitDevice, PreparationDownloadsAnOlderDevicesBootProgram) {
  // 10F is one below the file's 110 when read as hex digits, so the file is newer.
  Prepare({"boot-version=10F"});
  ASSERT_TRUE(Link().PrepareDevice(Block(0xF00000, 0xF0FFFF), 0x83));
  EXPECT_EQ(Downloads(), 1u);
  // The preparation left the boot program in RAM at 70000; the target must have received these
  // same bytes.
  const auto expected = emu_->programmer.ReadRam(0x70000, kBootBytes);
  EXPECT_TRUE(OnTarget([&](emu::TargetDevice& t) { return t.bootProgram == expected; }));
  EXPECT_TRUE(Link().BootVersion());
  // The simulated target goes on reporting its preset version after the download.
  EXPECT_NE(theLogMessage.text.find(" Version : Ver.1.0F"), std::string::npos);
}

TEST_F(SerialUnitDevice, PreparationLeavesACurrentBootProgram) {
  // The same version as the file's, so an equal version must not cause a download.
  Prepare({"boot-version=110"});
  ASSERT_TRUE(Link().PrepareDevice(Block(0xF00000, 0xF0FFFF), 0x83));
  EXPECT_EQ(Downloads(), 0u);
  // The document's boot download does not ask for the version.
  ASSERT_TRUE(Link().BootDownload(FixturePath(kBootFile), 0x1000, false));
  // The only download of this test is the direct one with the version check turned off.
  EXPECT_EQ(Downloads(), 1u);
}

TEST_F(BootOnTarget, BootReadCopiesTheBootAreaIntoRam) {
  Start("FLASH8.TBL", "KF8A100", 1);
  Device().deviceManualEntry = 0;
  ASSERT_TRUE(Link().PrepareDevice(Block(0x1000, 0x1FFF, 1), 0x86));
  // A blank device answers the entry with 6 (all area erased): the guarded
  // read after the preparation still runs.
  ASSERT_TRUE(Link().BootRead(0x1000, 0x1FFF, 0x2000)) << theLogMessage.text;
  // 0x1000 blank bytes of FF add up to FF000, and the low 16 bits are shown.
  EXPECT_NE(theLogMessage.text.find(" Checksum        F000H"), std::string::npos);
  // This device stores the low byte first, so the word 0201 is found as 01 02 in RAM after the
  // second read.
  ASSERT_TRUE(Link().CustomProgram(0x1000, 0x0201, 1));
  ASSERT_TRUE(Link().BootRead(0x1000, 0x1FFF, 0x2000));
  const auto ram = emu_->programmer.ReadRam(0x2000, 0x1000);
  EXPECT_EQ(ram[0], 0x01);
  EXPECT_EQ(ram[1], 0x02);
  EXPECT_EQ(ram[2], 0xFF);
  // 1 + 2 + 0xFFE * 0xFF = 0xFEE05: its low 16 bits.
  EXPECT_NE(theLogMessage.text.find(" Checksum        EE05H"), std::string::npos);
}

TEST_F(BootOnTarget, ReadProtectionFoundAndNotFound) {
  // KF8A100: ROM-protect areas 4000-7FFF (bit 2) and 8000-FFFF (bit 4),
  // the protect word at its "Read protect address" 0.
  Start("FLASH8.TBL", "KF8A100", 1, {"word=0:FFFD"});
  Device().deviceManualEntry = 0;
  ASSERT_EQ(host_.info.hasProtectRange, 1);
  // The preparation of the device passes although the area is protected; it is PrepareBlockCommand
  // that finds it for its block.
  ASSERT_TRUE(Link().PrepareDevice(Block(0x4000, 0x7FFF), 0x8200));
  EXPECT_FALSE(Link().PrepareBlockCommand(Block(0x4000, 0x7FFF)));
  EXPECT_EQ(Link().m_status, kStatusReadProtection);
  EXPECT_NE(theLogMessage.text.find(" 00004000H-00007FFFH"), std::string::npos);
  // The failed check leaves its status in the link, which would stop the next command.
  Link().m_status = 0;
  // FFFD leaves bit 4 set, so the second area is free.
  EXPECT_TRUE(Link().PrepareBlockCommand(Block(0x8000, 0xFFFF)));
}

TEST_F(BootOnTarget, BlockReadProtectionStopsThePreparation) {
  // KF8B200: "[4Bit Protect Check]" word at 3FF00, bits 000F.
  Start("FLASH8.TBL", "KF8B200", 1, {"word=3FF00:FFF0"});
  // Here the preparation of the device itself fails: the word FFF0 has all four bits of the mask
  // 000F cleared. The message has no block list, unlike that of the area check.
  EXPECT_FALSE(Link().PrepareDevice(Block(0, 0x1FFFF), 0x8200));
  EXPECT_EQ(Link().m_status, kStatusBlockReadProtected);
  EXPECT_EQ(theLogMessage.text, " Read protect enabled.\n");
}

TEST_F(BootOnTarget, ProtectionBitAndChecksumWordsReachTheTarget) {
  // KF8B200: "Read protect address" 3FFE0, bit 0080; big endian words.
  Start("FLASH8.TBL", "KF8B200", 1);
  ASSERT_TRUE(Link().PrepareDevice(Block(0, 0x1FFFF), 0x8B));
  // FF7F has just the bit 0080 cleared, which is this device's protection bit.
  EXPECT_TRUE(Link().ProtectBitWrite(0x3FFE0, 0xFF7F));
  EXPECT_EQ(OnTarget([](emu::TargetDevice& t) { return t.ReadProtectWord(); }), 0xFF7F);
  // The checksum's word at 3FFFC lies behind the summed range 0-3FFFB, so the stored value does
  // not change the sum it stands for.
  EXPECT_TRUE(Link().ChecksumProgram(0x3FFFC, 0, 0x3FFFB, 0xBEEF, 0));
  EXPECT_TRUE(Link().ChecksumRead(0x3FFFC, 0));
  EXPECT_NE(theLogMessage.text.find(" Data sum        BEEFH"), std::string::npos);
  // Big endian: the high byte of BEEF is at the lower address.
  EXPECT_EQ(OnTarget([](emu::TargetDevice& t) { return t.Byte(0x3FFFC); }), 0xBE);
}

TEST_F(BootOnTarget, BpBitsAreReadAndWrittenOnTheTarget) {
  // KF8A100: one BP block at 1000 in "[BPbitSet Comm. BOOT]".
  Start("FLASH8.TBL", "KF8A100", 1, {"bp-on=1000"});
  Device().deviceManualEntry = 0;
  ASSERT_TRUE(Link().PrepareDevice(Block(0x1000, 0x1FFF, 1), 0x8D));
  // With 0 as second argument the bit is only read, and the preset shows as on; the call with 1
  // further down sets it.
  EXPECT_TRUE(Link().BpBitSet(0x1000, 0, 1));
  EXPECT_EQ(Link().m_bpStatus, 1);
  EXPECT_NE(theLogMessage.text.find(" BP bit           ON"), std::string::npos);
  // The bit is turned off in between, as the preset had it on: otherwise the last check would pass
  // even if the write did nothing.
  DebugBitSetParams off;
  off.address = 0x1000, off.algorithm = 0x72, off.mode = 3;
  EXPECT_TRUE(Link().DebugBpBitSet(off));
  EXPECT_EQ(off.resultStatus, 0u);
  EXPECT_FALSE(OnTarget([](emu::TargetDevice& t) { return t.BpOn(0x1000); }));
  EXPECT_TRUE(Link().BpBitSet(0x1000, 1, 1));
  EXPECT_TRUE(OnTarget([](emu::TargetDevice& t) { return t.BpOn(0x1000); }));
}

TEST_F(BootOnTarget, StatusRegisterAndCrcComeFromTheTarget) {
  // The preset word makes the two bytes read below differ from blank flash; without it the erase
  // would leave the CRC as it was.
  Start("MCU16.TBL", "KM16X64", 2, {"srd=1234", "word=F00000:3412"});
  ASSERT_TRUE(Link().PrepareDevice(Block(0xF00000, 0xF0FFFF), 0x8E));
  EXPECT_TRUE(Link().StatusRead());
  EXPECT_NE(theLogMessage.text.find(" SRD : 1234H"), std::string::npos);
  EXPECT_TRUE(Link().CrcSumRead(0xF00000, 0xF00001));
  // Copied, because the next command writes its own text into the same message.
  const std::string crc = theLogMessage.text;
  // The CRC changes with the target's flash content.
  OnTarget([](emu::TargetDevice& t) { return t.Erase(0xF00000, 0xF0FFFF); });
  EXPECT_TRUE(Link().CrcSumRead(0xF00000, 0xF00001));
  // The texts are compared instead of a fixed value, so the test shows that the CRC follows the
  // flash, not which CRC it is.
  EXPECT_NE(theLogMessage.text, crc);
  EXPECT_NE(theLogMessage.text.find(">CRC Sum Read"), std::string::npos);
}

}  // namespace
