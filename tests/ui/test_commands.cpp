// The command layer without windows: the enable rules over the states that
// matter, the option toggles and the keys they write, the dialogs'
// remembered values after a device set-up, and the command count texts,
// reset and report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "platform/Profile.h"
#include "settings/CurrentSettings.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/CountReport.h"
#include "ui/OptionCommands.h"
#include "ui/WinKVZApp.h"
#include "support/FileSizeLimit.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/DialogDefaults.h"
#include "ui/dialogs/OffsetLogic.h"

namespace {

using Commands = uitest::UiFixture;
using uitest::OneDevice;

// ---- Enable rules ----

CMcuDevice EmptyRecord() {
  // ResetDeviceRecord gives each test the same starting record. A test then sets just the fields
  // it is about, so a change in the result can be traced to them.
  CMcuDevice record;
  CMcuInfo::ResetDeviceRecord(record);
  return record;
}

// Crosses twelve commands with seven states and with the capability off and on, 168 rounds in all.
// A command must be enabled exactly when its own capability is present and the state allows device
// commands; neither is enough alone.
TEST(CommandRuleTable, EveryDeviceCommandFollowsItsCapabilityTheInterfaceTheEnvironmentAndEntry) {
  // The field is a pointer to member, so one loop can switch a different capability in each row.
  // Blank and Verify have no row field of their own: both point at readPresent, as Read does. A
  // twin is a second id that must give the same answer, and 0 means there is none.
  struct Capability {
    DWORD id, twin;
    int CMcuDevice::*field;
  } capabilities[] = {
      {ID_ERASE, ID_TB_ERASE, &CMcuDevice::erasePresent},
      {ID_READ, ID_TB_READ, &CMcuDevice::readPresent},
      {ID_PROGRAM, ID_TB_PROGRAM, &CMcuDevice::programPresent},
      {ID_BLOCK_SET, ID_TB_BLOCK_SET, &CMcuDevice::blockSetPresent},
      {ID_BOOT_READ, ID_TB_BOOT_READ, &CMcuDevice::bootReadPresent},
      {ID_BP_SET, 0, &CMcuDevice::bpSetPresent},
      {ID_SUM_READ, 0, &CMcuDevice::bootSumReadPresent},
      {ID_CRC_SUM_READ, 0, &CMcuDevice::crcSumReadPresent},
      {ID_CHECKSUM_READ, 0, &CMcuDevice::checkSumReadPresent},
      {ID_CHECKSUM_PROGRAM, 0, &CMcuDevice::checkSumProgramPresent},
      {ID_BLANK, ID_TB_BLANK, &CMcuDevice::readPresent},
      {ID_VERIFY, ID_TB_VERIFY, &CMcuDevice::readPresent},
  };
  // The states: interface, environment, device needing entry, entry on, ID
  // check pending; and whether a device command is then possible.
  struct State {
    // The expected answer is written out by hand in possible, not computed from the other flags,
    // so the table does not repeat the rule it tests. Interface and environment must both be
    // there; a device needing entry must also have entry on and no ID check pending. The last row
    // has entry on, yet the closed interface still forbids the command.
    const char* name;
    bool io, en, needsEntry, entry, idp, possible;
  } states[] = {
      {"interface closed", false, true, false, false, false, false},
      {"no environment", true, false, false, false, false, false},
      {"ready", true, true, false, false, false, true},
      {"entry device, entry off", true, true, true, false, false, false},
      {"entry device, entry on", true, true, true, true, false, true},
      {"entry device, ID check pending", true, true, true, true, true, false},
      {"entry device, closed", false, true, true, true, false, false},
  };
  for (const Capability& c : capabilities) {
    for (const State& s : states) {
      for (bool present : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.id << " " << s.name << " capability " << present);
        CMcuDevice record = EmptyRecord();
        // Member access binds tighter than the pointer-to-member operator, so this reads as
        // record.*(c.field) and needs no brackets.
        record.*c.field = present ? 1 : 0;
        record.deviceManualEntry = s.needsEntry ? 1 : 0;
        // The record is complete before it goes into OneDevice, and info is a named local because
        // the state below holds its address while the rules are evaluated.
        const CMcuInfo info = OneDevice(record, s.en, s.entry, s.idp);
        const CommandState state{&info, s.io, false};
        // For example, Erase in the state "ready" is enabled with the capability at 1 and disabled
        // at 0, while in "no environment" it is disabled with either value.
        EXPECT_EQ(EvaluateCommand(c.id, state).enabled, present && s.possible);
        if (c.twin) {
          EXPECT_EQ(EvaluateCommand(c.twin, state).enabled, present && s.possible);
        }
      }
    }
  }
  // The device macro needs no capability.
  const CMcuInfo plain = OneDevice(EmptyRecord(), true, false, false);
  // The record is freshly reset, with no capability switched on by the test, and the command is
  // still enabled. Closing the interface alone is enough to disable it, as the next check shows
  // through the second id.
  EXPECT_TRUE(EvaluateCommand(ID_DEVICE_MACRO, {&plain, true, false}).enabled);
  EXPECT_FALSE(EvaluateCommand(ID_TB_DEVICE_MACRO, {&plain, false, false}).enabled);
}

