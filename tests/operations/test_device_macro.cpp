// The device macro against the emulated programmer, with the memory counter
// written before each run and advanced after it, and the counter's count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestBed.h"
#include "emulator/Fault.h"
#include "link/LinkStatus.h"

namespace {

using device_test::DeviceBed;
using device_test::kKF8A100;
using device_test::kKF8B200;

// Every step of the macro in one mask. The tests pass it as the macro's options and also as the
// steps argument of AdvanceMemoryCount, which leaves the counter alone when the verify bit is
// missing.
constexpr DWORD kAllSteps = kMacroStepErase | kMacroStepBlank | kMacroStepProgram | kMacroStepVerify;

// Takes the bytes most significant first. The resize fills a short list with zeros at its end, so
// {0x01} would set D31-24 and not D7-0; the callers therefore give all four. The RAM addresses are
// not set here, so a test that writes the counter to RAM has to set them itself.
MemoryCountSettings Counter(BYTE length, BYTE method, std::vector<BYTE> high_to_low) {
  MemoryCountSettings c;
  c.dataLength = length;
  c.method = method;
  high_to_low.resize(4);
  c.dataD31_24 = high_to_low[0];
  c.dataD23_16 = high_to_low[1];
  c.dataD15_8 = high_to_low[2];
  c.dataD7_0 = high_to_low[3];
  return c;
}

// Same order as the list given to Counter, so a failed comparison prints like the rows of the case
// table.
std::vector<BYTE> Bytes(const MemoryCountSettings& c) {
  return {c.dataD31_24, c.dataD23_16, c.dataD15_8, c.dataD7_0};
}

// All four bytes are compared, also those above the counter's length, so a carry that leaves the
// counter's width is noticed: an 8-bit FF becomes 00 and the 56 above it must stay 56.
TEST(MemoryCounter, AdvancesAfterARunThatProgramsAndVerifies) {
  const DWORD both = kMacroStepProgram | kMacroStepVerify;
  struct Case {
    const char* name;
    MemoryCountSettings counter;
    bool used;
    DWORD steps;
    // Expected bytes, D31-24 first. A decimal counter holds two decimal digits in each byte, so 00
    // 99 becomes 01 00 and not 00 9A, and 09 becomes 10 and not 0A.
    std::vector<BYTE> after;
  } cases[] = {
      {"decimal, carry into D15-8", Counter(16, 10, {0, 0, 0x00, 0x99}), true, both, {0, 0, 0x01, 0x00}},
      {"decimal, 09 becomes 10", Counter(8, 10, {0, 0, 0, 0x09}), true, both, {0, 0, 0, 0x10}},
      {"decimal, carry out of the top dropped", Counter(32, 10, {0x99, 0x99, 0x99, 0x99}), true,
       kAllSteps, {0, 0, 0, 0}},
      {"hex, 8 bits: no other byte moves", Counter(8, 16, {0x12, 0x34, 0x56, 0xFF}), true, both,
       {0x12, 0x34, 0x56, 0x00}},
      {"hex, carry through two bytes", Counter(24, 16, {0x77, 0x00, 0xFF, 0xFF}), true, both,
       {0x77, 0x01, 0x00, 0x00}},
      {"without verify", Counter(8, 16, {0, 0, 0, 0x05}), true, kMacroStepProgram, {0, 0, 0, 0x05}},
      {"method NONE", Counter(8, 0, {0, 0, 0, 0x05}), true, both, {0, 0, 0, 0x05}},
      {"counter not used", Counter(8, 16, {0, 0, 0, 0x05}), false, both, {0, 0, 0, 0x05}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bytes(AdvanceMemoryCount(c.counter, c.used, c.steps)), c.after);
  }
}

// Two runs of the whole macro, as the Device Macro dialog makes them: the
// counter goes into programmer RAM inside the programmed range, the macro
// writes it into the flash, and the counter advances for the next run.
TEST(DeviceMacro, TheMemoryCounterAdvancesFromRunToRun) {
  struct Case {
    const char* name;
    BYTE method;
    BYTE low;                     // D7-0 of the first run
    // Both start values are the last before a carry, 99 in decimal and FF in hex, so each second
    // run must give 01 00.
    std::vector<BYTE> second;     // D15-8, D7-0 of the second run
  } cases[] = {{"decimal", 10, 0x99, {0x01, 0x00}}, {"hex", 16, 0xFF, {0x01, 0x00}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a bed of its own: the counts of 2 and the two sounds expected at the end hold
    // only if nothing is left from the case before.
    DeviceBed bed(kKF8A100);
    ASSERT_TRUE(bed.Start());
    ASSERT_TRUE(bed.EnterByHand());
    bed.WriteRam(0x4000, DeviceBed::Pattern(0x100, 4));
    MemoryCountSettings counter = Counter(16, c.method, {0, 0, 0x00, c.low});
    // The high byte goes to the lower address, so two bytes read from 0x40F2 come out in the order
    // D15-8, D7-0. Both addresses lie inside 0x4000-0x40FF; outside that range the macro would not
    // program the counter.
    counter.addressD15_8 = 0x40F2;
    counter.addressD7_0 = 0x40F3;
    CurrentSettings.verifyEndWav = "verify.wav";

    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run);
      // The counter has to be in RAM before the macro starts, because the program step takes its
      // data from there. Written afterwards, it would reach the flash one run late.
      ASSERT_TRUE(bed.doc.WriteMemoryCount(counter, true));
      CommandParams macro = DeviceBed::Range(0, 0x4000, 0x40FF, 0, kAllSteps);
      // The second run meets a range that the first one programmed, so its blank check can pass
      // only because the erase step comes before it.
      ASSERT_TRUE(bed.doc.DeviceMacro(macro, true)) << bed.ui.logText;
      const std::vector<std::uint8_t> written = bed.Flash(0x40F2, 2);
      // The first run programs the start value unchanged, 00 99 or 00 FF; only the second shows
      // the advanced one.
      const std::vector<BYTE> expected = run == 0 ? std::vector<BYTE>{0x00, c.low} : c.second;
      EXPECT_EQ(written, std::vector<std::uint8_t>(expected.begin(), expected.end()));
      // The 0xF2 bytes below the counter, 0x4000 to 0x40F1, must hold the plain pattern: writing
      // the counter may not disturb its neighbours.
      EXPECT_EQ(bed.Flash(0x4000, 0xF2), std::vector<std::uint8_t>(bed.Ram(0x4000, 0xF2)));
      // The advance gets the options the macro ran with. Without the verify bit in them the second
      // run would program the first value again.
      counter = AdvanceMemoryCount(counter, true, macro.options);
    }
    // Blank, program and verify are counted by their walks; the macro's
    // erase is not.
    for (CommandCountIndex kind : {COUNT_BLANK, COUNT_PROGRAM, COUNT_VERIFY})
      EXPECT_EQ(bed.Counts(kind).normal, 2) << kind;
    EXPECT_EQ(bed.Counts(COUNT_ERASE).executions, 0);
    EXPECT_EQ(bed.sounds, (std::vector<std::string>{"verify.wav", "verify.wav"}));
    for (const char* header : {">Blank :", ">Program :", ">Verify :", ">Erase :"})
      EXPECT_NE(bed.ui.logText.find(header), std::string::npos) << header;
  }
}

