// Presets of the simulated target and its flash cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/CommandLine.h"
#include "emulator/TargetDevice.h"

namespace {

// The good texts all go into one options object, so each must leave the values of the earlier ones
// alone.
TEST(TargetDeviceTest, PresetsAreReadFromTheirTexts) {
  emu::TargetOptions o;
  std::string error;
  for (const char* good : {"device=KF8A100", "id-code=11223344", "read-protect=1", "word=3FFE0:FF7F",
                           "locked=4000,8000", "bp-on=1000", "boot-version=10F", "srd=0080",
                           "flash=/f.mot"})
    EXPECT_TRUE(emu::ParseTargetOption(good, o, error)) << good << ": " << error;
  EXPECT_EQ(o.device, "KF8A100");
  EXPECT_EQ(o.idCode, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
  EXPECT_TRUE(o.readProtect);
  EXPECT_EQ(o.words.at(0x3FFE0), 0xFF7F);
  EXPECT_EQ(o.locked, (std::vector<std::uint32_t>{0x4000, 0x8000}));
  EXPECT_EQ(o.bootVersion, "10F");
  // In turn: unknown key, odd number of digits, no value, value over 16 bits, no hex number, four
  // version digits, a flag other than 0 or 1, empty name.
  for (const char* bad : {"colour=red", "id-code=123", "word=10", "word=10:10000", "locked=x",
                          "boot-version=1000", "read-protect=2", "device="}) {
    // Cleared each time, so a message left by the text before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(emu::ParseTargetOption(bad, o, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }

  emu::EmulatorConfig config;
  // Both spellings are taken; in the second only the first "=" ends the option's name, as the
  // preset has its own.
  EXPECT_TRUE(emu::ParseCommandLine({"--target", "device=KM16X64", "--target=srd=1"}, config, error));
  EXPECT_EQ(config.programmer.target, (std::vector<std::string>{"device=KM16X64", "srd=1"}));
  EXPECT_FALSE(emu::ParseCommandLine({"--target", "colour=red"}, config, error));
}

TEST(TargetDeviceTest, CellsBehaveAsFlashAndWordsFollowTheByteOrder) {
  emu::ProgrammerOptions options;
  options.home = WINKVZ_FIXTURES_DIR;
  options.unitCode = 1;
  emu::TargetDevice target(options);
  ASSERT_TRUE(target.SelectDevice("kf8b200"));  // big endian, NORMAL 0-3FFFF, OSD 40000-403FF
  ASSERT_EQ(target.Areas().size(), 2u);
  EXPECT_EQ(target.Areas()[1].code, emu::kAreaOsd1);
  // The range runs from the last byte of NORMAL to the first of OSD: adjoining areas count as
  // covered together.
  EXPECT_TRUE(target.Covers(0x3FFFF, 0x40000));
  EXPECT_FALSE(target.Covers(0x403FF, 0x40400));
  target.ProgramWord(0x10, 0x12F0);
  target.ProgramWord(0x10, 0xFF0F);  // programming only clears bits
  // 0x12F0 AND 0xFF0F is 0x1200; the 1 bits of the second word cannot bring back cleared ones.
  EXPECT_EQ(target.Word(0x10), 0x1200);
  EXPECT_EQ(target.Byte(0x10), 0x12);
  EXPECT_FALSE(target.IsAllBlank());
  target.Erase(0, 0xFF);
  EXPECT_TRUE(target.IsAllBlank());
  // The target chooses by the entry: KF8A100's algorithm 10 at a BOOT address.
  EXPECT_EQ(target.EntryOn(0, 0x1000, 0x10), emu::target_status::kAllAreaErased);
  EXPECT_EQ(target.Device().deviceName, "KF8A100");
  EXPECT_EQ(target.EntryOn(0, 0x1000, 0x77), emu::target_status::kNoDevice);
}

}  // namespace
