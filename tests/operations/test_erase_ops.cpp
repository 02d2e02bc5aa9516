// Every erase variant on the fixture devices that have it, a locked block,
// and the requests that must send nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DeviceTestBed.h"
#include "emulator/Fault.h"
#include "link/LinkStatus.h"
#include "operations/Offsets.h"

namespace {

using device_test::DeviceBed;
using device_test::kKF8A100;
using device_test::kKF8B200;
using device_test::kKM16X64;

// The device's erase block of an area and kind (with its first address,
// when given).
CEraseBlock ListBlock(const CWinKVZDoc& doc, int area, BYTE kind, DWORD start = 0xFFFFFFFF) {
  // The first match in list order wins. A `start` of 0xFFFFFFFF matches every first address, so
  // callers that want one particular block among several of the same kind, such as the one at
  // 0x8000, must pass it.
  for (const CEraseBlock& b : doc.m_mcuInfo.eraseBlocks)
    if (b.area == area && b.kind == kind && (start == 0xFFFFFFFF || b.start == start)) return b;
  // ADD_FAILURE marks the test as failed but does not leave the function; an ASSERT cannot be used
  // here because the function returns a value. The caller goes on with an empty block.
  ADD_FAILURE() << "no erase block of kind " << int(kind);
  return {};
}

// Builds a request by hand instead of taking it from the device's list, so a test can ask for
// kinds, names and addresses the list lacks. Range, size and zero-write members are left for the
// caller to set.
CEraseBlock Request(int area, BYTE kind, DWORD address, const std::string& name) {
  CEraseBlock b;
  b.area = area;
  b.kind = kind;
  b.address = address;
  b.eraseTypeName = name;
  return b;
}

// Programs first .. last from RAM at the same addresses (MCU offset 0) or
// at `ram`.
void ProgramSome(DeviceBed& bed, DWORD first, DWORD last, int area = 0) {
  // The RAM address depends on mcuOffsetDiff1 at the time of the call, so a test that changes the
  // offset must do so before it programs.
  const DWORD ram = McuToRam(first, bed.doc.m_mcuInfo.mcuOffsetDiff1);
  // Both ends are inclusive: 0x8000 to 0x80FF gives 0x100 bytes. The first address also goes into
  // the pattern.
  bed.WriteRam(ram, DeviceBed::Pattern(last - first + 1, first));
  CommandParams program = DeviceBed::Range(0x83, first, last, area);
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_TRUE(bed.doc.Program(program, true, false)) << theLogMessage.text;
}

// One byte other than 0xFF is enough for false. A false result therefore shows that the range was
// not fully erased, not that its data is intact.
bool IsBlank(DeviceBed& bed, DWORD first, DWORD last) {
  const std::vector<std::uint8_t> bytes = bed.Flash(first, last - first + 1);
  for (std::uint8_t b : bytes)
    if (b != 0xFF) return false;
  return true;
}

TEST(Erase, EveryVariantOfTheFixtureDevices) {
  struct Range {
    DWORD first, last;
    int area;
  };
  struct Case {
    const char* name;
    const device_test::FixtureDevice* device;
    // A function rather than a ready block, because ListBlock reads the document of a bed that
    // exists only once the case runs.
    std::function<CEraseBlock(DeviceBed&)> request;
    // The range 0x1FF00 to 0x200FF lies on both sides of the block start 0x20000, so the erase has
    // to blank both neighbours. Cases with an empty list have no blank check and rest on the log,
    // the counts and the hint.
    std::vector<Range> programmed;  // programmed first, blank afterwards
    const char* logged;
    // The record without "F-Qz erase"; these erases prepare nothing, so the
    // target is entered by the script's ENTRY ON first.
    bool genericBootOnly = false;
    // Compared with the growth of the program count during the erase, not with its total.
    int zeroWrites = 0;             // programs counted by the erase
  };
  const Case cases[] = {
      {"single block erase", &kKF8A100,
       [](DeviceBed& b) { return ListBlock(b.doc, 0, ERASEKIND_BLOCK, 0x8000); },
       {{0x8000, 0x80FF, 0}}, ">Erase : "},
      {"single all erase of BOOT", &kKF8A100,
       [](DeviceBed& b) { return ListBlock(b.doc, 1, ERASEKIND_ALL); }, {{0x1000, 0x10FF, 1}},
       " Flash type : BOOT"},
      {"list erase over the block erases", &kKF8A100,
       [](DeviceBed&) {
         // 0x4000 to 0xFFFF takes in the blocks at 0x4000 and 0x8000, and a piece of each is
         // programmed beforehand, so erasing only one of them fails the case.
         CEraseBlock r = Request(0, ERASEKIND_BLOCK_RANGE, 0, "Blocks");
         r.rangeStart = 0x4000;
         r.rangeEnd = 0xFFFF;
         return r;
       },
       {{0x4000, 0x40FF, 0}, {0x8000, 0x80FF, 0}}, "[Erase Block]\n  00004000-00007FFF\n"},
      {"selected-blocks erase", &kKF8B200,
       [](DeviceBed& b) { return ListBlock(b.doc, 0, ERASEKIND_ALL_RANGE); },
       {{0x1FF00, 0x200FF, 0}}, ">Erase : "},
      {"protected-list erase", &kKF8B200,
       [](DeviceBed& b) { return ListBlock(b.doc, 0, ERASEKIND_BLOCK_RANGE); }, {},
       " Erase type : All Erase\n"},
      {"zero-write erase", &kKF8B200,
       [](DeviceBed&) {
         CEraseBlock r = Request(0, ERASEKIND_BLOCK, 0x20000, "00020000-0003FFFF");
         // 0x20000 + 0x20000 - 1 = 0x3FFFF, the end given in the name. The zero write covers just
         // the first 0x100 bytes and should add one program to the count.
         r.size = 0x20000;
         r.zeroWriteStart = 0x20000;
         r.zeroWriteSize = 0x100;
         return r;
       },
       {{0x20000, 0x200FF, 0}}, " Erase type : 00020000-0003FFFF", false, 1},
      {"record-type erase", &kKF8B200,
       [](DeviceBed&) { return Request(0, ERASEKIND_BLOCK, 0x20000, "00020000-0003FFFF"); },
       {{0x20000, 0x200FF, 0}}, ">Erase : ", true},
      {"whole-list erase", &kKF8B200,
       [](DeviceBed& b) { return ListBlock(b.doc, 0, ERASEKIND_BLOCK_RANGE); }, {},
       " Erase type : All Erase\n", true},
      {"single erase of a serial unit", &kKM16X64,
       [](DeviceBed& b) { return ListBlock(b.doc, 0, ERASEKIND_ALL); },
       {{0xF00000, 0xF000FF, 0}}, " Erase type : All Erase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a bed of its own, because the erase counts below are compared with exactly 1
    // and some cases change the device record or the offset.
    DeviceBed bed(*c.device);
    ASSERT_TRUE(bed.Start()) << theLogMessage.text;
    CMcuInfo& info = bed.doc.m_mcuInfo;
    if (info.CanDeviceEntry(info.selectedDevice)) {
      ASSERT_TRUE(bed.EnterByHand());
    }
    // Has to come before ProgramSome, which maps 0xF00000 to a RAM address through this
    // difference.
    if (c.device == &kKM16X64) info.mcuOffsetDiff1 = McuOffsetDifference(0x20000, 0xF00000);
    if (c.genericBootOnly) bed.Record().eraseNormal.fqzErase = 0;
    for (const Range& r : c.programmed) ProgramSome(bed, r.first, r.last, r.area);
    // Without this check a range that was never programmed would pass as erased.
    for (const Range& r : c.programmed) ASSERT_FALSE(IsBlank(bed, r.first, r.last));
    if (c.genericBootOnly) {
      const int d = info.selectedDevice;
      // Made after the programming, so that this entry is the last operation before the erase.
      ASSERT_TRUE(bed.doc.DeviceEntry(info.GetNormalStart(d), info.GetEntryAlgorithm1(d), 0, false));
    }
    // Taken after the set-up, whose own programs are counted too. Clearing the log and the hints
    // likewise keeps set-up output from satisfying the checks below.
    const int programs = bed.Counts(COUNT_PROGRAM).executions;
    bed.ui.logText.clear();
    bed.ui.hints.clear();

    EXPECT_TRUE(bed.doc.Erase(c.request(bed), true)) << bed.ui.logText;
    for (const Range& r : c.programmed) EXPECT_TRUE(IsBlank(bed, r.first, r.last)) << r.first;
    EXPECT_NE(bed.ui.logText.find(c.logged), std::string::npos) << bed.ui.logText;
    EXPECT_NE(bed.ui.logText.find(" *** finished ***"), std::string::npos) << bed.ui.logText;
    EXPECT_EQ(bed.Counts(COUNT_ERASE).executions, 1);
    EXPECT_EQ(bed.Counts(COUNT_ERASE).normal, 1);
    EXPECT_EQ(bed.Counts(COUNT_PROGRAM).executions - programs, c.zeroWrites);
    // The count is also looked up in the profile, where it is kept as eight-digit text.
    EXPECT_EQ(bed.ProfileCount("Erase Total Normal Count"), "00000001");
    EXPECT_NE(std::count(bed.ui.hints.begin(), bed.ui.hints.end(), HINT_COUNT_CHANGED), 0);
    EXPECT_EQ(bed.ui.cursorDepth, 0);
  }
}

TEST(Erase, ALockedBlockStaysAsItIs) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  ProgramSome(bed, 0x4000, 0x40FF);
  ProgramSome(bed, 0x8000, 0x80FF);
  // A copy, so the loop changes the lock states to be written and not the document's own list.
  std::vector<CLockBlock> locks = bed.doc.m_mcuInfo.lockBlocks;
  for (CLockBlock& l : locks) l.lockState = l.address == 0x8000 ? 1 : 0;
  ASSERT_TRUE(bed.doc.WriteLockBits(locks, 0)) << theLogMessage.text;

  // The single erase of the locked block fails with the erase error.
  bed.ui.logText.clear();
  EXPECT_FALSE(bed.doc.Erase(ListBlock(bed.doc, 0, ERASEKIND_BLOCK, 0x8000), true));
  EXPECT_NE(bed.ui.logText.find(" Erase Error (01)"), std::string::npos) << bed.ui.logText;
  EXPECT_FALSE(IsBlank(bed, 0x8000, 0x80FF));

  // The list erase erases the other block and lists the locked one.
  bed.ui.logText.clear();
  CEraseBlock list = Request(0, ERASEKIND_BLOCK_RANGE, 0, "Blocks");
  // The range holds both programmed blocks, the unlocked one at 0x4000 and the locked one at
  // 0x8000.
  list.rangeStart = 0x4000;
  list.rangeEnd = 0xFFFF;
  EXPECT_FALSE(bed.doc.Erase(list, true));
  EXPECT_TRUE(IsBlank(bed, 0x4000, 0x40FF));
  EXPECT_FALSE(IsBlank(bed, 0x8000, 0x80FF));
  EXPECT_NE(bed.ui.logText.find("[Erase Error Block]\n  00008000-0000FFFF\n"), std::string::npos)
      << bed.ui.logText;
  // Counts go by call, not by block: the list erase is one execution and one error, although it
  // did blank the block at 0x4000.
  EXPECT_EQ(bed.Counts(COUNT_ERASE).executions, 2);
  EXPECT_EQ(bed.Counts(COUNT_ERASE).errors, 2);
}

TEST(Erase, RequestsWithoutAnythingToEraseSendNothing) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  // Read after the start and the entry, which talk to the programmer themselves. The same number
  // at the end shows that none of the three requests sent a frame.
  const std::uint32_t frames = bed.Programmer().Frames();
  struct Case {
    const char* name;
    CEraseBlock request;
    // Whether the refused request still counts as an execution and an error.
    bool counted;
    const char* logged;
  } cases[] = {
      {"erase type name none", Request(0, ERASEKIND_ALL, 0x4000, "none"), false,
       " The address appointment is not correct."},
      {"erase type 4", Request(0, 4, 0x4000, "All Erase"), true, " Argument is unjust."},
      {"address outside every area", Request(0, ERASEKIND_BLOCK, 0x50000, "00050000-0005FFFF"),
       true, " Parameter error (01)"},
  };
  // The cases share one bed, so the expected count runs on: 0 after the name "none", 1 after type
  // 4, 2 after the outside address.
  int counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bed.ui.logText.clear();
    EXPECT_FALSE(bed.doc.Erase(c.request, true));
    EXPECT_NE(bed.ui.logText.find(c.logged), std::string::npos) << bed.ui.logText;
    if (c.counted) ++counted;
    EXPECT_EQ(bed.Counts(COUNT_ERASE).errors, counted);
    EXPECT_EQ(bed.Counts(COUNT_ERASE).executions, counted);
  }
  EXPECT_EQ(bed.Programmer().Frames(), frames);
}

