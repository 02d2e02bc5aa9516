// Command frames, reply checks, reply fields and the sum helpers of the
// programmer link.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "link/LinkHost.h"
#include "link/ProgrammerLink.h"
#include "support/FakeSerialLine.h"

namespace {

// Stands in for the program around the link. It keeps the messages for the tests to read, hands
// out one CMcuInfo, and answers the remaining calls with nothing or false.
class RecordingHost : public ILinkHost {
 public:
  struct Message {
    std::string text;
    bool box;
    std::string caption;
  };
  // Returned by reference, so a test that sets info.interfaceType after the link is built still
  // changes what the link sees.
  CMcuInfo& McuInfo() override { return info; }
  void ShowMessage(const std::string& text, bool box, const std::string& caption) override {
    messages.push_back({text, box, caption});
  }
  void BuildBlockList(DWORD, DWORD, WORD, int, std::vector<BlockCommand>&) override {}
  bool ZeroWriteProgram(CommandParams&) override { return false; }
  bool DownloadAt(const std::string&, DWORD) override { return false; }
  void SetLinkStatus(DWORD) override {}

  CMcuInfo info;
  std::vector<Message> messages;
};

class Frames : public ::testing::Test {
 protected:
  RecordingHost host_;
  // Declared after host_, because the link is built on the host and has to be destroyed before it.
  CProgrammerLink link_{host_, std::make_unique<test_support::FakeSerialLine>()};
};

TEST_F(Frames, StartsClosedAndEmpty) {
  EXPECT_FALSE(link_.Port().IsOpen());
  EXPECT_EQ(link_.Port().PortNumber(), 0u);
  EXPECT_EQ(link_.m_status, 0u);
  EXPECT_EQ(link_.m_lastResult, 0u);
  EXPECT_EQ(link_.m_lockStatus, 0);
  EXPECT_EQ(link_.m_bpStatus, 0);
  EXPECT_FALSE(link_.IsUsbDeviceOpen());
  EXPECT_TRUE(link_.m_lastReply.empty());
  EXPECT_TRUE(link_.m_lastSentFrame.empty());
  EXPECT_NE(link_.SendBuffer(), nullptr);
}

// A frame is the length, command, parameters and checksum as hex digits in round brackets. The
// length counts the bytes after itself, so 10 8C 61 gives 03. The checksum brings the low byte of
// the sum to zero: 03+10+8C is 9F, and 9F+61 is 100. The expected echo joins the command and the
// first parameter byte, here 0x108C.
TEST_F(Frames, BuildsFramesAndTheirEcho) {
  struct Case {
    unsigned command;
    const char* parameters;
    const char* frame;
    DWORD echo;
  };
  const Case cases[] = {
      {0x10, "8C", "(03108C61)", 0x108C},  // system-version read
      {0x89, "00", "(03890074)", 0x8900},  // status read, the shortest packet
      {0x10, "820000", "(051082000069)", 0x1082},
  };
  for (const Case& c : cases) {
    std::string frame;
    EXPECT_TRUE(link_.BuildFrame(c.command, frame, c.parameters)) << c.frame;
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(link_.m_expectedEcho, c.echo) << c.frame;
  }
}

TEST_F(Frames, RefusesParametersThatDoNotFitTheFrame) {
  struct Case {
    unsigned command;
    std::string parameters;
  };
  const Case cases[] = {
      {0x100, "00"},                  // command code wider than a byte
      {0x10, std::string(248, '0')},  // a frame of 256 characters, no room for the NUL
      {0x10, "8"},                    // half a byte
      {0x85, "00ZZ"},                 // not hexadecimal
  };
  for (const Case& c : cases) {
    // Filled beforehand, so the check below proves that a refusal empties the frame instead of
    // leaving the old text.
    std::string frame = "old";
    link_.m_status = 0;
    EXPECT_FALSE(link_.BuildFrame(c.command, frame, c.parameters)) << c.parameters;
    EXPECT_TRUE(frame.empty());
    EXPECT_EQ(link_.m_status, 0x2004u);
  }
  std::string frame;
  // The longest parameters that fit: 246 digits, two brackets and six digits for length, command
  // and checksum make 254 characters. Less the 18 fixed digits, 228 are left for the ID text.
  EXPECT_TRUE(link_.BuildFrame(0x85, frame, std::string(246, 'A')));
  EXPECT_EQ(frame.size(), 254u);
  EXPECT_EQ(CProgrammerLink::kMaxIdTextChars, 228u);  // with the 18 fixed digits of 0x85
}

TEST_F(Frames, ChecksumsOfTexts) {
  EXPECT_EQ(CProgrammerLink::FrameChecksum(""), 0);
  EXPECT_EQ(CProgrammerLink::FrameChecksum("03108C"), 0x61);
  // The whole reply goes in, but the brackets and the last two digits are not summed:
  // 08+10+8C+01+02+03 is AA, and 56 completes it to 100.
  EXPECT_EQ(CProgrammerLink::ReplyChecksum("[08108C000001020356]"), 0x56);
}

// A reply holds the length, the echo of command and first parameter, the status class and detail,
// the data and the checksum in square brackets. Its size must be 4 + 2 * length characters, so 08
// needs 20 and 05 needs 14. A nonzero class fails the command, a detail alone does not. The
// wrong-size and wrong-echo cases carry good checksums, so the checksum cannot be what refuses
// them.
TEST_F(Frames, ChecksReplies) {
  struct Case {
    const char* reply;
    bool ok;
    DWORD status;
    bool box;
  };
  const Case cases[] = {
      {"[08108C000001020356]", true, 0x0000, false},   // three data bytes
      {"[05108C00005F]", true, 0x0000, false},         // no data bytes
      {"[05108C00FF60]", true, 0x00FF, false},         // a detail is still success
      {"[05108C01005E]", false, 0x0100, false},        // class 0x01, detail 0
      {"[08108C00000102059]", false, 0xB500, true},    // one short, good checksum
      {"[08108C0000010203056]", false, 0xB500, true},  // one long, good checksum
      {"[05108C005F]", false, 0xB500, true},           // below the smallest frame
      {"", false, 0xB500, true},
      {"[0G108C00005F]", false, 0xB400, false},        // length not hexadecimal
      {"[05108C0X005F]", false, 0xB400, false},        // status not hexadecimal
      {"[05108C00005 ]", false, 0xB400, false},        // checksum not hexadecimal
      {"[05108D00005E]", false, 0xB600, false},        // first-parameter echo differs
      {"[05118C00005E]", false, 0xB600, false},        // command echo differs
      {"[05108C00005E]", false, 0xB700, false},        // checksum wrong
  };
  for (const Case& c : cases) {
    host_.messages.clear();
    // Gives the echo to compare with: command 10 and first parameter 8C.
    link_.SetLastSentFrame("(03108C61)");
    EXPECT_EQ(link_.CheckReply(c.reply), c.ok) << c.reply;
    EXPECT_EQ(link_.m_status, c.status) << c.reply;
    // Asserted, not expected, because messages[0] is read next and must exist.
    ASSERT_EQ(host_.messages.size(), c.box ? 1u : 0u) << c.reply;
    if (c.box) {
      EXPECT_EQ(host_.messages[0].text, c.reply);
      EXPECT_TRUE(host_.messages[0].box);
      EXPECT_EQ(host_.messages[0].caption, "Error:");
    }
  }
}

// Without a sent frame there is no echo to match, so a reply that passes after (03108C61) is
// refused here.
TEST_F(Frames, EchoIsComparedWithTheFrameThatWentOut) {
  link_.SetLastSentFrame("");
  EXPECT_FALSE(link_.CheckReply("[05108C00005F]"));
  EXPECT_EQ(link_.m_status, 0xB600u);
}

TEST_F(Frames, ReadsHexFields) {
  const std::string reply = "[08108C000001020356]";
  EXPECT_EQ(CProgrammerLink::GetHexField(reply, 11, 2), 0x01u);
  EXPECT_EQ(CProgrammerLink::GetHexField(reply, 11, 6), 0x010203u);
  // No digits, or a position past the end, read as 0 just like a field that holds zero.
  // GetReplyField is the call that tells the two apart.
  EXPECT_EQ(CProgrammerLink::GetHexField(reply, 11, 0), 0u);
  EXPECT_EQ(CProgrammerLink::GetHexField(reply, 40, 4), 0u);
}

// Data runs from position 11 up to the checksum, so a 20-character reply has it at 11 to 16. Four
// digits from 15 would reach into the checksum and count as missing. A missing field sets the
// value to 0, and sets 0xB500 only where no earlier error stands in the status.
TEST_F(Frames, ReplyFieldsBeyondTheDataBytesAreMissing) {
  struct Case {
    const char* reply;
    DWORD statusBefore;
    std::size_t position, digits;
    bool present;
    DWORD value;
    DWORD statusAfter;
  };
  const Case cases[] = {
      {"[08108C000001020356]", 0x00, 11, 6, true, 0x010203, 0x00},
      {"[08108C000001020356]", 0x00, 15, 4, false, 0, 0xB500},  // one byte past the data
      {"[05108C00005F]", 0x00, 11, 2, false, 0, 0xB500},
      {"[05108C52000D]", 0x5200, 11, 8, false, 0, 0x5200},  // error reply: its status stands
      {"[05108C00005F]", 0x00, 7, 4, true, 0, 0x00},        // the status field itself
  };
  for (const Case& c : cases) {
    link_.SetLastReply(c.reply);
    link_.m_status = c.statusBefore;
    DWORD value = 0xDEAD;
    EXPECT_EQ(link_.GetReplyField(c.position, c.digits, value), c.present) << c.reply;
    EXPECT_EQ(value, c.value) << c.reply;
    EXPECT_EQ(link_.m_status, c.statusAfter) << c.reply;
  }
}

TEST_F(Frames, SumsHexTextBytes) {
  EXPECT_EQ(CProgrammerLink::SumHexTextBytes(""), 0);
  // The sum is wider than a byte: 255 + 255 stays 510.
  EXPECT_EQ(CProgrammerLink::SumHexTextBytes("FFFF"), 510);
  EXPECT_EQ(CProgrammerLink::SumHexTextBytes("0102F"), 3);  // the odd last digit is ignored
}

TEST_F(Frames, SumsTheSendBuffer) {
  BYTE* buffer = link_.SendBuffer();
  // With ones everywhere the sum counts bytes, so the last check also shows that the buffer holds
  // 6144 of them.
  std::fill(buffer, buffer + CProgrammerLink::kSendBufferSize, 1);
  buffer[0] = 0xFF;
  EXPECT_EQ(link_.SumSendBufferBytes(0), 0);
  EXPECT_EQ(link_.SumSendBufferBytes(2), 0x100);
  EXPECT_EQ(link_.SumSendBufferBytes(1 << 20), 0xFF + 6143);  // limited to the buffer
}

TEST_F(Frames, TextsKeepTheirLimit) {
  link_.SetLastSentFrame(std::string(400, '0'));
  link_.SetLastReply(std::string(400, '0'));
  EXPECT_EQ(link_.m_lastSentFrame.size(), 309u);
  EXPECT_EQ(link_.m_lastReply.size(), 309u);
}

// The interface type at the moment of the call decides which reply time-out is set, and the other
// interface keeps its own.
TEST_F(Frames, TimeoutsGoToTheActiveInterface) {
  host_.info.interfaceType = InterfaceType::kRs232c;
  EXPECT_TRUE(link_.SetTimeouts(0, 0, 2000, 0, 0));
  host_.info.interfaceType = InterfaceType::kUsb;
  EXPECT_TRUE(link_.SetTimeouts(0, 0, 60000, 0, 0));
  EXPECT_EQ(link_.ReplyTimeout(InterfaceType::kRs232c), 2000u);
  EXPECT_EQ(link_.ReplyTimeout(InterfaceType::kUsb), 60000u);
}

TEST_F(Frames, ReplyTimeoutsAreTheLinksAndLeaveTheLinesOwn) {
  // The link owns the line from the next statement on, so this pointer is good only while the link
  // lives.
  auto* line = new test_support::FakeSerialLine;
  CProgrammerLink link{host_, std::unique_ptr<platform::ISerialLine>(line)};
  host_.info.interfaceType = InterfaceType::kRs232c;
  // Works on a closed port: nothing reaches the line.
  EXPECT_TRUE(link.SetTimeouts(0, 0, 7000, 0, 0));
  EXPECT_EQ(link.ReplyTimeout(InterfaceType::kRs232c), 7000u);

  // As the document opens the port: the line keeps the time-outs it opened with.
  ASSERT_TRUE(link.Port().Open(1));
  EXPECT_TRUE(link.SetTimeouts(0, 0, 5000, 0, 0));
  EXPECT_EQ(link.ReplyTimeout(InterfaceType::kRs232c), 5000u);
  EXPECT_EQ(line->Timeouts().readConstant, platform::kDefaultLineTimeouts.readConstant);
  EXPECT_EQ(line->Timeouts().writeConstant, platform::kDefaultLineTimeouts.writeConstant);
  // The port's own time-outs go to the line and leave the reply time-out.
  EXPECT_TRUE(link.Port().SetTimeouts(0, 0, 250, 0, 0));
  EXPECT_EQ(line->Timeouts().readConstant, 250u);
  EXPECT_EQ(link.ReplyTimeout(InterfaceType::kRs232c), 5000u);
}

}  // namespace
