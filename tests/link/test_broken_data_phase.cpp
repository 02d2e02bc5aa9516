// A RAM write whose first reply is damaged, cut, echoed wrong or late
// leaves the programmer inside its data phase, taking every byte as data:
// the next command, whatever it is, still reaches the programmer, and so
// does a whole RAM write after it, on both interfaces.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "emulator/Fault.h"
#include "link/LinkStatus.h"
#include "link/ProgrammerLink.h"
#include "support/EmulatorLink.h"
#include "support/FakeLinkHost.h"

namespace {

using test_support::EmulatorLink;

// The emulator gives a data phase up after this long without a byte, and
// the link is told so.
constexpr DWORD kDataTimeoutMs = 1000;

struct BrokenReply {
  const char* name;
  const char* fault;  // on the first reply of 0x32/00, once
};
const BrokenReply kBrokenReplies[] = {
    {"Checksum", "checksum"},
    {"Garbage", "garbage"},
    {"Cut", "cut"},
    {"Echo", "echo"},
    {"Late", "delay=6000"},  // after the 5 s reply time-out
};
void PrintTo(const BrokenReply& reply, std::ostream* os) { *os << reply.name; }

emu::PtyOptions ShortDataTimeout() {
  emu::PtyOptions options;
  options.dataTimeoutMs = kDataTimeoutMs;
  return options;
}

class BrokenDataPhase : public ::testing::TestWithParam<std::tuple<BrokenReply, int>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(emu.Start());
    emu.link.m_programmerDataTimeout = kDataTimeoutMs;
  }

  // A whole RAM write: begin, data, closing reply with its sum.
  bool WriteRam(DWORD start, const std::string& hex) {
    CProgrammerLink& link = emu.link;
    return link.BeginRamWrite(start, static_cast<DWORD>(hex.size() / 2), true) &&
           link.SendRamDataHex(hex) &&
           link.EndRamWriteChecked(static_cast<DWORD>(CProgrammerLink::SumHexTextBytes(hex)));
  }

  FakeLinkHost host;
  EmulatorLink emu{host, std::get<1>(GetParam()), {}, ShortDataTimeout()};
};

TEST_P(BrokenDataPhase, TheNextCommandsReachTheProgrammer) {
  emu::Fault fault;
  std::string error;
  ASSERT_TRUE(emu::ParseFault(std::string("code=32:sub=00:times=1:") +
                                  std::get<0>(GetParam()).fault, fault, error)) << error;
  emu.programmer.AddFault(fault);
  ASSERT_TRUE(emu.programmer.WriteRam(0x10, {0x5A, 0xA5, 0x3C}));

  // The download stops at the failed block: no data follows.
  EXPECT_FALSE(emu.link.BeginRamWrite(0x2000, 0x800, true));
  EXPECT_TRUE(IsLineFailure(emu.link.m_status)) << std::hex << emu.link.m_status;
  EXPECT_FALSE(emu.link.IsUsbDeviceOpen());

  // A memory read, then a whole write, as a script goes on after it.
  WORD cells[4] = {};
  ASSERT_TRUE(emu.link.ReadMemory(0x10, 0x12, cells, 0)) << std::hex << emu.link.m_status;
  EXPECT_EQ((std::vector<WORD>(cells, cells + 4)), (std::vector<WORD>{0x5A, 0xA5, 0x3C, 0}));
  EXPECT_FALSE(emu.link.m_dataPhaseOpen);
  ASSERT_TRUE(WriteRam(0x2000, "0102030405")) << std::hex << emu.link.m_status;
  EXPECT_EQ(emu.programmer.ReadRam(0x2000, 5), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(emu.link.IsUsbDeviceOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenDataPhase,
    ::testing::Combine(::testing::ValuesIn(kBrokenReplies),
                       ::testing::Values(EmulatorLink::kSerial, EmulatorLink::kUsb)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == EmulatorLink::kSerial ? "Serial" : "Usb");
    });

}  // namespace
