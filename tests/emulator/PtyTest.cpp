// The emulated programmer on its RS-232C line, seen from the slave end of
// the pseudo-terminal as the host sees its serial port.
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>

#include "HostSide.h"
#include "emulator/PtyServer.h"
#include "platform/Strings.h"

namespace {

using emutest::Frame;
using emutest::HostLine;
using emutest::Reply;
using emutest::WellFormed;
using platform::Hex;

emu::ProgrammerOptions TestOptions() {
  emu::ProgrammerOptions o;
  o.unitCode = 0x1234;
  o.monitorVersion = {0x01, 0x00, 0x15};
  o.systemVersion = {0x02, 0x03, 0x04};
  o.ramSizeId = 3;
  return o;
}

class PtyTest : public ::testing::Test {
 protected:
  void Start(emu::ProgrammerOptions options = TestOptions(), emu::PtyOptions pty = {}) {
    programmer_ = std::make_unique<emu::Programmer>(options);
    server_ = std::make_unique<emu::PtyServer>(*programmer_, pty);
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
    line_ = std::make_unique<HostLine>(server_->SlavePath());
    ASSERT_TRUE(line_->IsOpen());
  }
  void TearDown() override {
    line_.reset();
    if (server_) server_->Stop();
  }
  std::unique_ptr<emu::Programmer> programmer_;
  std::unique_ptr<emu::PtyServer> server_;
  std::unique_ptr<HostLine> line_;
};

TEST_F(PtyTest, SystemReadsAnswerWithTheOptions) {
  Start();
  struct Case { const char* params; std::uint8_t first; const char* data; };
  const Case cases[] = {
      {"8B", 0x8B, "010015"}, {"8C", 0x8C, "020304"}, {"820000", 0x82, "1234"}, {"8300", 0x83, "03"},
      {"8F", 0x8F, "000000000000"}, {"7F", 0x7F, ""}, {"00016400", 0x00, ""},
  };
  for (const Case& c : cases) {
    std::string got = line_->Exchange(0x10, c.params);
    EXPECT_TRUE(WellFormed(got)) << c.params;
    EXPECT_EQ(got, Reply(0x10, c.first, 0, c.data)) << c.params;
  }
}

TEST_F(PtyTest, RamWriteThenReadReturnsTheBytes) {
  Start();
  const std::uint32_t start = 0x1F0;
  const auto data = emutest::Pattern(300, 7);
  const std::string range = Hex(start, 8) + Hex(300, 8);
  const std::string sum = emutest::SumHex(emutest::SumOf(data));

  EXPECT_EQ(line_->Exchange(0x32, "00" + range), Reply(0x32, 0x00, 0));
  ASSERT_TRUE(line_->Write(data));
  EXPECT_EQ(line_->ReadReply(), Reply(0x32, 0x00, 0, sum));
  EXPECT_EQ(programmer_->ReadRam(start, 300), data);

  EXPECT_EQ(line_->Exchange(0x32, "01" + range), Reply(0x32, 0x01, 0));
  ASSERT_TRUE(line_->Write(std::string(1, '\x06')));
  EXPECT_EQ(line_->ReadRaw(300), data);
  EXPECT_EQ(line_->ReadReply(), Reply(0x32, 0x01, 0, sum));
}

TEST_F(PtyTest, MalformedFramesGetAnErrorStatus) {
  Start();
  struct Case { std::string frame; std::uint8_t code, first; std::uint16_t status; };
  const Case cases[] = {
      {"(03108C62)", 0x10, 0x8C, 0x1301},          // checksum
      {"(03108G61)", 0x10, 0x00, 0x1101},          // not a hexadecimal digit
      {"(04108C60)", 0x10, 0x8C, 0x1401},          // LL does not fit
      {"(03108C6)", 0x10, 0x8C, 0x1401},           // odd digit count
      {"(0210EE)", 0x10, 0xEE, 0x1401},            // no first parameter byte
      {Frame(0x99, "00"), 0x99, 0x00, 0x1201},     // unknown command
      {Frame(0x10, "55"), 0x10, 0x55, 0x1202},     // unknown sub-command
      {Frame(0x10, "82"), 0x10, 0x82, 0x1402},     // parameters missing
      {Frame(0x32, "05" + Hex(0, 16)), 0x32, 0x05, 0x1202},
      {Frame(0x35, "00" + Hex(0x80000, 8) + Hex(1, 8) + "0000"), 0x35, 0x00, 0x1410},
      {"(" + std::string(320, '0'), 0x00, 0x00, 0x1401},  // never ends
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(line_->Write(c.frame));
    EXPECT_EQ(line_->ReadReply(), Reply(c.code, c.first, c.status)) << c.frame;
  }
  // The line is back in step afterwards.
  EXPECT_EQ(line_->Exchange(0x10, "8C"), Reply(0x10, 0x8C, 0, "020304"));
}

TEST_F(PtyTest, LineSpeedChangeSwitchesTheLineBeforeTheReply) {
  Start();
  struct Case { const char* params; std::uint16_t status; std::uint32_t rate; speed_t speed; };
  const Case cases[] = {
      {"0104", 0x0000, 115200, B115200},
      {"0108", 0x1203, 115200, B115200},  // no such index: nothing changes
      {"0107", 0x0000, 921600, B921600},
      {"0100", 0x0000, 9600, B9600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_->Exchange(0x10, c.params), Reply(0x10, 0x01, c.status)) << c.params;
    termios t{};
    ASSERT_EQ(tcgetattr(line_->Fd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), c.speed) << c.params;
    EXPECT_EQ(programmer_->LineRate(), c.rate) << c.params;
  }
}

TEST_F(PtyTest, EachFaultDoesWhatItSays) {
  const std::string normal = Reply(0x10, 0x8C, 0, "020304");
  using Check = std::function<::testing::AssertionResult(const std::string&, int elapsedMs)>;
  auto fields = [](const std::string& s) {
    emutest::ReplyFields f;
    emutest::ReadReply(s, f);
    return f;
  };
  auto is = [](bool ok, const std::string& s) {
    return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "got '" << s << "'";
  };
  struct Case { const char* fault; Check check; int waitMs = 5000; };  // short where no "]" comes
  const Case cases[] = {
      {"delay=300", [&](const std::string& s, int ms) { return is(s == normal && ms >= 300, s); }},
      {"silence", [&](const std::string& s, int) { return is(s.empty(), s); }, 500},
      {"echo", [&](const std::string& s, int) {
         auto f = fields(s);
         return is(WellFormed(s) && f.code == 0x10 && f.first != 0x8C, s);
       }},
      {"length", [&](const std::string& s, int) {
         auto f = fields(s);
         return is(!f.lengthOk && f.checksumOk && f.ll == 9, s);
       }},
      {"checksum", [&](const std::string& s, int) {
         auto f = fields(s);
         return is(f.lengthOk && !f.checksumOk, s);
       }},
      {"garbage=ZZ", [&](const std::string& s, int) { return is(s == "ZZ" + normal, s); }},
      {"cut=7", [&](const std::string& s, int) { return is(s == normal.substr(0, 7), s); }, 500},
      {"cut", [&](const std::string& s, int) { return is(s == normal.substr(0, normal.size() / 2), s); },
       500},
      {"status=4101", [&](const std::string& s, int) { return is(s == Reply(0x10, 0x8C, 0x4101), s); }},
  };
  Start();
  for (const Case& c : cases) {
    emu::Fault fault;
    std::string error;
    ASSERT_TRUE(emu::ParseFault(std::string("code=10:sub=8C:times=1:") + c.fault, fault, error)) << error;
    programmer_->AddFault(fault);
    auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(line_->Write(Frame(0x10, "8C")));
    std::string got = line_->ReadReply(c.waitMs);
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - begin).count());
    EXPECT_TRUE(c.check(got, ms)) << c.fault << " after " << ms << " ms";
    // The fault fired once; the next exchange is normal again.
    EXPECT_EQ(line_->Exchange(0x10, "8C"), normal) << c.fault;
  }
}

