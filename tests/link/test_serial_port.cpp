// The RS-232C port: port names, its operations over a scripted line, and a
// real exchange with a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <memory>
#include <string>

#include "link/SerialPort.h"
#include "platform/Clock.h"
#include "support/TempFolder.h"
#include "support/FakeSerialLine.h"

namespace {

using platform_test::ScopedEnv;
using platform_test::TempFolder;
using test_support::FakeSerialLine;

// ---- Port names ----

TEST(SerialPortNames, MapComPortsToDevices) {
  TempFolder folder;
  // COM4 has an entry without a value and COM3 has no entry; both must fall through to the
  // system's name.
  platform_test::WriteBytes(folder / "WinKVZ2.INI",
                            "[Linux Serial Ports]\r\nCOM2=/dev/ttyUSB0\r\nCOM4=\r\n");
  ScopedEnv profile("WINKVZ2_PROFILE", (folder / "WinKVZ2.INI").c_str());
  ScopedEnv com1("WINKVZ2_COM1", "/tmp/emulated-port");
  // Ports 2, 3, 4 and 9 must find nothing in the environment, because it is asked first and a
  // value there would hide the profile and the system's names.
  ScopedEnv com2("WINKVZ2_COM2", nullptr);
  ScopedEnv com3("WINKVZ2_COM3", nullptr);
  ScopedEnv com4("WINKVZ2_COM4", nullptr);
  ScopedEnv com9("WINKVZ2_COM9", nullptr);
  struct Case {
    unsigned port;
    const char* device;
  };
  const Case cases[] = {
      {1, "/tmp/emulated-port"},  // the environment first
      {2, "/dev/ttyUSB0"},        // then the profile
      {3, "/dev/ttyS2"},          // then the system's name
      {4, "/dev/ttyS3"},          // an empty profile value names nothing
      {9, "/dev/ttyS8"},
      {0, ""},
      {10, ""},
  };
  // The system's names count from zero, so port 9 is ttyS8. Ports 0 and 10 lie outside the range
  // and give an empty path, not a guessed device.
  for (const Case& c : cases) EXPECT_EQ(CSerialPort::DevicePath(c.port), c.device) << c.port;

  // DevicePath(2) has already answered from the profile in the loop, so a new answer here shows
  // that the environment is read at the call and not kept from an earlier one.
  ScopedEnv override2("WINKVZ2_COM2", "/dev/pts/7");
  EXPECT_EQ(CSerialPort::DevicePath(2), "/dev/pts/7");
}

// ---- Over a scripted line ----

class SerialPortOnFake : public ::testing::Test {
 protected:
  SerialPortOnFake()
      : env_("WINKVZ2_COM3", "/dev/fake3"), port_(MakeLine()) {}

  // The port takes ownership of the line; fake_ is a plain pointer for scripting it and is valid
  // as long as port_ lives.
  std::unique_ptr<FakeSerialLine> MakeLine() {
    auto line = std::make_unique<FakeSerialLine>();
    fake_ = line.get();
    return line;
  }

