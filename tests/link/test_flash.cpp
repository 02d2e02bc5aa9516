// Read, sum read, blank check, verify, program, the device-side sums and
// block set: their packets, sums and defect details against a programmer
// played by the test, and what they do to a target on the emulated
// programmer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "FlashEmulatorFixture.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialLine.h"
#include "support/ScriptedProgrammer.h"

namespace {

using test_support::FakeSerialLine;
using test_support::ScriptedProgrammer;
using test_support::SentFrame;
using Answer = ScriptedProgrammer::Answer;

// 0x82 / 0x83 packet fields: type, start, RAM address, length, algorithm, map address.
struct FlashPacket {
  unsigned code, type, start, ram, length, algorithm, map;
  bool operator==(const FlashPacket&) const = default;
};
FlashPacket Packet(const SentFrame& f) {
  return {f.code, f.First(), f.Field(1, 4), f.Field(5, 4), f.Field(9, 4), f.Field(13, 1),
          f.Field(14, 4)};
}

class FlashCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.info.interfaceType = InterfaceType::kRs232c;
    ASSERT_TRUE(link_.Port().Open(1));
    CMcuDevice device;
    device.readNormal.unit1Algorithm = 0x31;
    device.readNormal.unit4Algorithm = 0x34;
    device.readNormal.unit8Algorithm = 0x38;
    device.programNormal.unit1Algorithm = 0x41;
    device.programNormal.unit4Algorithm = 0x44;
    device.readBoot.algorithm = 0x3B;
    device.readBoot.vdd = 50;
    device.blockSetNormal.algorithm = 0x50;
    device.blockSetBoot.algorithm = 0x51;
    host_.AddDevice(device);
    params_.blockStart = 0x4000;
    params_.blockEnd = 0x40FF;
    params_.blockRamAddress = 0x1000;
    params_.blockMapAddress = 0x81000;
    params_.algorithm = 0x30;
  }

  std::vector<FlashPacket> Packets() const {
    std::vector<FlashPacket> out;
    for (const SentFrame& f : programmer_.frames)
      if (f.code == 0x82 || f.code == 0x83) out.push_back(Packet(f));
    return out;
  }
  void AnswerAll(unsigned status, const std::string& data = "") {
    programmer_.answer = [=](const SentFrame&) { return Answer{status, data}; };
  }
  void Reset() {
    link_.m_status = 0;
    programmer_.frames.clear();
    programmer_.answer = nullptr;
  }

  platform::TestClock clock_;
  platform::ScopedClock scoped_{&clock_};
  FakeLinkHost host_;
  FakeSerialLine* line_ = new FakeSerialLine;
  CProgrammerLink link_{host_, std::unique_ptr<platform::ISerialLine>(line_)};
  ScriptedProgrammer programmer_{*line_};
  CommandParams params_;
};