TEST(DeviceMacro, StepsOfTheKeptEntryOnADeviceWithSeveralAreas) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  // 0x200 bytes from 0x1FF00 put 0x100 on each side of 0x20000, so the steps have to go on across
  // that address.
  const std::vector<std::uint8_t> data = DeviceBed::Pattern(0x200, 6);
  bed.WriteRam(0x1FF00, data);
  // There is no erase step, so the blank check relies on the flash of a new bed being blank. The
  // option bit adds no step; it shows in the output line searched for below.
  CommandParams macro = DeviceBed::Range(0, 0x1FF00, 0x200FF, 0,
                                         kMacroStepBlank | kMacroStepProgram | kMacroStepVerify |
                                             kOptionTResetHiZ);
  ASSERT_TRUE(bed.doc.DeviceMacro(macro, true)) << bed.ui.logText;
  EXPECT_EQ(bed.Flash(0x1FF00, 0x200), data);
  EXPECT_NE(bed.ui.logText.find(" Output : Hiz -> Hiz"), std::string::npos) << bed.ui.logText;
  // No EnterByHand comes before this macro, and the target must be out of device entry again when
  // it returns.
  EXPECT_FALSE(bed.OnTarget([](emu::TargetDevice& t) { return t.Entered(); }));
}

TEST(DeviceMacro, NoStepSendsOnlyTheEndOfEntry) {
  DeviceBed bed(kKF8B200);
  ASSERT_TRUE(bed.Start());
  // The number is taken before the macro and compared with itself, so the test does not depend on
  // how many entries the start made.
  const DWORD entries = bed.OnTarget([](emu::TargetDevice& t) { return t.entriesOn; });
  CommandParams macro = DeviceBed::Range(0, 0x100, 0x1FF, 0, 0);
  EXPECT_TRUE(bed.doc.DeviceMacro(macro, true));
  EXPECT_EQ(bed.OnTarget([](emu::TargetDevice& t) { return t.entriesOn; }), entries);
  for (int kind = 0; kind < COUNT_KINDS; ++kind)
    EXPECT_EQ(bed.Counts(static_cast<CommandCountIndex>(kind)).executions, 0);
}

