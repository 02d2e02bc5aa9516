// The erase walks: their packets and statuses against a programmer played by
// the test, and what they do to a target on the emulated programmer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FlashEmulatorFixture.h"
#include "emulator/Fault.h"
#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialLine.h"
#include "support/ScriptedProgrammer.h"

namespace {

using test_support::FakeSerialLine;
using test_support::ScriptedProgrammer;
using test_support::SentFrame;
using Answer = ScriptedProgrammer::Answer;

constexpr unsigned kErase = 0x81;

CEraseBlock BlockErase(int area, DWORD start, DWORD end, const std::string& name) {
  CEraseBlock b;
  b.area = area;
  b.kind = ERASEKIND_BLOCK;
  b.address = start;
  b.start = start;
  b.end = end;
  b.size = end - start + 1;
  b.zeroWriteStart = start;
  b.zeroWriteSize = 0x100;
  b.eraseTypeName = name;
  return b;
}

// Erase packet fields: type, address, algorithm, length.
struct ErasePacket {
  unsigned type, address, algorithm, length;
  bool operator==(const ErasePacket&) const = default;
};
ErasePacket Packet(const SentFrame& f) {
  return {f.First(), f.Field(1, 4), f.Field(5, 1), f.Field(6, 4)};
}

class EraseWalks : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.info.interfaceType = InterfaceType::kRs232c;
    ASSERT_TRUE(link_.Port().Open(1));
    CMcuDevice device;
    device.deviceManualEntry = 1;  // no entry traffic around the walks
    device.eraseNormal.blockAlgorithm = 0x23;
    device.eraseBoot.blockAlgorithm = 0x24;
    device.programNormal.algorithm = 0x45;
    host_.AddDevice(device);
    CEraseBlock all;  // an all-erase entry is never a block of the walks
    all.address = 0x4000;
    host_.info.eraseBlocks = {all, BlockErase(0, 0x4000, 0x7FFF, "B0"),
                              BlockErase(0, 0x8000, 0xFFFF, "B1"),
                              BlockErase(1, 0x1000, 0x1FFF, "BOOT")};
  }

  std::vector<ErasePacket> Erases() const {
    std::vector<ErasePacket> out;
    for (const SentFrame& f : programmer_.Frames(kErase)) out.push_back(Packet(f));
    return out;
  }
  // Answers the erase packets of one address with a status.
  void EraseAnswers(DWORD address, unsigned status, bool silent = false) {
    programmer_.answer = [=](const SentFrame& f) {
      if (f.code == kErase && f.Field(1, 4) == address) return Answer{status, "", silent};
      return Answer{};
    };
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
};