// Covers the option items, whose rules differ from those of the device commands: some need a
// capability and the interface, one needs the interface alone, and one depends on the dump mode.
TEST(CommandRuleTable, OptionItemsByCapability) {
  struct Case {
    const char* name;
    DWORD id;
    int CMcuDevice::*field;
  } cases[] = {
      {"checksums compounded", ID_CHECKSUMS_COMPOUNDED, &CMcuDevice::checksumCompCtrl},
      {"high-speed verify", ID_HIGH_SPEED_VERIFY, &CMcuDevice::hiSpeedVerifyPresent},
  };
  for (const Case& c : cases) {
    for (bool present : {false, true}) {
      for (bool io : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.name << " present " << present << " io " << io);
        CMcuDevice record = EmptyRecord();
        // Read is present in each round, so a disabled item can be put down to its own field or to
        // the closed interface and not to a device that cannot read.
        record.readPresent = 1;
        record.*c.field = present ? 1 : 0;
        const CMcuInfo info = OneDevice(record, true, false, false);
        EXPECT_EQ(EvaluateCommand(c.id, {&info, io, false}).enabled, present && io);
      }
    }
  }
  // Input parameter save: the interface alone; checked by its flag.
  CMcuInfo info = OneDevice(EmptyRecord(), false, false, false);
  info.inputParamSave = 1;
  // The info was built with the environment off, so this also shows that the item does not wait
  // for it. The first member of the expected state is enabled, the second checked.
  EXPECT_EQ(EvaluateCommand(ID_INPUT_PARAMETER_SAVE, {&info, true, false}),
            (CommandUiState{true, true}));
  EXPECT_FALSE(EvaluateCommand(ID_INPUT_PARAMETER_SAVE, {&info, false, false}).enabled);
  // Dword Check Sum View on a BYTE, WORD and DWORD device follows its flag.
  for (BYTE mode : {BYTE{0}, BYTE{1}, BYTE{2}}) {
    CMcuDevice record = EmptyRecord();
    record.dumpMode = mode;
    CMcuInfo wide = OneDevice(record, true, false, false);
    wide.dwordChecksum = 1;
    // The interface is given as closed here and the item must still be enabled: the view setting
    // does not need the programmer.
    EXPECT_EQ(EvaluateCommand(ID_DWORD_CHECKSUM_VIEW, {&wide, false, false}),
              (CommandUiState{true, true}))
        << int{mode};
  }
}