TEST_F(FlashCommands, SingleFormsSendTheCurrentBlock) {
  struct Case {
    const char* name;
    std::function<bool(CProgrammerLink&, CommandParams&)> run;
    int zeroWrite;
    unsigned code, type;
  };
  const Case cases[] = {
      {"read", [](auto& l, auto& p) { return l.ReadDevice(p); }, 0, 0x82, 0x00},
      {"sum read", [](auto& l, auto& p) { return l.SumRead(p); }, 0, 0x82, 0x01},
      {"blank", [](auto& l, auto& p) { return l.BlankCheck(p, 0x12); }, 0, 0x82, 0x12},
      {"verify", [](auto& l, auto& p) { return l.Verify(p); }, 0, 0x82, 0x20},
      {"program", [](auto& l, auto& p) { return l.Program(p); }, 0, 0x83, 0x00},
      {"zero write", [](auto& l, auto& p) { return l.Program(p); }, 1, 0x83, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    AnswerAll(0, ScriptedProgrammer::FlashData(0));
    params_.zeroWrite = c.zeroWrite;
    EXPECT_TRUE(c.run(link_, params_));
    EXPECT_EQ(Packets(), (std::vector<FlashPacket>{
                             {c.code, c.type, 0x4000, 0x1000, 0x100, 0x30, 0x81000}}));
  }
}

TEST_F(FlashCommands, DataSumsAreTheTwoReplyWordsAccumulated) {
  // "FFFF" at character 27 and "0001" at 31.
  AnswerAll(0, ScriptedProgrammer::FlashData(0x0001FFFF));
  ASSERT_TRUE(link_.ReadDevice(params_));
  ASSERT_TRUE(link_.ReadDevice(params_));
  EXPECT_EQ(params_.dataSum, 0x0003FFFEu);
  EXPECT_EQ(link_.m_lastResult, 0x0003FFFEu);

  Reset();  // a reply without its sum fields is refused
  AnswerAll(0, "0000");
  EXPECT_FALSE(link_.Verify(params_));
  EXPECT_EQ(link_.m_status, kStatusBadLength);
  EXPECT_EQ(params_.dataSum, 0x0003FFFEu);
}

TEST_F(FlashCommands, DefectDetailsAreKeptForTheirClassOnly) {
  struct Case {
    const char* name;
    std::function<bool(CProgrammerLink&, CommandParams&)> run;
    unsigned status;
    DWORD address;
    WORD ram, flash;
  };
  const Case cases[] = {
      {"blank defect", [](auto& l, auto& p) { return l.BlankCheck(p, 0x10); }, 0x5201, 0x4010, 0, 0xFE},
      {"blank, other class", [](auto& l, auto& p) { return l.BlankCheck(p, 0x10); }, 0x5101, 0, 0, 0},
      {"verify defect", [](auto& l, auto& p) { return l.Verify(p); }, 0x5101, 0x4010, 0x12, 0x34},
      {"program defect", [](auto& l, auto& p) { return l.Program(p); }, 0x5001, 0x4010, 0x12, 0x34},
      {"generic boot program", [](auto& l, auto& p) { return l.Program(p); }, 0x8053, 0x4010, 0x12, 0x34},
      {"block verify defect", [](auto& l, auto& p) { return l.VerifyBlocks(p); }, 0x5101, 0x4010, 0x12, 0x34},
      {"block program, generic boot", [](auto& l, auto& p) { return l.ProgramBlocks(p); }, 0x8053, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    params_.defectAddress = 0, params_.defectRamData = 0, params_.defectFlashData = 0;
    params_.writeUnit = 4;
    AnswerAll(c.status, ScriptedProgrammer::FlashData(0, 0x4010, 0x12, c.flash ? c.flash : 0x34));
    EXPECT_FALSE(c.run(link_, params_));
    EXPECT_EQ(link_.m_status, c.status);
    EXPECT_EQ(params_.defectAddress, c.address);
    EXPECT_EQ(params_.defectRamData, c.ram);
    EXPECT_EQ(params_.defectFlashData, c.flash);
  }
}

TEST_F(FlashCommands, ExpectedSumComparisons) {
  struct Case {
    const char* name;
    bool program;
    int dwordChecksum;
    unsigned status;
    DWORD sum;
    int expected;
    DWORD result;
  };
  const Case cases[] = {
      {"verify, low 16 bits agree", false, 0, 0, 0xABCD1234, 0x1234, 0},
      {"verify, low 16 bits differ", false, 0, 0, 0xABCD1234, 0x1235, kStatusSumMismatch},
      {"verify, all 32 bits", false, 1, 0, 0xABCD1234, 0x1234, kStatusSumMismatch},
      {"verify defect replaced", false, 0, 0x5101, 0, 0x1234, kStatusSumMismatch},
      {"program, reply low word", true, 1, 0, 0xABCD1234, 0x1234, 0},
      {"program defect, no good reply", true, 0, 0x5001, 0x1234, 0x1234, kStatusSumMismatch},
  };
  host_.info.sumVerifyPending = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    params_.dataSum = 0;
    host_.info.dwordChecksum = c.dwordChecksum;
    host_.info.sumVerifyValue = c.expected;
    AnswerAll(c.status, ScriptedProgrammer::FlashData(c.sum));
    EXPECT_EQ(c.program ? link_.Program(params_) : link_.Verify(params_), c.result == 0);
    EXPECT_EQ(link_.m_status, c.result);
  }
}

TEST_F(FlashCommands, BlockFormsSendOnePiecePerUnitAndMoveTheAddressesOn) {
  params_.blockStart = 0x2004;  // head 2004-2007, four-byte units 2008-200F, tail 2010-2011
  params_.blockEnd = 0x2011;
  params_.writeUnit = 4;
  AnswerAll(0, ScriptedProgrammer::FlashData(0x10));
  ASSERT_TRUE(link_.VerifyBlocks(params_));
  EXPECT_EQ(Packets(), (std::vector<FlashPacket>{{0x82, 0x20, 0x2004, 0x1000, 4, 0x31, 0x81000},
                                                 {0x82, 0x20, 0x2008, 0x1004, 8, 0x34, 0x81004},
                                                 {0x82, 0x20, 0x2010, 0x100C, 2, 0x31, 0x8100C}}));
  EXPECT_EQ(params_.blockRamAddress, 0x100Eu);
  EXPECT_EQ(params_.blockMapAddress, 0x8100Eu);
  EXPECT_EQ(params_.dataSum, 0x30u);

  Reset();  // a failing piece ends the walk; the pieces done keep their advance
  params_.blockRamAddress = 0x1000;
  int n = 0;
  programmer_.answer = [&](const SentFrame&) {
    return ++n == 2 ? Answer{0x5001, ""} : Answer{0, ScriptedProgrammer::FlashData(1)};
  };
  EXPECT_FALSE(link_.ProgramBlocks(params_));
  EXPECT_EQ(Packets().size(), 2u);
  EXPECT_EQ(Packets()[1].algorithm, 0x44u);
  EXPECT_EQ(params_.blockRamAddress, 0x1004u);
}

TEST_F(FlashCommands, DeviceSideSumsAgainstTheExpectedValues) {
  struct Case {
    const char* name;
    std::function<bool(CProgrammerLink&, CommandParams&)> run;
    std::string data;
    DWORD mismatch;
  };
  const Case cases[] = {
      {"CRC", [](auto& l, auto& p) { return l.VerifyCrcSum(p); }, "1234", kStatusCrcMismatch},
      {"checksum", [](auto& l, auto& p) { return l.VerifyChecksum(p); },
       ScriptedProgrammer::FlashData(0x00011234), kStatusChecksumMismatch},
      {"all-block checksum", [](auto& l, auto& p) { return l.VerifyAllBlockChecksum(p); },
       ScriptedProgrammer::FlashData(0x00011234), kStatusChecksumMismatch},
      {"complement sum", [](auto& l, auto& p) { return l.VerifyComplementSum(p); },
       ScriptedProgrammer::FlashData(0xFFFF1234), kStatusComplementSumMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool agree : {true, false}) {
      Reset();
      params_.crcExpected = agree ? 0x1234 : 0x1235;
      params_.checksumExpected = agree ? 0x00011234 : 0x1234;
      params_.complementSumExpected = agree ? 0x1234 : 0x4321;
      AnswerAll(0, c.data);
      EXPECT_EQ(c.run(link_, params_), agree);
      EXPECT_EQ(link_.m_status, agree ? 0u : c.mismatch);
    }
  }
  EXPECT_EQ(params_.crcRead, 0x1234);
  EXPECT_EQ(params_.checksumRead, 0x00011234u);
  EXPECT_EQ(params_.complementSumRead, 0x1234);
}

TEST_F(FlashCommands, RefusedOrFailedCommandsLeaveNoEarlierText) {
  struct Case {
    const char* name;
    DWORD statusBefore;
    unsigned answer;
    DWORD blockEnd;
    std::size_t frames;
    DWORD status;
  };
  const Case cases[] = {
      {"status word not 0", 0x01, 0, 0x40FF, 0, 0x01},
      {"earlier error", 0x5201, 0, 0x40FF, 0, 0x5201},
      {"end below start", 0, 0, 0x3FFF, 0, kStatusEndBelowStart},
      {"failed reply", 0, 0x1201, 0x40FF, 1, 0x1201},
  };
  const std::vector<std::function<bool()>> members = {
      [&] { return link_.ReadDevice(params_); },
      [&] { return link_.BlankCheck(params_, 0x10); },
      [&] { return link_.Verify(params_); },
      [&] { return link_.Program(params_); },
      [&] { return link_.ProgramBlocks(params_); },
      [&] { return link_.VerifyComplementSum(params_); },
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      SCOPED_TRACE(testing::Message() << c.name << ", member " << i);
      Reset();
      AnswerAll(c.answer);
      params_.blockEnd = c.blockEnd;
      params_.writeUnit = 4;
      link_.m_status = c.statusBefore;
      theLogMessage.text = "earlier";
      EXPECT_FALSE(members[i]());
      EXPECT_EQ(programmer_.frames.size(), c.frames);
      EXPECT_EQ(link_.m_status, c.status);
      EXPECT_EQ(theLogMessage.text, c.status < 0x100 ? "" : ErrorTextOfStatus(c.status));
    }
  }
}