TEST(Erase, AFailedZeroWriteSkipsTheEraseButEndsTheEntry) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  ProgramSome(bed, 0x20000, 0x200FF);
  CEraseBlock request = Request(0, ERASEKIND_BLOCK, 0x20000, "00020000-0003FFFF");
  request.size = 0x20000;
  request.zeroWriteStart = 0x50000;  // outside the flash: the zero write is refused
  request.zeroWriteSize = 0x100;
  // The baseline is read after ProgramSome, so that only entries ended by the erase call can raise
  // the number.
  const DWORD entriesOff = bed.OnTarget([](emu::TargetDevice& t) { return t.entriesOff; });
  bed.ui.logText.clear();
  EXPECT_FALSE(bed.doc.Erase(request, true));
  // The programmed bytes are still there, which shows that the block erase did not run after the
  // refused zero write.
  EXPECT_FALSE(IsBlank(bed, 0x20000, 0x200FF));
  EXPECT_NE(bed.ui.logText.find(">Erase : "), std::string::npos) << bed.ui.logText;
  EXPECT_NE(bed.ui.logText.find(" Parameter error (01)"), std::string::npos) << bed.ui.logText;
  EXPECT_GT(bed.OnTarget([](emu::TargetDevice& t) { return t.entriesOff; }), entriesOff);
  EXPECT_EQ(bed.Counts(COUNT_ERASE).errors, 1);
}

