// Range checks before a command is sent: programmer RAM, the two-plane
// series, the room at a destination, and flash ranges by write unit and
// memory area.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "link/ProgrammerLink.h"
#include "support/FakeLinkHost.h"

namespace {

using L = CProgrammerLink;
constexpr DWORD kPass = 0x0042;  // the status before every check: a pass keeps it

// The check is kept as a function and runs later in Run, so a test can still change the device
// after its table has been built.
struct Case {
  const char* name;
  std::function<bool(L&)> check;
  DWORD status;  // kPass: the check passes
};

class RangeChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The RAM starts above zero so that a start below it can be tried at all.
    host_.info.ramStart = 0x100;
    host_.info.ramDataEnd = 0xFFFF;
    CMcuDevice device;
    // The blank ranges are smaller than the memory areas of the same name further down. An address
    // such as 0x0000 lies in the NORMAL area but outside its blank range, so the result tells
    // which of the two was used.
    device.readNormal.blankStart = 0x1000;
    device.readNormal.blankEnd = 0x1FFF;
    device.readBoot.blankStart = 0x10000;
    device.readBoot.blankEnd = 0x107FF;
    host_.AddDevice(device);
    host_.info.memAreas = {{MEMAREA_NORMAL, 0x0000, 0xFFFF},
                           {MEMAREA_BOOT, 0x10000, 0x10FFF},
                           {MEMAREA_OSD1, 0x20000, 0x20FFF}};
  }
  // This returns the host's own entry and not a copy, so a test can change the selected device for
  // the checks that follow.
  CMcuDevice& Device() { return host_.info.devices[host_.info.selectedDevice]; }

  void Run(const Case* cases, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(cases[i].name);
      // The status is set again before each check, as a failed one leaves its code behind. The two
      // checks below then belong together: a pass must return true and leave the status alone, a
      // refusal must return false and set its code.
      link_.m_status = kPass;
      EXPECT_EQ(cases[i].check(link_), cases[i].status == kPass);
      EXPECT_EQ(link_.m_status, cases[i].status) << std::hex << link_.m_status;
    }
  }

  FakeLinkHost host_;
  CProgrammerLink link_{host_};
};

TEST_F(RangeChecks, ProgrammerRam) {
  // The status names the part at fault: 0x2001 the start, 0x2002 the end, 0x2003 the room at the
  // destination, 0x2004 the order. Where several rules apply the first one decides: the word range
  // 0x1000 to 0x1000 fails on its even end. The room test counts the first byte too, so 0xF000
  // bytes from 0x1000 end exactly at 0xFFFF and fit, while two bytes at 0xFFFF do not.
  const Case cases[] = {
      {"byte range inside", [](L& l) { return l.CheckRamRange(0, 0x1000, 0x1000); }, kPass},
      {"word, even end before order", [](L& l) { return l.CheckRamRange(1, 0x1000, 0x1000); }, 0x2002},
      {"word, odd start", [](L& l) { return l.CheckRamRange(1, 0x1001, 0x10FF); }, 0x2001},
      {"word, aligned", [](L& l) { return l.CheckRamRange(1, 0x1000, 0x10FF); }, kPass},
      {"only type 1 aligns", [](L& l) { return l.CheckRamRange(4, 0x1001, 0x1002); }, kPass},
      {"end below start", [](L& l) { return l.CheckRamRange(0, 0x2000, 0x1FFF); }, 0x2004},
      {"start below the RAM", [](L& l) { return l.CheckRamRange(0, 0xFF, 0x200); }, 0x2001},
      {"end above the usable RAM", [](L& l) { return l.CheckRamRange(0, 0x200, 0x10000); }, 0x2002},
      {"the whole usable RAM", [](L& l) { return l.CheckRamRange(1, 0x100, 0xFFFF); }, kPass},
      {"720 cap", [](L& l) { return l.CheckSeriesRamRange(2, 0x100, 0x1000); }, 0x2002},
      {"720 below the cap", [](L& l) { return l.CheckSeriesRamRange(2, 0x100, 0xFFF); }, kPass},
      {"4500 cap", [](L& l) { return l.CheckSeriesRamRange(3, 0x100, 0x4000); }, 0x2002},
      {"4500 below the cap", [](L& l) { return l.CheckSeriesRamRange(3, 0x101, 0x3FFF); }, kPass},
      {"sum types without a cap", [](L& l) { return l.CheckSeriesRamRange(1, 0x101, 0x8000); }, kPass},
      {"series order", [](L& l) { return l.CheckSeriesRamRange(2, 0x300, 0x200); }, 0x2004},
      {"series RAM top", [](L& l) { return l.CheckSeriesRamRange(0, 0x300, 0x10000); }, 0x2002},
      {"room up to the top", [](L& l) { return l.CheckRamRoom(1, 0xFFFF); }, kPass},
      {"no room for two", [](L& l) { return l.CheckRamRoom(2, 0xFFFF); }, 0x2003},
      {"room of a large block", [](L& l) { return l.CheckRamRoom(0xF000, 0x1000); }, kPass},
      {"destination above the top", [](L& l) { return l.CheckRamRoom(1, 0x10000); }, 0x2003},
  };
  Run(cases, std::size(cases));
}

