// Command parameter packets: the frames the builders put on the line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "link/ProgrammerLink.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialLine.h"

namespace {

using test_support::FakeSerialLine;

// The link runs here on a fake serial line with no programmer behind it, so these tests check what
// a builder sends and not what comes back.
class Packets : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.info.interfaceType = InterfaceType::kRs232c;
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a closed
    // port.
    ASSERT_TRUE(link_.Port().Open(1));
  }
  // The parameter text of the one frame written: between the command code
  // and the checksum.
  std::string Parameters() const {
    // A frame is an opening bracket, two digits of length, two of command code, the parameters,
    // two digits of checksum and a closing bracket. That makes five characters in front of the
    // parameters and three behind.
    const std::string& frame = line_->Written();
    // The test for eight characters keeps the unsigned subtraction from wrapping on an empty or
    // broken record. For "(03890074)" the length is 10, so two characters from position 5 are
    // taken: "00".
    return frame.size() < 8 ? "" : frame.substr(5, frame.size() - 8);
  }
  // On an empty record substr throws, as position 3 lies past the end, so this may be called only
  // after a frame was sent.
  std::string Command() const { return line_->Written().substr(3, 2); }

  FakeLinkHost host_;
  // The link owns the line through the unique_ptr built below; this pointer is just the test's
  // view of it and must not be deleted. Members are initialised in the order of declaration, so
  // the host and the line have to stay above the link.
  FakeSerialLine* line_ = new FakeSerialLine;
  CProgrammerLink link_{host_, std::unique_ptr<platform::ISerialLine>(line_)};
};

