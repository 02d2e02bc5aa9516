// A RAM write that breaks off inside its data phase leaves the programmer
// taking bytes as data: whatever wrote RAM (a HEX download here), giving the
// programmer back first waits that phase out; after a good write nothing is
// waited for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DeviceTestBed.h"
#include "device/HexRecords.h"
#include "emulator/Fault.h"

namespace {

struct DataPhaseCase {
  const char* name;
  const char* fault;  // "" for none
  bool downloaded;
  bool waitsOut;
};

const DataPhaseCase kDataPhaseCases[] = {
    {"GoodWrite", "", true, false},
    {"FirstReplyDamaged", "code=32:sub=00:checksum:times=1", false, true},
    {"RefusedByTheProgrammer", "code=32:sub=00:status=4100:times=1", false, false},
};

class HexDownloadDataPhase : public ::testing::TestWithParam<DataPhaseCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(bed.Start()); }
  device_test::DeviceBed bed{device_test::kKF8A100};
};

TEST_P(HexDownloadDataPhase, HandingBackThePortWaitsOutABrokenDataPhase) {
  const DataPhaseCase& c = GetParam();
  const std::string path = bed.Files().Temp("phase.hex");
  const std::vector<BYTE> bytes{0x11, 0x22, 0x33, 0x44};
  std::ofstream(path, std::ios::binary)
      << hexrec::IntelRecord(0, 0x0100, bytes.data(), bytes.size()) << "\r\n:00000001FF\r\n";
  if (*c.fault) {
    emu::Fault fault;
    std::string error;
    ASSERT_TRUE(emu::ParseFault(c.fault, fault, error)) << error;
    bed.Programmer().AddFault(fault);
  }
  EXPECT_EQ(c.downloaded, bed.doc.Download(path, true)) << bed.ui.logText;
  EXPECT_EQ(c.waitsOut, bed.doc.m_link.m_dataPhaseOpen);

  const std::uint64_t before = bed.SleptMs();
  bed.doc.HandBackPort();
  const std::uint64_t slept = bed.SleptMs() - before;
  if (c.waitsOut) EXPECT_GE(slept, CProgrammerLink::kProgrammerDataTimeoutMs);
  else EXPECT_LT(slept, CProgrammerLink::kProgrammerDataTimeoutMs);
  EXPECT_FALSE(bed.doc.m_link.m_dataPhaseOpen);
  EXPECT_FALSE(bed.doc.IsPortOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, HexDownloadDataPhase, ::testing::ValuesIn(kDataPhaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
