// Programmer-RAM commands and the firmware program on the emulated
// programmer, over RS-232C and USB, on a RAM whose content the test knows.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "support/EmulatorLink.h"
#include "support/FakeLinkHost.h"

namespace {

using test_support::EmulatorLink;
using Bytes = std::vector<std::uint8_t>;

constexpr DWORD kAt = 0x100;  // where the known content lies
// Each byte equals its offset from kAt, so an expected sum, address or cell can be read off
// directly: address 0x105 holds 05.
const Bytes kKnown = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};

// The returned text becomes part of the test name, where googletest accepts letters, digits and
// underscores.
std::string InterfaceName(const ::testing::TestParamInfo<int>& info) {
  return info.param == EmulatorLink::kSerial ? "Serial" : "Usb";
}

// Log texts are searched for parts and mostly not compared whole, since the header of a command
// that ran contains its duration in seconds.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The whole fixture is built anew for each test and each interface, so RAM content, offsets and
// devices set by one test do not reach the next.
class RamCommands : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(emu_.Start());
    ASSERT_TRUE(emu_.programmer.WriteRam(kAt, kKnown));
    // The log message is a global object that outlives the fixture. Foreign text is put in so that
    // a test cannot pass on a message left by an earlier one.
    theLogMessage.text = "text of an earlier command";
  }
  // This reads the emulator's memory directly and not through the link, so the write tests do not
  // depend on the read commands being right.
  Bytes Ram(DWORD start, DWORD n) { return emu_.programmer.ReadRam(start, n); }
  std::uint32_t Frames() { return emu_.programmer.Frames(); }
  // The command fails with `status` and sends nothing.
  void ExpectRefused(bool result, std::uint32_t framesBefore, DWORD status) {
    // The caller has to fetch the frame count in a statement of its own before the command. Inside
    // the argument list the order of evaluation is not fixed, and the count might be taken after
    // the command had run.
    EXPECT_FALSE(result);
    EXPECT_EQ(link_.m_status, status) << std::hex << link_.m_status;
    EXPECT_EQ(Frames(), framesBefore);
  }

  FakeLinkHost host_;
  EmulatorLink emu_{host_, GetParam()};
  // This refers into emu_, so it has to be declared after it.
  CProgrammerLink& link_ = emu_.link;
};

INSTANTIATE_TEST_SUITE_P(BothInterfaces, RamCommands,
                         ::testing::Values(EmulatorLink::kSerial, EmulatorLink::kUsb),
                         InterfaceName);

TEST_P(RamCommands, SumsOfAKnownRange) {
  DWORD sum = 0;
  ASSERT_TRUE(link_.RamChecksum(kAt, kAt + 7, 0, 0, sum, true)) << std::hex << link_.m_status;
  // The bytes 0 to 7 add up to 28. As words the same range gives 0100 + 0302 + 0504 + 0706, which
  // is 100C in hexadecimal.
  EXPECT_EQ(sum, 28u);
  EXPECT_TRUE(Contains(theLogMessage.text, " Mode : BYTE\n Start address   00000100H\n"));
  ASSERT_TRUE(link_.RamChecksum(kAt, kAt + 7, 0, 1, sum, false));
  EXPECT_EQ(sum, 0x0100u + 0x0302 + 0x0504 + 0x0706);  // words, low byte first

  // A word sum from an odd start is refused before any traffic; the
  // caller's sum stays.
  const std::uint32_t before = Frames();
  // A recognisable value stands in for a sum the caller already had, to show that a refused
  // command does not overwrite it.
  sum = 0x1234;
  ExpectRefused(link_.RamChecksum(kAt + 1, kAt + 8, 0, 1, sum, true), before, 0x2001);
  EXPECT_EQ(sum, 0x1234u);
  EXPECT_TRUE(Contains(theLogMessage.text, ">Checksum : 0 sec.\n"));
  EXPECT_TRUE(Contains(theLogMessage.text, " Parameter error (01)\n"));
  // Type 2 brings in the limit of the 720 series, whose addresses end at 0xFFF, so an end of
  // 0x1000 is refused. The last argument is false here, and the log then holds the bare error text
  // without the checksum header.
  ExpectRefused(link_.RamChecksum(0x100, 0x1000, 0, 2, sum, false), before, 0x2002);
  EXPECT_EQ(theLogMessage.text, " Parameter error (02)\n");
}

