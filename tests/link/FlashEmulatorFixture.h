#pragma once
// The flash commands on the emulated programmer: a link over a real
// pseudo-terminal, the host's device information loaded from a fixture
// table with one of its devices selected, the same device chosen on the
// emulated target and entered there as the user enters it, and the host's
// block lists cut along the device's memory areas.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "emulator/TargetDevice.h"
#include "link/CommandParams.h"
#include "link/ProgrammerLink.h"
#include "support/BytePattern.h"
#include "support/TempFolder.h"
#include "support/EmulatorLink.h"
#include "support/FakeLinkHost.h"

namespace flash_test {

class FlashOnEmulator : public ::testing::Test {
 protected:
  // Unit 1 (FLASH8.TBL) or 2 (MCU16.TBL) and a device of it.
  void Use(std::uint16_t unit, const std::string& device) {
    const std::string table = unit == 1 ? "FLASH8.TBL" : "MCU16.TBL";
    emu::ProgrammerOptions options;
    options.unitCode = unit;
    options.home = WINKVZ_FIXTURES_DIR;
    options.tblDir = std::string(WINKVZ_FIXTURES_DIR) + "/TBL";
    emu_ = std::make_unique<test_support::EmulatorLink>(host_, test_support::EmulatorLink::kSerial,
                                                        options);
    ASSERT_TRUE(emu_->Start());
    CMcuInfo& info = host_.info;
    ASSERT_EQ(info.LoadTbl(table), 0);
    info.selectedDevice = info.FindDevice(device);
    ASSERT_GE(info.selectedDevice, 0);
    ASSERT_EQ(info.LoadDeviceTables(table), 0);
    info.mcuUnitCode = unit;
    host_.UseMemoryAreaBlocks();
    const CMcuDevice record = info.GetDevice(info.selectedDevice);
    const bool entered = emu::WithTarget(emu_->programmer, [&](emu::TargetDevice& t) {
      return t.SelectDevice(device) &&
             t.EntryOn(0, record.normalStart, static_cast<std::uint8_t>(record.entryAlgorithm1)) <
                 0x100;
    });
    ASSERT_TRUE(entered);
  }

  CProgrammerLink& Link() { return emu_->link; }
  emu::Programmer& Programmer() { return emu_->programmer; }

  template <class F>
  auto OnTarget(F&& f) {
    return emu::WithTarget(emu_->programmer, std::forward<F>(f));
  }
  // The target's flash as the flash commands read it.
  std::vector<std::uint8_t> Flash(std::uint32_t first, std::uint32_t length) {
    return OnTarget([&](emu::TargetDevice& t) {
      std::vector<std::uint8_t> bytes;
      for (std::uint32_t i = 0; i < length; ++i) bytes.push_back(t.Byte(first + i));
      return bytes;
    });
  }

  // The record of one flash command over start .. end with its RAM image at
  // `ram` (the document fills these fields from the block).
  static CommandParams Block(DWORD start, DWORD end, DWORD ram, int area = 0, BYTE unit = 0) {
    CommandParams p;
    p.rangeStart = p.blockStart = start;
    p.rangeEnd = p.blockEnd = end;
    p.blockRamAddress = ram;
    p.area = area;
    p.writeUnit = unit;
    return p;
  }

  static std::vector<std::uint8_t> Pattern(std::size_t n, unsigned seed) {
    return test_support::Pattern(n, seed);
  }
  static DWORD SumOf(const std::vector<std::uint8_t>& bytes) { return test_support::SumOf(bytes); }

  FakeLinkHost host_;
  platform_test::ScopedEnv home_{"WINKVZ2_HOME", WINKVZ_FIXTURES_DIR};
  std::unique_ptr<test_support::EmulatorLink> emu_;
};

}  // namespace flash_test