TEST_F(RangeChecks, SeriesLimitsFollowTheDumpMode) {
  // The limits are 0xFFF for addresses and 0x1FF for data. The value 0x10000 must be tested at
  // full width, since cut to 16 bits it would be zero and pass.
  const Case series720[] = {
      {"inside", [](L& l) { return l.CheckSeriesLimits(0, 0xFFF, 0x1FF); }, kPass},
      {"start", [](L& l) { return l.CheckSeriesLimits(0x1000, 0x1000, 0); }, 0x2001},
      {"end", [](L& l) { return l.CheckSeriesLimits(0, 0x1000, 0); }, 0x2002},
      {"9-bit data", [](L& l) { return l.CheckSeriesLimits(0, 0xFFF, 0x200); }, 0x2005},
      {"wide data is not cut", [](L& l) { return l.CheckSeriesLimits(0, 0, 0x10000); }, 0x2005},
  };
  // This series has more room: addresses up to 0x3FFF and ten bits of data.
  const Case series4500[] = {
      {"inside", [](L& l) { return l.CheckSeriesLimits(0, 0x3FFF, 0x3FF); }, kPass},
      {"end", [](L& l) { return l.CheckSeriesLimits(0, 0x4000, 0); }, 0x2002},
      {"10-bit data", [](L& l) { return l.CheckSeriesLimits(0, 0x3FFF, 0x400); }, 0x2005},
  };
  const Case other[] = {
      {"anything passes", [](L& l) { return l.CheckSeriesLimits(0x100000, 0x200000, 0xFFFF); }, kPass},
  };
  Device().dumpMode = 3;
  Run(series720, std::size(series720));
  Device().dumpMode = 4;
  Run(series4500, std::size(series4500));
  // Mode 1 belongs to neither series, so even addresses far above the RAM pass this check; it
  // covers nothing beyond the two series.
  Device().dumpMode = 1;
  Run(other, std::size(other));
}

