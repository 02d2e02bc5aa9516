// The flash-command dialogs' logic without a window: type lists and their
// flags, the blank command, the option set-up, the parameter blocks, the
// erase-type lists, the Block Set rows and error text, the ID code limits.
#include <gtest/gtest.h>

#include "link/LogMessage.h"
#include "operations/DeviceOperations.h"
#include "platform/Format.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/FlashDlgLogic.h"

namespace {

// Calls the dialogs' logic functions directly on an info object. Each test gets a new fixture and
// so a newly loaded info, which lets it change the device record freely.
class FlashDlgLogic : public uitest::UiFixture {
 protected:
  FlashDlgLogic() : info(LoadUnit(1, 0)) {}  // KF8A100
  // A reference into info, so what a test writes here is what the logic functions read on the next
  // call.
  CMcuDevice& Record() { return info.devices[static_cast<std::size_t>(info.selectedDevice)]; }
  CMcuInfo info;
};

// Keeps the texts in list order, so one comparison checks both which entries exist and how they
// are sorted.
std::vector<std::string> Texts(const std::vector<TypeEntry>& entries) {
  std::vector<std::string> texts;
  for (const TypeEntry& e : entries) texts.push_back(e.text);
  return texts;
}

// Runs the chain a dialog needs: build the entries, find the wanted one, choose it, then check the
// flags and the profile. The stored type byte counts when both flags are set; with both clear and
// a stored 2 the result is still the normal blank.
TEST_F(FlashDlgLogic, BlankTypesFollowTheSectionsAndTheFlagsChooseOne) {
  struct Case {
    int read, boot, all;  // the device's sections
    // These go into hiSpeedBlank, allBlockBlank and blankType.
    int hi, allFlag, stored;
    std::vector<std::string> texts;
    int chosen;           // the value of the entry selected
  } cases[] = {
      {1, 0, 0, 1, 0, 0, {"Normal Blank"}, BLANK_NORMAL},
      // Without a normal blank: "All Block Blank" whatever the flags said.
      {0, 0, 1, 1, 0, 0, {"All Block Blank"}, BLANK_ALL_BLOCK},
      {1, 1, 1, 1, 0, 2, {"Normal Blank", "High-speed Blank", "All Block Blank"}, BLANK_HI_SPEED},
      {1, 1, 1, 0, 1, 0, {"Normal Blank", "High-speed Blank", "All Block Blank"}, BLANK_ALL_BLOCK},
      // Both flags set: the stored type byte decides.
      {1, 1, 1, 1, 1, 2, {"Normal Blank", "High-speed Blank", "All Block Blank"}, BLANK_ALL_BLOCK},
      {1, 1, 1, 0, 0, 2, {"Normal Blank", "High-speed Blank", "All Block Blank"}, BLANK_NORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.read << c.boot << c.all << " flags " << c.hi << c.allFlag
                                    << c.stored);
    Record().readPresent = c.read;
    Record().bootBlankPresent = c.boot;
    Record().allBlockBlankPresent = c.all;
    info.hiSpeedBlank = c.hi;
    info.allBlockBlank = c.allFlag;
    info.blankType = static_cast<BYTE>(c.stored);
    const std::vector<TypeEntry> entries = BlankTypeEntries(info);
    EXPECT_EQ(c.texts, Texts(entries));
    const int index = EntryIndexOf(entries, WantedBlankType(info));
    // EntryIndexOf answers -1 for a value not in the list, so the index is checked before it is
    // used.
    ASSERT_GE(index, 0);
    EXPECT_EQ(c.chosen, entries[static_cast<std::size_t>(index)].value);
    ChooseBlankType(info, entries[static_cast<std::size_t>(index)].value);
    // Choosing writes both flags, leaving at most one set. In the second case the high-speed flag
    // goes in as 1 and comes out as 0, because the list offers the all-block blank alone.
    EXPECT_EQ(c.chosen == BLANK_HI_SPEED ? 1 : 0, info.hiSpeedBlank);
    EXPECT_EQ(c.chosen == BLANK_ALL_BLOCK ? 1 : 0, info.allBlockBlank);
    EXPECT_EQ(std::to_string(info.hiSpeedBlank),
              ProfileValue("F8-UNIT KF8A100", "High speed Blank check"));
    EXPECT_EQ(std::to_string(info.allBlockBlank),
              ProfileValue("F8-UNIT KF8A100", "All Block Blank check"));
    EXPECT_EQ(c.chosen != BLANK_ALL_BLOCK, BlankRangeFieldsEnabled(info));
  }
  EXPECT_EQ(-1, EntryIndexOf({}, 0));
}

// The second entry's text depends on the verify type in the device record. A type with no text
// gives a list of one, and the wanted type must then fall back to the normal verify.
TEST_F(FlashDlgLogic, VerifyTypesNameTheDevicesHiSpeedVerify) {
  struct Case {
    BYTE type;
    std::vector<std::string> texts;
  } cases[] = {
      {1, {"Normal Verify Check", "Checksum Verify"}},
      {2, {"Normal Verify Check", "CRC sum Verify Check"}},
      {3, {"Normal Verify Check", "1's conmplement of sum Verify"}},
      {4, {"Normal Verify Check", "All Block Checksum Verify"}},
      {5, {"Normal Verify Check"}},
  };
  Record().hiSpeedVerifyPresent = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    Record().hiSpeedVerifyType = c.type;
    // Set again in each round because ChooseVerifyType rewrites it; every type starts with the
    // high-speed verify wanted.
    info.hiSpeedVerify = 1;
    const std::vector<TypeEntry> entries = VerifyTypeEntries(info);
    EXPECT_EQ(c.texts, Texts(entries));
    // The index goes in unchecked, so this relies on WantedVerifyType naming a value that is in
    // the list.
    const TypeEntry chosen = entries[static_cast<std::size_t>(
        EntryIndexOf(entries, WantedVerifyType(info)))];
    ChooseVerifyType(info, chosen.value);
    // A type without a text leaves the normal verify, saved as such.
    EXPECT_EQ(c.type <= 4 ? 1 : 0, info.hiSpeedVerify);
    EXPECT_EQ(std::to_string(info.hiSpeedVerify),
              ProfileValue("F8-UNIT KF8A100", "High speed Verify check"));
    // The all-block checksum verify needs no range.
    EXPECT_EQ(c.type != 4, VerifyRangeFieldsEnabled(info));
  }
}