TEST_F(EraseWalks, AddressListErasesTheNamedAddressesInOrder) {
  struct Case {
    const char* list;
    std::vector<unsigned> addresses;
  };
  const Case cases[] = {
      {"4000>8000", {0x4000, 0x8000}},
      {"4000>", {0x4000}},              // the empty last token names no block
      {" 4000 >>8000>", {0x4000, 0x8000}},
      {"4000", {}},                     // no ">": nothing to erase
      {"", {}},
      {">", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Reset();
    const bool ok = link_.EraseBlocks(c.list, "Selected", 0);
    std::vector<ErasePacket> expected;
    for (unsigned a : c.addresses) expected.push_back({0x00, a, 0x23, 0});
    EXPECT_EQ(Erases(), expected);
    EXPECT_EQ(ok, !c.addresses.empty());
    EXPECT_EQ(link_.m_status, c.addresses.empty() ? kStatusNoEraseBlock : 0u);
    EXPECT_NE(theLogMessage.text.find(">Erase : 0 sec.\n Flash type : NORMAL\n Erase type : Selected\n"),
              std::string::npos);
  }
}

TEST_F(EraseWalks, AnAddressOutsideEveryMemoryAreaStopsTheWalkBeforeItsErase) {
  host_.blockLists = [](DWORD start, DWORD end, WORD, int, std::vector<BlockCommand>& list) {
    if (start == 0x4000) list.push_back({0, start, end});
  };
  EXPECT_FALSE(link_.EraseBlocks("4000>9000>", "Selected", 0));
  EXPECT_EQ(Erases(), (std::vector<ErasePacket>{{0x00, 0x4000, 0x23, 0}}));
  EXPECT_EQ(link_.m_status, kStatusNoEraseBlock);
  EXPECT_NE(theLogMessage.text.find(" Erase impossible (00)\n"), std::string::npos);

  Reset();
  EXPECT_FALSE(link_.EraseBlockListNormal(0, 0xFFFF, "Block", 0));
  EXPECT_EQ(Erases().size(), 1u);  // B0 only: B1 has no block
  EXPECT_EQ(link_.m_status, kStatusNoEraseBlock);
}

// An erase error lists the block and the walk goes on; a later block that
// erases does not make the walk a success: it fails with the first erase
// error (its report stays the one of a completed walk).
TEST_F(EraseWalks, BlockListGoesOnAfterAnEraseErrorAndStopsAtAnyOtherFailure) {
  EraseAnswers(0x4000, 0x5301);
  EXPECT_FALSE(link_.EraseBlockListNormal(0x4000, 0xFFFF, "Block", 0));
  EXPECT_EQ(Erases(), (std::vector<ErasePacket>{{1, 0x4000, 0x23, 0}, {1, 0x8000, 0x23, 0}}));
  EXPECT_EQ(link_.m_status, 0x5301u);
  EXPECT_EQ(theLogMessage.text,
            ">Erase : 0 sec.\n Flash type : NORMAL\n Erase type : Block\n [Erase Block]\n  B1\n"
             " [Erase Error Block]\n  B0\n *** finished ***\n");

  Reset();  // two erase errors: the first one's status
  programmer_.answer = [](const SentFrame& f) {
    if (f.code == kErase) return Answer{f.Field(1, 4) == 0x4000 ? 0x5302u : 0x5303u, ""};
    return Answer{};
  };
  EXPECT_FALSE(link_.EraseBlockListNormal(0x4000, 0xFFFF, "Block", 0));
  EXPECT_EQ(link_.m_status, 0x5302u);
  EXPECT_NE(theLogMessage.text.find(" [Erase Error Block]\n  B0\n  B1\n"), std::string::npos)
      << theLogMessage.text;

  Reset();
  EraseAnswers(0x4000, 0x5D01);
  EXPECT_FALSE(link_.EraseBlockListNormal(0x4000, 0xFFFF, "Block", 0));
  EXPECT_EQ(Erases().size(), 1u);
  EXPECT_EQ(link_.m_status, 0x5D01u);
  EXPECT_EQ(theLogMessage.text.find("[Erase"), std::string::npos);

  Reset();  // a range without an erase address of the area: nothing to do
  EXPECT_TRUE(link_.EraseBlockListNormal(0x20000, 0x2FFFF, "Block", 0));
  EXPECT_TRUE(programmer_.frames.empty());
  EXPECT_NE(theLogMessage.text.find("*** finished ***"), std::string::npos);

  Reset();  // BOOT takes the BOOT blocks with their algorithm
  EXPECT_TRUE(link_.EraseBlockListNormal(0, 0xFFFF, "Boot", 1));
  EXPECT_EQ(Erases(), (std::vector<ErasePacket>{{1, 0x1000, 0x24, 0}}));
}

TEST_F(EraseWalks, RecordTypeBracketsItsEraseAndTurnsADetailIntoAClass) {
  struct Case {
    const char* name;
    DWORD answerAddress;
    unsigned status;
    bool silent;
    std::vector<unsigned> addresses;
    DWORD result;
  };
  const std::vector<unsigned> all = {0x800000FF, 0x4000, 0xFF};
  const Case cases[] = {
      {"erased", 0, 0, false, all, 0},
      {"detail below 0x100", 0x4000, 0x05, false, all, 0x0500},
      {"a link class stands", 0x4000, 0, true, all, kStatusReplyTimeout},
      {"programmer class stands", 0x4000, 0x8051, false, all, 0x8051},
      {"opening fails", 0x800000FF, 0x8080, false, {0x800000FF}, 0x8080},
      {"opening answers a detail", 0x800000FF, 0x41, false, {0x800000FF}, 0x4100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    if (c.answerAddress) EraseAnswers(c.answerAddress, c.status, c.silent);
    EXPECT_EQ(link_.EraseByRecordType(0x4000, 0, "All Erase", 0), c.result == 0);
    std::vector<ErasePacket> expected;
    for (unsigned a : c.addresses) expected.push_back({1, a, 0x23, 0});
    EXPECT_EQ(Erases(), expected);
    EXPECT_EQ(link_.m_status, c.result);
  }
}

TEST_F(EraseWalks, WholeListBracketsTheBlocksAndListsGenericEraseErrors) {
  EraseAnswers(0x4000, 0x8051);
  EXPECT_FALSE(link_.EraseBlockListAll(0, 0xFFFF, "Block", 0));
  EXPECT_EQ(Erases(), (std::vector<ErasePacket>{{1, 0x800000FF, 0x23, 0},
                                                {1, 0x4000, 0x23, 0},
                                                {1, 0x8000, 0x23, 0},
                                                {1, 0xFF, 0x23, 0}}));
  EXPECT_NE(theLogMessage.text.find("[Erase Error Block]\n  B0\n"), std::string::npos);
  EXPECT_EQ(link_.m_status, 0x8051u);

  Reset();  // another failure ends the walk; the closing packet still goes
  EraseAnswers(0x4000, 0x8053);
  EXPECT_FALSE(link_.EraseBlockListAll(0, 0xFFFF, "Block", 0));
  EXPECT_EQ(Erases().size(), 3u);
  EXPECT_EQ(Erases().back().address, 0xFFu);
  EXPECT_EQ(link_.m_status, 0x8053u);

  Reset();  // a failed opening erases nothing and sends no closing packet
  EraseAnswers(0x800000FF, 0x8080);
  EXPECT_FALSE(link_.EraseBlockListAll(0, 0xFFFF, "Block", 0));
  EXPECT_EQ(Erases().size(), 1u);
}

// An opening packet that answers a detail opened nothing: the walk fails
// with the detail as an error class and its text, as an erase detail does.
TEST_F(EraseWalks, AnOpeningDetailFailsTheBracketedWalks) {
  const std::vector<std::pair<const char*, std::function<bool()>>> walks = {
      {"by record type", [&] { return link_.EraseByRecordType(0x4000, 0, "All Erase", 0); }},
      {"whole list", [&] { return link_.EraseBlockListAll(0, 0xFFFF, "Block", 0); }},
  };
  for (const auto& [name, walk] : walks) {
    SCOPED_TRACE(name);
    Reset();
    EraseAnswers(0x800000FF, 0x41);
    EXPECT_FALSE(walk());
    EXPECT_EQ(Erases(), (std::vector<ErasePacket>{{1, 0x800000FF, 0x23, 0}}));
    EXPECT_EQ(link_.m_status, 0x4100u);
    EXPECT_NE(theLogMessage.text.find(" Device error (00)"), std::string::npos) << theLogMessage.text;
  }
}

TEST_F(EraseWalks, QzRomWalkZeroWritesABlockThatFailsToEraseAndTriesAgain) {
  int seen8000 = 0;
  programmer_.answer = [&](const SentFrame& f) {
    if (f.code == kErase && f.Field(1, 4) == 0x8000 && ++seen8000 == 1) return Answer{0x5301, ""};
    return Answer{};
  };
  // The range is not consulted: every block erase entry of the area.
  EXPECT_TRUE(link_.EraseBlockListWithProgram(0x9000, 0x9000, "Block", 0));
  ASSERT_EQ(programmer_.frames.size(), 4u);
  EXPECT_EQ(Packet(programmer_.frames[0]), (ErasePacket{0x11, 0x4000, 0x23, 0x4000}));
  EXPECT_EQ(Packet(programmer_.frames[1]), (ErasePacket{0x11, 0x8000, 0x23, 0x8000}));
  const SentFrame& zero = programmer_.frames[2];
  EXPECT_EQ(zero.code, 0x83u);
  EXPECT_EQ(zero.params, "80" "00008000" "00000000" "00000100" "45" "00000000");
  EXPECT_EQ(Packet(programmer_.frames[3]), (ErasePacket{0x01, 0x8000, 0x23, 0x8000}));
  EXPECT_NE(theLogMessage.text.find("[Erase Block]\n  B0\n  B1\n"), std::string::npos);

  Reset();  // B0 does not erase the second time either: the walk fails with it
  programmer_.answer = [](const SentFrame& f) {
    if (f.code == kErase && f.Field(1, 4) == 0x4000) return Answer{0x5301, ""};
    return Answer{};
  };
  EXPECT_FALSE(link_.EraseBlockListWithProgram(0, 0xFFFF, "Block", 0));
  EXPECT_EQ(link_.m_status, 0x5301u);
  EXPECT_NE(theLogMessage.text.find("[Erase Block]\n  B1\n [Erase Error Block]\n  B0\n"),
            std::string::npos)
      << theLogMessage.text;
}

TEST_F(EraseWalks, ZeroWriteWalkProgramsEachBlockThroughTheDocumentFirst) {
  // Only B1's zero-write block 0x8000..0x80FF touches the range.
  EXPECT_TRUE(link_.EraseBlockListBoot(0x80FF, 0x9000, "Block", 0));
  ASSERT_EQ(host_.programs.size(), 1u);
  const CommandParams& zero = host_.programs[0];
  EXPECT_EQ(zero.command, 0x83);
  EXPECT_EQ(zero.rangeStart, 0x8000u);
  EXPECT_EQ(zero.rangeEnd, 0x80FFu);
  EXPECT_EQ(zero.area, 0);
  EXPECT_EQ(zero.zeroWrite, 1);
  EXPECT_EQ(Erases(), (std::vector<ErasePacket>{{1, 0x8000, 0x23, 0x8000}}));

  Reset();  // a failed zero write erases nothing
  host_.programResult = false;
  EXPECT_FALSE(link_.EraseBlockListBoot(0x4000, 0xFFFF, "Block", 0));
  EXPECT_TRUE(Erases().empty());
}

TEST_F(EraseWalks, NoWalkStartsWhileTheStatusWordIsNotZero) {
  const std::vector<std::function<bool()>> walks = {
      [&] { return link_.EraseByRecordType(0x4000, 0, "Erase", 0); },
      [&] { return link_.EraseBlocks("4000>", "Erase", 0); },
      [&] { return link_.EraseBlockListNormal(0, 0xFFFF, "Erase", 0); },
      [&] { return link_.EraseBlockListBoot(0, 0xFFFF, "Erase", 0); },
      [&] { return link_.EraseBlockListWithProgram(0, 0xFFFF, "Erase", 0); },
      [&] { return link_.EraseBlockListAll(0, 0xFFFF, "Erase", 0); },
      [&] {
        DebugEraseParams params;
        return link_.DebugErase(params);
      },
  };
  for (DWORD status : {0x01u, 0x5301u}) {
    for (std::size_t i = 0; i < walks.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "walk " << i << " status " << status);
      theLogMessage.text = "earlier";
      link_.m_status = status;
      EXPECT_FALSE(walks[i]());
      EXPECT_TRUE(programmer_.frames.empty());
      EXPECT_EQ(link_.m_status, status);
      EXPECT_EQ(theLogMessage.text.rfind(">Erase : 0 sec.\n", 0), 0u);
      EXPECT_EQ(theLogMessage.error.empty(), status < 0x100);
    }
  }
}

TEST_F(EraseWalks, DebugEraseSendsTheRecordAsGiven) {
  DebugEraseParams params;
  params.address = 0x12345678;
  params.algorithm = 0x9A;
  params.eraseType = 1;
  EXPECT_TRUE(link_.DebugErase(params));
  EXPECT_EQ(Erases(), (std::vector<ErasePacket>{{1, 0x12345678, 0x9A, 0}}));
  EXPECT_EQ(theLogMessage.text,
            ">Erase : 0 sec.\n Erase address   12345678H\n Erase algorithm 9AH\n"
            " Erase Mode      Block\n *** finished ***\n");
}

}  // namespace