TEST_P(RamCommands, CopyAndMoveOverOverlappingRanges) {
  struct Case {
    const char* name;
    bool move;
    DWORD start, end, destination;
    Bytes after;
  };
  // Source and destination overlap, so the order of copying matters. Copying 00 01 02 03 two cells
  // up one byte at a time from the bottom would read cells already overwritten and give 00 01 00
  // 01. A move also sets to FF the source cells that the destination does not cover: moving up
  // frees the first two, moving down the last two.
  const Case cases[] = {
      {"copy up", false, kAt, kAt + 3, kAt + 2, {0x00, 0x01, 0x00, 0x01, 0x02, 0x03, 0x06, 0x07}},
      {"copy down", false, kAt + 4, kAt + 7, kAt + 2, {0x00, 0x01, 0x04, 0x05, 0x06, 0x07, 0x06, 0x07}},
      {"move up", true, kAt, kAt + 3, kAt + 2, {0xFF, 0xFF, 0x00, 0x01, 0x02, 0x03, 0x06, 0x07}},
      {"move down", true, kAt + 4, kAt + 7, kAt + 2, {0x00, 0x01, 0x04, 0x05, 0x06, 0x07, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes the range, so the known content is written again first.
    ASSERT_TRUE(emu_.programmer.WriteRam(kAt, kKnown));
    const bool ok = c.move ? link_.RamMove(c.start, c.end, c.destination)
                           : link_.RamCopy(c.start, c.end, c.destination);
    ASSERT_TRUE(ok) << std::hex << link_.m_status;
    EXPECT_EQ(Ram(kAt, 8), c.after);
    EXPECT_TRUE(Contains(theLogMessage.text, c.move ? ">Move : " : ">Copy : "));
    EXPECT_TRUE(Contains(theLogMessage.text, " *** finished ***"));
  }
  const DWORD top = host_.info.ramDataEnd;
  const std::uint32_t before = Frames();
  ExpectRefused(link_.RamCopy(kAt, kAt, top), before, 0x2004);  // even a length of 1
  // The destination leaves room for four bytes, from top - 3 to top, and the source has eight.
  ExpectRefused(link_.RamMove(kAt, kAt + 7, top - 3), before, 0x2003);
  EXPECT_TRUE(Contains(theLogMessage.text, ">Move : 0 sec.\n"));
  EXPECT_TRUE(Contains(theLogMessage.text, " Parameter error (03)\n"));
}

TEST_P(RamCommands, FindReportsTheAddressOrNotFound) {
  DWORD found = 0;
  ASSERT_TRUE(link_.RamFind(kAt, kAt + 7, 0x05, 0, &found)) << std::hex << link_.m_status;
  EXPECT_EQ(found, kAt + 5);
  EXPECT_TRUE(Contains(theLogMessage.text, " Find address    00000105H\n"));
  // The word 0706 matches at offset 6, where the low byte 06 comes first and 07 follows.
  ASSERT_TRUE(link_.RamFind(kAt, kAt + 7, 0x0706, 1, &found));
  EXPECT_EQ(found, kAt + 6);

  // The variable is cleared because it still holds the last hit; a failed search must leave the
  // caller's value alone.
  found = 0;
  EXPECT_FALSE(link_.RamFind(kAt, kAt + 7, 0x42, 0, &found));
  EXPECT_EQ(link_.m_status, 0x4300u);
  EXPECT_EQ(found, 0u);
  EXPECT_TRUE(Contains(theLogMessage.text, " Data is not found.\n"));

  // Offset mode: the packet carries the offset addresses, the caller gets
  // its own back.
  host_.info.offsetDumpView = 1;
  // With an offset of 0x100 the caller's range 0 to 7 stands for 0x100 to 0x107. The byte 03 is
  // found at 0x103 and reported as 3, and the log shows the caller's addresses too.
  host_.info.ramOffsetDiff1 = static_cast<int>(kAt);
  ASSERT_TRUE(link_.RamFind(0, 7, 0x03, 0, &found));
  EXPECT_EQ(found, 3u);
  EXPECT_TRUE(Contains(theLogMessage.text, " Start address   00000000H\n"));
}

TEST_P(RamCommands, FillExchangeWriteAndClear) {
  ASSERT_TRUE(link_.RamFill(kAt, kAt + 3, 0xAB, 0)) << std::hex << link_.m_status;
  // A word fill stores the low byte first, so 0x1234 lies in the RAM as 34 12.
  ASSERT_TRUE(link_.RamFill(kAt + 4, kAt + 7, 0x1234, 1));
  EXPECT_EQ(Ram(kAt, 8), (Bytes{0xAB, 0xAB, 0xAB, 0xAB, 0x34, 0x12, 0x34, 0x12}));
  // The exchange swaps the two bytes within each word, so 34 12 becomes 12 34. The AB AB words
  // look the same afterwards.
  ASSERT_TRUE(link_.RamExchange(kAt, kAt + 7));
  EXPECT_EQ(Ram(kAt, 8), (Bytes{0xAB, 0xAB, 0xAB, 0xAB, 0x12, 0x34, 0x12, 0x34}));
  EXPECT_TRUE(Contains(theLogMessage.text, ">Exchange : "));
  ASSERT_TRUE(link_.WriteMemory(kAt + 2, kAt + 3, 0x5678, 1));
  EXPECT_EQ(Ram(kAt, 4), (Bytes{0xAB, 0xAB, 0x78, 0x56}));

  const std::uint32_t before = Frames();
  // A range of words must end on an odd address; 0x106 is even and is reported as a wrong end. The
  // next line has the range right and fails on data wider than 16 bits.
  ExpectRefused(link_.RamExchange(kAt, kAt + 6), before, 0x2002);  // words only
  ExpectRefused(link_.WriteMemory(kAt, kAt + 1, 0x10000, 1), before, 0x2005);

  ASSERT_TRUE(link_.RamClearRange(kAt, kAt + 3, 1));
  // The fifth byte is read as well, to show that the clear stops at the end of its range. Mode 1
  // leaves FF in the cleared cells.
  EXPECT_EQ(Ram(kAt, 5), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x12}));
  EXPECT_TRUE(Contains(theLogMessage.text, ">RAM Clear : "));
  ASSERT_TRUE(link_.RamClear(1));
  EXPECT_EQ(Ram(kAt, 8), Bytes(8, 0xFF));
}