TEST_F(FlashCommands, DebugFormsReportTheirRecord) {
  DebugCommandParams params;
  params.start = 0x4000;
  params.end = 0x400F;
  params.ramAddress = 0x2000;
  params.algorithm = 0x77;
  AnswerAll(0, ScriptedProgrammer::FlashData(0x0102));
  ASSERT_TRUE(link_.DebugVerify(params));
  EXPECT_EQ(Packets(), (std::vector<FlashPacket>{{0x82, 0x20, 0x4000, 0x2000, 0x10, 0x77, 0}}));
  EXPECT_EQ(params.dataSum, 0x0102u);
  EXPECT_EQ(theLogMessage.text.rfind(">Verify : 0 sec.\n Start address   00004000H\n", 0), 0u);

  Reset();  // refused: the current status in the record's text, nothing sent
  link_.m_status = 0x5301;
  EXPECT_FALSE(link_.DebugProgram(params));
  EXPECT_TRUE(programmer_.frames.empty());
  EXPECT_EQ(theLogMessage.text.rfind(">Program : 0 sec.\n", 0), 0u);
  EXPECT_EQ(theLogMessage.error, " Erase Error (01)\n");
}

TEST_F(FlashCommands, BlockSetKeepsTheLockStatusOfAGoodReply) {
  AnswerAll(0, "01");
  EXPECT_TRUE(link_.BlockSet(0x8000, 0, "Block 1", 1));
  ASSERT_EQ(programmer_.frames.size(), 1u);
  EXPECT_EQ(programmer_.frames[0].code, 0x84u);
  EXPECT_EQ(programmer_.frames[0].params, "00" "00008000" "51");
  EXPECT_EQ(link_.m_lockStatus, 1);
  EXPECT_EQ(theLogMessage.text, ">Block Set : 0 sec.\n Flash type : BOOT\n Mode : Read\n"
                                " Type : Block 1\n Lock bit : Lock\n *** finished ***\n");

  Reset();
  AnswerAll(0x5501);
  EXPECT_FALSE(link_.BlockSet(0x8000, 1, "Block 1", 0));
  EXPECT_EQ(link_.m_lockStatus, 1);  // unchanged by a failed command

  Reset();  // refused while the status word is not 0
  link_.m_status = 0x02;
  EXPECT_FALSE(link_.BlockSet(0x8000, 1, "Block 1", 0));
  EXPECT_TRUE(programmer_.frames.empty());
  EXPECT_EQ(theLogMessage.header, ">Block Set : 0 sec.\n Flash type : NORMAL\n Mode : Write\n"
                                  " Type : Block 1\n");
}