// An erase that ends in a program defect ends in one of its zero write: its
// text says "00h program defect" and, unless the erase is logged (which
// clears the status word), the link is left with the zero-write defect.
TEST(Erase, AProgramDefectLeavesTheZeroWriteDefect) {
  struct Case {
    const char* name;
    const device_test::FixtureDevice* device;
    std::function<CEraseBlock(DeviceBed&)> request;  // also sets the defect up
  };
  const Case cases[] = {
      {"the zero write of a zero-write erase", &kKF8B200,
       [](DeviceBed& b) {
         CEraseBlock r = Request(0, ERASEKIND_BLOCK, 0x20000, "00020000-0003FFFF");
         r.size = 0x20000;
         // The zero write must cover 0x20010, where the stuck bit is placed; 0x20000 to 0x200FF
         // does.
         r.zeroWriteStart = 0x20000;
         r.zeroWriteSize = 0x100;
         // A 1 that the zero write cannot program away.
         b.OnTarget([](emu::TargetDevice& t) { t.StuckBits().push_back({0x20010, 0, true}); });
         return r;
       }},
      {"the protect block's program before a protected-list erase", &kKF8B200,
       [](DeviceBed& b) {
         // The address comes from the device's own record, so the stuck bit sits where the protect
         // block is programmed.
         const DWORD protect = b.Record().eraseNormal.fqzProtectBlockStart;
         // A 0 under the erased RAM's 0xFF.
         b.OnTarget([=](emu::TargetDevice& t) { t.StuckBits().push_back({protect, 0, false}); });
         return ListBlock(b.doc, 0, ERASEKIND_BLOCK_RANGE);
       }},
      {"the programmer's erase", &kKF8A100,
       [](DeviceBed& b) {
         emu::Fault fault;
         std::string error;
         // EXPECT and not ASSERT, since the lambda returns a block.
         EXPECT_TRUE(emu::ParseFault("code=81:status=5001", fault, error)) << error;
         b.Programmer().AddFault(fault);
         return ListBlock(b.doc, 0, ERASEKIND_BLOCK, 0x8000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceBed bed(*c.device);
    ASSERT_TRUE(bed.Start()) << theLogMessage.text;
    const CMcuInfo& info = bed.doc.m_mcuInfo;
    if (info.CanDeviceEntry(info.selectedDevice)) {
      ASSERT_TRUE(bed.EnterByHand());
    }
    // Called only after the start and the entry, because it also plants the stuck bit or the
    // fault, which those steps should not meet.
    const CEraseBlock request = c.request(bed);
    EXPECT_FALSE(bed.doc.Erase(request, false));
    // With logging off the text is read from theLogMessage, and the whole error string has to
    // match.
    EXPECT_EQ(theLogMessage.error, " 00h program defect\n") << theLogMessage.text;
    EXPECT_EQ(bed.doc.m_link.m_status, kStatusZeroWriteDefect);
  }
}

}  // namespace