// ---- On the emulated programmer ----

namespace {

using flash_test::FlashOnEmulator;

class EraseOnEmulator : public FlashOnEmulator {
 protected:
  // KF8A100 with both NORMAL blocks programmed.
  void ProgramBothBlocks() {
    Use(1, "KF8A100");
    ASSERT_TRUE(Programmer().WriteRam(0x4000, Pattern(0x100, 3)));
    ASSERT_TRUE(Programmer().WriteRam(0x8000, Pattern(0x100, 4)));
    CommandParams b0 = Block(0x4000, 0x40FF, 0x4000), b1 = Block(0x8000, 0x80FF, 0x8000);
    ASSERT_TRUE(Link().Program(b0) && Link().Program(b1)) << theLogMessage.text;
  }
  bool Blank(DWORD first, DWORD length) {
    const auto bytes = Flash(first, length);
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
  }
};

TEST_F(EraseOnEmulator, ByListErasesOnlyTheNamedBlock) {
  ProgramBothBlocks();
  ASSERT_TRUE(Link().EraseBlocks("8000>", "Selected", 0)) << theLogMessage.text;
  EXPECT_TRUE(Blank(0x8000, 0x8000));
  EXPECT_EQ(Flash(0x4000, 0x100), Pattern(0x100, 3));
}

TEST_F(EraseOnEmulator, BlockByBlockListsALockedBlockAsAnErrorBlock) {
  ProgramBothBlocks();
  ASSERT_TRUE(Link().BlockSet(0x4000, 0, "Block 0", 0));
  EXPECT_EQ(Link().m_lockStatus, 0);
  ASSERT_TRUE(Link().BlockSet(0x4000, 1, "Block 0", 0)) << theLogMessage.text;
  ASSERT_TRUE(Link().BlockSet(0x4000, 0, "Block 0", 0));
  EXPECT_EQ(Link().m_lockStatus, 1);

  // The walk goes on to erase the next block, and fails with the locked
  // block's erase error.
  EXPECT_FALSE(Link().EraseBlockListNormal(0x4000, 0xFFFF, "Block erase", 0));
  EXPECT_EQ(Link().m_status, 0x5301u);
  EXPECT_NE(theLogMessage.text.find(" [Erase Block]\n  00008000-0000FFFF\n [Erase Error Block]\n"
                                    "  00004000-00007FFF\n"),
            std::string::npos)
      << theLogMessage.text;
  EXPECT_TRUE(Blank(0x8000, 0x8000));
  EXPECT_EQ(Flash(0x4000, 0x100), Pattern(0x100, 3));

  // The locked block refuses programs as well.
  Link().m_status = 0;
  ASSERT_TRUE(Programmer().WriteRam(0x4100, {0x00}));
  CommandParams program = Block(0x4100, 0x4100, 0x4100);
  EXPECT_FALSE(Link().Program(program));
  EXPECT_EQ(Link().m_status, emu::target_status::kLockBitDefect);
}

// A program defect that an erase ends in is one of its zero write: the
// text says so and the host's link takes the zero-write defect, whichever
// walk met it; an erase error leaves the status word alone.
TEST_F(EraseOnEmulator, AProgramDefectBecomesTheZeroWriteDefectOfTheLink) {
  Use(1, "KF8A100");
  // The walk with the erase frames answering `status` ("": as they come).
  const auto run = [&](const std::string& status, const std::function<bool()>& walk) {
    Programmer().ClearFaults();
    if (!status.empty()) {
      emu::Fault fault;
      std::string error;
      ASSERT_TRUE(emu::ParseFault("code=81:status=" + status, fault, error)) << error;
      Programmer().AddFault(fault);
    }
    Link().m_status = 0;
    host_.linkStatusWrites.clear();
    EXPECT_FALSE(walk());
  };
  const auto single = [&] { return Link().Erase(0x8000, 1, "Block", 0); };
  const std::vector<std::pair<const char*, std::function<bool()>>> walks = {
      {"single erase", single},
      {"by address", [&] { return Link().EraseBlocks("8000>", "Selected", 0); }},
      {"block by block", [&] { return Link().EraseBlockListNormal(0x4000, 0xFFFF, "Block", 0); }},
      {"by record type", [&] { return Link().EraseByRecordType(0x8000, 0, "All Erase", 0); }},
  };
  for (const auto& [name, walk] : walks) {
    SCOPED_TRACE(name);
    run("5001", walk);
    EXPECT_EQ(theLogMessage.error, " 00h program defect\n") << theLogMessage.text;
    EXPECT_EQ(host_.linkStatusWrites, std::vector<DWORD>{kStatusZeroWriteDefect});
  }

  run("", [&] {  // refused while a program defect stands
    Link().m_status = 0x5001;
    return Link().EraseBlockListBoot(0x4000, 0xFFFF, "Block", 0);
  });
  EXPECT_EQ(theLogMessage.error, " 00h program defect\n") << theLogMessage.text;
  EXPECT_EQ(host_.linkStatusWrites, std::vector<DWORD>{kStatusZeroWriteDefect});

  run("5301", single);
  EXPECT_EQ(theLogMessage.error, " Erase Error (01)\n") << theLogMessage.text;
  EXPECT_TRUE(host_.linkStatusWrites.empty());
}

TEST_F(EraseOnEmulator, ByRecordTypeErasesTheBlockOfAGenericBootDevice) {
  Use(1, "KF8B200");
  ASSERT_TRUE(Programmer().WriteRam(0, Pattern(0x40, 6)));
  CommandParams low = Block(0x100, 0x13F, 0), high = Block(0x20100, 0x2013F, 0);
  ASSERT_TRUE(Link().Program(low) && Link().Program(high)) << theLogMessage.text;

  EXPECT_TRUE(Link().EraseByRecordType(0x100, 0, "Block Erase", 0)) << theLogMessage.text;
  EXPECT_TRUE(Blank(0x100, 0x40));
  EXPECT_EQ(Flash(0x20100, 0x40), Pattern(0x40, 6));
}

}  // namespace