TEST_F(FlashCommands, SumReadRangeAppliesTheReadVoltagesFirst) {
  AnswerAll(0, ScriptedProgrammer::FlashData(0x00012345));
  ASSERT_TRUE(link_.SumReadRange(0x1000, 0x1FFF, 1));
  ASSERT_EQ(programmer_.frames.size(), 2u);
  EXPECT_EQ(programmer_.frames[0].code, 0x10u);
  EXPECT_EQ(programmer_.frames[0].params, "00" "01" "64" "00");  // VDD 5.0 V only
  EXPECT_EQ(Packets(), (std::vector<FlashPacket>{{0x82, 0x01, 0x1000, 0, 0x1000, 0x3B, 0}}));
  EXPECT_EQ(link_.m_lastResult, 0x00012345u);
}

}  // namespace

// ---- On the emulated programmer ----

namespace {

using flash_test::FlashOnEmulator;

// CRC-16 of the flash, polynomial 0x1021, most significant bit first, from 0xFFFF.
WORD Crc16(const std::vector<std::uint8_t>& bytes) {
  unsigned crc = 0xFFFF;
  for (std::uint8_t b : bytes) {
    crc ^= unsigned(b) << 8;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1) & 0xFFFF;
  }
  return static_cast<WORD>(crc);
}

