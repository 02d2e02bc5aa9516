// The shared logic of the command dialogs: area set-up, input check, the
// save of the accepted range and the NORMAL-then-BOOT run.
#include <gtest/gtest.h>

#include "settings/CurrentSettings.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/CommandDlgLogic.h"

namespace {

// The remembered choice counts only when the device has both areas: there 2 gives NORMAL and 1
// gives BOOT, while 7 matches neither and gives -1 with the radio buttons still enabled. A device
// with one area ignores it, so "boot" with 2 stays BOOT; that row also shows that lower case is
// accepted.
TEST(CommandDlgLogic, AreaSetUpFollowsTheDeviceKind) {
  struct Case {
    const char* kind;
    int remembered;
    int area;
    bool radios;
  } cases[] = {
      {"BOOT", 0, AREA_BOOT, false},     {"boot", 2, AREA_BOOT, false},
      {"NORMAL", 1, AREA_NORMAL, false}, {"NORMAL+BOOT", 2, AREA_NORMAL, true},
      {"NORMAL+BOOT", 1, AREA_BOOT, true}, {"NORMAL+BOOT", 7, -1, true},
  };
  for (const Case& c : cases) {
    const AreaSetup setup = SelectAreaFor(c.kind, c.remembered);
    EXPECT_EQ(c.area, setup.area) << c.kind << " " << c.remembered;
    EXPECT_EQ(c.radios, setup.radiosEnabled) << c.kind << " " << c.remembered;
  }
}

// Fields are numbered from 0 as NORMAL start, NORMAL end, BOOT start. NORMAL is checked before
// BOOT, so AREA_BOTH reports the empty NORMAL end as field 1 although the BOOT start "1g00" is
// wrong as well.
TEST(CommandDlgLogic, InputCheckNamesTheFirstRefusedFieldOfTheArea) {
  AreaRanges ranges;
  ranges.normalStart = "00004000";
  ranges.normalEnd = "";
  ranges.bootStart = "1g00";
  ranges.bootEnd = "00001FFF";
  struct Case {
    int area;
    InputCheck::Problem problem;
    int field;
  } cases[] = {{AREA_NORMAL, InputCheck::kEmpty, 1},
               {AREA_BOOT, InputCheck::kNotHex, 2},
               {AREA_BOTH, InputCheck::kEmpty, 1}};
  for (const Case& c : cases) {
    const InputCheck check = CheckAreaInput(ranges, c.area);
    EXPECT_EQ(c.problem, check.problem) << c.area;
    EXPECT_EQ(c.field, check.field) << c.area;
  }
  ranges.normalEnd = "ffff";
  ranges.bootStart = "1000";
  EXPECT_TRUE(CheckAreaInput(ranges, AREA_BOTH));
  // The order of start and end is the command's check, not the dialog's.
  ranges.bootStart = "00002000";
  EXPECT_TRUE(CheckAreaInput(ranges, AREA_BOOT));
  EXPECT_TRUE(CheckRangeInput("10", "f"));
  // NORMAL fields that the chosen type does not use are not checked.
  ranges.normalStart = "";
  // The false argument leaves out the NORMAL fields; the next check shows that without it the same
  // empty start is refused.
  EXPECT_TRUE(CheckAreaInput(ranges, AREA_BOTH, false));
  EXPECT_EQ(InputCheck::kEmpty, CheckAreaInput(ranges, AREA_BOTH).problem);
}

// Eight digits are the limit, leading zeros included, so "FFFFFFFF" passes and "123456789" fails.
// A blank, a sign, a 0x prefix or an empty text also fails. The value is compared only after a
// successful read, so nothing is promised about it after a failure.
TEST(CommandDlgLogic, HexFieldsAreReadStrictlyAs32Bits) {
  struct Case {
    const char* text;
    bool ok;
    DWORD value;
  } cases[] = {{"0000ffff", true, 0xFFFF}, {"FFFFFFFF", true, 0xFFFFFFFF}, {"123456789", false, 0},
               {"", false, 0},             {"12 4", false, 0},              {"0x10", false, 0},
               {"-1", false, 0}};
  for (const Case& c : cases) {
    DWORD value = 0;
    EXPECT_EQ(c.ok, ReadHexField(c.text, value)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.value, value) << c.text;
    }
  }
}

