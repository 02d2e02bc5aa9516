// The link's mark of a RAM write that broke off inside its data phase: set
// when the first reply is lost or damaged, when the data cannot be written
// or no closing reply comes; cleared by the next reply that passes its checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/LinkStatus.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialLine.h"

namespace {

using test_support::FakeSerialLine;

std::string Reply(unsigned command, unsigned first, unsigned status, const std::string& data = "") {
  const std::string inner = platform::Format(
      "%02X%02X%02X%04X%s", {unsigned(data.size() / 2 + 5), command, first, status, data});
  return platform::Format("[%s%02X]", {inner, CProgrammerLink::FrameChecksum(inner)});
}

class DataPhaseMark : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.info.interfaceType = 1;
    ASSERT_TRUE(link_.Open(1));
  }
  platform::TestClock clock_;
  platform::ScopedClock scoped_{&clock_};
  FakeLinkHost host_;
  FakeSerialLine* line_ = new FakeSerialLine;
  CProgrammerLink link_{std::unique_ptr<platform::ISerialLine>(line_)};
};

TEST_F(DataPhaseMark, ADamagedFirstReplyMarksAndTheNextGoodReplyClears) {
  std::string damaged = Reply(0x32, 0x00, 0);
  damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == '0' ? '1' : '0';  // checksum
  line_->AnswerNextWrite(damaged);
  EXPECT_FALSE(link_.BeginRamWrite(0x1000, 4, false));
  EXPECT_TRUE(IsLineFailure(link_.m_status));
  EXPECT_TRUE(link_.m_dataPhaseOpen);

  line_->AnswerNextWrite(Reply(0x10, 0x8C, 0, "010203"));
  std::string reply;
  ASSERT_TRUE(link_.PacketReadSystemVersion() && link_.ReceiveReply(reply, true));
  EXPECT_FALSE(link_.m_dataPhaseOpen);
}

TEST_F(DataPhaseMark, NoClosingReplyMarksAClosingReplyDoesNot) {
  line_->AnswerNextWrite(Reply(0x32, 0x00, 0));
  ASSERT_TRUE(link_.BeginRamWrite(0x1000, 2, false));
  EXPECT_FALSE(link_.m_dataPhaseOpen);
  ASSERT_TRUE(link_.SendRamDataHex("0102"));
  EXPECT_FALSE(link_.EndRamWrite());  // nothing comes
  EXPECT_EQ(StatusClass(link_.m_status), StatusClass(kStatusReplyTimeout));
  EXPECT_TRUE(link_.m_dataPhaseOpen);

  line_->AnswerNextWrite(Reply(0x32, 0x00, 0));
  ASSERT_TRUE(link_.BeginRamWrite(0x1000, 2, false));
  ASSERT_TRUE(link_.SendRamDataHex("0102"));
  line_->Deliver(Reply(0x32, 0x00, 0, "00030000"));
  EXPECT_TRUE(link_.EndRamWrite());
  EXPECT_FALSE(link_.m_dataPhaseOpen);
}

}  // namespace
