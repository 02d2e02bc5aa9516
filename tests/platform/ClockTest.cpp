/*
 * Checks the replaceable clock: ScopedClock puts a TestClock behind Clock(), TickCount(), Sleep()
 * and Now() until its block ends, so seven seconds pass without waiting.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

using namespace platform;

namespace {

TEST(Clock, TestClockMovesOnlyWhenAskedAndIsRestored) {
  IClock& system = Clock();
  TestClock test;
  {
    ScopedClock scope(&test);
    EXPECT_EQ(&Clock(), &test);
    std::uint32_t start = TickCount();
    Sleep(7000);
    EXPECT_EQ(TicksSince(start), 7000u);
    EXPECT_EQ(Seconds(), 7);
    EXPECT_EQ(test.TotalSleptMs(), 7000u);

    // From 0xFFFFFF00, adding 0x200 wraps the counter to 0x100; unsigned subtraction of the start
    // still gives 0x200.
    test.SetTicks(0xFFFFFF00u);  // elapsed times survive the 32-bit wrap
    start = TickCount();
    test.Advance(0x200);
    EXPECT_EQ(TicksSince(start), 0x200u);

    test.SetNow({2030, 12, 31, 23, 59, 58});
    EXPECT_EQ(Now().year, 2030);
    EXPECT_EQ(Now().second, 58);
  }
  // Compared by address, so an equal but different clock would not pass.
  EXPECT_EQ(&Clock(), &system);
}

TEST(Clock, SystemClockGivesAPlausibleLocalTime) {
  LocalTime t = Clock().Now();
  EXPECT_GE(t.year, 2024);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  EXPECT_LT(t.hour, 24);
  EXPECT_LE(Clock().Seconds(), Clock().Seconds());
}

}  // namespace