// The expected steps fit a match on the status without its low byte. 0x3000FF falls in the class
// of 0x300000 and runs again, while 0x300100 differs above that byte and is done. In the same way
// 0xF00312 belongs to 0xF00300, but 0xF00100 to none of the three classes. Done therefore does not
// mean status 0; other nonzero statuses end there too.
TEST(EnvironmentCommand, RunsAgainForItsThreeClassesAndStopsQuietlyWhenCancelled) {
  struct Case {
    DWORD status;
    EnvironmentStep step;
  } cases[] = {
      {0x300000, EnvironmentStep::kAgain},    {0x3000FF, EnvironmentStep::kAgain},
      {0xF00000, EnvironmentStep::kAgain},    {0xF00312, EnvironmentStep::kAgain},
      {0xFFFF00, EnvironmentStep::kCancelled}, {0, EnvironmentStep::kDone},
      {0x8200, EnvironmentStep::kDone},       {0xF00100, EnvironmentStep::kDone},
      {0x300100, EnvironmentStep::kDone},     {0xB000, EnvironmentStep::kDone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyEnvironmentStatus(c.status), c.step) << std::hex << c.status;
}

// ---- Toggles ----

std::string DeviceKey(const char* key) {
  // The default "<absent>" tells a key that was not written from one holding "0". Reading through
  // the profile checks what a toggle stored, apart from the flag it set in memory.
  return platform::GetProfileString("F8-UNIT KF8A100", key, "<absent>", platform::ProfilePath());
}

// The two blank options are flags of one choice: switching one on clears the other, and both keys
// are written so that the profile cannot hold two options at once. Both may be off as long as the
// device has the normal blank check to fall back on.
TEST_F(Commands, HighSpeedAndAllBlockBlankExcludeEachOtherAndWriteBothKeys) {
  CMcuInfo info = LoadUnit(1);  // KF8A100: normal blank check
  ToggleHighSpeedBlank(info);
  EXPECT_EQ(info.hiSpeedBlank, 1);
  EXPECT_EQ(info.allBlockBlank, 0);
  EXPECT_EQ(DeviceKey("High speed Blank check"), "1");
  EXPECT_EQ(DeviceKey("All Block Blank check"), "0");
  ToggleAllBlockBlank(info);
  EXPECT_EQ(info.hiSpeedBlank, 0);
  EXPECT_EQ(info.allBlockBlank, 1);
  // The toggle also has to update the global settings record, which would otherwise disagree with
  // the info and the profile.
  EXPECT_EQ(CurrentSettings.allBlockBlankCheck, 1);
  EXPECT_EQ(DeviceKey("High speed Blank check"), "0");
  EXPECT_EQ(DeviceKey("All Block Blank check"), "1");
  ToggleAllBlockBlank(info);
  EXPECT_EQ(info.allBlockBlank, 0);
  EXPECT_EQ(DeviceKey("All Block Blank check"), "0");

  // Without the normal blank check neither can be switched off by itself.
  info.devices[0].readPresent = 0;
  // Both flags are 0 at this point. The first call switches high-speed on; the second would leave
  // no blank check at all, so the flag stays 1. Toggling the all-block option then moves the
  // choice over, and its own second call is refused in the same way.
  ToggleHighSpeedBlank(info);
  ToggleHighSpeedBlank(info);
  EXPECT_EQ(info.hiSpeedBlank, 1);
  ToggleAllBlockBlank(info);
  ToggleAllBlockBlank(info);
  EXPECT_EQ(info.allBlockBlank, 1);
  EXPECT_EQ(info.hiSpeedBlank, 0);
}

TEST_F(Commands, TheOtherTogglesInvertTheirFlagAndWriteTheirKey) {
  CMcuInfo info = LoadUnit(1);
  ToggleHighSpeedVerify(info);
  EXPECT_EQ(info.hiSpeedVerify, 1);
  EXPECT_EQ(DeviceKey("High speed Verify check"), "1");
  ToggleHighSpeedVerify(info);
  EXPECT_EQ(DeviceKey("High speed Verify check"), "0");

  ToggleDwordChecksumView(info);
  EXPECT_EQ(info.dwordChecksum, 1);
  EXPECT_EQ(DeviceKey("Dword Check Sum"), "1");

  // This setting is kept in three places, checked in turn: the info, the global settings and the
  // profile. Its key is in a section shared by the devices, not in the device's own, hence
  // ProfileValue in place of DeviceKey.
  ToggleInputParameterSave(info);
  EXPECT_EQ(info.inputParamSave, 1);
  EXPECT_EQ(CurrentSettings.inputParameterSave, 1);
  EXPECT_EQ(ProfileValue("Device Command Aux.", "Input Parameter Save"), "1");

  // Compounding switched off drops a pending sum check of the script.
  ToggleChecksumsCompounded(info);
  EXPECT_EQ(DeviceKey("Checksum Comp.type"), "1");
  // Set by hand between the two calls, so that the second one, which switches compounding off, has
  // a pending check to drop.
  info.sumVerifyPending = 1;
  ToggleChecksumsCompounded(info);
  EXPECT_EQ(info.checksumCompound, 0);
  EXPECT_EQ(info.sumVerifyPending, 0);
  EXPECT_EQ(DeviceKey("Checksum Comp.type"), "0");
}

// The flag in force and the saved setting part ways here. The toggle writes "1", then
// AdjustOptionFlags clears the flag in memory for dump modes 3 and 4 without touching the key, so
// the user's choice is not lost with such a device.
TEST_F(Commands, ANineOrTenBitDeviceReadsTheDwordViewOffButKeepsItsSetting) {
  for (BYTE mode : {BYTE{3}, BYTE{4}}) {
    CMcuInfo info = LoadUnit(1);
    info.devices[0].dumpMode = mode;
    ToggleDwordChecksumView(info);
    AdjustOptionFlags(info);
    EXPECT_EQ(info.dwordChecksum, 0);
    EXPECT_EQ(DeviceKey("Dword Check Sum"), "1");
    EXPECT_EQ(EvaluateCommand(ID_DWORD_CHECKSUM_VIEW, {&info, true, false}), CommandUiState{});
  }
  // The counterpart: with the unit's dump mode left as loaded, the same adjustment must keep the
  // flag.
  CMcuInfo wide = LoadUnit(1);
  wide.dwordChecksum = 1;
  AdjustOptionFlags(wide);
  EXPECT_EQ(wide.dwordChecksum, 1);
}

// ---- Dialog defaults ----

AreaRanges Ranges(const char* ns, const char* ne, const char* bs, const char* be) {
  // The order is normal start, normal end, boot start, boot end. All four are text, so the
  // compiler would not notice two of them swapped.
  return {ns, ne, bs, be};
}

// One call of SetRamDialogDefaults must fill the remembered values of all these dialogs from the
// selected device. The ranges depend on its ROM type: with NORMAL2 the normal area of KF8A100 ends
// at 0001FFFF in place of 0000FFFF, and with OSD that of KF8B200 ends at 000403FF in place of
// 0003FFFF. An area the device lacks is shown as 00000000 to 00000000.
TEST_F(Commands, DefaultsOfEachFixtureDeviceWithSavedInputOff) {
  struct Case {
    const char* name;
    int unit, device;
    const char* romType;  // nullptr: the table's
    AreaRanges ranges;
    const char* fillData;
    int width;
  } cases[] = {
      {"KF8A100", 1, 0, nullptr, Ranges("00004000", "0000FFFF", "00001000", "00001FFF"), "FF", 0},
      {"KF8A100 NORMAL2", 1, 0, "FLASH NORMAL+NORMAL2+BOOT",
       Ranges("00004000", "0001FFFF", "00001000", "00001FFF"), "FF", 0},
      {"KF8B200", 1, 1, nullptr, Ranges("00000000", "0003FFFF", "00000000", "00000000"), "FFFF", 1},
      {"KF8B200 OSD", 1, 1, "FLASH NORMAL+OSD",
       Ranges("00000000", "000403FF", "00000000", "00000000"), "FFFF", 1},
      {"KM16S32", 2, 1, nullptr, Ranges("00000000", "00000000", "00000000", "00007FFF"), nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMcuInfo info = LoadUnit(c.unit, c.device);
    const auto d = static_cast<std::size_t>(c.device);
    if (c.romType) info.devices[d].romType = c.romType;
    // The remembered values outlive a round. Seeding a 1 here proves that the call below
    // overwrites the option, since the verify values are expected with 0.
    RememberedVerifyValues().tReset = 1;
    SetRamDialogDefaults(info);
    EXPECT_EQ(RememberedBlankValues(), c.ranges);
    EXPECT_EQ(RememberedReadValues(), c.ranges);
    EXPECT_EQ(RememberedVerifyValues(), (FlashOptionValues{c.ranges, 0, 0, 0}));
    EXPECT_EQ(RememberedProgramValues(), (FlashOptionValues{c.ranges, 0, 0, 0}));
    EXPECT_EQ(RememberedMacroValues().ranges, c.ranges);
    EXPECT_EQ(RememberedBootReadValues(), (RangeValues{c.ranges.bootStart, c.ranges.bootEnd}));
    const RangeValues normal{c.ranges.normalStart, c.ranges.normalEnd};
    EXPECT_EQ(RememberedChecksumProgramValues(), normal);
    EXPECT_EQ(RememberedCrcSumReadValues(), normal);
    // A row without its own fill data takes the expected text from the device's dump mode; the
    // mapping itself is checked in FillDataAndWidthByDumpMode.
    const std::string data = c.fillData ? c.fillData : FillDataOfDumpMode(info.GetDumpMode(c.device));
    EXPECT_EQ(RememberedFillValues(), (RamDataValues{"00000000", "00000000", data, c.width}));
    EXPECT_EQ(RememberedRamFindValues(), (RamDataValues{"00000000", "00000000", data, c.width}));
    EXPECT_EQ(RememberedRamChecksumValues().type, c.width);
    EXPECT_EQ(RememberedRamChecksumValues().initialValue, "FFFF");
    EXPECT_EQ(RememberedMoveValues(), (RamMoveValues{}));
    EXPECT_EQ(RememberedRamCopyValues(), (RamMoveValues{}));
    EXPECT_EQ(RememberedExchangeValues(), (RangeValues{}));
    EXPECT_EQ(RememberedOffsets(), DeviceOffsets(info));
  }
  // The memory counter: the device's addresses, 32 bits, decimal, not used.
  CMcuInfo info = LoadUnit(1, 1);
  // Values different from the defaults, so that the 15 steps and page 0 expected below must come
  // from the call and not from an earlier state.
  RememberedMacroValues().steps = 1;
  RememberedMacroValues().page = 2;
  SetRamDialogDefaults(info);
  const MacroValues& macro = RememberedMacroValues();
  EXPECT_EQ(macro.counter.addressD31_24, 0x3FFF0u);
  EXPECT_EQ(macro.counter.addressD7_0, 0x3FFF3u);
  EXPECT_EQ(macro.counter.dataLength, 32);
  EXPECT_EQ(macro.counter.method, 10);
  EXPECT_EQ(macro.memoryCountUse, 0);
  EXPECT_EQ(macro.dataEmpty, 1u);
  EXPECT_EQ(macro.steps, 15);
  EXPECT_EQ(macro.page, 0);
}

TEST_F(Commands, FillDataAndWidthByDumpMode) {
  struct Case {
    BYTE mode;
    const char* data;
    int width;
  } cases[] = {{0, "FF", 0}, {1, "FFFF", 1}, {2, "0000", 0}, {3, "1FF", 0}, {4, "3FF", 0}, {9, "0000", 0}};
  // Only mode 1 has width 1 in this table. Mode 2 gives the same "0000" and 0 as mode 9, and modes
  // 3 and 4 give the highest 9-bit and 10-bit values, 1FF and 3FF.
  for (const Case& c : cases) {
    EXPECT_EQ(FillDataOfDumpMode(c.mode), c.data) << int{c.mode};
    EXPECT_EQ(DataWidthOfDumpMode(c.mode), c.width) << int{c.mode};
  }
}

TEST_F(Commands, SavedRangesOnlyInTheirExactForm) {
  const RangeValues fallback{"00004000", "0000FFFF"};
  struct Case {
    const char* saved;
    RangeValues expected;
  } cases[] = {
      {"00001000-00001FFF", {"00001000", "00001FFF"}},
      {"0000abcd-0000ffff", {"0000ABCD", "0000FFFF"}},
      {"NONE", fallback},
      {"none", fallback},
      {"", fallback},
      {"00001000-0000", fallback},          // cut
      {"00001000-00001FFF0", fallback},     // one digit too many
      {"00001000 00001FFF", fallback},      // no dash
      {"0000100G-00001FFF", fallback},      // not hexadecimal
      {"1000-1FFF", fallback},              // short addresses
  };
  // A saved range counts only as eight hexadecimal digits, a dash and eight more, 17 characters in
  // all. Small letters are accepted and come back as capitals: 0000abcd becomes 0000ABCD. Anything
  // else yields the whole fallback, never one saved end joined to one default end.
  for (const Case& c : cases) EXPECT_EQ(SavedRangeOr(c.saved, fallback), c.expected) << c.saved;
}

TEST_F(Commands, WithSavedInputOnTheSavedRangesOfTheDeviceSection) {
  const std::string section = "F8-UNIT KF8A100";
  const std::string file = platform::ProfilePath();
  auto write = [&](const char* key, const char* value) {
    platform::WriteProfileString(section, key, value, file);
  };
  // Each area has a key of its own, and some are deliberately left out, cut or set to NONE. The
  // expectations below can then show saved and default ranges side by side in one dialog.
  write("NORMAL Blank Addr", "00005000-00005FFF");
  write("BOOT Blank Addr", "NONE");
  write("NORMAL Read Addr", "0000600");  // cut by hand
  // The key has a tab between its first two words, unlike "BOOT Blank Addr" above. Key texts must
  // match exactly: written with a space, this one would not be found and the default boot range
  // would appear.
  write("BOOT\tRead Addr", "00001000-000017FF");
  write("NORMAL Verify Addr", "00007000-00007FFF");
  write("Verify T_Reset Output", "1");
  write("BOOT\tProgram Addr", "00001100-000011FF");
  write("Program T_Reset Output", "1");
  write("NORMAL Macro Addr", "00008000-00008FFF");
  write("Macro T_Reset Output", "1");
  write("Macro Memory count use", "1");
  write("BOOT\tRead Com Addr", "00001200-000012FF");
  write("Checksum Program Addr", "00004000-00004FFF");
  // Must come after the last write and before LoadUnit, so that the values are read from the file
  // and not from a cached copy.
  platform::ForgetProfileCache(file);

  CMcuInfo info = LoadUnit(1);
  // This flag makes the saved ranges count; the defaults test above runs without it. The dialog
  // state flag is set as well, to show that the call clears it.
  info.inputParamSave = 1;
  info.dialogStateFlag = 1;
  SetRamDialogDefaults(info);
  EXPECT_EQ(info.dialogStateFlag, 0);
  EXPECT_EQ(RememberedBlankValues(), Ranges("00005000", "00005FFF", "00001000", "00001FFF"));
  // The cut normal range falls back to the device's 00004000 to 0000FFFF while the boot range is
  // taken as saved: the two areas are decided separately.
  EXPECT_EQ(RememberedReadValues(), Ranges("00004000", "0000FFFF", "00001000", "000017FF"));
  EXPECT_EQ(RememberedVerifyValues(),
            (FlashOptionValues{Ranges("00007000", "00007FFF", "00001000", "00001FFF"), 1, 0, 0}));
  EXPECT_EQ(RememberedProgramValues(),
            (FlashOptionValues{Ranges("00004000", "0000FFFF", "00001100", "000011FF"), 1, 0, 0}));
  EXPECT_EQ(RememberedMacroValues().ranges, Ranges("00008000", "00008FFF", "00001000", "00001FFF"));
  EXPECT_EQ(RememberedMacroValues().tReset, 1);
  EXPECT_EQ(RememberedMacroValues().memoryCountUse, 1);
  EXPECT_EQ(RememberedMacroValues().dataEmpty, 0u);
  // Boot Read has its own key, "Read Com Addr". Its range 00001200 to 000012FF must not be mixed
  // up with the boot range of the Read dialog, 00001000 to 000017FF.
  EXPECT_EQ(RememberedBootReadValues(), (RangeValues{"00001200", "000012FF"}));
  EXPECT_EQ(RememberedChecksumProgramValues(), (RangeValues{"00004000", "00004FFF"}));
  // No range was saved for this dialog, so it takes the device's normal area even with saved input
  // on.
  EXPECT_EQ(RememberedCrcSumReadValues(), (RangeValues{"00004000", "0000FFFF"}));
  EXPECT_EQ(RememberedMacroValues().counter.dataLength, CurrentSettings.memoryCount.dataLength);
}

// ---- Command counts ----

CMcuInfo Counted(CMcuInfo info) {
  // The first four numbers are executions, normal, errors and total executions. The commands get
  // different figures so that a field filled from the wrong command shows up, and the eight-digit
  // read total tests a wide number.
  info.commandCounts[COUNT_ERASE] = {3, 2, 1, 10, 8, 2};
  info.commandCounts[COUNT_READ] = {5, 5, 0, 12345678, 0, 0};
  info.commandCounts[COUNT_BLANK] = {0, 0, 0, 7, 7, 0};
  info.commandCounts[COUNT_PROGRAM] = {1, 0, 1, 1, 0, 1};
  info.commandCounts[COUNT_VERIFY] = {2, 1, 1, 4, 3, 1};
  return info;
}

TEST_F(Commands, CountFieldsShowTheCountsAndADashForMissingCommands) {
  CMcuInfo info = Counted(LoadUnit(1));
  std::map<int, std::string> texts = CountFieldTexts(info);
  // Five commands with four fields each. The size is checked before the lookups because operator[]
  // of a map adds an empty entry for an id it does not hold.
  EXPECT_EQ(texts.size(), 20u);
  EXPECT_EQ(texts[1260], "2");  // Erase normal
  EXPECT_EQ(texts[1261], "1");  // Erase error
  EXPECT_EQ(texts[1262], "3");  // Erase execution
  EXPECT_EQ(texts[1276], "10");
  EXPECT_EQ(texts[1277], "12345678");
  EXPECT_EQ(texts[1278], "7");
  info.devices[0].programPresent = 0;
  info.devices[0].readPresent = 0;
  // Blank and Verify go with the read capability, so clearing two flags blanks four commands, 16
  // fields in all. Their counts are still in the info; only the display changes, and Erase keeps
  // its figures.
  texts = CountFieldTexts(info);
  for (int id : {1266, 1272, 1273, 1279, 1264, 1270, 1271, 1277, 1265, 1268, 1269, 1278, 1267,
                 1274, 1275, 1280})
    EXPECT_EQ(texts[id], "-") << id;
  EXPECT_EQ(texts[1276], "10");
}

TEST_F(Commands, ResetKeepsTheTotalsAndSavesEveryRecord) {
  CMcuInfo info = Counted(LoadUnit(1));
  ResetCommandCounts(info);
  for (const CommandCounts& c : info.commandCounts) {
    EXPECT_EQ(c.executions, 0);
    EXPECT_EQ(c.normal, 0);
    EXPECT_EQ(c.errors, 0);
  }
  EXPECT_EQ(info.commandCounts[COUNT_READ].totalExecutions, 12345678);
  // Wiping the global record first means that the counts compared below can only have come from
  // the saved profile. Whole records are compared, so the totals must have survived the saving
  // too.
  CurrentSettings = CurrentSettingsRecord{};
  LoadCommandCountSettings("F8-UNIT", "KF8A100");
  EXPECT_EQ(CurrentSettings.eraseCounts, info.commandCounts[COUNT_ERASE]);
  EXPECT_EQ(CurrentSettings.readCounts, info.commandCounts[COUNT_READ]);
  EXPECT_EQ(CurrentSettings.verifyCounts, info.commandCounts[COUNT_VERIFY]);
}

TEST_F(Commands, TheReportMatchesItsGoldenFileByteForByte) {
  CMcuInfo info = Counted(LoadUnit(1));
  // Takes one command away, so that the golden file covers a missing command beside the counted
  // ones.
  info.devices[0].programPresent = 0;
  const std::string golden =
      uitest::ReadFile(std::string(WINKVZ_SOURCE_DIR) + "/tests/ui/golden/count_report.txt");
  // An empty golden text ends the test here, before a comparison with it could mislead. The time
  // is passed to CountReport as an argument, which keeps the report the same on each run.
  ASSERT_FALSE(golden.empty());
  std::string error;
  ASSERT_TRUE(WriteCountReport(ScratchFile("report.txt"), CountReport(info, {2026, 12, 31, 9, 5, 7}),
                               error));
  EXPECT_EQ(uitest::ReadFile(ScratchFile("report.txt")), golden);
}

TEST_F(Commands, AReportThatCannotBeWrittenSaysWhy) {
  std::string error;
  EXPECT_FALSE(WriteCountReport(ScratchFile("no-folder/report.txt"), "text", error));
  EXPECT_NE(error.find("no-folder/report.txt"), std::string::npos);
  EXPECT_TRUE(WriteCountReport(ScratchFile("report.txt"), "a\nb\n", error));
  // The text is passed with bare line feeds and each is written as a carriage return and line
  // feed. The error text left by the failed call above must also be empty again after this
  // success.
  EXPECT_EQ(uitest::ReadFile(ScratchFile("report.txt")), "a\r\nb\r\n");
  EXPECT_TRUE(error.empty());
  {
    // A write failing half-way (a full disk) leaves the old report whole.
    platform_test::FileSizeLimit limit(8);
    // The limit of 8 bytes stops the 64-byte text part-way. The inner block ends the limit before
    // the file is read back, and the 6 bytes of the earlier report must still be there, which
    // rules out writing straight over the old file.
    EXPECT_FALSE(WriteCountReport(ScratchFile("report.txt"), std::string(64, 'x'), error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(uitest::ReadFile(ScratchFile("report.txt")), "a\r\nb\r\n");
}

}  // namespace
