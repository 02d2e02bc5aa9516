// The programmer's commands and fault rules, without a transport.
#include <memory>

#include "HostSide.h"
#include "emulator/Programmer.h"
#include "platform/Strings.h"

namespace {

using emutest::Frame;
using emutest::Reply;
using platform::Hex;

std::string Range(std::uint32_t start, std::uint32_t length) { return Hex(start, 8) + Hex(length, 8); }

std::unique_ptr<emu::Programmer> MakeProgrammer() {
  emu::ProgrammerOptions o;
  o.ramSizeId = 3;  // 512 KiB
  auto p = std::make_unique<emu::Programmer>(o);
  std::vector<std::uint8_t> counting(16);
  for (int i = 0; i < 16; ++i) counting[i] = static_cast<std::uint8_t>(i);
  p->WriteRam(0, counting);
  p->WriteRam(0x100, {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  p->WriteRam(0x1010, {0x01});  // 720-series high plane of address 0x10
  return p;
}

TEST(RamCommandsTest, EachCommandAnswersAndChangesTheRam) {
  struct Case {
    std::uint8_t code;
    std::string params;
    std::uint16_t status;
    std::string data;
    std::uint32_t at;   // RAM compared afterwards from here ...
    std::string ram;    // ... with these bytes (empty: not compared)
  };
  const Case cases[] = {
      {0x30, "00" + Range(0, 4) + "0000", 0, emutest::SumHex(6), 0, ""},
      {0x30, "01" + Range(0, 4) + "0000", 0, emutest::SumHex(0x0402), 0, ""},
      {0x30, "01" + Range(1, 4) + "0000", 0x1411, "", 0, ""},
      {0x30, "02" + Range(0x10, 1) + "0000", 0, emutest::SumHex(0x1FF), 0, ""},
      {0x30, "02" + Range(0xFFF, 2) + "0000", 0x1410, "", 0, ""},
      {0x30, "04" + Range(0x100, 9) + "FFFF", 0, emutest::SumHex(0x29B1), 0, ""},  // CRC-16/CCITT
      {0x30, "05" + Range(0, 4) + "0000", 0x1202, "", 0, ""},
      {0x31, "00" + Hex(0, 8) + Hex(0x40, 8) + Hex(4, 8), 0, "", 0, "00010203"},
      {0x31, "00" + Hex(0, 8) + Hex(0x40, 8) + Hex(4, 8), 0, "", 0x40, "00010203"},
      {0x31, "01" + Hex(0, 8) + Hex(2, 8) + Hex(4, 8), 0, "", 0, "FFFF00010203"},
      {0x31, "00" + Hex(0, 8) + Hex(0x7FFFF, 8) + Hex(2, 8), 0x1410, "", 0x7FFFF, "FF"},
      {0x33, "01", 0, "", 0, "FFFFFFFF"},
      {0x33, "00", 0, "", 0x100, "00000000"},
      {0x34, "00" + Range(0, 16) + "0005", 0, "00000005", 0, ""},
      {0x34, "01" + Range(0, 16) + "0706", 0, "00000006", 0, ""},
      {0x34, "01" + Range(0, 16) + "0605", 0x4300, "", 0, ""},  // only at word boundaries
      {0x35, "00" + Range(0x20, 3) + "00AA", 0, "", 0x20, "AAAAAAFF"},
      {0x35, "01" + Range(0x20, 4) + "1234", 0, "", 0x20, "34123412"},
      {0x35, "00" + Range(0x7FFFF, 2) + "0000", 0x1410, "", 0x7FFFF, "FF"},
      {0x35, "00" + Range(0, 0) + "0000", 0x1410, "", 0, "00"},
      {0x36, "00" + Range(0, 4), 0, "", 0, "01000302"},
      {0x36, "00" + Range(0, 3), 0x1411, "", 0, "00010203"},
      {0x53, "00", 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    auto p = MakeProgrammer();
    std::string frame = Frame(c.code, c.params);
    emu::FrameOutcome out = p->OnFrame(frame);
    EXPECT_EQ(out.reply.text, Reply(c.code, static_cast<std::uint8_t>(std::stoi(c.params.substr(0, 2), nullptr, 16)),
                                    c.status, c.data))
        << frame;
    if (!c.ram.empty()) {
      EXPECT_EQ(emutest::HexOf(p->ReadRam(c.at, static_cast<std::uint32_t>(c.ram.size() / 2))), c.ram)
          << frame;
    }
  }
}

TEST(RamCommandsTest, FirmwareProgramTakesTheVersionOutOfRam) {
  struct Case { const char* mode; const char* monitor; const char* system; };
  const Case cases[] = {{"00", "010203", "010016"}, {"01", "010016", "010203"}};
  for (const Case& c : cases) {
    auto p = MakeProgrammer();
    p->WriteRam(0x2A, {'1', '.', '0', '2', '.', '0', '3'});
    EXPECT_EQ(p->OnFrame(Frame(0x53, c.mode)).reply.text, Reply(0x53, std::stoi(c.mode) & 0xFF, 0));
    EXPECT_EQ(p->OnFrame(Frame(0x10, "8B")).reply.text, Reply(0x10, 0x8B, 0, c.monitor)) << c.mode;
    EXPECT_EQ(p->OnFrame(Frame(0x10, "8C")).reply.text, Reply(0x10, 0x8C, 0, c.system)) << c.mode;
  }
}

TEST(RamCommandsTest, DataPhasesCarryTheRangeAndCloseWithTheSum) {
  auto p = MakeProgrammer();
  emu::FrameOutcome write = p->OnFrame(Frame(0x32, "00" + Range(0x200, 3)));
  ASSERT_EQ(write.phase.kind, emu::DataPhase::Kind::kFromHost);
  EXPECT_EQ(write.phase.length, 3u);
  EXPECT_EQ(p->FinishDataPhase(write.phase, {1, 2, 0xFF}).text, Reply(0x32, 0x00, 0, emutest::SumHex(0x102)));
  EXPECT_EQ(emutest::HexOf(p->ReadRam(0x200, 3)), "0102FF");

  emu::FrameOutcome streamed = p->OnFrame(Frame(0x32, "03" + Range(0x200, 3)));
  EXPECT_TRUE(streamed.reply.silent);
  EXPECT_TRUE(streamed.phase.streamed);
  EXPECT_EQ(emutest::HexOf(streamed.phase.bytes), "0102FF");
  EXPECT_EQ(p->FinishDataPhase(streamed.phase, {}).text, Reply(0x32, 0x03, 0, emutest::SumHex(0x102)));
}

TEST(RamCommandsTest, TheFrameLogHoldsFramesRepliesAndDataPhasesInOrder) {
  emu::ProgrammerOptions o;
  emu::Fault silence;
  std::string error;
  ASSERT_TRUE(emu::ParseFault("code=10:sub=8B:silence", silence, error)) << error;
  o.faults.push_back(silence);
  emu::Programmer p(o);
  std::vector<std::string> log;
  p.SetFrameLog([&log](const std::string& line) { log.push_back(line); });
  const std::string write = Frame(0x32, "00" + Range(0x200, 2));
  p.FinishDataPhase(p.OnFrame(write).phase, {1, 2});
  const std::string read = Frame(0x32, "03" + Range(0x200, 2));
  p.FinishDataPhase(p.OnFrame(read).phase, {});
  p.OnFrame(Frame(0x10, "8B"));
  p.OnOverflow();
  const std::vector<std::string> expected = {
      "> " + write, "< " + Reply(0x32, 0x00, 0), "> data 2 bytes",
      "< " + Reply(0x32, 0x00, 0, emutest::SumHex(3)),
      "> " + read, "< (no reply)", "< data 2 bytes", "< " + Reply(0x32, 0x03, 0, emutest::SumHex(3)),
      "> " + Frame(0x10, "8B"), "< (no reply)",
      "> (overflow)", "< " + Reply(0x00, 0x00, 0x1401)};
  EXPECT_EQ(log, expected);
}

TEST(FaultTest, SelectorsPickTheRightReplies) {
  struct Case { const char* fault; std::uint16_t statuses[3]; };
  const Case cases[] = {
      {"frame=2:status=4101", {0, 0x4101, 0}},
      {"code=10:sub=8C:times=1:status=4101", {0x4101, 0, 0}},
      {"code=10:sub=8B:status=4101", {0, 0, 0}},
      {"code=32:status=4101", {0, 0, 0}},
      {"times=2:status=4101", {0x4101, 0x4101, 0}},
  };
  for (const Case& c : cases) {
    emu::ProgrammerOptions o;
    emu::Fault f;
    std::string error;
    ASSERT_TRUE(emu::ParseFault(c.fault, f, error)) << error;
    o.faults.push_back(f);
    emu::Programmer p(o);
    for (std::uint16_t status : c.statuses) {
      std::string data = status ? "" : "010016";
      EXPECT_EQ(p.OnFrame(Frame(0x10, "8C")).reply.text, Reply(0x10, 0x8C, status, data)) << c.fault;
    }
  }
}

TEST(FaultTest, ClosingPhaseFaultTouchesOnlyTheClosingReply) {
  emu::ProgrammerOptions o;
  emu::Fault f;
  std::string error;
  ASSERT_TRUE(emu::ParseFault("code=32:phase=close:status=1301", f, error)) << error;
  o.faults.push_back(f);
  emu::Programmer p(o);
  emu::FrameOutcome out = p.OnFrame(Frame(0x32, "00" + Range(0, 1)));
  EXPECT_EQ(out.reply.text, Reply(0x32, 0x00, 0));
  EXPECT_EQ(p.FinishDataPhase(out.phase, {0x5A}).text, Reply(0x32, 0x00, 0x1301));
  EXPECT_EQ(emutest::HexOf(p.ReadRam(0, 1)), "5A");
}

TEST(FaultTest, TextFormIsReadStrictly) {
  struct Case { const char* fault; bool ok; const char* described; };
  const Case cases[] = {
      {"code=0x10:delay=500", true, "code=0x10:delay=500"},
      {"frame=3:silence", true, "frame=3:silence"},
      {"code=32:sub=0:phase=close:data", true, "code=0x32:sub=0x00:phase=close:data"},
      {"code=32:sub=1:phase=close:cut=5:garbage", true, "code=0x32:sub=0x01:phase=close:garbage=XX:cut=5"},
      {"echo:length:checksum:drop:status=b700:times=2", true,
       "times=2:echo:length:checksum:status=0xB700:drop"},
      {"code=32:sub=00:skip=1:times=1:drop", true, "code=0x32:sub=0x00:times=1:skip=1:drop"},
      {"code=10", false, ""},        // no action
      {"code=100:silence", false, ""},
      {"frame=0:silence", false, ""},
      {"delay:silence", false, ""},
      {"silence=1", false, ""},
      {"phase=later:silence", false, ""},
      {"wobble", false, ""},
      {"silence::echo", false, ""},
  };
  for (const Case& c : cases) {
    emu::Fault f;
    std::string error;
    EXPECT_EQ(emu::ParseFault(c.fault, f, error), c.ok) << c.fault;
    if (c.ok) {
      EXPECT_EQ(emu::DescribeFault(f), c.described) << c.fault;
    } else {
      EXPECT_FALSE(error.empty()) << c.fault;
    }
  }
}

}  // namespace