// A list erase that leaves a locked block as it was fails the macro with
// the erase error, although the next block erased: nothing is blank-checked
// or programmed over the block that was not erased.
TEST(DeviceMacro, AnEraseThatLeavesALockedBlockEndsTheMacro) {
  DeviceBed bed(kKF8A100);
  ASSERT_TRUE(bed.Start());
  ASSERT_TRUE(bed.EnterByHand());
  // 0x4100 bytes fill the whole block 0x4000-0x7FFF and the first 0x100 bytes of the block at
  // 0x8000, so the range touches one block that will be locked and one that will not.
  bed.WriteRam(0x4000, DeviceBed::Pattern(0x4100, 9));
  CommandParams program = DeviceBed::Range(0x83, 0x4000, 0x80FF);
  // The flash is programmed first so that the outcome can be read from it: a block that was kept
  // still equals the RAM, an erased one reads FF.
  ASSERT_TRUE(bed.doc.Program(program, true, false)) << bed.ui.logText;
  std::vector<CLockBlock> locks = bed.doc.m_mcuInfo.lockBlocks;
  // Every block gets an explicit state, so just the one at 0x4000 is locked whatever the list held
  // before.
  for (CLockBlock& l : locks) l.lockState = l.address == 0x4000 ? 1 : 0;
  ASSERT_TRUE(bed.doc.WriteLockBits(locks, 0));
  // The preparation above already programs once, so the macro's own share is judged against this
  // number and not against zero.
  const int programs = bed.Counts(COUNT_PROGRAM).executions;
  // Drops the text of the preparation, so the searches below see what the macro logged and nothing
  // else.
  bed.ui.logText.clear();

  CommandParams macro = DeviceBed::Range(0, 0x4000, 0x80FF, 0, kAllSteps);
  EXPECT_FALSE(bed.doc.DeviceMacro(macro, true));
  EXPECT_NE(bed.ui.logText.find(" [Erase Block]\n  00008000-0000FFFF\n [Erase Error Block]\n"
                                "  00004000-00007FFF\n"),
            std::string::npos)
      << bed.ui.logText;
  EXPECT_EQ(bed.ui.logText.find(">Blank :"), std::string::npos) << bed.ui.logText;
  EXPECT_EQ(bed.Counts(COUNT_BLANK).executions, 0);
  EXPECT_EQ(bed.Counts(COUNT_PROGRAM).executions, programs);
  // Erased but not programmed again, although the RAM still holds data for it: the macro stopped
  // after the erase.
  EXPECT_EQ(bed.Flash(0x8000, 0x100), std::vector<std::uint8_t>(0x100, 0xFF));
  EXPECT_EQ(bed.Flash(0x4000, 0x100), bed.Ram(0x4000, 0x100));
}

