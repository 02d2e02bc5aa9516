// The Offset dialog's logic: its checks, where its values come from, and
// the offset block it appends to a pending environment file.
#include <gtest/gtest.h>

#include "operations/EnvironmentFile.h"
#include "platform/TextFile.h"
#include "settings/CurrentSettings.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/OffsetLogic.h"

using namespace offsetctl;

namespace {

// Every field gets the same text, 00001000, which passes the check. A test starts from this and
// overwrites only the fields it is about.
OffsetValues Aligned() {
  OffsetValues values;
  for (std::string& text : values.texts) text = "00001000";
  return values;
}

// The empty list proves that the starting values pass by themselves. A last digit of 8 is refused
// as not aligned, while fffffff0 passes. The nine digits of 123456780 are reported as not hex,
// though each one is a hex digit.
TEST(OffsetCheck, RefusesEmptyNonHexAndUnalignedFieldsInCheckOrder) {
  struct Case {
    std::vector<std::pair<int, const char*>> fields;
    OffsetCheck::Problem problem;
    int field;
  } cases[] = {
      {{}, OffsetCheck::kOk, 0},
      {{{McuOffset2, "00001008"}}, OffsetCheck::kNotAligned, McuOffset2},
      {{{RamOffset1, ""}}, OffsetCheck::kEmpty, RamOffset1},
      {{{RamAddress2, "12G0"}}, OffsetCheck::kNotHex, RamAddress2},
      {{{RamAddress2, "123456780"}}, OffsetCheck::kNotHex, RamAddress2},
      // 1151 comes before 1150 in the check order.
      {{{RamOffset1, "1"}, {RamAddress2, "2"}}, OffsetCheck::kNotAligned, RamAddress2},
      {{{McuAddress1, "fffffff0"}}, OffsetCheck::kOk, 0},
  };
  for (const Case& c : cases) {
    OffsetValues values = Aligned();
    for (const auto& [id, text] : c.fields) values.Text(id) = text;
    const OffsetCheck check = CheckOffsetInput(values);
    EXPECT_EQ(c.problem, check.problem);
    // An accepted input names no field to go to, so the field is compared for refusals only.
    if (c.problem != OffsetCheck::kOk) {
      EXPECT_EQ(c.field, check.field);
    }
  }
}

class OffsetLogicTest : public uitest::UiFixture {
 protected:
  // The remembered offsets live outside the fixture, so they are emptied for each test. Otherwise
  // the values accepted in one test would still be there in the next.
  OffsetLogicTest() : info(LoadUnit(1, 1)) {  // KF8B200: two offset pairs by RAM size
    RememberedOffsets() = OffsetValues{};
  }
  // The callbacks capture the fixture and read acceptOffsets when they are called. The offsets are
  // recorded before the answer is given, so a refused set is counted too.
  OffsetServices Services() {
    return {[this](const std::array<DWORD, 8>& a, int dumpView) {
              offsets.push_back(a);
              lastDumpView = dumpView;
              return acceptOffsets;
            },
            [this](const std::string& text) { boxes.push_back(text); }};
  }

