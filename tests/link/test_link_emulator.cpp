// The link against the emulated programmer: in-process over a real
// pseudo-terminal (RS-232C) and over pipelink's socket back end (USB), and
// once against the kvzs2-emulator program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulator/Fault.h"
#include "emulator/Programmer.h"
#include "emulator/PtyServer.h"
#include "emulator/SocketServer.h"
#include "link/ProgrammerLink.h"
#include "support/BytePattern.h"
#include "support/TempFolder.h"
#include "support/FakeLinkHost.h"
#include "usb/DriverSeam.h"
#include "usb/EmulatorWire.h"

namespace {

using platform_test::ScopedEnv;
using platform_test::TempFolder;
using test_support::Pattern;
using test_support::SumOf;

constexpr InterfaceType kSerial = InterfaceType::kRs232c;
constexpr InterfaceType kUsb = InterfaceType::kUsb;

// Becomes the suffix of the test names, which GoogleTest limits to letters, digits and
// underscores.
std::string InterfaceName(const ::testing::TestParamInfo<InterfaceType>& info) {
  return info.param == kSerial ? "Serial" : "Usb";
}

// The port opened as the document opens it.
bool OpenAsTheDocument(CProgrammerLink& link) {
  // The steps run in this order and stop at the first failure, since the settings need an open
  // port. Port 1 is the one that WINKVZ2_COM1 points at, so the variable has to be set before this
  // call.
  return link.Port().Open(1) && link.Port().SetState(9600, 8, 0, 2) &&
         link.Port().EscapeFunction(CSerialPort::kSetDtr) && link.SetTimeouts(0, 0, 7000, 0, 0);
}

// One system-version read; the reply's data on success.
bool ReadSystemVersion(CProgrammerLink& link, DWORD timeout = 7000) {
  // Set on each call, because the RAM helpers below leave their own 5000 behind.
  link.SetTimeouts(0, 0, timeout, 0, 0);
  std::string reply;
  // The local reply is dropped. Callers read the data through GetReplyField or m_lastReply, and
  // the reason of a failure from m_status.
  return link.PacketReadSystemVersion() && link.ReceiveReply(reply, true);
}

// Runs each test once per interface against the same emulated programmer. SetUp starts only the
// server that the parameter asks for; the tests then drive link_ and look into programmer_
// directly to check the result from the other side.
class LinkOnEmulator : public ::testing::TestWithParam<InterfaceType> {
 protected:
  void SetUp() override {
    // Comes first, because SetTimeouts files its value under the interface that is active when it
    // is called.
    host_.info.interfaceType = GetParam();
    if (GetParam() == kSerial) {
      ASSERT_TRUE(pty_.Start());
      com1_ = std::make_unique<ScopedEnv>("WINKVZ2_COM1", pty_.SlavePath().c_str());
      ASSERT_TRUE(OpenAsTheDocument(link_));
    } else {
      ASSERT_TRUE(socket_.Start());
      // Needed only while the seam is created from the environment, so it may end with this block.
      // The seam itself is a member and lasts for the whole test.
      ScopedEnv socketEnv(usb::wire::kSocketEnv, socket_.Path().c_str());
      seam_ = usb::CreateSeamFromEnvironment();
      scopedSeam_ = std::make_unique<usb::ScopedSeam>(seam_.get());
      link_.SetTimeouts(0, 0, 7000, 0, 0);
    }
  }

  bool IsSerial() const { return GetParam() == kSerial; }

  // Writes the bytes into programmer RAM through the link's write data phase.
  bool WriteRam(DWORD start, const std::vector<BYTE>& bytes) {
    const DWORD n = static_cast<DWORD>(bytes.size());
    // SendRamDataBinary gets only a count and takes the bytes from the send buffer, so they have
    // to be there first. The buffer holds 6144 bytes; callers must not pass more.
    std::copy(bytes.begin(), bytes.end(), link_.SendBuffer());
    link_.SetTimeouts(0, 0, 5000, 0, 0);
    std::string reply;
    // The opening reply is received with false because the data phase follows in the same
    // exchange. That is why each early return has to close the exchange itself.
    if (!link_.PacketBeginRamWrite(start, n) || !link_.ReceiveReply(reply, false)) {
      link_.Transport().CloseExchange();
      return false;
    }
    if (!link_.SendRamDataBinary(n)) {
      link_.Transport().CloseExchange();
      return false;
    }
    // Ends the write with the sum of the bytes sent, against which the programmer's closing reply
    // is checked.
    return link_.EndRamWriteChecked(SumOf(bytes));
  }