TEST_F(RangeChecks, FlashRangeByWriteUnitAndArea) {
  auto unit = [](const char* text, DWORD start, DWORD end, WORD command = 0x83, int area = 0) {
    // The returned lambda outlives the parameters of unit, so it must capture them by value. The
    // unit text is captured as a pointer, which is sound for string literals because they last as
    // long as the program.
    return [=](L& l) { return l.CheckWriteUnitRange(start, end, text, command, area); };
  };
  // The start must be a multiple of the unit, and so must the address after the end. For 8BYTE,
  // 0x8 to 0x17 passes because 0x18 is a multiple of 8, while an end of 0x13 gives 0x14 and fails.
  // The two short commands take at most 255 bytes: 0x100 to 0x1FE just fits. For area 0 the start
  // has to lie in a NORMAL area; the end may lie in an OSD area but not in BOOT.
  const Case cases[] = {
      {"WORD aligned", unit("WORD", 0x100, 0x1FF), kPass},
      {"WORD odd start", unit("WORD", 0x101, 0x1FF), 0x2001},
      {"WORD even end", unit("WORD", 0x100, 0x1FE), 0x2002},
      {"PAGE", unit("PAGE", 0x100, 0x1FF), kPass},
      {"PAGE end 1FE", unit("PAGE", 0x100, 0x1FE), 0x2002},
      {"page, case ignored", unit("page", 0x180, 0x1FF), 0x2001},
      {"8BYTE at 8", unit("8BYTE", 0x8, 0x17), kPass},
      {"8BYTE start 4", unit("8BYTE", 0x4, 0x17), 0x2001},
      {"8BYTE end 13", unit("8BYTE", 0x8, 0x13), 0x2002},
      {"4BYTE at C", unit("4BYTE", 0xC, 0x13), kPass},
      {"4BYTE start 2", unit("4BYTE", 0x2, 0x13), 0x2001},
      {"4BYTE end 11", unit("4BYTE", 0xC, 0x11), 0x2002},
      {"BYTE asks no alignment", unit("BYTE", 0x3, 0x4), kPass},
      {"end below start", unit("BYTE", 0x200, 0x1FF), 0x2004},
      {"short read of 255", unit("BYTE", 0x100, 0x1FE, 0xB019), kPass},
      {"short read of 256", unit("BYTE", 0x100, 0x1FF, 0xB019), 0x2004},
      {"short program of 256", unit("BYTE", 0x100, 0x1FF, 0xB01A), 0x2004},
      {"a read of 256 is no short one", unit("BYTE", 0x100, 0x1FF, 0x8200), kPass},
      {"NORMAL start, OSD end", unit("BYTE", 0xF000, 0x20010), kPass},
      {"NORMAL range in BOOT only", unit("BYTE", 0x10000, 0x10010), 0x2001},
      {"NORMAL end in BOOT", unit("BYTE", 0xF000, 0x10010), 0x2002},
      {"BOOT range", unit("BYTE", 0x10000, 0x10FFF, 0x83, 1), kPass},
      {"BOOT range in NORMAL", unit("BYTE", 0x100, 0x1FF, 0x83, 1), 0x2001},
      {"other areas: no area test", unit("BYTE", 0x900000, 0x900001, 0x83, 2), kPass},
      {"other areas still aligned", unit("WORD", 0x900001, 0x900002, 0x83, 2), 0x2001},
  };
  Run(cases, std::size(cases));
}

TEST_F(RangeChecks, BlankCheckOfADeviceWithBlankAddressUsesItsRange) {
  // The unit is BYTE throughout, so alignment plays no part and the results depend on the ranges
  // alone. The default command is the blank check; the last case passes another one to show that
  // it still goes by the memory areas.
  auto blank = [](DWORD start, DWORD end, int area, WORD command = 0x8210) {
    return [=](L& l) { return l.CheckWriteUnitRange(start, end, "BYTE", command, area); };
  };
  const Case cases[] = {
      {"NORMAL blank range", blank(0x1000, 0x1FFF, 0), kPass},
      {"memory area outside it", blank(0x0000, 0x00FF, 0), 0x2001},
      {"end past it", blank(0x1000, 0x2000, 0), 0x2002},
      {"BOOT blank range", blank(0x10000, 0x107FF, 1), kPass},
      {"BOOT area past it", blank(0x10000, 0x10800, 1), 0x2002},
      {"other commands use the areas", blank(0x0000, 0x00FF, 0, 0x8200), kPass},
  };
  // The device must carry this mark before Run starts, because the checks read it when they are
  // called and not when the table is built.
  Device().blankAddressPresent = 1;
  Run(cases, std::size(cases));
}

}  // namespace