TEST_P(RamCommands, ReadsFillTheCellsOfTheirCount) {
  constexpr WORD kGuard = 0xBEEF;
  // A read of n bytes writes n cells and a zero behind them, so the caller's buffer needs n + 1
  // cells. The guard after those must stay as it was.
  std::vector<WORD> cells(8 + 2, kGuard);  // n + 1 cells and a guard
  ASSERT_TRUE(link_.ReadRamData(kAt, kAt + 7, cells.data())) << std::hex << link_.m_status;
  EXPECT_EQ(cells, (std::vector<WORD>{0, 1, 2, 3, 4, 5, 6, 7, 0, kGuard}));
  EXPECT_FALSE(link_.IsUsbDeviceOpen());

  host_.info.offsetDumpView = 1;
  host_.info.ramOffsetDiff1 = static_cast<int>(kAt);
  std::vector<WORD> two(3, kGuard);
  ASSERT_TRUE(link_.ReadMemory(6, 7, two.data(), 1));
  EXPECT_EQ(two, (std::vector<WORD>{6, 7, 0}));

  const std::uint32_t before = Frames();
  ExpectRefused(link_.ReadRamData(kAt + 8, kAt + 7, cells.data()), before, 0x2004);
  if (!emu_.IsSerial()) {
    // The range 0 to 1025 is 1026 bytes and is refused over USB before a frame goes out. The
    // serial run leaves this case out.
    std::vector<WORD> big(2000);  // more than one pipe read carries
    ExpectRefused(link_.ReadRamData(0, 1025, big.data()), before, 0x2004);
  }
}

