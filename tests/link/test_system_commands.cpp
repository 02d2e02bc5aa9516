// System command 0x10 and the pin-contact check: what goes on the line,
// what is read from the reply, the result texts, and the commands carried
// out by the emulated programmer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "support/EmulatorLink.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialLine.h"

namespace {

using L = CProgrammerLink;
using test_support::EmulatorLink;
using test_support::FakeSerialLine;

// A reply frame with a correct length and checksum.
std::string Reply(unsigned command, unsigned first, unsigned status, const std::string& data = "") {
  // The length field is 5 plus the number of data bytes, and two hex digits make one byte.
  // Reply(0x10, 0x8C, 0) has the inner text 05108C0000, whose bytes add up to A1, so the checksum
  // is 5F and the frame [05108C00005F].
  const std::string inner = platform::Format(
      "%02X%02X%02X%04X%s", {unsigned(data.size() / 2 + 5), command, first, status, data});
  return platform::Format("[%s%02X]", {inner, CProgrammerLink::FrameChecksum(inner)});
}

// A line that notes the clock when the port's settings change.
class TimedLine : public FakeSerialLine {
 public:
  // The time is noted before the base class acts, so a change that is made to fail is noted as
  // well.
  bool SetSettings(const platform::LineSettings& s) override {
    settingsAt = platform::TickCount();
    return FakeSerialLine::SetSettings(s);
  }
  std::uint32_t settingsAt = 0;
};

class SystemCommandsOnALine : public ::testing::Test {
 protected:
  // The port is opened here because the commands do not open it themselves. The text left in
  // theLogMessage lets a test see whether a command replaced it.
  void SetUp() override {
    host_.info.interfaceType = InterfaceType::kRs232c;
    ASSERT_TRUE(link_.Port().Open(1));
    line_->onWrite = [this](const std::string&) { writtenAt_ = platform::TickCount(); };
    theLogMessage.text = "text of an earlier command";
  }
  // The parameter text of the one frame written (after the command code).
  std::string Parameters() const {
    // Five characters stand before the parameters (bracket, length, command) and three after them
    // (checksum, bracket). "(03108C61)" has 10, so substr(5, 2) gives "8C". The size test keeps
    // the unsigned subtraction from wrapping when nothing was written.
    const std::string& frame = line_->Written();
    return frame.size() < 8 ? "" : frame.substr(5, frame.size() - 8);
  }

