// Lock bits and B.P. bits written and read back against the emulated
// programmer, and the requests that send nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DeviceTestBed.h"
#include "link/LinkStatus.h"

namespace {

using device_test::DeviceBed;
using device_test::kKF8A100;
using device_test::kKF8B200;

// Takes the fixed field of each block in list order, so a single vector comparison covers the
// whole list.
std::vector<int> States(const std::vector<CLockBlock>& list) {
  std::vector<int> out;
  for (const CLockBlock& b : list) out.push_back(b.fixed);
  return out;
}

TEST(LockBits, WrittenAndReadBack) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  std::vector<CLockBlock> list;
  bed.doc.m_mcuInfo.GetLockBlocks(list);
  ASSERT_EQ(list.size(), 2u);

  // The read puts each block's state into fixed; at this point neither block is locked, so both
  // come back as 0.
  ASSERT_TRUE(bed.doc.ReadLockBits(list, 0)) << theLogMessage.text;
  EXPECT_EQ(States(list), (std::vector<int>{0, 0}));

  // lockState is the mark that asks for a write, and fixed is the result that comes back. Block 0
  // keeps its lockState, so after the write it must still show 0.
  list[1].lockState = 1;  // lock block 1 (0x8000) only
  ASSERT_TRUE(bed.doc.WriteLockBits(list, 0)) << theLogMessage.text;
  EXPECT_EQ(States(list), (std::vector<int>{0, 1}));
  // The emulated device is asked directly, so the check does not rest on what the document stored
  // in the list. The block at 0x4000 proves that the lock did not spread.
  EXPECT_TRUE(bed.OnTarget([](emu::TargetDevice& t) { return t.Locked(0x8000); }));
  EXPECT_FALSE(bed.OnTarget([](emu::TargetDevice& t) { return t.Locked(0x4000); }));

  // A newly built list shows that the read fetches the state itself. It also sets lockState on the
  // locked block, which this test never did by hand for this list.
  std::vector<CLockBlock> again;
  bed.doc.m_mcuInfo.GetLockBlocks(again);
  ASSERT_TRUE(bed.doc.ReadLockBits(again, 0));
  EXPECT_EQ(States(again), (std::vector<int>{0, 1}));
  EXPECT_EQ(again[1].lockState, 1);

  // A marked block that reads as locked is not written: its record stays.
  again[1].fixed = 7;
  // 7 is neither of the two states a lock bit can have, so any update of the record would replace
  // it and show up here. The call still returns TRUE, because a marked block was found.
  ASSERT_TRUE(bed.doc.WriteLockBits(again, 0));
  EXPECT_EQ(again[1].fixed, 7);
  EXPECT_TRUE(bed.ui.logText.empty());  // the walks write no log line

  // No block of the area, or none marked: nothing is sent, FALSE.
  const std::uint32_t frames = bed.Programmer().Frames();
  EXPECT_FALSE(bed.doc.ReadLockBits(again, 1));
  for (CLockBlock& b : again) b.lockState = 0;
  EXPECT_FALSE(bed.doc.WriteLockBits(again, 0));
  EXPECT_EQ(bed.Programmer().Frames(), frames);
}

TEST(LockBits, EveryBlockOfAnAreaWithPowerIsEnteredAnew) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  // The device's lock block lies at 0; read as a block of the NORMAL area
  // (with "Power On/Off") it is prepared once, then entered anew.
  std::vector<CLockBlock> list;
  bed.doc.m_mcuInfo.GetLockBlocks(list);
  ASSERT_EQ(list.size(), 1u);
  const std::uint32_t frames = bed.Programmer().Frames();
  EXPECT_FALSE(bed.doc.ReadLockBits(list, 1));  // no BOOT area: outside every area
  EXPECT_EQ(bed.doc.GetStatus(), kStatusStartNotAllowed);
  EXPECT_EQ(bed.Programmer().Frames(), frames);

  list[0].area = 0;
  list[0].lockState = 1;
  // The counter is read before the write, so that only the entries made by WriteLockBits are
  // counted below.
  const DWORD entries = bed.OnTarget([](emu::TargetDevice& t) { return t.entriesOn; });
  ASSERT_TRUE(bed.doc.WriteLockBits(list, 0)) << theLogMessage.text;
  EXPECT_EQ(list[0].fixed, 1);
  EXPECT_TRUE(bed.OnTarget([](emu::TargetDevice& t) { return t.Locked(0); }));
  // Two entries for one block: the first prepares the area, the second is made anew for the block
  // itself.
  EXPECT_EQ(bed.OnTarget([](emu::TargetDevice& t) { return t.entriesOn; }) - entries, 2u);
  EXPECT_GE(bed.SleptMs(), 500u);
  // The walk must leave the device switched out again, although nothing here calls an entry off.
  EXPECT_FALSE(bed.OnTarget([](emu::TargetDevice& t) { return t.Entered(); }));
}

