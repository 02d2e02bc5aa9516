// The RS-232C line hangs up under a command (the emulator drops its
// pseudo-terminal and serves a new one behind the same link, as a USB serial
// adapter that is plugged in again): the command fails, the next one opens
// the port again on its device file at the line speed in force, and the
// programmer goes on; while the device file is gone, or the programmer does
// not answer, each command fails with its reason and the next tries again.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/Fault.h"
#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "support/EmulatorLink.h"
#include "support/FakeLinkHost.h"
#include "support/TempFolder.h"

namespace {

using test_support::EmulatorLink;

constexpr DWORD kDataTimeoutMs = 500;  // the emulator's, and the link is told so
constexpr DWORD kLineRate = 115200;

emu::Fault Fault(const std::string& text) {
  emu::Fault fault;
  std::string error;
  EXPECT_TRUE(emu::ParseFault(text, fault, error)) << error;
  return fault;
}

class LineHangUp : public ::testing::Test {
 protected:
  static emu::PtyOptions Options(const std::string& link) {
    emu::PtyOptions options;
    options.linkPath = link;
    options.dataTimeoutMs = kDataTimeoutMs;
    return options;
  }
  void SetUp() override {
    ASSERT_TRUE(emu.Start());
    emu.link.m_programmerDataTimeout = kDataTimeoutMs;
    ASSERT_TRUE(emu.link.ChangeBaudRate(kLineRate)) << std::hex << emu.link.m_status;
    ASSERT_TRUE(emu.programmer.WriteRam(0x10, {0x5A, 0xA5, 0x3C}));
  }

  // A memory read, a whole RAM write and a RAM read, as a script goes on.
  void ExpectTheNextCommandsWork() {
    CProgrammerLink& link = emu.link;
    WORD cells[8] = {};
    ASSERT_TRUE(link.ReadMemory(0x10, 0x12, cells, 0)) << std::hex << link.m_status;
    EXPECT_EQ((std::vector<WORD>(cells, cells + 3)), (std::vector<WORD>{0x5A, 0xA5, 0x3C}));
    const std::string hex = "0102030405";
    ASSERT_TRUE(link.BeginRamWrite(0x2000, 5, true) && link.SendRamDataHex(hex) &&
                link.EndRamWriteChecked(CProgrammerLink::SumHexTextBytes(hex)))
        << std::hex << link.m_status;
    ASSERT_TRUE(link.ReadRamData(0x2000, 0x2004, cells)) << std::hex << link.m_status;
    EXPECT_EQ(cells[4], 5);
    DWORD rate = 0;
    EXPECT_TRUE(link.Port().GetState(&rate, nullptr, nullptr, nullptr));
    EXPECT_EQ(rate, kLineRate);
    EXPECT_EQ(emu.programmer.LineRate(), kLineRate);
  }

  platform_test::TempFolder folder;
  const std::string port = folder / "ttyKVZ";
  FakeLinkHost host;
  EmulatorLink emu{host, EmulatorLink::kSerial, {}, Options(port)};
};

TEST_F(LineHangUp, DuringADownloadOrAnUploadTheNextCommandsWork) {
  struct Case {
    const char* fault;
    bool write;
  };
  for (const Case& c : {Case{"code=32:sub=00:drop:times=1", true},
                        Case{"code=32:sub=01:drop:times=1", false}}) {
    SCOPED_TRACE(c.fault);
    emu.programmer.AddFault(Fault(c.fault));
    WORD cells[17] = {};
    EXPECT_FALSE(c.write ? emu.link.BeginRamWrite(0x1000, 0x800, true)
                         : emu.link.ReadRamData(0x1000, 0x100F, cells));
    EXPECT_TRUE(IsLineFailure(emu.link.m_status)) << std::hex << emu.link.m_status;
    ExpectTheNextCommandsWork();
  }
  EXPECT_EQ(emu.pty.Hangups(), 2u);
}

TEST_F(LineHangUp, AGoneDeviceFileOrASilentProgrammerFailsEachTryUntilItIsBack) {
  emu.programmer.AddFault(Fault("code=32:sub=01:drop:times=1"));
  WORD cells[4] = {};
  EXPECT_FALSE(emu.link.ReadRamData(0x10, 0x12, cells));

  // The device file is gone.
  ASSERT_EQ(unlink(port.c_str()), 0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(emu.link.ReadMemory(0x10, 0x12, cells, 0));
    EXPECT_EQ(emu.link.m_status, kStatusSetupFailed);
    EXPECT_EQ(theLogMessage.error,
              " Opening of a port or setting is failed.\n COM1 hung up and cannot be opened again (" +
                  port + ": No such file or directory).\n");
  }
  // Back, but the programmer does not answer the first time.
  ASSERT_EQ(symlink(emu.pty.SlavePath().c_str(), port.c_str()), 0);
  emu.programmer.AddFault(Fault("code=10:sub=8C:silence:times=1"));
  EXPECT_FALSE(emu.link.ReadMemory(0x10, 0x12, cells, 0));
  EXPECT_EQ(emu.link.m_status, kStatusReplyTimeout);
  EXPECT_EQ(theLogMessage.error,
            " Communication did time-out.\n COM1 hung up and was opened again, but the programmer "
            "does not answer at 115200 baud.\n");
  ExpectTheNextCommandsWork();
  // A later failure of the line carries no reason of an earlier one.
  EXPECT_EQ(ErrorTextOfStatus(kStatusReplyTimeout), " Communication did time-out.\n");
}

TEST_F(LineHangUp, TheLineSpeedSwitchAtTheEndReachesTheProgrammer) {
  emu.programmer.AddFault(Fault("code=32:sub=00:drop:times=1"));
  EXPECT_FALSE(emu.link.BeginRamWrite(0x1000, 0x800, true));
  // What the end of the run asks: the speed in force, then back to 9600.
  DWORD rate = 0;
  EXPECT_TRUE(emu.link.Port().GetState(&rate, nullptr, nullptr, nullptr));
  EXPECT_EQ(rate, kLineRate);
  ASSERT_TRUE(emu.link.ChangeBaudRate(9600)) << std::hex << emu.link.m_status;
  EXPECT_EQ(emu.programmer.LineRate(), 9600u);
  EXPECT_TRUE(emu.link.Port().Close());
}

}  // namespace

// A line seen to hang up is let go at once, not at the next command: a USB
// serial adapter plugged in again meanwhile gets its old device name back,
// which the next command opens.
TEST_F(LineHangUp, TheLineIsLetGoAsSoonAsItHangsUp) {
  for (const char* fault : {"code=32:sub=00:drop:times=1", "code=32:sub=01:drop:times=1"}) {
    SCOPED_TRACE(fault);
    emu.programmer.AddFault(Fault(fault));
    WORD cells[17] = {};
    EXPECT_FALSE(std::string(fault).find("sub=00") != std::string::npos
                     ? emu.link.BeginRamWrite(0x1000, 0x800, true)
                     : emu.link.ReadRamData(0x1000, 0x100F, cells));
    EXPECT_FALSE(emu.link.Port().IsOpen());
    EXPECT_TRUE(emu.link.Port().IsLineLost());
    ExpectTheNextCommandsWork();
    EXPECT_TRUE(emu.link.Port().IsOpen());
  }
}