  platform::TestClock clock_;
  platform::ScopedClock scoped_{&clock_};
  FakeLinkHost host_;
  // link_ owns this object through the unique_ptr built below; the raw pointer is for scripting
  // and checking. host_ and line_ must be declared before link_, whose initializer uses both.
  TimedLine* line_ = new TimedLine;
  CProgrammerLink link_{host_, std::unique_ptr<platform::ISerialLine>(line_)};
  std::uint32_t writtenAt_ = 0;
};

TEST_F(SystemCommandsOnALine, SendTheirParameters) {
  struct Case {
    const char* name;
    std::function<bool(L&)> command;
    const char* parameters;
    DWORD timeout;
  };
  // The two read commands store their results here by reference, and the values are checked after
  // the loop.
  WORD unit = 0;
  BYTE ramId = 0;
  // Voltages are given in tenths of a volt and sent doubled: 50 becomes 100 (64), 120 becomes F0,
  // 33 becomes 42. The byte before a pair has bit 0 set for a VDD and bit 1 for a VPP other than
  // zero, hence 03 and then 01 for the two pairs. For GBD 13 the second argument sets the top bit
  // of the second word: 0100 becomes 8100. GBD 11 sends as many bytes as its value needs, from one
  // to three.
  const Case cases[] = {
      {"VDD 5.0 V, VPP off", [](L& l) { return l.SetOutputVoltage(50, 0, false); }, "00016400", 5000},
      {"two pairs", [](L& l) { return l.SetOutputVoltageExt(50, 120, 33, 0, false); },
       "000364F0014200", 5000},
      {"lock type", [](L& l) { return l.SetLockType(2); }, "0502", 5000},
      {"clock index 3", [](L& l) { return l.SetClockTiming(3, 0x20); }, "060720", 5000},
      {"clock index 6 has code 0", [](L& l) { return l.SetClockTiming(6, 1); }, "060001", 5000},
      {"clock index in the low byte", [](L& l) { return l.SetClockTiming(0x100, 1); }, "064901", 5000},
      {"clock code as given", [](L& l) { return l.SetClockTimingCode(0x55, 0); }, "065500", 5000},
      {"sub 07", [](L& l) { return l.SetSystemParam07(1); }, "0701", 5000},
      {"MCU clock", [](L& l) { return l.SetMcuClock(0x10); }, "0810", 5000},
      {"sub 09", [](L& l) { return l.SetSystemParam09(3); }, "0903", 5000},
      {"PNC output", [](L& l) { return l.SetPncOutput(0x3F15, false); }, "0D3F15", 5000},
      {"GBD 11", [](L& l) { return l.SetGbdParam11(0x42); }, "1142", 5000},
      {"GBD 11 two-character code", [](L& l) { return l.SetGbdParam11(0x4B38); }, "114B38", 5000},
      {"GBD 11 three-character code", [](L& l) { return l.SetGbdParam11(0x414243); }, "11414243", 5000},
      {"GBD 12", [](L& l) { return l.SetGbdParam12(2); }, "1202", 5000},
      {"GBD 13 internal clock",
       [](L& l) { return l.SetGbdParam13(0x1234, 1, 0x0100, 1, 2, 3); }, "1312348100010203", 5000},
      {"GBD 13 external clock",
       [](L& l) { return l.SetGbdParam13(0x1234, 0, 0x0100, 1, 2, 3); }, "1312340100010203", 5000},
      {"init clear 7E", [](L& l) { return l.InitClear(0x7E); }, "7E", 5000},
      {"unit code", [&](L& l) { return l.ReadUnitCode(unit); }, "820000", 5000},
      {"RAM size id", [&](L& l) { return l.ReadRamSizeId(ramId); }, "8300", 5000},
      {"monitor version", [](L& l) { return l.ReadMonitorVersion(); }, "8B", 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parameters() expects a single frame, so the frame of the previous case has to go first.
    line_->ClearRecord();
    // The first two characters are the sub-command, which the reply must repeat.
    const std::string sub(c.parameters, 2);
    const unsigned first = CProgrammerLink::GetHexField(sub, 0, 2);
    // Sub-commands from 82 up are reads and need data in their reply. The same five bytes serve
    // them all: the unit code takes the first two (0102), the RAM size id the first (01).
    line_->AnswerNextWrite(Reply(0x10, first, 0, first >= 0x82 ? "0102030405" : ""));
    EXPECT_TRUE(c.command(link_)) << std::hex << link_.m_status;
    EXPECT_EQ(line_->Written().substr(3, 2), "10");
    EXPECT_EQ(Parameters(), c.parameters);
    // The command itself sets the time-out for its reply; in this table the monitor version is the
    // one with the shorter wait.
    EXPECT_EQ(link_.ReplyTimeout(InterfaceType::kRs232c), c.timeout);
  }
  EXPECT_EQ(unit, 0x0102);
  EXPECT_EQ(ramId, 0x01);
}

TEST_F(SystemCommandsOnALine, ValuesWiderThanTheirFieldsAreRefusedUnsent) {
  struct Case {
    const char* name;
    std::function<bool(L&)> command;
  };
  // The limits apply to the value as sent: 128 doubled is 0x100 and no longer fits a byte, while
  // 127 would give FE. Twice 0x7FFFFFFF does not even fit an int, so the range has to be judged
  // without relying on that product. The second GBD 13 word has 15 bits for its value, because the
  // top one carries the mode.
  const Case cases[] = {
      {"VDD doubled above FF", [](L& l) { return l.SetOutputVoltage(128, 0, false); }},
      {"negative VPP", [](L& l) { return l.SetOutputVoltage(50, -1, false); }},
      {"VPP2 doubled above FF", [](L& l) { return l.SetOutputVoltageExt(0, 0, 0, 200, false); }},
      {"VDD of the largest int", [](L& l) { return l.SetOutputVoltage(0x7FFFFFFF, 0, false); }},
      {"VDD2 of the largest int",
       [](L& l) { return l.SetOutputVoltageExt(50, 0, 0x7FFFFFFF, 0, false); }},
      {"lock type", [](L& l) { return l.SetLockType(0x100); }},
      {"clock value", [](L& l) { return l.SetClockTiming(0, 0x1FF); }},
      {"GBD 13 word 1", [](L& l) { return l.SetGbdParam13(0x10000, 0, 0, 0, 0, 0); }},
      {"GBD 13 word 2 holds the mode bit", [](L& l) { return l.SetGbdParam13(0, 0, 0x8000, 0, 0, 0); }},
      {"PNC word", [](L& l) { return l.SetPncOutput(0x10000, false); }},
      {"init clear other than 7E, 7F", [](L& l) { return l.InitClear(0x82); }},
      {"rate not in the table", [](L& l) { return l.ChangeBaudRate(14400); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line_->ClearRecord();
    // The cases share one error text, so it is reset each time; otherwise the text of the case
    // before would satisfy the check.
    theLogMessage.text = "text of an earlier command";
    EXPECT_FALSE(c.command(link_));
    EXPECT_EQ(link_.m_status, kStatusDataTooWide);
    EXPECT_EQ(line_->Written(), "");
    EXPECT_EQ(theLogMessage.text, " Parameter error (05)\n");
  }
}

TEST_F(SystemCommandsOnALine, LineSpeedChangeSwitchesThePortAfterItsWait) {
  line_->AnswerNextWrite(Reply(0x10, 0x01, 0));
  ASSERT_TRUE(link_.ChangeBaudRate(115200)) << std::hex << link_.m_status;
  EXPECT_EQ(Parameters(), "0104");
  EXPECT_EQ(link_.ReplyTimeout(InterfaceType::kRs232c), 2000u);
  // The port may turn to the new speed no sooner than this wait after the command was written;
  // both times come from the test clock.
  EXPECT_GE(line_->settingsAt - writtenAt_, CProgrammerLink::kLineSwitchWaitMs);
  const auto& events = line_->Events();
  // The search for the settings starts at the write, so that settings made earlier cannot match.
  // Without any write it starts at the end and the check fails.
  const auto write = std::find_if(events.begin(), events.end(),
                                  [](const std::string& e) { return e.rfind("write", 0) == 0; });
  EXPECT_NE(std::find(write, events.end(), "settings 115200 8 0 2"), events.end());
  EXPECT_EQ(line_->Settings().baudRate, 115200u);
  EXPECT_EQ(line_->Pending(), 0u);  // the reply was read at the new speed

  line_->ClearRecord();
  // The programmer accepts the change, but the port refuses the new setting, so the command must
  // fail although its reply was good.
  line_->Fail(FakeSerialLine::Op::kSetSettings, 1);
  line_->AnswerNextWrite(Reply(0x10, 0x01, 0));
  EXPECT_FALSE(link_.ChangeBaudRate(9600));
  EXPECT_EQ(link_.m_status, kStatusSetupFailed);
  EXPECT_EQ(theLogMessage.text, " Opening of a port or setting is failed.\n");
}

TEST_F(SystemCommandsOnALine, RepliesGiveVersionsVoltageAndErrors) {
  // The answers are queued in the order in which ReadVersions asks: system version (8C), then
  // monitor version (8B).
  line_->AnswerNextWrite(Reply(0x10, 0x8C, 0, "0A0B0C"));
  line_->AnswerNextWrite(Reply(0x10, 0x8B, 0, "010016"));
  ASSERT_TRUE(link_.ReadVersions());
  // Version bytes are shown in hex, the first without a leading zero: 0A 0B 0C gives A.0B.0C.
  EXPECT_EQ(host_.info.systemVersion, "A.0B.0C");
  EXPECT_EQ(host_.info.monitorVersion, "1.00.16");
  EXPECT_NE(theLogMessage.text.find("  System  Version : A.0B.0C\n  Monitor Version : 1.00.16\n"),
            std::string::npos);

  // The count 0x3FF, or 1023, reads as 6.7 V.
  line_->AnswerNextWrite(Reply(0x10, 0x8E, 0, "03FF"));
  double volts = 0;
  ASSERT_TRUE(link_.ReadTargetVdd(volts));
  EXPECT_NEAR(volts, 6.7, 0.001);
  EXPECT_NE(theLogMessage.text.find(" Voltage : 6.70V"), std::string::npos);

  // A version reply without its bytes, and a programmer's error.
  line_->AnswerNextWrite(Reply(0x10, 0x8C, 0));
  // The failed system version ends the call, so no answer for the monitor version is needed, and
  // the stored text keeps its former value.
  EXPECT_FALSE(link_.ReadVersions());
  EXPECT_EQ(link_.m_status, kStatusBadLength);
  EXPECT_EQ(host_.info.systemVersion, "A.0B.0C");
  // The high byte of a status selects the error class and the low byte is printed in brackets:
  // 1202 gives "Type error (02)".
  line_->AnswerNextWrite(Reply(0x10, 0x05, 0x1202));
  EXPECT_FALSE(link_.SetLockType(1));
  EXPECT_EQ(theLogMessage.text, " Type error (02)\n");
}

// ---- Pin contacts ----

TEST(PinContact, CountsOnlyUsedPinsInDigitOrder) {
  struct Case {
    const char* name;
    const char* pins;
    WORD data;
    DWORD address;
    BYTE ext;
    int defects;
  };
  // The twelve digits are six bytes: D0-D7, D8-D15, A0-A7, A8-A15, A16-A21, A22-A29, with the
  // lowest bit for the lowest pin. A set bit is a bad contact and counts if the mask also has the
  // pin. Digits 8-9 of "000000002100" are 21, bits 0 and 5, so A16 and A21. The top two bits of
  // that byte belong to no pin, which is why "all defect" counts 22 address pins.
  const Case cases[] = {
      {"all in contact", "000000000000", 0xFFFF, 0x3FFFFF, 0xFF, 0},
      {"D0 in digits 0-1", "010000000000", 0x0001, 0, 0, 1},
      {"D8 in digits 2-3", "000100000000", 0x0100, 0, 0, 1},
      {"unused pin", "010000000000", 0x0002, 0, 0, 0},
      {"A16 and A21", "000000002100", 0, 0x210000, 0, 2},
      {"A22 and up are not address pins", "0000000000C0", 0, 0x3FFFFF, 0, 0},
      {"extended A28, A29", "0000000000C0", 0, 0, 0xC0, 2},
      {"all defect", "FFFFFFFFFFFF", 0xFFFF, 0x3FFFFF, 0xFF, 16 + 22 + 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(L::CountContactDefects(c.pins, c.data, c.address, c.ext), c.defects);
  }
}

TEST(PinContact, ReportLinesShowEachPin) {
  // A pin outside the mask is shown as dashes, whatever its bit says; a used one is OK or NG.
  EXPECT_EQ(L::FormatDataPinLines("0100", 0x0001),
            "  D0 :NG   D1 :---- D2 :---- D3 :----\n"
            "  D4 :---- D5 :---- D6 :---- D7 :----\n"
            "  D8 :---- D9 :---- D10:---- D11:----\n"
            "  D12:---- D13:---- D14:---- D15:----\n");
  // A row takes 38 characters with its line end, so position 76 skips the two rows of D0-D7.
  EXPECT_EQ(L::FormatDataPinLines("0001", 0xFF00).substr(76),
            "  D8 :NG   D9 :OK   D10:OK   D11:OK  \n"
            "  D12:OK   D13:OK   D14:OK   D15:OK  \n");
  // 22 pins do not fill rows of four, so the last row ends after A21. The third byte, 20, has bit
  // 5 set: A16 + 5 is A21.
  const std::string address = L::FormatAddressPinLines("000020", 0x3FFFFF);
  EXPECT_NE(address.find("  A16:OK   A17:OK   A18:OK   A19:OK  \n  A20:OK   A21:NG  \n"),
            std::string::npos);
  // Bit 0 of this byte is A22, so 10 marks A26 as bad, and the mask 11 names A22 and A26 as used.
  EXPECT_EQ(L::FormatExtAddressPinLines("10", 0x11),
            "  A22:OK   A23:---- A24:---- A25:----\n"
            "  A26:NG   A27:---- A28:---- A29:----\n");
}

// A pin read that answers a detail below 0x100 fails: as a contact defect
// when used pins are bad, else with the programmer's detail as the class.
TEST_F(SystemCommandsOnALine, PinReadWithANonZeroSuccessStatusFails) {
  host_.info.dataContactMask = 0x00FF;
  struct Case {
    const char* pins;
    unsigned detail;
    DWORD status;
    const char* text;
  };
  // Digits 03 are D0 and D1, both used, so two defects are reported. Without a used bad pin the
  // detail moves to the high byte of the status: 41 becomes 4100.
  for (const Case& c : {Case{"030000000000", 0x01, kStatusContactDefects,
                             " Contact defect error (Total contact defect pin: 2)"},
                        Case{"000000000000", 0x41, 0x4100, " Device error (00)"},
                        Case{"000100000000", 0x01, 0x0100, " System error (00)"}}) {  // D8 unused
    for (const bool report : {false, true}) {
      SCOPED_TRACE(std::string(c.pins) + (report ? " report" : " silent"));
      // Both values outlast a call, so they are reset before every pass; otherwise a result of the
      // previous one could be taken for a new one.
      host_.info.contactDefectCount = 0;
      link_.m_status = 0;
      // CheckPinContact asks for the unit code (82) before it reads the pins (8F), so two answers
      // are needed in this order.
      line_->AnswerNextWrite(Reply(0x10, 0x82, 0, "0001"));
      line_->AnswerNextWrite(Reply(0x10, 0x8F, c.detail, c.pins));
      EXPECT_FALSE(link_.CheckPinContact(report));
      EXPECT_EQ(link_.m_status, c.status);
      EXPECT_EQ(host_.info.contactDefectCount, c.status == kStatusContactDefects ? 2 : 0);
      EXPECT_NE(theLogMessage.text.find(c.text), std::string::npos) << theLogMessage.text;
      EXPECT_EQ(theLogMessage.text.find("pin: 0"), std::string::npos);
    }
  }
}

// ---- On the emulated programmer ----

class SystemCommandsOnTheEmulator : public ::testing::Test {
 protected:
  // This is static because the initializer of emu_ calls it while the fixture is still being
  // built. Its values come back in the tests below; the target voltage is in tenths of a volt.
  static emu::ProgrammerOptions Options() {
    emu::ProgrammerOptions o;
    o.unitCode = 0x0123;
    o.monitorVersion = {0x01, 0x02, 0x03};
    o.systemVersion = {0x02, 0x10, 0x0A};
    o.ramSizeId = 3;
    o.targetVdd = 33;
    return o;
  }
  void SetUp() override { ASSERT_TRUE(emu_.Start()); }

  FakeLinkHost host_;
  EmulatorLink emu_{host_, EmulatorLink::kSerial, Options()};
  // The reference is bound to a member of emu_ and so must be declared after it.
  CProgrammerLink& link_ = emu_.link;
};

TEST_F(SystemCommandsOnTheEmulator, LineSpeedChangesOnBothEnds) {
  ASSERT_TRUE(link_.ChangeBaudRate(115200)) << std::hex << link_.m_status;
  DWORD rate = 0;
  ASSERT_TRUE(link_.Port().GetState(&rate, nullptr, nullptr, nullptr));
  EXPECT_EQ(rate, 115200u);
  EXPECT_EQ(emu_.programmer.LineRate(), 115200u);
  // An exchange at the new rate is the real proof that both ends agree; the two rates alone would
  // not show that the line still works.
  EXPECT_TRUE(link_.ReadVersions()) << "at the new speed " << std::hex << link_.m_status;
  ASSERT_TRUE(link_.ChangeBaudRate(9600)) << std::hex << link_.m_status;
  EXPECT_EQ(emu_.programmer.LineRate(), 9600u);
}

TEST_F(SystemCommandsOnTheEmulator, ReadsFillTheDeviceInformation) {
  ASSERT_TRUE(link_.ReadVersions()) << std::hex << link_.m_status;
  EXPECT_EQ(host_.info.systemVersion, "2.10.0A");
  EXPECT_EQ(host_.info.monitorVersion, "1.02.03");
  WORD unit = 0;
  BYTE ramId = 0;
  ASSERT_TRUE(link_.ReadUnitCode(unit));
  ASSERT_TRUE(link_.ReadRamSizeId(ramId));
  EXPECT_EQ(unit, 0x0123);
  EXPECT_EQ(ramId, 3);
}

TEST_F(SystemCommandsOnTheEmulator, SettingsAreKeptAndVoltagesMeasured) {
  ASSERT_TRUE(link_.SetLockType(3));
  ASSERT_TRUE(link_.SetClockTiming(1, 0x20));
  // The first word is 96, or 0060; the second is 0320 with the mode bit added, or 8320. The
  // programmer keeps the bytes as sent, starting with the sub-command.
  ASSERT_TRUE(link_.SetGbdParam13(96, 1, 0x0320, 4, 5, 6));
  ASSERT_TRUE(link_.SetOutputVoltage(50, 120, true));
  EXPECT_NE(theLogMessage.text.find(" T_Vdd output : 5.0V\n T_Vpp output : 12.0V\n"),
            std::string::npos);
  emu_.programmer.WithState([](emu::ProgrammerState& s) {
    EXPECT_EQ(s.settings[0x05], (std::vector<std::uint8_t>{0x05, 0x03}));
    EXPECT_EQ(s.settings[0x06], (std::vector<std::uint8_t>{0x06, 0x24, 0x20}));
    EXPECT_EQ(s.settings[0x13],
              (std::vector<std::uint8_t>{0x13, 0x00, 0x60, 0x83, 0x20, 0x04, 0x05, 0x06}));
    EXPECT_EQ(s.vdd, 100);
    EXPECT_EQ(s.vpp, 240);
    EXPECT_EQ(s.outputFlags, 3);
  });
  double volts = 0;
  ASSERT_TRUE(link_.ReadTargetVdd(volts));
  EXPECT_NEAR(volts, 5.0, 0.01);  // the output VDD
  // While the VDD output is on, the measurement gives that output; InitClear(0x7F) ends it, and
  // the 33 tenths from Options() appear.
  ASSERT_TRUE(link_.InitClear(0x7F));
  ASSERT_TRUE(link_.ReadTargetVdd(volts));
  EXPECT_NEAR(volts, 3.3, 0.01);  // the target's own
}

TEST_F(SystemCommandsOnTheEmulator, PinContactReportShowsASimulatedDefect) {
  host_.info.dataContactText = "D0-D7";
  host_.info.dataContactMask = 0x00FF;
  host_.info.addressContactText = "A0-A15";
  host_.info.addressContactMask = 0xFFFF;
  emu_.programmer.WithState([](emu::ProgrammerState& s) {
    s.pinStates = {0x00, 0x00, 0x00, 0x80, 0x00, 0x00};  // A15 open
  });
  // In report mode a bad contact is shown in the text, and the call still succeeds. Without the
  // report the same pins make it fail with a status and a count.
  ASSERT_TRUE(link_.CheckPinContact(true)) << std::hex << link_.m_status;
  const std::string& text = theLogMessage.text;
  // Comparing with position 0 means that the text starts here, so nothing of an earlier message
  // stands before it.
  EXPECT_EQ(text.find(">Pin Contact Info \n [Data] \n  D0 :OK   D1 :OK   D2 :OK   D3 :OK  \n"), 0u);
  EXPECT_NE(text.find("  A12:OK   A13:OK   A14:OK   A15:NG  \n  A16:----"), std::string::npos);
  EXPECT_NE(text.find(" [Ext. Address] \n  NONE\n *** finished ***"), std::string::npos);

  EXPECT_FALSE(link_.CheckPinContact(false));
  EXPECT_EQ(link_.m_status, kStatusContactDefects);
  EXPECT_EQ(host_.info.contactDefectCount, 1);
  EXPECT_EQ(theLogMessage.text, " Contact defect error (Total contact defect pin: 1)\n");

  // The contact is still open, but a pin outside the mask does not count, so the check passes.
  host_.info.addressContactMask = 0x7FFF;  // A15 not used by the unit
  link_.m_status = 0;
  EXPECT_TRUE(link_.CheckPinContact(false));
}

}  // namespace
