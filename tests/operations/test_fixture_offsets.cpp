// The offsets that the fixture tables give their devices are offsets the
// program accepts: the Offset dialog opens on them after a device is chosen,
// so a table default that fails the check would greet the user with an error.
#include <gtest/gtest.h>

#include "DeviceTestBed.h"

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

}  // namespace