  // Reads programmer RAM through the link's read data phase.
  bool ReadRam(DWORD start, DWORD n, std::vector<WORD>& cells) {
    // One cell per byte and one more, since the read also writes a zero behind the data: 64 bytes
    // need 65 cells. The 0xFFFF fill makes an unwritten cell show.
    cells.assign(n + 1, 0xFFFF);
    link_.SetTimeouts(0, 0, 5000, 0, 0);
    std::string reply;
    if (!link_.PacketBeginRamRead(start, n) || !link_.ReceiveReply(reply, false)) {
      link_.Transport().CloseExchange();
      return false;
    }
    ILinkTransport& transport = link_.Transport();  // on RS-232C the acknowledge byte first
    if (!transport.StartRamRead(false) || !transport.ReceiveRamData(cells.data(), n)) {
      transport.CloseExchange();
      return false;
    }
    // The closing reply ends the exchange, hence true here, and after it the USB device is closed
    // again.
    return link_.ReceiveReply(reply, true);
  }

  // The order of these members matters, as they are destroyed in reverse: link_ goes first,
  // scopedSeam_ before the seam it points to, and both servers before the programmer they were
  // built on.
  FakeLinkHost host_;
  emu::Programmer programmer_;
  emu::PtyServer pty_{programmer_};
  TempFolder folder_;
  emu::SocketServer socket_{programmer_, folder_ / "usb.sock"};
  std::unique_ptr<ScopedEnv> com1_;
  std::unique_ptr<usb::DriverSeam> seam_;
  std::unique_ptr<usb::ScopedSeam> scopedSeam_;
  CProgrammerLink link_{host_};
};

INSTANTIATE_TEST_SUITE_P(BothInterfaces, LinkOnEmulator, ::testing::Values(kSerial, kUsb),
                         InterfaceName);

TEST_P(LinkOnEmulator, ExchangesSucceed) {
  ASSERT_TRUE(ReadSystemVersion(link_)) << std::hex << link_.m_status;
  DWORD major = 0, minor = 0, build = 0;
  // The data starts at position 11 with two digits per number, so 010016 reads as 1, 0 and 0x16.
  ASSERT_TRUE(link_.GetReplyField(11, 2, major) && link_.GetReplyField(13, 2, minor) &&
              link_.GetReplyField(15, 2, build));
  EXPECT_EQ((std::vector<DWORD>{major, minor, build}), (std::vector<DWORD>{1, 0, 0x16}));

  std::string reply;
  link_.SetTimeouts(0, 0, CProgrammerLink::kTimeoutSystem, 0, 0);
  ASSERT_TRUE(link_.PacketReadUnitCode() && link_.ReceiveReply(reply, true));
  DWORD unit = 0;
  ASSERT_TRUE(link_.GetReplyField(11, 4, unit));
  EXPECT_EQ(unit, 0x0001u);
  EXPECT_FALSE(link_.IsUsbDeviceOpen());
}

// Each fault spoils one reply, and the link must report its status, close the USB device and
// succeed on the next exchange. Garbage shows the difference between the interfaces: RS-232C
// reports bad data, while USB skips the packet and runs into the time-out.
TEST_P(LinkOnEmulator, FaultsMapToTheirStatusClasses) {
  struct Case {
    const char* fault;
    DWORD serial;  // status on RS-232C
    DWORD usb;     // on USB, where the packet filter skips what is not a reply
  };
  const Case cases[] = {
      {"silence", kStatusReplyTimeout, kStatusReplyTimeout},
      {"garbage", kStatusBadData, kStatusReplyTimeout},
      {"cut", kStatusReplyTimeout, kStatusReplyTimeout},
      {"length", kStatusBadLength, kStatusBadLength},
      {"echo", kStatusBadEcho, kStatusReplyTimeout},
      {"checksum", kStatusBadChecksum, kStatusBadChecksum},
      {"status=5100", 0x5100, 0x5100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    emu::Fault fault;
    std::string error;
    ASSERT_TRUE(emu::ParseFault(std::string("code=10:sub=8C:times=1:") + c.fault, fault, error))
        << error;
    programmer_.AddFault(fault);
    // The short time-out keeps the cases that end in kStatusReplyTimeout from waiting the default
    // 7000.
    EXPECT_FALSE(ReadSystemVersion(link_, 300));
    EXPECT_EQ(link_.m_status, IsSerial() ? c.serial : c.usb);
    EXPECT_FALSE(link_.IsUsbDeviceOpen());
    programmer_.ClearFaults();
    EXPECT_TRUE(ReadSystemVersion(link_)) << "the next exchange " << std::hex << link_.m_status;
  }
}

TEST_P(LinkOnEmulator, LateReplyWithinTheTimeOutSucceeds) {
  emu::Fault fault;
  std::string error;
  ASSERT_TRUE(emu::ParseFault("code=10:sub=8C:delay=150", fault, error)) << error;
  programmer_.AddFault(fault);
  EXPECT_TRUE(ReadSystemVersion(link_, 2000)) << std::hex << link_.m_status;
}

TEST_P(LinkOnEmulator, RamDataPhasesRoundTrip) {
  for (const std::size_t n : {64u, 320u, 600u}) {
    SCOPED_TRACE(n);
    const std::vector<BYTE> bytes = Pattern(n, static_cast<unsigned>(n));
    // Gives 0x1040, 0x1140 and 0x1258. The last two ranges overlap, which does no harm because
    // each pass writes its range before reading it.
    const DWORD start = 0x1000 + static_cast<DWORD>(n);
    ASSERT_TRUE(WriteRam(start, bytes)) << std::hex << link_.m_status;
    // Read straight from the emulator, so a mistake shared by the link's write and read cannot
    // hide itself.
    EXPECT_EQ(programmer_.ReadRam(start, static_cast<std::uint32_t>(n)), bytes);
    EXPECT_FALSE(link_.IsUsbDeviceOpen());

    // A second pattern, put in without the link, so the read cannot pass on bytes left over from
    // the write above.
    const std::vector<BYTE> other = Pattern(n, 99);
    ASSERT_TRUE(programmer_.WriteRam(start, other));
    std::vector<WORD> cells;
    ASSERT_TRUE(ReadRam(start, static_cast<DWORD>(n), cells)) << std::hex << link_.m_status;
    EXPECT_EQ(std::vector<WORD>(other.begin(), other.end()),
              std::vector<WORD>(cells.begin(), cells.end() - 1));
    EXPECT_EQ(cells.back(), 0);
    EXPECT_FALSE(link_.IsUsbDeviceOpen());
  }
}

// The closing reply reports success but brings no sum. The write must still fail, with a bad
// length, and leave the USB device closed.
TEST_P(LinkOnEmulator, WrongClosingSumFailsTheWrite) {
  emu::Fault fault;
  std::string error;
  ASSERT_TRUE(emu::ParseFault("code=32:sub=00:phase=close:status=0", fault, error)) << error;
  programmer_.AddFault(fault);  // a closing reply without the sum
  EXPECT_FALSE(WriteRam(0, Pattern(16, 1)));
  EXPECT_EQ(link_.m_status, kStatusBadLength);
  EXPECT_FALSE(link_.IsUsbDeviceOpen());
}

// ---- The program ----

#ifdef KVZS2_EMULATOR_PROGRAM
// kvzs2-emulator as a child process; ready once it has said where it listens.
class EmulatorProgram {
 public:
  // With `socket` set the program serves the USB stand-in there instead of
  // a pseudo-terminal.
  explicit EmulatorProgram(const std::string& ptyLink, const std::string& socket = "") {
    int out[2];
    // Leaves pid_ and stdout_ at -1. WaitUntilListening then returns false, as poll ignores a
    // negative descriptor and times out, and Stop sends no signal.
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      if (socket.empty())
        execl(KVZS2_EMULATOR_PROGRAM, KVZS2_EMULATOR_PROGRAM, "--pty-link", ptyLink.c_str(),
              static_cast<char*>(nullptr));
      else
        execl(KVZS2_EMULATOR_PROGRAM, KVZS2_EMULATOR_PROGRAM, "--socket", socket.c_str(),
              static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and buffered output that the
      // child inherited from the test process.
      _exit(127);
    }
    // The parent has to drop its write end, or read would never see the end of output when the
    // program dies early.
    close(out[1]);
    stdout_ = out[0];
  }
  ~EmulatorProgram() {
    Stop();
    if (stdout_ >= 0) close(stdout_);
  }
  // Output up to the line that names where it listens.
  bool WaitUntilListening(const std::string& what = "RS-232C:") {
    std::string text;
    char buffer[256];
    // A read may stop in the middle of a line, so the name alone is not enough; the newline after
    // it must have arrived too.
    while (text.find(what) == std::string::npos ||
           text.find('\n', text.find(what)) == std::string::npos) {
      pollfd p{stdout_, POLLIN, 0};
      // The ten seconds apply to each wait for output, not to the whole loop.
      if (poll(&p, 1, 10000) <= 0) return false;
      const ssize_t n = read(stdout_, buffer, sizeof buffer);
      if (n <= 0) return false;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  // SIGTERM; the exit status of the program.
  int Stop() {
    // Covers a program that never started and a second call, such as the destructor's after a
    // test's own. Without it kill would get -1, which signals every process the user may signal.
    if (pid_ <= 0) return status_;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // An exit code counts only if the program ended by itself; death by a signal gives -1. A test
    // that expects 0 therefore checks that SIGTERM is handled.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  int status_ = -1;
};

TEST(LinkOnEmulatorProgram, ExchangesOverItsPseudoTerminal) {
  TempFolder folder;
  const std::string port = folder / "ttyKVZ";
  EmulatorProgram program(port);
  ASSERT_TRUE(program.WaitUntilListening());
  FakeLinkHost host;
  host.info.interfaceType = kSerial;
  ScopedEnv com1("WINKVZ2_COM1", port.c_str());
  {
    // The inner block destroys the link, and with it the open port, before the program is stopped.
    CProgrammerLink link{host};
    ASSERT_TRUE(OpenAsTheDocument(link));
    ASSERT_TRUE(ReadSystemVersion(link)) << std::hex << link.m_status;
    EXPECT_EQ(link.m_lastReply.substr(11, 6), "010016");
  }
  EXPECT_EQ(program.Stop(), 0);
  EXPECT_NE(access(port.c_str(), F_OK), 0);  // the program removed its link
}

TEST(LinkOnEmulatorProgram, ExchangesOverItsUsbStandIn) {
  TempFolder folder;
  const std::string socket = folder / "usb.sock";
  EmulatorProgram program("", socket);
  ASSERT_TRUE(program.WaitUntilListening("USB:"));
  FakeLinkHost host;
  host.info.interfaceType = kUsb;
  {
    // Variable, seam and link all end with this block, in reverse order, so the link is gone
    // before its seam and before the program stops.
    ScopedEnv socketEnv(usb::wire::kSocketEnv, socket.c_str());
    auto seam = usb::CreateSeamFromEnvironment();
    usb::ScopedSeam use(seam.get());
    CProgrammerLink link{host};
    // No port is opened on USB; the device is opened for the exchange and closed after it.
    link.SetTimeouts(0, 0, 7000, 0, 0);
    ASSERT_TRUE(ReadSystemVersion(link)) << std::hex << link.m_status;
    EXPECT_EQ(link.m_lastReply.substr(11, 6), "010016");
    EXPECT_FALSE(link.IsUsbDeviceOpen());  // closed after the exchange
  }
  EXPECT_EQ(program.Stop(), 0);
}
#endif

}  // namespace