TEST(LockBits, TheScriptsBlockSetNamesTheBlockByItsText) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  struct Step {
    DWORD address;
    int write;
    bool result;
    const char* logged;
    bool lockedAfter;
  } steps[] = {
      {0x8000, 0, true, " Lock bit : unLock\n *** finished ***", false},
      {0x8000, 1, true, " Mode : Write\n Type : 00008000H-0000FFFFH\n *** finished ***", true},
      {0x8000, 0, true, " Lock bit : Lock\n", true},
      {0x8000, 1, true, " Mode : Write\n Type : 00008000H-0000FFFFH\n *** finished ***", true},
      {0x4000, 0, true, " Type : 00004000H-00007FFFH\n Lock bit : unLock\n", true},
      {0x5000, 0, false, " Type : NONE\n The address appointment is not correct.", true},
  };
  // The steps share one device and run in order: the write of the second makes the third read
  // Lock. Address 0x4000 finds its block because the block starts there, while 0x5000 lies inside
  // the same range and still gives Type : NONE. lockedAfter is about the block at 0x8000 in each
  // step, whatever address the step uses.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.logged);
    // Without this, text logged by an earlier step could satisfy the search of a later one.
    bed.ui.logText.clear();
    EXPECT_EQ(bed.doc.BlockSet(s.address, s.write, 0), s.result);
    EXPECT_NE(bed.ui.logText.find(s.logged), std::string::npos) << bed.ui.logText;
    EXPECT_EQ(bed.OnTarget([](emu::TargetDevice& t) { return t.Locked(0x8000); }), s.lockedAfter);
  }
}

TEST(BpBits, EveryBitOfTheListIsSetOnlyTheFirstFour) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  std::vector<CProtect4Bit> list;
  bed.doc.m_mcuInfo.GetProtect4Bit(list);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_TRUE(bed.doc.BpProtectSet(list, 0, true)) << bed.ui.logText;
  const std::map<std::uint32_t, bool> bits =
      bed.OnTarget([](emu::TargetDevice& t) { return t.BpBits(); });
  const std::map<std::uint32_t, bool> expected{
      {0x00000, true}, {0x08000, true}, {0x10000, true}, {0x18000, true}};
  // Comparing whole maps also fails on an extra bit, not just on a missing one. The bits lie
  // 0x8000 apart, from 0 up to 0x18000.
  EXPECT_EQ(bits, expected);
  EXPECT_NE(bed.ui.logText.find(">B.P. protect set : "), std::string::npos);
  EXPECT_NE(bed.ui.logText.find(" *** finished ***"), std::string::npos);

  // No record of the area: the line is written, nothing is sent, FALSE.
  bed.ui.logText.clear();
  const std::uint32_t frames = bed.Programmer().Frames();
  EXPECT_FALSE(bed.doc.BpProtectSet(list, 1, true));
  EXPECT_EQ(bed.Programmer().Frames(), frames);
  EXPECT_NE(bed.ui.logText.find(">B.P. protect set : "), std::string::npos);
}

TEST(BpBits, OneBitReadSetAndReadBack) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  struct Step {
    DWORD address;
    int write;
    bool result;
    const char* logged;
  } steps[] = {
      {0x1000, 0, true, " BP bit           OFF\n *** finished ***"},
      {0x1000, 1, true, " B.P. bit address 00001000H\n Type             Write\n *** finished ***"},
      {0x1000, 0, true, " BP bit           ON\n"},
      {0x5000, 0, false, " Parameter error (01)"},  // no BOOT area there
  };
  // The order matters here too: the first step must read OFF before the second sets the bit, and
  // the third then reads ON from the same address.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.logged);
    bed.ui.logText.clear();
    const std::uint32_t frames = bed.Programmer().Frames();
    EXPECT_EQ(bed.doc.BpSet(s.address, s.write, 1), s.result);
    EXPECT_NE(bed.ui.logText.find(s.logged), std::string::npos) << bed.ui.logText;
    // A refused address has to be caught before the link is used, so the frame count taken at the
    // start of this step may not move.
    if (!s.result) {
      EXPECT_EQ(bed.Programmer().Frames(), frames);
    }
  }
  EXPECT_TRUE(bed.OnTarget([](emu::TargetDevice& t) { return t.BpOn(0x1000); }));
}

}  // namespace