TEST_F(FlashOnEmulator, ProgramThenVerifyAndReadBackEqual) {
  Use(1, "KF8A100");
  const auto data = Pattern(0x100, 1);
  ASSERT_TRUE(Programmer().WriteRam(0x4000, data));
  CommandParams program = Block(0x4000, 0x40FF, 0x4000);
  ASSERT_TRUE(Link().Program(program)) << theLogMessage.text;
  EXPECT_EQ(Flash(0x4000, 0x100), data);
  EXPECT_EQ(program.dataSum, SumOf(data));

  CommandParams verify = Block(0x4000, 0x40FF, 0x4000);
  EXPECT_TRUE(Link().Verify(verify)) << theLogMessage.text;
  EXPECT_EQ(verify.dataSum, SumOf(data));

  CommandParams read = Block(0x4000, 0x40FF, 0x20000);
  ASSERT_TRUE(Link().ReadDevice(read)) << theLogMessage.text;
  EXPECT_EQ(Programmer().ReadRam(0x20000, 0x100), data);
  EXPECT_EQ(read.dataSum, SumOf(data));
  EXPECT_EQ(Link().m_lastResult, SumOf(data));
}

TEST_F(FlashOnEmulator, BlankCheckPassesAfterEraseAndFailsAtTheFirstProgrammedAddress) {
  Use(1, "KF8A100");
  ASSERT_TRUE(Programmer().WriteRam(0x8010, {0x5A, 0x00, 0x12}));
  CommandParams program = Block(0x8010, 0x8012, 0x8010);
  ASSERT_TRUE(Link().Program(program));

  CommandParams blank = Block(0x8000, 0x80FF, 0);
  EXPECT_FALSE(Link().BlankCheck(blank, 0x10));
  EXPECT_EQ(Link().m_status, 0x5201u);
  EXPECT_EQ(blank.defectAddress, 0x8010u);
  EXPECT_EQ(blank.defectFlashData, 0x5A);

  Link().m_status = 0;
  ASSERT_TRUE(Link().EraseBlocks("8000>", "Selected", 0)) << theLogMessage.text;
  blank = Block(0x8000, 0xFFFF, 0);
  EXPECT_TRUE(Link().BlankCheck(blank, 0x10)) << theLogMessage.text;
}

TEST_F(FlashOnEmulator, VerifyAndBlankCheckReportAStuckBit) {
  Use(1, "KF8A100");
  const auto data = Pattern(0x40, 311);  // byte 0x21 is DBH
  ASSERT_EQ(data[0x21] & 0x08, 0x08);  // the bit that sticks at 0 is set in the data
  ASSERT_TRUE(Programmer().WriteRam(0x4000, data));
  CommandParams program = Block(0x4000, 0x403F, 0x4000);
  ASSERT_TRUE(Link().Program(program));
  OnTarget([](emu::TargetDevice& t) { t.StuckBits().push_back({0x4021, 3, false}); });

  CommandParams verify = Block(0x4000, 0x403F, 0x4000);
  EXPECT_FALSE(Link().Verify(verify));
  EXPECT_EQ(Link().m_status, 0x5101u);
  EXPECT_EQ(verify.defectAddress, 0x4021u);
  EXPECT_EQ(verify.defectRamData, data[0x21]);
  EXPECT_EQ(verify.defectFlashData, data[0x21] & ~0x08);
  theLogMessage.FormatVerify(Link().m_status, host_.info, verify, true);  // as the document logs it
  EXPECT_NE(theLogMessage.text.find(" Verify defect (01) (address:00004021H, ram:00DBH, rom:00D3H)"),
            std::string::npos)
      << theLogMessage.text;

  Link().m_status = 0;
  ASSERT_TRUE(Link().EraseBlocks("4000>", "Selected", 0));
  CommandParams blank = Block(0x4000, 0x7FFF, 0);
  EXPECT_FALSE(Link().BlankCheck(blank, 0x10));
  EXPECT_EQ(blank.defectAddress, 0x4021u);
  EXPECT_EQ(blank.defectFlashData, 0xF7);
}

