/*
 * Builds a folder of LED entries with brightness files and checks the lock key states read from
 * it: on if one light of that key is lit, off if its readable lights are dark, and empty if
 * nothing is known.
 */
#include "platform/LockKeys.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

TEST(LockKeys, EachKeyFollowsItsLightsAndAKeyWithoutALightIsUnknown) {
  platform_test::TempFolder folder;
  folder.Write("input3::capslock/brightness", "1\n");
  folder.Write("input3::numlock/brightness", "0\n");
  folder.Write("input7::numlock/brightness", "0\n");
  folder.Write("input3::scrolllock/brightness", "");  // unreadable: tells nothing
  folder.Write("phy0-led/brightness", "1\n");
  platform::LockKeyStates states = platform::ReadLockKeyStates(folder.Path());
  EXPECT_EQ(states.caps, true);
  EXPECT_EQ(states.num, false);
  EXPECT_EQ(states.scroll, std::nullopt);
  EXPECT_EQ(states.kana, std::nullopt);

  folder.Write("input7::numlock/brightness", "1\n");  // one of two keyboards lit
  EXPECT_EQ(platform::ReadLockKeyStates(folder.Path()).num, true);

  states = platform::ReadLockKeyStates(folder / "missing");
  // These tests ask whether a value is present, so a known "off" would fail here too.
  EXPECT_FALSE(states.caps || states.num || states.scroll || states.kana);
}

}  // namespace
