// A large HEX upload over RS-232C against the emulated programmer with its
// default options: the programmer writes the whole read at the first
// acknowledge byte, while the upload goes on sending one per record.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/LogMessage.h"
#include "operations/HexUpload.h"
#include "support/EmulatorLink.h"
#include "support/FakeLinkHost.h"
#include "support/TempFolder.h"

namespace {

using test_support::EmulatorLink;

TEST(SerialUpload, OneMebibyteWithTheDefaultOptions) {
  constexpr DWORD kSize = 0x100000;
  FakeLinkHost host;
  emu::ProgrammerOptions options;
  options.ramSizeId = 2;  // 2 MiB
  EmulatorLink emu(host, EmulatorLink::kSerial, options);
  ASSERT_TRUE(emu.Start());
  std::vector<std::uint8_t> bytes(kSize);
  for (DWORD i = 0; i < kSize; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
  ASSERT_TRUE(emu.programmer.WriteRam(0, bytes));
  theLogMessage.Clear();

  platform_test::TempFolder folder;
  const std::string path = folder / "whole.hex";
  CHexUpload job(emu.link, host.info, nullptr, false);
  ASSERT_TRUE(job.Run(path, 0, kSize - 1, 0, CHexUpload::kIntel, true)) << theLogMessage.text;

  // Every data record made it, the last one included, and the line is in
  // step for the next command.
  std::ifstream in(path, std::ios::binary);
  std::string line, last;
  std::size_t records = 0;
  while (std::getline(in, line))
    if (line.rfind(":10", 0) == 0) {
      ++records;
      last = line;
    }
  EXPECT_EQ(records, kSize / 16);
  EXPECT_EQ(last.substr(0, 9), ":10FFF000");
  WORD cells[17] = {};
  EXPECT_TRUE(emu.link.ReadRamData(0x10, 0x1F, cells)) << std::hex << emu.link.m_status;
  EXPECT_EQ(cells[0], bytes[0x10]);
}

}  // namespace