// A failed step never ends as success, and nothing follows it.
TEST(DeviceMacro, AFailedStepFailsTheMacro) {
  struct Case {
    const char* name;
    DWORD steps;
    // Searched for as a part of the log; it tells which step ended the macro, which the false
    // result alone does not.
    const char* logged;
  } cases[] = {
      {"no erase blocks", kMacroStepErase | kMacroStepProgram, " Erase impossible (00)"},
      {"re-preparation before the program", kMacroStepProgram | kMacroStepVerify,
       ">Program : 0 sec.\n Flash type : NORMAL\n Start address   00004000H\n"
       " End   address   000040FFH\n Device error (01)\n"},
      {"checksum program into a locked block",
       kMacroStepProgram | kMacroStepVerify | kOptionChecksumProgram, ">Checksum Program"},
      {"range outside the areas", kMacroStepProgram, " Parameter error (01)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceBed bed(kKF8A100);
    ASSERT_TRUE(bed.Start());
    ASSERT_TRUE(bed.EnterByHand());
    bed.WriteRam(0x4000, DeviceBed::Pattern(0x100, 8));
    DWORD first = 0x4000;
    const std::string name = c.name;
    // With no erase blocks known to the document the erase step has nothing to work on, and the
    // program step after it must not run.
    if (name == "no erase blocks") bed.doc.m_mcuInfo.eraseBlocks.clear();
    if (name == "re-preparation before the program") {
      // The first block preparation of the macro (its read-protect check)
      // fails: it is the one before the program step.
      emu::Fault fault;
      std::string error;
      ASSERT_TRUE(emu::ParseFault("code=8C:times=1:status=4101", fault, error)) << error;
      bed.Programmer().AddFault(fault);
    }
    if (name == "checksum program into a locked block") {
      std::vector<CLockBlock> locks = bed.doc.m_mcuInfo.lockBlocks;
      // The data range at 0x4000 stays unlocked and only the block of the checksum address 0x8010
      // is locked, so it is the checksum that cannot be programmed.
      for (CLockBlock& l : locks) l.lockState = l.address == 0x8000 ? 1 : 0;
      ASSERT_TRUE(bed.doc.WriteLockBits(locks, 0));
      bed.Record().checkSumProgramAddress = 0x8010;
    }
    if (name == "range outside the areas") first = 0x20000;
    bed.ui.logText.clear();
    CommandParams macro = DeviceBed::Range(0, first, first + 0xFF, 0, c.steps);
    EXPECT_FALSE(bed.doc.DeviceMacro(macro, true));
    EXPECT_NE(bed.ui.logText.find(c.logged), std::string::npos) << bed.ui.logText;
    // The checksum case is left out because its data range is not locked and may be programmed
    // before the checksum fails. In the other cases the flash must still be blank.
    if (name != "checksum program into a locked block") {
      EXPECT_EQ(bed.Flash(0x4000, 0x100), std::vector<std::uint8_t>(0x100, 0xFF));
      // A step whose preparation failed is its walker's failure, counted as one.
      const int failedSteps = name == "re-preparation before the program" ? 1 : 0;
      EXPECT_EQ(bed.Counts(COUNT_PROGRAM).executions, failedSteps);
      EXPECT_EQ(bed.Counts(COUNT_PROGRAM).errors, failedSteps);
    }
  }
}

}  // namespace