  CMcuInfo info;
  std::vector<std::array<DWORD, 8>> offsets;
  int lastDumpView = -1;
  bool acceptOffsets = true;
};

TEST_F(OffsetLogicTest, WithoutSavedOffsetsTheDeviceDefaultsAreShown) {
  SetOffsetDefaultsFor(info);
  OffsetLogic logic(info, Services());
  logic.Init();
  EXPECT_EQ(DeviceOffsets(info), logic.Values());
  EXPECT_EQ(1, logic.Values().dumpView);
}

// The saved dump view is 0 because the device default is 1, which tells the two sources apart.
// Init alone has to update the remembered offsets, as Ok is not called here.
TEST_F(OffsetLogicTest, SavedOffsetsWinAndBecomeTheRememberedOnes) {
  const std::string section = "F8-UNIT KF8B200";
  const char* keys[] = {"Ram Base Addr1", "Ram Offset Addr1", "Ram Base Addr2", "Ram Offset Addr2",
                        "Mcu Base Addr1", "Mcu Offset Addr1", "Mcu Base Addr2", "Mcu Offset Addr2"};
  for (const char* key : keys) platform::WriteProfileString(section, key, "00000100", platform::ProfilePath());
  platform::WriteProfileString(section, "Offset Dump Vew", "0", platform::ProfilePath());
  OffsetLogic logic(info, Services());
  logic.Init();
  EXPECT_EQ("00000100", logic.Values().Text(McuOffset2));
  EXPECT_EQ(0, logic.Values().dumpView);
  EXPECT_EQ(logic.Values(), RememberedOffsets());
}

TEST_F(OffsetLogicTest, OkSetsTheOffsetsAndAppendsThePendingBlockOnce) {
  const std::string path = ScratchFile("env.kvi");
  std::string error;
  // Writing the file leaves an offset block pending in info. Ok appends it and clears the flag, so
  // this has to come first.
  ASSERT_TRUE(WriteEnvironmentFile(info, path, error));
  OffsetLogic logic(info, Services());
  logic.Init();
  logic.Values() = Aligned();
  logic.Values().Text(RamOffset1) = "00020000";
  logic.Values().dumpView = 0;
  ASSERT_TRUE(logic.Ok());
  ASSERT_EQ(1u, offsets.size());
  // The texts arrive as numbers parsed from hex, with RamOffset1 in second place.
  EXPECT_EQ(0x1000u, offsets[0][0]);
  EXPECT_EQ(0x20000u, offsets[0][1]);
  EXPECT_EQ(0, lastDumpView);
  EXPECT_EQ(0, info.offsetBlockPending);
  EXPECT_EQ(logic.Values(), RememberedOffsets());

  std::vector<std::string> lines;
  ASSERT_TRUE(platform::ReadTextLines(path, lines));
  EXPECT_EQ(32u, lines.size());
  const EnvironmentFileText file(lines);
  EXPECT_EQ("00020000", file.Value("RAM offset1"));
  EXPECT_EQ("00001000", file.Value("MCU offset2"));
  EXPECT_EQ("0", file.Value("Offset Dump Vew"));

  // The line count must stay at 32, since a second block would make the file longer.
  ASSERT_TRUE(logic.Ok());  // nothing pending any more
  ASSERT_TRUE(platform::ReadTextLines(path, lines));
  EXPECT_EQ(32u, lines.size());
}

TEST_F(OffsetLogicTest, RefusedOffsetsKeepTheDialogOpenAndAppendNothing) {
  const std::string path = ScratchFile("env.kvi");
  std::string error;
  ASSERT_TRUE(WriteEnvironmentFile(info, path, error));
  acceptOffsets = false;
  OffsetLogic logic(info, Services());
  logic.Init();
  logic.Values() = Aligned();
  EXPECT_FALSE(logic.Ok());
  EXPECT_EQ(1, info.offsetBlockPending);
  // The callback would still refuse, so only the number of recorded calls shows that the alignment
  // check stopped this one earlier.
  logic.Values().Text(RamAddress1) = "00001008";
  EXPECT_FALSE(logic.Ok());
  EXPECT_EQ(1u, offsets.size());  // the check refused before the document
}

TEST_F(OffsetLogicTest, CancelAppendsTheValuesShownAtOpening) {
  SetOffsetDefaultsFor(info);
  const std::string path = ScratchFile("env.kvi");
  std::string error;
  ASSERT_TRUE(WriteEnvironmentFile(info, path, error));
  OffsetLogic logic(info, Services());
  logic.Init();
  // This has to be a copy, because the next line edits the logic's values in place.
  const OffsetValues shown = logic.Values();
  logic.Values().Text(RamAddress1) = "00009990";  // typed, then cancelled
  logic.Cancel();
  EXPECT_EQ(0, info.offsetBlockPending);
  EXPECT_TRUE(offsets.empty());
  std::vector<std::string> lines;
  ASSERT_TRUE(platform::ReadTextLines(path, lines));
  const EnvironmentFileText file(lines);
  EXPECT_EQ(shown.Text(RamAddress1), file.Value("RAM addr1"));
  EXPECT_EQ("1", file.Value("Offset Dump Vew"));
}

// The folder does not exist, so the append fails. The pending flag is set by hand, as no
// environment file is written first. It is cleared in spite of the error, so the block is not
// tried again.
TEST_F(OffsetLogicTest, AppendErrorIsShown) {
  info.envFilePath = ScratchFile("no-such-folder/env.kvi");
  info.offsetBlockPending = 1;
  OffsetLogic logic(info, Services());
  logic.Init();
  logic.Cancel();
  EXPECT_EQ(1u, boxes.size());
  EXPECT_EQ(0, info.offsetBlockPending);
}

}  // namespace
