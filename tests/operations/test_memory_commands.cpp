// One-value memory read and write and the memory-count write, for byte,
// word, 9-bit and 10-bit cells, against the emulated programmer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentTestBed.h"

namespace {

using doc_test::EmulatedProgrammer;
using doc_test::StartedDocument;
using doc_test::TestFiles;

class MemoryCommands : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on an open link.
  // The emulator has to run before the serial side is opened.
  void SetUp() override {
    ASSERT_TRUE(emulator.Start());
    ASSERT_TRUE(started.OpenSerial());
    SelectDevice(0, 0);
  }

  // One device of the dump mode and byte order; the usable RAM 0 .. 0xFFFFF.
  void SelectDevice(BYTE dumpMode, int endian) {
    // The device list is replaced by this single entry, which keeps index 0 valid as the selected
    // device.
    CMcuDevice device;
    device.deviceName = "CELLS";
    device.dumpMode = dumpMode;
    device.endianMode = endian;
    doc.m_mcuInfo.devices = {device};
    doc.m_mcuInfo.selectedDevice = 0;
    doc.m_mcuInfo.ramStart = 0;
    doc.m_mcuInfo.ramEnd = doc.m_mcuInfo.ramDataEnd = 0xFFFFF;
  }

  // Reads the emulator's RAM without going through the document, so a write is checked
  // independently of MemoryRead.
  BYTE Ram(DWORD address) { return emulator.programmer.ReadRam(address, 1)[0]; }

  TestFiles files;
  EmulatedProgrammer emulator;
  StartedDocument started;
  // A reference into started, so it has to be declared after it: members are initialised in the
  // order of their declaration.
  CWinKVZDoc& doc = started.doc;
};

TEST_F(MemoryCommands, WritesAndReadsEveryCellKind) {
  // mode is the mask of the cell: 0x1A5 with 0xFF stores A5. A 9-bit cell keeps its low byte at
  // the address and bit 8 at address + 0x1000, so 0x1A5 gives A5 and 01. A 10-bit cell is split
  // into two halves of five bits, the upper one at address + 0x4000: 0x2B5 is 10101 10101, hence
  // 0x15 twice.
  struct Case {
    const char* name;
    BYTE dumpMode;
    int endian;
    DWORD mode, data;
    std::vector<std::pair<DWORD, BYTE>> ram;  // RAM bytes after the write
    const char* read;  // the cells as read (address + 1 first for a word)
    const char* log;   // the value as the log shows it
  } cases[] = {
      {"byte", 0, 0, 0xFF, 0x1A5, {{0x100, 0xA5}}, "A5", "A5H"},
      {"word", 1, 0, 0xFFFF, 0x1234, {{0x100, 0x34}, {0x101, 0x12}}, "1234", "1234H"},
      {"word, big endian", 1, 1, 0xFFFF, 0x1234, {{0x100, 0x12}, {0x101, 0x34}}, "3412",
       "1234H"},
      {"double word", 2, 0, 0xFFFFFFFF, 0x11223344,
       {{0x100, 0x44}, {0x101, 0x33}, {0x102, 0x22}, {0x103, 0x11}}, "11223344", "11223344H"},
      {"9-bit", 3, 0, 0x1FF, 0x1A5, {{0x100, 0xA5}, {0x1100, 0x01}}, "1A5", "1A5H"},
      {"10-bit", 4, 0, 0x3FF, 0x2B5, {{0x100, 0x15}, {0x4100, 0x15}}, "2B5", "2B5H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectDevice(c.dumpMode, c.endian);
    // The comparison below wants exactly one hint, so those of the earlier cases have to go first.
    started.ui.hints.clear();
    ASSERT_TRUE(doc.MemoryWrite(0x100, c.data, c.mode, false)) << theLogMessage.text;
    for (const auto& [address, value] : c.ram) EXPECT_EQ(Ram(address), value) << address;
    EXPECT_EQ(started.ui.hints, std::vector<int>{HINT_RAM_CHANGED});
    // A start value that no read can produce shows whether MemoryRead really replaced the text.
    std::string out = "unchanged";
    ASSERT_TRUE(doc.MemoryRead(0x100, c.mode, out, true));
    EXPECT_EQ(out, c.read);
    EXPECT_NE(started.ui.logText.find(c.log), std::string::npos) << started.ui.logText;
    EXPECT_EQ(doc.GetStatus(), 0u);  // logged
    EXPECT_EQ(started.ui.cursorDepth, 0);
  }
}

TEST_F(MemoryCommands, SeriesLimitsRefuseBeforeAnyTraffic) {
  SelectDevice(3, 0);
  std::string out = "unchanged";
  // 0x1000 is the first address past the range. The upper plane begins there, so the low byte of
  // such a cell would fall on the place of bit 8 of cell 0.
  EXPECT_FALSE(doc.MemoryRead(0x1000, 0x1FF, out, false));  // above 0xFFF
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(doc.GetStatus(), 0x2001u);
  EXPECT_FALSE(doc.MemoryWrite(0x1000, 0x1FF, 0x1FF, false));
  // A refused write must not announce a RAM change.
  EXPECT_TRUE(started.ui.hints.empty());
}

TEST_F(MemoryCommands, MemoryCountWritesTheBytesOfItsLength) {
  SelectDevice(0, 0);
  MemoryCountSettings counter;
  // The four bytes get neighbouring addresses with the highest data byte first, so one read of
  // four bytes from 0x200 shows which of them were written.
  counter.addressD31_24 = 0x200;
  counter.addressD23_16 = 0x201;
  counter.addressD15_8 = 0x202;
  counter.addressD7_0 = 0x203;
  counter.dataD31_24 = 0x11;
  counter.dataD23_16 = 0x22;
  counter.dataD15_8 = 0x33;
  counter.dataD7_0 = 0x44;

  counter.dataLength = 7;  // nothing written, still logged and hinted
  EXPECT_TRUE(doc.WriteMemoryCount(counter, true));
  EXPECT_EQ(emulator.programmer.ReadRam(0x200, 4), (std::vector<std::uint8_t>(4, 0xFF)));
  EXPECT_EQ(started.ui.hints, std::vector<int>{HINT_RAM_CHANGED});
  EXPECT_FALSE(started.ui.logText.empty());

  // 0x44 goes to 0x203 and 0x33 to 0x202; the two upper bytes stay out, so 0x200 and 0x201 keep
  // 0xFF.
  counter.dataLength = 16;  // D7-0, then D15-8
  EXPECT_TRUE(doc.WriteMemoryCount(counter, false));
  EXPECT_EQ(emulator.programmer.ReadRam(0x200, 4),
            (std::vector<std::uint8_t>{0xFF, 0xFF, 0x33, 0x44}));
}

}  // namespace
