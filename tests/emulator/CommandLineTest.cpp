// Options of kvzs2-emulator.
#include <functional>

#include <gtest/gtest.h>

#include "emulator/CommandLine.h"

namespace {

TEST(CommandLineTest, OptionsReachTheirSettings) {
  using Check = std::function<bool(const emu::EmulatorConfig&)>;
  struct Case { std::vector<std::string> args; bool ok; Check check; };
  const Case cases[] = {
      {{}, true, [](const emu::EmulatorConfig& c) { return c.usePty && c.socketPath.empty(); }},
      {{"--socket", "/s"}, true, [](const emu::EmulatorConfig& c) { return !c.usePty && c.socketPath == "/s"; }},
      {{"--socket=/s", "--pty-link", "/t"}, true,
       [](const emu::EmulatorConfig& c) { return c.usePty && c.pty.linkPath == "/t" && c.socketPath == "/s"; }},
      {{"--unit-code", "0x1A2B", "--ram-size-id=2", "--product-id", "a5"}, true,
       [](const emu::EmulatorConfig& c) {
         return c.programmer.unitCode == 0x1A2B && c.programmer.ramSizeId == 2 && c.programmer.productId == 0xA5;
       }},
      {{"--monitor-version", "1.02.0A", "--system-version=2.00.00"}, true,
       [](const emu::EmulatorConfig& c) {
         return c.programmer.monitorVersion == emu::Version{1, 2, 0x0A} &&
                c.programmer.systemVersion == emu::Version{2, 0, 0};
       }},
      {{"--pace"}, true, [](const emu::EmulatorConfig& c) { return c.pty.pace && c.pty.paceRate == 0; }},
      {{"--pace=19200"}, true, [](const emu::EmulatorConfig& c) { return c.pty.pace && c.pty.paceRate == 19200; }},
      {{"--fault", "code=10:delay=5", "--fault", "frame=3:silence"}, true,
       [](const emu::EmulatorConfig& c) { return c.programmer.faults.size() == 2; }},
      {{"--ram-size", "8000", "--target-vdd", "33", "--home", "/h", "--tbl-dir", "/t"}, true,
       [](const emu::EmulatorConfig& c) {
         return c.programmer.ramSize == 0x8000 && c.programmer.targetVdd == 33 && c.programmer.home == "/h" &&
                c.programmer.tblDir == "/t";
       }},
      {{"--pin-defects", "000100000020"}, true,
       [](const emu::EmulatorConfig& c) {
         return c.programmer.pinStates == std::array<std::uint8_t, 6>{0, 1, 0, 0, 0, 0x20};
       }},
      {{"--frame-log", "/f"}, true, [](const emu::EmulatorConfig& c) { return c.frameLogPath == "/f"; }},
      {{"--pin-defects", "0001"}, false, nullptr},
      {{"--unit-code", "10000"}, false, nullptr},
      {{"--monitor-version", "1.2"}, false, nullptr},
      {{"--fault", "code=10"}, false, nullptr},
      {{"--socket"}, false, nullptr},
      {{"--pace", "19200"}, false, nullptr},
      {{"--frobnicate"}, false, nullptr},
  };
  for (const Case& c : cases) {
    emu::EmulatorConfig config;
    std::string error;
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    ASSERT_EQ(emu::ParseCommandLine(c.args, config, error), c.ok) << joined << error;
    EXPECT_TRUE(c.ok ? c.check(config) : !error.empty()) << joined;
  }
}

}  // namespace
