// The RAM offset pair as a user sets it, against the emulated programmer:
// loaded from an environment file (what the script's IT does) or accepted
// from the Offset dialog (what its OK does), it decides where a HEX file
// lands in programmer RAM and where an upload reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestBed.h"
#include "device/HexRecords.h"
#include "link/LinkStatus.h"
#include "support/OffsetEnvironment.h"

namespace {

using device_test::DeviceBed;
using doc_test::ReadBytes;
using doc_test::WriteBytes;

// 0x200 bytes at `base` as Intel HEX records of 16 bytes.
std::string HexFile(WORD base, const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += 16)
    text += hexrec::IntelRecord(0, static_cast<WORD>(base + at), bytes.data() + at, 16) + "\r\n";
  return text + ":00000001FF\r\n";
}

class OffsetPairs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bed.Start()); }
  std::string Home(const std::string& name) const { return bed.Files().HomePath() + "/" + name; }

  DeviceBed bed{device_test::kKF8A100};
  const std::vector<std::uint8_t> image = DeviceBed::Pattern(0x200, 3);
};

// "RAM addr1" 00010000 with "RAM offset1" 00000000: the file's address X is
// RAM X + 0x10000, and in offset dump view the upload reads it back at X.
TEST_F(OffsetPairs, AnEnvironmentFilesPairPutsTheFileAboveItsAddressesAndTheUploadBack) {
  const std::string env = Home("offsets.kvi");
  std::string error;
  ASSERT_TRUE(test_support::WriteEnvironmentWithOffsets(bed.doc.m_mcuInfo, env,
                                                        test_support::RamPairAbove(), error))
      << error;
  ASSERT_TRUE(bed.doc.LoadEnvironmentFile(env)) << bed.ui.logText;
  ASSERT_EQ(bed.doc.m_mcuInfo.offsetDumpView, 1);

  const std::vector<std::uint8_t> below = bed.Ram(0x8000, 0x200);
  WriteBytes(Home("image.hex"), HexFile(0x8000, image));
  ASSERT_TRUE(bed.doc.Download("image.hex", true)) << bed.ui.logText;
  EXPECT_EQ(bed.Ram(0x18000, 0x200), image);
  EXPECT_EQ(bed.Ram(0x8000, 0x200), below);  // the file's own addresses untouched

  ASSERT_TRUE(bed.doc.Upload("back.hex", 0x8000, 0x81FF, 0, true)) << bed.ui.logText;
  const std::string back = ReadBytes(Home("back.hex"));
  ASSERT_NE(back.find(":10800000"), std::string::npos) << back;
  EXPECT_EQ(back.substr(back.find(":10800000")), HexFile(0x8000, image));
}

// The Offset dialog's pair 00000000 / 00010000 passes the check; a file at
// 0x10000 lands at RAM 0, and one at 0x8000, which would lie below RAM 0,
// is refused by the RAM range check with nothing written.
TEST_F(OffsetPairs, ADialogPairBelowTheFileIsAcceptedAndAFileBelowItIsRefused) {
  ASSERT_TRUE(bed.doc.SetOffset(0x00000000, 0x00010000, 0, 0, 0, 0, 0, 0, 1, true));
  EXPECT_TRUE(bed.ui.boxes.empty());

  WriteBytes(Home("high.hex"), ":020000021000EC\r\n" + HexFile(0x0000, image));
  ASSERT_TRUE(bed.doc.Download("high.hex", true)) << bed.ui.logText;
  EXPECT_EQ(bed.Ram(0, 0x200), image);

  const DWORD ramSize = bed.doc.m_mcuInfo.ramDataEnd + 1;
  const std::vector<std::uint8_t> before = bed.Ram(0, ramSize);
  bed.ui.logText.clear();
  WriteBytes(Home("low.hex"), HexFile(0x8000, DeviceBed::Pattern(0x200, 9)));
  EXPECT_FALSE(bed.doc.Download("low.hex", true));
  EXPECT_NE(bed.ui.logText.find(" Parameter error (02)"), std::string::npos) << bed.ui.logText;
  EXPECT_EQ(bed.Ram(0, ramSize), before);
}

}  // namespace
