// The offsets that the fixture tables give their devices are offsets the
// program accepts: the Offset dialog opens on them after a device is chosen,
// so a table default that fails the check would greet the user with an error.
#include <gtest/gtest.h>

#include "DeviceTestBed.h"
#include "device/HexRecords.h"

namespace {

using device_test::DeviceBed;
using device_test::FixtureDevice;

TEST(FixtureOffsets, EveryFixtureDevicesTableOffsetsPassTheCheck) {
  for (const FixtureDevice* fixture :
       {&device_test::kKF8A100, &device_test::kKF8B200, &device_test::kKM16X64}) {
    DeviceBed bed(*fixture);
    ASSERT_TRUE(bed.Start()) << fixture->device;
    const CMcuDevice& d = bed.Record();
    bed.ui.boxes.clear();
    EXPECT_TRUE(bed.doc.CheckOffsets(d.ramOffset1, d.ramOffset2, d.ramOffsetExt1, d.ramOffsetExt2,
                                     d.mcuOffset1, d.mcuOffset2, d.mcuOffsetExt1, d.mcuOffsetExt2))
        << fixture->device << ": status " << std::hex << bed.doc.GetStatus();
    EXPECT_TRUE(bed.ui.boxes.empty()) << fixture->device;
  }
}

// With those offsets the device's whole default range lies in programmer
// RAM: Program, Verify and Read of the range as the dialogs offer it reach
// the programmer with RAM addresses it takes.
TEST(FixtureOffsets, TheDefaultRangeOfEveryFixtureDeviceIsReadIntoProgrammerRam) {
  for (const FixtureDevice* fixture :
       {&device_test::kKF8A100, &device_test::kKF8B200, &device_test::kKM16X64}) {
    SCOPED_TRACE(fixture->device);
    DeviceBed bed(*fixture);
    ASSERT_TRUE(bed.Start());
    const CMcuDevice& d = bed.Record();
    ASSERT_TRUE(bed.doc.SetOffset(d.ramOffset1, d.ramOffset2, d.ramOffsetExt1, d.ramOffsetExt2,
                                  d.mcuOffset1, d.mcuOffset2, d.mcuOffsetExt1, d.mcuOffsetExt2, 0,
                                  false));
    CMcuInfo& info = bed.doc.m_mcuInfo;
    const int device = info.selectedDevice;
    if (info.CanDeviceEntry(device)) {
      ASSERT_TRUE(bed.EnterByHand()) << theLogMessage.text;
    }
    CommandParams read =
        DeviceBed::Range(0x8200, info.GetNormalStart(device), info.GetNormalEnd(device));
    EXPECT_TRUE(bed.doc.Read(read, true)) << bed.ui.logText;
  }
}

// KM16X64's pairs move the image: a HEX file of the flash at 0xF00000 goes
// to programmer RAM 0, and the device programmed from there holds it at
// 0xF00000.
TEST(FixtureOffsets, KM16X64sPairsCarryAFileAtTheFlashAddressesThroughRamZero) {
  DeviceBed bed(device_test::kKM16X64);
  ASSERT_TRUE(bed.Start());
  const CMcuDevice& d = bed.Record();
  ASSERT_TRUE(bed.doc.SetOffset(d.ramOffset1, d.ramOffset2, d.ramOffsetExt1, d.ramOffsetExt2,
                                d.mcuOffset1, d.mcuOffset2, d.mcuOffsetExt1, d.mcuOffsetExt2, 0,
                                false));
  const std::vector<std::uint8_t> image = DeviceBed::Pattern(0x20, 5);
  const std::string file = bed.Files().HomePath() + "/flash.hex";
  platform_test::WriteBytes(file, ":0200000400F00A\r\n" +
                                      hexrec::IntelRecord(0, 0x0000, image.data(), 16) + "\r\n" +
                                      hexrec::IntelRecord(0, 0x0010, image.data() + 16, 16) +
                                      "\r\n:00000001FF\r\n");
  ASSERT_TRUE(bed.doc.Download(file, true)) << bed.ui.logText;
  EXPECT_EQ(bed.Ram(0, 0x20), image);
  const int device = bed.doc.m_mcuInfo.selectedDevice;
  if (bed.doc.m_mcuInfo.CanDeviceEntry(device)) {
    ASSERT_TRUE(bed.EnterByHand()) << theLogMessage.text;
  }
  CommandParams program = DeviceBed::Range(0x83, 0xF00000, 0xF0001F);
  ASSERT_TRUE(bed.doc.Program(program, true, true)) << bed.ui.logText;
  EXPECT_EQ(bed.Flash(0xF00000, 0x20), image);
}

}  // namespace