// The high-speed flag alone gives 0x8211 if the record has bootBlankExt, and the all-block flag
// alone gives 0x8212 if it has allBlockBlankExt; without the matching field the operation stays
// 0x8210. Both flags together count as a normal blank.
TEST_F(FlashDlgLogic, TheNormalBlankCommandComesFromTheFlags) {
  struct Case {
    int hi, all, bootExt, allExt;
    WORD operation;
    bool allBlocks;
  } cases[] = {
      {0, 0, 1, 1, 0x8210, false}, {1, 0, 0, 1, 0x8210, false}, {1, 0, 1, 0, 0x8211, false},
      {0, 1, 1, 0, 0x8210, true},  {0, 1, 0, 1, 0x8212, true},  {1, 1, 1, 1, 0x8210, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hi << c.all << c.bootExt << c.allExt);
    info.hiSpeedBlank = c.hi;
    info.allBlockBlank = c.all;
    Record().bootBlankExt = c.bootExt;
    Record().allBlockBlankExt = c.allExt;
    const BlankCommand command = NormalBlankCommand(info);
    EXPECT_EQ(c.operation, command.operation);
    // The command code is the low byte of the operation: 0x8211 gives 0x11.
    EXPECT_EQ(c.operation & 0xFF, command.code);
    // This follows the all-block choice even where the operation stays 0x8210, as in the fourth
    // case, so the caller can still tell the two blanks apart.
    EXPECT_EQ(c.allBlocks, command.allBlocks);
  }
}

TEST_F(FlashDlgLogic, OptionsFollowTheDeviceAndGoIntoTheBlock) {
  // The record as loaded has none of the three sections, so each option starts disabled.
  OptionSetup setup = OptionSetupFor(info);
  EXPECT_FALSE(setup.tResetEnabled);
  EXPECT_FALSE(setup.protectEnabled);
  EXPECT_FALSE(setup.checksumEnabled);
  Record().tResetOutputMode = 1;
  Record().readProtectCheck = 1;
  Record().checkSumProgramPresent = 1;
  setup = OptionSetupFor(info);
  EXPECT_TRUE(setup.tResetEnabled && setup.protectEnabled && setup.checksumEnabled);

  // In order T_Reset, protect and checksum; with protect at 0, just the other two bits may appear
  // in the block.
  const OptionFlags flags{1, 0, 1};
  const CommandParams block = FlashCommandBlock(kOpProgram, 0x4000, 0x7FFF, AREA_BOOT, &flags);
  EXPECT_EQ(kOpProgram, block.command);
  EXPECT_EQ(0x4000u, block.rangeStart);
  EXPECT_EQ(0x7FFFu, block.rangeEnd);
  EXPECT_EQ(AREA_BOOT, block.area);
  EXPECT_EQ(kOptionTResetHiZ | kOptionChecksumProgram, block.options);
  // The option bits must stay clear of the bits under this mask, which share the same field.
  EXPECT_EQ(0u, block.options & kMacroStepMask);
  // Without a flags argument the options are 0.
  EXPECT_EQ(0u, FlashCommandBlock(kOpRead, 0, 1, AREA_NORMAL).options);
}