// googletest wants one fixture class per suite, so the tests that need a loaded unit have a suite
// name apart from the plain TEST cases.
class CommandDlgDevice : public uitest::UiFixture {};

TEST_F(CommandDlgDevice, DefaultTakesTheDeviceRangeOfTheArea) {
  CMcuInfo info = LoadUnit(1, 0);  // KF8A100
  AreaRanges ranges;
  ranges.normalStart = "00000010";
  SetDeviceDefaultRange(info, AREA_BOOT, ranges);
  EXPECT_EQ("00001000", ranges.bootStart);
  EXPECT_EQ("00001FFF", ranges.bootEnd);
  // Setting the BOOT range must not touch the NORMAL start typed before.
  EXPECT_EQ("00000010", ranges.normalStart);
  SetDeviceDefaultRange(info, AREA_NORMAL, ranges);
  EXPECT_EQ("00004000", ranges.normalStart);
  EXPECT_EQ("0000FFFF", ranges.normalEnd);
}

TEST(CommandDlgLogic, BootRunsOnlyAfterNormalSucceeded) {
  struct Case {
    int area;
    bool normalResult;
    std::vector<int> runs;
    bool result;
  } cases[] = {{AREA_BOTH, true, {AREA_NORMAL, AREA_BOOT}, true},
               {AREA_BOTH, false, {AREA_NORMAL}, false},
               {AREA_BOOT, false, {AREA_BOOT}, true},
               {AREA_NORMAL, true, {AREA_NORMAL}, true}};
  for (const Case& c : cases) {
    std::vector<int> runs;
    const bool result = RunForAreas(c.area, [&](int area) {
      runs.push_back(area);
      // BOOT always succeeds here, so a false result can come only from NORMAL. With AREA_BOTH and
      // a failed NORMAL the recorded list stays {AREA_NORMAL}, which shows that BOOT was not
      // tried.
      return area == AREA_BOOT || c.normalResult;
    });
    EXPECT_EQ(c.runs, runs) << c.area;
    EXPECT_EQ(c.result, result) << c.area;
  }
}

TEST_F(CommandDlgDevice, RangeIsSavedToTheDeviceSectionOnlyWhenAlwaysSaved) {
  CMcuInfo info = LoadUnit(1, 0);
  AreaRanges ranges;
  ranges.bootStart = "00001000";
  ranges.bootEnd = "00001fff";
  SaveRangeIfAlwaysSaved(info, ranges, AREA_BOOT, SaveBlankAddressSettings);
  EXPECT_EQ("<absent>", ProfileValue("F8-UNIT KF8A100", "BOOT Blank Addr"));
  // The same call now writes. The numbers are formatted anew rather than copied as text:
  // "00001fff" is stored as 00001FFF, and "2000" further down as 00002000.
  info.inputParamSave = 1;
  SaveRangeIfAlwaysSaved(info, ranges, AREA_BOOT, SaveBlankAddressSettings);
  EXPECT_EQ("00001000-00001FFF", ProfileValue("F8-UNIT KF8A100", "BOOT Blank Addr"));
  EXPECT_EQ("<absent>", ProfileValue("F8-UNIT KF8A100", "NORMAL Blank Addr"));
  // A start above the end is saved as typed; fields that are no numbers
  // (unused by the command) leave the saved range alone.
  ranges.bootStart = "2000";
  SaveRangeIfAlwaysSaved(info, ranges, AREA_BOOT, SaveBlankAddressSettings);
  EXPECT_EQ("00002000-00001FFF", ProfileValue("F8-UNIT KF8A100", "BOOT Blank Addr"));
  ranges.bootEnd = "";
  SaveRangeIfAlwaysSaved(info, ranges, AREA_BOOT, SaveBlankAddressSettings);
  EXPECT_EQ("00002000-00001FFF", ProfileValue("F8-UNIT KF8A100", "BOOT Blank Addr"));
}

}  // namespace