TEST_F(PtyTest, DroppedConnectionHangsUpAndANewLineServes) {
  emu::ProgrammerOptions options = TestOptions();
  emu::Fault drop;
  std::string error;
  ASSERT_TRUE(emu::ParseFault("frame=1:drop", drop, error)) << error;
  options.faults.push_back(drop);
  Start(options);
  ASSERT_TRUE(line_->Write(Frame(0x10, "8C")));
  EXPECT_TRUE(line_->HungUp());
  EXPECT_EQ(server_->Hangups(), 1u);
  HostLine again(server_->SlavePath());
  ASSERT_TRUE(again.IsOpen());
  EXPECT_EQ(again.Exchange(0x10, "8C"), Reply(0x10, 0x8C, 0, "020304"));
}

TEST_F(PtyTest, PacedLineStillCarriesReplyAndData) {
  emu::PtyOptions pty;
  pty.pace = true;
  pty.paceRate = 115200;
  Start(TestOptions(), pty);
  const auto data = emutest::Pattern(64, 3);
  ASSERT_TRUE(programmer_->WriteRam(0x40, data));
  EXPECT_EQ(line_->Exchange(0x32, "01" + Hex(0x40, 8) + Hex(64, 8)), Reply(0x32, 0x01, 0));
  ASSERT_TRUE(line_->Write(std::string(1, '\x06')));
  EXPECT_EQ(line_->ReadRaw(64), data);
  EXPECT_EQ(line_->ReadReply(), Reply(0x32, 0x01, 0, emutest::SumHex(emutest::SumOf(data))));
}

}  // namespace