  platform::TestClock clock_;
  platform::ScopedClock scopedClock_{&clock_};
  ScopedEnv env_;
  // This must stay declared before port_. Members are initialized in order of declaration, and
  // MakeLine() sets fake_ while port_ is being built; declared later, the nullptr here would
  // overwrite that pointer.
  FakeSerialLine* fake_ = nullptr;
  CSerialPort port_;
};

TEST_F(SerialPortOnFake, RefusesPortsOutsideOneToNine) {
  for (unsigned n : {0u, 10u}) {
    EXPECT_FALSE(port_.Open(n)) << n;
    EXPECT_EQ(port_.PortNumber(), 0u);
  }
  // No event on the line means that the number is refused before the device is touched.
  EXPECT_TRUE(fake_->Events().empty());
}

TEST_F(SerialPortOnFake, OpensAndClosesTheNamedDevice) {
  EXPECT_FALSE(port_.Close());  // closing a closed port fails
  ASSERT_TRUE(port_.Open(3));
  EXPECT_EQ(fake_->Device(), "/dev/fake3");
  EXPECT_EQ(port_.PortNumber(), 3u);
  EXPECT_TRUE(port_.Close());
  EXPECT_EQ(port_.PortNumber(), 0u);
  EXPECT_FALSE(port_.Close());
}

TEST_F(SerialPortOnFake, FailedOpenLeavesPortZero) {
  fake_->Fail(FakeSerialLine::Op::kOpen, 1);
  EXPECT_FALSE(port_.Open(3));
  EXPECT_EQ(port_.PortNumber(), 0u);
  EXPECT_FALSE(port_.IsOpen());
}

TEST_F(SerialPortOnFake, OperationsOnAClosedPortFail) {
  char byte = 'x';
  // The outputs start with values other than zero, so the checks show that a failing call on a
  // closed port still clears them.
  DWORD count = 7;
  EXPECT_FALSE(port_.Write("(", 1, &count));
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(port_.Read(&byte, 1, &count));
  EXPECT_EQ(byte, 0);
  EXPECT_FALSE(port_.SetTimeouts(0, 0, 100, 0, 0));
  EXPECT_FALSE(port_.Purge(CSerialPort::kPurgeRxClear));
  EXPECT_FALSE(port_.EscapeFunction(CSerialPort::kSetDtr));
  DWORD baud = 1;
  BYTE size = 1;
  EXPECT_FALSE(port_.GetState(&baud, &size, nullptr, nullptr));
  EXPECT_EQ(baud, 0u);
  EXPECT_EQ(size, 0);
}

TEST_F(SerialPortOnFake, StateChangesOnlyItsFourFields) {
  ASSERT_TRUE(port_.Open(3));
  // Each output of GetState may be null when the caller does not want that field.
  EXPECT_TRUE(port_.GetState(nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(port_.SetState(115200, 8, 0, 2));
  // Parity starts at 9 because the expected value is 0; the other three start at 0 because theirs
  // are not.
  DWORD baud = 0;
  BYTE size = 0, parity = 9, stop = 0;
  EXPECT_TRUE(port_.GetState(&baud, &size, &parity, &stop));
  EXPECT_EQ(baud, 115200u);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(parity, 0);
  EXPECT_EQ(stop, 2);
}

TEST_F(SerialPortOnFake, RefusedStateClearsTheErrorState) {
  ASSERT_TRUE(port_.Open(3));
  fake_->Fail(FakeSerialLine::Op::kSetSettings, 1);
  EXPECT_FALSE(port_.SetState(921600, 8, 0, 2));
  // The one status read comes from SetState itself after the refusal: reading the status is what
  // clears a pending line error.
  EXPECT_EQ(fake_->ReadStatusCalls(), 1);
}

TEST_F(SerialPortOnFake, ReadsUnderTheLineTimeouts) {
  ASSERT_TRUE(port_.Open(3));
  // The third value limits a whole read to 100 ms. The first read asks for 7 characters, has 3 at
  // 30 ms and gives up at 100 ms, still with success. The second asks for the 4 that arrive within
  // its own 100 ms. A time-out is therefore seen in the count, not in the result.
  ASSERT_TRUE(port_.SetTimeouts(0, 0, 100, 0, 0));
  fake_->Deliver("[05", 30);
  fake_->Deliver("108C", 150);  // arrives after the first time-out
  char buffer[8] = "xxxxxxx";
  DWORD got = 0;
  EXPECT_TRUE(port_.Read(buffer, 7, &got));
  EXPECT_EQ(std::string(buffer, got), "[05");
  EXPECT_TRUE(port_.Read(buffer, 4, &got));
  EXPECT_EQ(std::string(buffer, got), "108C");
  EXPECT_TRUE(port_.Read(buffer, 4, &got));  // nothing more: time-out, no bytes
  EXPECT_EQ(got, 0u);
  // The buffer still held "108C" from the read before, so a zero here shows that Read clears it
  // even when no byte comes.
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(SerialPortOnFake, EscapesPurgesAndErrorState) {
  ASSERT_TRUE(port_.Open(3));
  EXPECT_TRUE(port_.EscapeFunction(CSerialPort::kSetDtr));
  EXPECT_TRUE(fake_->Dtr());
  EXPECT_FALSE(port_.EscapeFunction(7));  // no such function

  fake_->Deliver("garbage");
  platform::LineStatus status;
  DWORD errors = 1;
  EXPECT_TRUE(port_.ClearError(&errors, &status));
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(status.inQueue, 7u);
  EXPECT_TRUE(port_.Purge(CSerialPort::kPurgeRxClear));
  EXPECT_EQ(fake_->Pending(), 0u);

  fake_->FlagError(platform::kLineErrorFrame);
  EXPECT_TRUE(port_.ClearError(&errors, nullptr));
  EXPECT_EQ(errors, platform::kLineErrorFrame);
  EXPECT_TRUE(port_.ClearError(&errors, nullptr));  // reading clears it
  EXPECT_EQ(errors, 0u);
}

TEST_F(SerialPortOnFake, WaitsForInputWithinItsTime) {
  ASSERT_TRUE(port_.Open(3));
  // The character comes at 500 ms. The first wait ends at 200 ms without it; the second could last
  // until 600 ms and so sees it. It is still pending afterwards, because waiting does not consume
  // input.
  fake_->Deliver("[", 500);
  EXPECT_FALSE(port_.WaitForInput(200));
  EXPECT_TRUE(port_.WaitForInput(400));
  EXPECT_EQ(fake_->Pending(), 1u);
}

// ---- A real pseudo-terminal ----

class PseudoTerminal {
 public:
  // If a step fails, slave_ stays empty and Ok() reports it; a master that did open is still
  // closed by the destructor. O_NOCTTY keeps the terminal from becoming the controlling terminal
  // of the test process.
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    // ptsname may return a static buffer that a later call overwrites, so the name is copied.
    if (const char* name = ptsname(master_)) slave_ = name;
  }
  ~PseudoTerminal() {
    if (master_ >= 0) close(master_);
  }
  bool Ok() const { return !slave_.empty(); }
  const std::string& SlavePath() const { return slave_; }

  // A failed ASSERT leaves this function but not the test that called it.
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the port wrote, until `count` bytes came (a generous limit guards
  // against a hang; it is not what the test measures).
  std::string Receive(std::size_t count) {
    std::string got;
    // A terminal may hand over the bytes in pieces, so reading goes on until the count is reached.
    // The 5000 ms apply to each poll, not to the whole; on a time-out or error the part received
    // so far is returned for the caller to compare.
    while (got.size() < count) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) break;
      char buffer[64];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

class SerialPortOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.Ok());
    // The path is known only at run time, and it must be in the environment before Open(1) looks
    // up the device.
    env_ = std::make_unique<ScopedEnv>("WINKVZ2_COM1", pty_.SlavePath().c_str());
    ASSERT_TRUE(port_.Open(1));
    ASSERT_TRUE(port_.SetState(9600, 8, 0, 2));
    ASSERT_TRUE(port_.EscapeFunction(CSerialPort::kSetDtr));  // refused by a pty, tolerated
  }

  // Destruction runs in reverse order: the port closes first, then the environment is restored,
  // and the master side goes last.
  PseudoTerminal pty_;
  std::unique_ptr<ScopedEnv> env_;
  CSerialPort port_;
};

TEST_F(SerialPortOnPty, ExchangesBytes) {
  // The byte pairs of a frame add up to zero modulo 0x100: 03 + 10 + 8C = 9F, and 9F + 61 = 100.
  // The reply below does the same with 5F.
  const std::string frame = "(03108C61)";
  DWORD written = 0;
  ASSERT_TRUE(port_.Write(frame.data(), static_cast<DWORD>(frame.size()), &written));
  EXPECT_EQ(written, frame.size());
  EXPECT_EQ(pty_.Receive(frame.size()), frame);

  const std::string reply = "[05108C00005F]";
  pty_.Send(reply);
  ASSERT_TRUE(port_.WaitForInput(5000));
  platform::LineStatus status;
  EXPECT_TRUE(port_.ClearError(nullptr, &status));
  // WaitForInput promises no more than a first byte, so the queue need not hold all 14 characters
  // yet.
  EXPECT_GT(status.inQueue, 0u);
  ASSERT_TRUE(port_.SetTimeouts(0, 0, 5000, 0, 0));
  char buffer[32] = {};
  DWORD got = 0;
  ASSERT_TRUE(port_.Read(buffer, static_cast<DWORD>(reply.size()), &got));
  EXPECT_EQ(std::string(buffer, got), reply);
}

TEST_F(SerialPortOnPty, ChangesLineSpeed) {
  // The last rate returns to 9600, so that a change downwards is covered too.
  for (DWORD rate : {9600u, 115200u, 460800u, 921600u, 9600u}) {
    ASSERT_TRUE(port_.SetState(rate, 8, 0, 2)) << rate;
    DWORD baud = 0;
    BYTE size = 0, parity = 9, stop = 0;
    ASSERT_TRUE(port_.GetState(&baud, &size, &parity, &stop));
    EXPECT_EQ(baud, rate);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(parity, 0);
    EXPECT_EQ(stop, 2);
  }
  EXPECT_FALSE(port_.SetState(9600, 8, 0, 1));  // one and a half stop bits need 5 data bits
}

TEST_F(SerialPortOnPty, ReadTimesOutWithNothing) {
  ASSERT_TRUE(port_.SetTimeouts(0, 0, 20, 0, 0));
  char buffer[4] = {'x', 'x', 'x', 'x'};
  DWORD got = 9;
  EXPECT_TRUE(port_.Read(buffer, 4, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(buffer[0], 0);
  // A wait of 0 ms just looks at the line and returns.
  EXPECT_FALSE(port_.WaitForInput(0));
}

TEST_F(SerialPortOnPty, IsHeldExclusively) {
  CSerialPort other;
  // Both ports resolve COM1 through the same variable, so this one meets the terminal that port_
  // already holds.
  EXPECT_FALSE(other.Open(1));
  EXPECT_EQ(other.PortNumber(), 0u);
  // Why: the device and the system's reason.
  EXPECT_EQ(other.PortErrorText(), pty_.SlavePath() + ": " + std::strerror(EBUSY));
  EXPECT_TRUE(port_.Close());
  EXPECT_TRUE(other.Open(1));  // free again once closed
  EXPECT_EQ(other.PortErrorText(), "");
}

TEST(SerialPortDevices, RefusesWhatIsNotATerminal) {
  TempFolder folder;
  platform_test::WriteBytes(folder / "not-a-port", "");
  ScopedEnv env("WINKVZ2_COM2", (folder / "not-a-port").c_str());
  CSerialPort port;
  EXPECT_FALSE(port.Open(2));
  EXPECT_EQ(port.PortNumber(), 0u);
  EXPECT_EQ(port.PortErrorText(), folder / "not-a-port" + ": " + std::strerror(ENOTTY));
  // The same port object tries again with a path that does not exist; the text of the first
  // failure must be replaced, not kept.
  ScopedEnv missing("WINKVZ2_COM2", (folder / "ttyS9").c_str());
  EXPECT_FALSE(port.Open(2));
  EXPECT_EQ(port.PortErrorText(), folder / "ttyS9" + ": " + std::strerror(ENOENT));
}

}  // namespace