TEST_F(Packets, LayOutTheirFields) {
  using L = CProgrammerLink;
  struct Case {
    const char* name;
    // The lambdas differ in type; std::function gives them a common one, so that a single table
    // can hold calls with different parameters.
    std::function<bool(L&)> send;
    const char* command;
    const char* parameters;
  };
  // Fields are hexadecimal with a fixed number of digits and leading zeros. The RAM copy reads as
  // 00, 00000100, 00000200, 00000010: the kind, two addresses and the length. The ID collation
  // puts the byte count in front of the ID, 0007 for 14 digits. Some builders cut a wide value to
  // its field, as with 0x1FFFF sent as FFFF or the sum 0x1FF sent as FF; others refuse it, as a
  // later test shows.
  const Case cases[] = {
      {"unit code, fixed 0000", [](L& l) { return l.PacketReadUnitCode(); }, "10", "820000"},
      {"RAM size id, fixed 00", [](L& l) { return l.PacketReadRamSizeId(); }, "10", "8300"},
      {"VDD 5.0 V, VPP off", [](L& l) { return l.PacketOutputVoltage(1, 2 * 50, 0); }, "10",
       "00016400"},
      {"two voltage pairs", [](L& l) { return l.PacketOutputVoltageExt(3, 100, 240, 1, 66, 0); },
       "10", "000364F0014200"},
      {"line speed", [](L& l) { return l.PacketSystemByte(L::kSubBaudRate, 7); }, "10", "0107"},
      {"T_Reset Hi-Z",
       [](L& l) { return l.PacketSystemWord(L::kSubPortOutput, L::kPortOutputTResetHiZ); }, "10",
       "0D2000"},
      {"GBD 13, words kept to 16 bits",
       [](L& l) { return l.PacketGbdParam13(0x11234, 0x8100, 1, 2, 3); }, "10",
       "1312348100010203"},
      {"init clear", [](L& l) { return l.PacketSystemCommand(L::kSubInitClear7F); }, "10", "7F"},
      {"RAM copy", [](L& l) { return l.PacketRamCopy(0x100, 0x200, 0x10); }, "31",
       "00000001000000020000000010"},
      {"RAM move", [](L& l) { return l.PacketRamMove(0x100, 0x200, 0x10); }, "31",
       "01000001000000020000000010"},
      {"begin RAM write", [](L& l) { return l.PacketBeginRamWrite(0x40, 0x100); }, "32",
       "000000004000000100"},
      {"begin RAM read", [](L& l) { return l.PacketBeginRamRead(0x40, 0x100); }, "32",
       "010000004000000100"},
      {"streamed RAM read", [](L& l) { return l.PacketStreamRamRead(0x40, 0x100); }, "32",
       "030000004000000100"},
      {"CRC checksum data word", [](L& l) { return l.PacketRamChecksum(4, 0, 0x8000, 0x1FFFF); },
       "30", "040000000000008000FFFF"},
      {"flash read, the longest layout",
       [](L& l) { return l.PacketFlashRead(0x20, 0xF000, 0x1000, 0x800, 0x41, 0x2000); }, "82",
       "200000F00000001000000008004100002000"},
      {"ID collation, 14 digits = 7 bytes",
       [](L& l) { return l.PacketIdCollation(1, 0xFFDF, "00112233445566", 0x12, 0x20); }, "85",
       "010000FFDF0007001122334455661220"},
      {"boot download, sum in two digits",
       [](L& l) { return l.PacketBootDownload(0x1000, 0x0123, 0x1FF, 5); }, "88",
       "00000010000123FF05"},
      {"boot version", [](L& l) { return l.PacketBootVersion(0x33); }, "87", "0033"},
      {"status read, the shortest", [](L& l) { return l.PacketStatusRead(); }, "89", "00"},
      {"custom program, data word kept to 16 bits",
       [](L& l) { return l.PacketCustomProgram(0x10, 0x12345, 0x101); }, "8B",
       "0000000010234501"},
      {"CRC sum read", [](L& l) { return l.PacketCrcSumRead(0x100, 0x200, 2); }, "8E",
       "00000001000000020002"},
      {"lock type", [](L& l) { return l.PacketLockType(1); }, "10", "0501"},
      {"clock timing code and value", [](L& l) { return l.PacketClockTiming(3, 0x12); }, "10", "060312"},
      {"system parameter 07", [](L& l) { return l.PacketSystemParam07(1); }, "10", "0701"},
      {"MCU clock", [](L& l) { return l.PacketMcuClock(0x0A); }, "10", "080A"},
      {"system parameter 09", [](L& l) { return l.PacketSystemParam09(3); }, "10", "0903"},
      {"GBD 11", [](L& l) { return l.PacketGbdParam11(0x4B); }, "10", "114B"},
      {"GBD 12", [](L& l) { return l.PacketGbdParam12(2); }, "10", "1202"},
      {"monitor version", [](L& l) { return l.PacketReadMonitorVersion(); }, "10", "8B"},
      {"system version", [](L& l) { return l.PacketReadSystemVersion(); }, "10", "8C"},
      {"target VDD", [](L& l) { return l.PacketReadTargetVdd(); }, "10", "8E"},
      {"pin contact", [](L& l) { return l.PacketCheckPinContact(); }, "10", "8F"},
      {"RAM clear mode", [](L& l) { return l.PacketRamClear(1); }, "33", "01"},
      {"RAM find", [](L& l) { return l.PacketRamFind(1, 0x100, 0x200, 0xABCD); }, "34",
       "010000010000000200ABCD"},
      {"RAM fill", [](L& l) { return l.PacketRamFill(0, 0x100, 0x200, 0xFF); }, "35",
       "00000001000000020000FF"},
      {"RAM exchange", [](L& l) { return l.PacketRamExchange(0x100, 0x200); }, "36", "000000010000000200"},
      {"firmware program", [](L& l) { return l.PacketFirmwareProgram(1); }, "53", "01"},
      {"device entry", [](L& l) { return l.PacketDeviceEntry(0x14, 0xFFDF, 0x10); }, "80", "140000FFDF10"},
      {"erase", [](L& l) { return l.PacketErase(2, 0x4000, 0x20, 0x1000); }, "81", "02000040002000001000"},
      {"program, zero write", [](L& l) { return l.PacketProgram(0x80, 0xF000, 0x1000, 0x800, 0x40, 0x2000); },
       "83", "800000F00000001000000008004000002000"},
      {"block set", [](L& l) { return l.PacketBlockSet(3, 0x8000, 0x50); }, "84", "030000800050"},
      {"boot read", [](L& l) { return l.PacketBootRead(0x1000, 0x2000, 0x100, 0x31); }, "86",
       "0000001000000020000000010031"},
      {"custom read", [](L& l) { return l.PacketCustomRead(0xFFFC, 0x62); }, "8C", "000000FFFC62"},
      {"B.P. bit set", [](L& l) { return l.PacketBpBitSet(1, 0x10000, 0x70); }, "8D", "010001000070"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record must be empty before each case, because Command and Parameters count their
    // positions from its start.
    line_->ClearRecord();
    // This stops the test on a refused packet, since Command below would throw on the empty
    // record.
    ASSERT_TRUE(c.send(link_));
    EXPECT_EQ(Command(), c.command);
    EXPECT_EQ(Parameters(), c.parameters);
    // The link keeps the frame it sent, with its brackets and checksum, character for character.
    EXPECT_EQ(link_.m_lastSentFrame, line_->Written());
  }
}

TEST_F(Packets, StatusReadIsTheWorkedFrame) {
  ASSERT_TRUE(link_.PacketStatusRead());
  // The length 03 counts the bytes 89, 00 and 74, that is command, parameter and checksum. The
  // checksum brings the sum of the bytes to a multiple of 256: 03 + 89 + 00 + 74 is 100 in
  // hexadecimal.
  EXPECT_EQ(line_->Written(), "(03890074)");
  // The expected echo holds the command code 89 in its high byte; the low byte is 00 for this
  // frame.
  EXPECT_EQ(link_.m_expectedEcho, 0x8900u);
}

TEST_F(Packets, RefuseValuesTooWideForTheirFieldsAndSendNothing) {
  using L = CProgrammerLink;
  // Each value is just beyond its field or malformed. Twice 150 is 300, or 12C in hexadecimal, too
  // long for two digits, and 0x10000 has five digits for a field of four. An ID text must have two
  // digits for each byte.
  const std::function<bool(L&)> cases[] = {
      [](L& l) { return l.PacketOutputVoltage(1, 2 * 150, 0); },   // 15.0 V doubled: 3 digits
      [](L& l) { return l.PacketSystemByte(L::kSubBaudRate, 0x100); },
      [](L& l) { return l.PacketRamFill(0, 0, 0x10, 0x10000); },
      [](L& l) { return l.PacketBootDownload(0, 0x10000, 0, 0); },
      [](L& l) { return l.PacketIdCollation(1, 0, "0011223", 0, 0); },  // odd ID text
      [](L& l) { return l.PacketIdCollation(1, 0, "00112G", 0, 0); },   // not hexadecimal
  };
  for (const auto& send : cases) {
    // The status is cleared for each case, so that one refusal cannot pass on the status left by
    // the one before.
    link_.m_status = 0;
    EXPECT_FALSE(send(link_));
    // The builders report a value that does not fit with this one status, whatever the field, so
    // the status does not tell which parameter was wrong.
    EXPECT_EQ(link_.m_status, kStatusEndBelowStart);
  }
  // The record is not cleared inside the loop, so this single check covers all the cases: a frame
  // from any of them would still be there.
  EXPECT_TRUE(line_->Written().empty());
}

TEST_F(Packets, FailedSendLeavesTheSendStatus) {
  line_->Fail(FakeSerialLine::Op::kWrite, 1);
  // The last frame is preset to the very frame that is about to fail. If the link kept the old
  // one, or stored the new one in spite of the failure, the check for empty below would show it.
  link_.m_lastSentFrame = "(03890074)";
  EXPECT_FALSE(link_.PacketStatusRead());
  EXPECT_EQ(link_.m_status, kStatusSendFailed);
  EXPECT_TRUE(link_.m_lastSentFrame.empty());
}

}  // namespace