TEST_P(RamCommands, TwoPlaneFillAndReadRoundTrip) {
  struct Case {
    const char* name;
    BYTE dumpMode;
    DWORD plane;
    DWORD data;
    std::uint8_t low, high;
  };
  // A value is split over two planes that lie a fixed distance apart. The 720 series keeps the low
  // 8 bits below and bit 8 above, so 0x1FF gives FF and 01. The 4500 series splits 10 bits into
  // two groups of five: 0x2A5 is 10101 00101 in binary, which gives 15 above and 05 below.
  const Case cases[] = {
      {"720 series", 3, 0x1000, 0x1FF, 0xFF, 0x01},
      {"4500 series", 4, 0x4000, 0x3FF, 0x1F, 0x1F},
      {"4500 series, mixed bits", 4, 0x4000, 0x2A5, 0x05, 0x15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMcuDevice device;
    device.dumpMode = c.dumpMode;
    host_.AddDevice(device);
    // The flag passed to the commands has to agree with the dump mode of the device: mode 3 goes
    // with the 720 layout, mode 4 with the other.
    const bool is720 = c.dumpMode == 3;
    ASSERT_TRUE(link_.RamFillTwoPlanes(0x10, 0x1F, c.data, 0, is720)) << std::hex << link_.m_status;
    EXPECT_EQ(Ram(0x10, 16), Bytes(16, c.low));
    EXPECT_EQ(Ram(0x10 + c.plane, 16), Bytes(16, c.high));
    EXPECT_TRUE(Contains(theLogMessage.text, " Start address   00000010H\n End   address   0000001FH\n"));

    // Unlike ReadRamData, this read puts no zero behind its data, so the guard comes directly
    // after the 16 words.
    std::vector<WORD> words(17, 0xBEEF);  // 16 words and a guard
    ASSERT_TRUE(link_.ReadRamDataTwoPlanes(0x10, 0x1F, words.data(), is720));
    EXPECT_EQ(std::vector<WORD>(words.begin(), words.end() - 1), std::vector<WORD>(16, WORD(c.data)));
    EXPECT_EQ(words.back(), 0xBEEF);
  }
  const std::uint32_t before = Frames();
  // The device of the last case is still in place, and 0x400 needs an eleventh bit.
  ExpectRefused(link_.RamFillTwoPlanes(0x10, 0x1F, 0x400, 0, false), before, 0x2005);
  EXPECT_TRUE(Contains(theLogMessage.text, ">Fill : 0 sec.\n"));
}

TEST_P(RamCommands, BulkWriteAndStreamedRead) {
  std::vector<std::uint8_t> bytes(600);
  // The factor 7 is odd, so the pattern repeats only after 256 bytes, and bytes that were lost or
  // shifted show up in the comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  // The data must lie in the link's own send buffer before it is sent, since SendRamDataBinary is
  // given a count and no pointer.
  std::copy(bytes.begin(), bytes.end(), link_.SendBuffer());
  // The start value sets the type of the addition. As a DWORD it keeps the sum of 600 bytes from
  // wrapping at 256.
  const DWORD sum = std::accumulate(bytes.begin(), bytes.end(), DWORD{0});
  // A bulk write takes three steps in this order: announce address and length, send the data, then
  // close with the byte sum of what was sent.
  ASSERT_TRUE(link_.BeginRamWrite(0x2000, 600, true)) << std::hex << link_.m_status;
  ASSERT_TRUE(link_.SendRamDataBinary(600));
  ASSERT_TRUE(link_.EndRamWriteChecked(sum)) << std::hex << link_.m_status;
  EXPECT_EQ(Ram(0x2000, 600), bytes);
  EXPECT_FALSE(link_.IsUsbDeviceOpen());

  ASSERT_TRUE(link_.BeginRamRead(0x2000, 16, true));  // no reply to wait for
  EXPECT_EQ(link_.m_status, 0u);
  std::vector<WORD> cells(17);
  // The programmer sends the data first and a closing reply after it, so the two have to be
  // received in this order. The buffer has one cell more than the 16 bytes, which the comparison
  // below leaves out.
  ASSERT_TRUE(link_.Transport().ReceiveRamData(cells.data(), 16));
  std::string reply;
  ASSERT_TRUE(link_.ReceiveReply(reply, true));
  EXPECT_EQ(std::vector<WORD>(cells.begin(), cells.end() - 1),
            std::vector<WORD>(bytes.begin(), bytes.begin() + 16));

  const std::uint32_t before = Frames();
  // Two bytes from the last usable address would end one past it, so the end is what gets
  // reported.
  ExpectRefused(link_.BeginRamWrite(host_.info.ramDataEnd, 2, true), before, 0x2002);
}

TEST_P(RamCommands, FirmwareProgramTakesTheVersionFromRam) {
  const std::string version = "1.23.45";
  // The version lies in the RAM as plain characters from address 0x2A. The program command takes
  // it from there, and ReadMonitorVersion further down reads back the same text.
  ASSERT_TRUE(emu_.programmer.WriteRam(0x2A, Bytes(version.begin(), version.end())));
  ASSERT_TRUE(link_.FirmwareProgram(0)) << std::hex << link_.m_status;
  EXPECT_EQ(emu_.programmer.WithState([](emu::ProgrammerState& s) { return s.firmwarePrograms; }), 1u);
  EXPECT_TRUE(Contains(theLogMessage.text, " Mode : F/W\n *** finished ***"));
  ASSERT_TRUE(link_.ReadMonitorVersion());
  EXPECT_EQ(host_.info.monitorVersion, "1.23.45");

  // With the programmer gone the command fails and no USB slot is left open.
  emu_.pty.Stop();
  // Both ends are stopped whichever interface is under test, so the same lines serve for the
  // serial and the USB run.
  emu_.socket.Stop();
  link_.SetTimeouts(0, 0, 200, 0, 0);
  EXPECT_FALSE(link_.FirmwareProgram(1));
  // The test asks for some error status and not for a particular one, as it runs over two
  // different interfaces.
  EXPECT_GE(link_.m_status, kStatusFirstError);
  EXPECT_FALSE(link_.IsUsbDeviceOpen());
  EXPECT_TRUE(Contains(theLogMessage.text, ">F/W Program : "));
  EXPECT_TRUE(Contains(theLogMessage.text, " Mode : SYSTEM\n"));
}

}  // namespace