TEST_F(FlashDlgLogic, EraseTypesOfEachAreaWithTheirRecordIndex) {
  // The erase blocks come from the device tables, so these must be loaded before GetEraseBlocks is
  // called.
  ASSERT_EQ(0, info.LoadDeviceTables(info.tblFileName));
  std::vector<CEraseBlock> blocks;
  info.GetEraseBlocks(blocks);
  const std::string romType = info.GetRomType(0);
  // The number in each choice is the position in the full block list, not in the filtered one. The
  // boot area's single entry is therefore 3, after the normal area's 0 to 2.
  EXPECT_EQ((std::vector<EraseChoice>{{"All Erase", 0},
                                      {"00004000-00007FFF", 1},
                                      {"00008000-0000FFFF", 2}}),
            EraseChoices(blocks, romType, AREA_NORMAL));
  EXPECT_EQ((std::vector<EraseChoice>{{"All Erase", 3}}), EraseChoices(blocks, romType, AREA_BOOT));
  // A "Rom type" of one area leaves the other list empty.
  EXPECT_TRUE(EraseChoices(blocks, "boot", AREA_NORMAL).empty());
  EXPECT_TRUE(EraseChoices(blocks, "NORMAL", AREA_BOOT).empty());
  // "BOOT" keeps the boot entry and the lower-case "boot" above also drops the normal ones, so the
  // case of the letters does not matter.
  EXPECT_EQ(1u, EraseChoices(blocks, "BOOT", AREA_BOOT).size());
}

// The row number restarts at 0 in each area, while the last value is the position in the whole
// list: "Block 1" is row 1 but block 2. The caller needs the latter to find the block again.
TEST_F(FlashDlgLogic, LockRowsOfTheAreaAndTheWantedStateOfUnlockedBlocks) {
  // The first value is the state read from the device: 0 shows as unlock, 1 as lock, and another
  // value such as 7 as an empty text. The third value is the area.
  std::vector<CLockBlock> blocks = {
      {0, 0, 0, 0x4000, "Block 0"}, {1, 1, 1, 0x1000, "Boot 0"},
      {1, 1, 0, 0x8000, "Block 1"}, {7, 0, 1, 0x1800, "Boot 1"}};
  EXPECT_EQ((std::vector<LockRow>{{"0", "Block 0", " unlock", 0}, {"1", "Block 1", " lock", 2}}),
            LockRows(blocks, AREA_NORMAL));
  EXPECT_EQ((std::vector<LockRow>{{"0", "Boot 0", " lock", 1}, {"1", "Boot 1", "", 3}}),
            LockRows(blocks, AREA_BOOT));
  EXPECT_EQ(4u, LockRows(blocks, AREA_BOTH).size());
  EXPECT_TRUE(ToggleWantedLock(blocks[0]));
  EXPECT_EQ(1, blocks[0].lockState);
  // The second toggle works although the wanted state is now locked, because the state read from
  // the device decides whether a block may be changed.
  EXPECT_TRUE(ToggleWantedLock(blocks[0]));
  EXPECT_EQ(0, blocks[0].lockState);
  EXPECT_FALSE(ToggleWantedLock(blocks[2]));  // read as locked
  EXPECT_EQ(1, blocks[2].lockState);
}

// The high byte of the status picks the text and one number is put into it. That is the defect
// count for 0x5F00, the low byte as two digits for 0x5501, and the low byte in decimal for 0xA0FF,
// where FF gives 255.
TEST_F(FlashDlgLogic, TheBlockSetErrorSubstitutesItsOneValueSafely) {
  struct Case {
    DWORD status;
    BYTE defects;
    const char* text;
  } cases[] = {
      {0x5F00, 4, " Contact defect error (Total contact defect pin: 4)\n"},
      {0x5501, 4, " Lock bit write defect (01)\n"},
      // A class whose text wants a text gets the number, never a format.
      {0xA0FF, 0, " 255 was not found.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, BlockSetErrorText(c.status, c.defects)) << c.status;
}

TEST_F(FlashDlgLogic, IdCodeLimits) {
  EXPECT_FALSE(IdCodeHexOnly(info));
  // Seven characters as text or 14 hex digits, two for each byte.
  EXPECT_EQ(7u, IdCodeLimit(info, false));
  EXPECT_EQ(14u, IdCodeLimit(info, true));
  for (BYTE mode : {BYTE{3}, BYTE{4}}) {
    Record().dumpMode = mode;
    EXPECT_TRUE(IdCodeHexOnly(info));
    // Nine bits need three hex digits, up to 1FF, so seven units take 21.
    EXPECT_EQ(21u, IdCodeLimit(info, true));
  }
}

}  // namespace