TEST_F(FlashOnEmulator, ProgrammingAZeroBackToOneFails) {
  Use(1, "KF8A100");
  ASSERT_TRUE(Programmer().WriteRam(0x4000, {0x0F}));
  CommandParams first = Block(0x4000, 0x4000, 0x4000);
  ASSERT_TRUE(Link().Program(first));
  ASSERT_TRUE(Programmer().WriteRam(0x4000, {0xF0}));
  CommandParams second = Block(0x4000, 0x4000, 0x4000);
  EXPECT_FALSE(Link().Program(second));
  EXPECT_EQ(Link().m_status, 0x5001u);
  EXPECT_EQ(second.defectAddress, 0x4000u);
  EXPECT_EQ(second.defectRamData, 0xF0);
  EXPECT_EQ(second.defectFlashData, 0x00);  // bits only clear
}

TEST_F(FlashOnEmulator, PerPieceProgramOverUnalignedRanges) {
  struct Case {
    std::uint16_t unit;
    const char* device;
    DWORD start, end;
    int area;
    BYTE writeUnit;
  };
  const Case cases[] = {
      {1, "KF8A100", 0x5003, 0x5042, 0, 4},      // NORMAL by 4-byte units
      {1, "KF8A100", 0x1001, 0x1076, 1, 8},      // BOOT by 8-byte units
      {2, "KM16X64", 0xF00105, 0xF00182, 0, 4},  // program by 4, read by 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    Use(c.unit, c.device);
    const DWORD n = c.end - c.start + 1;
    const DWORD ram = 0x1000;
    const auto data = Pattern(n, c.writeUnit);
    ASSERT_TRUE(Programmer().WriteRam(ram, data));
    CommandParams program = Block(c.start, c.end, ram, c.area, c.writeUnit);
    ASSERT_TRUE(Link().ProgramBlocks(program)) << theLogMessage.text;
    EXPECT_EQ(program.blockRamAddress, ram + n);
    EXPECT_EQ(program.dataSum, SumOf(data));
    EXPECT_EQ(Flash(c.start - 1, n + 2), [&] {
      std::vector<std::uint8_t> around{0xFF};
      around.insert(around.end(), data.begin(), data.end());
      around.push_back(0xFF);
      return around;
    }());
    CommandParams verify = Block(c.start, c.end, ram, c.area, c.writeUnit);
    EXPECT_TRUE(Link().VerifyBlocks(verify)) << theLogMessage.text;
    EXPECT_EQ(verify.dataSum, SumOf(data));
    CommandParams read = Block(c.start, c.end, 0x30000, c.area, c.writeUnit);
    ASSERT_TRUE(Link().ReadDeviceBlocks(read));
    EXPECT_EQ(Programmer().ReadRam(0x30000, n), data);
  }
}

TEST_F(FlashOnEmulator, SumsAndCrcAgreeWithTheFlash) {
  Use(2, "KM16X64");
  const DWORD start = 0xF00200, end = 0xF002FF;
  const auto data = Pattern(end - start + 1, 5);
  ASSERT_TRUE(Programmer().WriteRam(0x200, data));
  CommandParams program = Block(start, end, 0x200);
  ASSERT_TRUE(Link().Program(program));
  const auto flash = Flash(start, end - start + 1);
  const DWORD sum = SumOf(flash);

  CommandParams sumRead = Block(start, end, 0);
  ASSERT_TRUE(Link().SumRead(sumRead));
  EXPECT_EQ(Link().m_lastResult, sum);
  ASSERT_TRUE(Link().SumReadRange(start, end, 0));
  EXPECT_EQ(Link().m_lastResult, sum);

  CommandParams checksum = Block(start, end, 0);
  checksum.checksumExpected = sum;
  EXPECT_TRUE(Link().VerifyChecksum(checksum));
  EXPECT_EQ(checksum.checksumRead, sum);
  checksum.checksumExpected = sum + 1;
  EXPECT_FALSE(Link().VerifyChecksum(checksum));
  EXPECT_EQ(Link().m_status, kStatusChecksumMismatch);

  Link().m_status = 0;
  CommandParams crc = Block(start, end, 0);
  crc.crcExpected = Crc16(flash);
  EXPECT_TRUE(Link().VerifyCrcSum(crc)) << theLogMessage.text;
  EXPECT_EQ(crc.crcRead, Crc16(flash));
  crc.crcExpected ^= 1;
  EXPECT_FALSE(Link().VerifyCrcSum(crc));
  EXPECT_EQ(Link().m_status, kStatusCrcMismatch);
}

}  // namespace
