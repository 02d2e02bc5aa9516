/*
 * Checks how the groups of fields in the global CurrentSettings record are reset, loaded from the
 * profile and saved to it. A table holds the functions and expected texts of each group, and three
 * tests walk through it: default values, round trip, and no effect on other groups. The functions
 * work on CurrentSettings itself, so each of these tests puts in a fresh record for every group
 * before it fills fields. The later tests look at single rules: key names, text formats, accepted
 * ranges and which field decides what is written.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "settings/SettingsTestSupport.h"

namespace {

constexpr char kUnit[] = "M16C/62P";
constexpr char kDevice[] = "M30626FHP";
// Device settings sit in a section named by unit and device with one blank between, while the
// choice of device sits in a section named by the unit alone.
constexpr char kSection[] = "M16C/62P M30626FHP";

using platform::Format;
using Record = CurrentSettingsRecord;

std::string CountsText(const CommandCounts& c) {
  return Format("%d,%d,%d,%d,%d,%d", {c.executions, c.normal, c.errors, c.totalExecutions,
                                      c.totalNormal, c.totalErrors});
}

// One settings group: how to give its fields other values, how to show them,
// its functions, and the values of its fields at start-up, after its reset
// and after a load from an empty profile.
struct GroupCase {
  const char* name;
  // The values must differ from those a reset or an empty load gives; otherwise a reset or load
  // that does nothing would pass.
  std::function<void(Record&)> fill;
  // A field that is missing from this text goes unnoticed by the tests that compare it, as
  // unitName would without ShowAll.
  std::function<std::string(const Record&)> show;
  std::function<void()> reset, load, save;
  const char* startup;
  const char* afterReset;
  // Differs from afterReset where an absent key has a default of its own: gbdUartBps is 96 after a
  // reset but 0 after an empty load, and deviceType goes from empty to NONE.
  const char* emptyLoad;
};

// Built on the first call and then shared, so nested loops can hold references into it. The
// entries work on the record passed in or on CurrentSettings and keep no state.
const std::vector<GroupCase>& Groups() {
  static const std::vector<GroupCase> groups = {
      {"Use Device",
       [](Record& r) { r.unitName = kUnit; r.deviceType = kDevice; r.clockTiming = 1; r.lockType = 1; r.mcuClock = 1; },
       [](const Record& r) { return Format("%s|%d|%d|%d", {r.deviceType, r.clockTiming, r.lockType, r.mcuClock}); },
       ResetUseDeviceSettings, [] { LoadUseDeviceSettings(kUnit); }, SaveUseDeviceSettings,
       "|0|0|0", "|0|0|0", "NONE|0|0|0"},
      {"T_VDD",
       [](Record& r) { r.tvddInOutputType = 1; r.tvddVoltage = 33; },
       [](const Record& r) { return Format("%d|%d", {r.tvddInOutputType, r.tvddVoltage}); },
       ResetTVddSettings, [] { LoadTVddSettings(kUnit, kDevice); }, [] { SaveTVddSettings(kUnit, kDevice); },
       "0|0", "0|0", "0|0"},
      {"Clock Timing",
       [](Record& r) { r.clockTimingBps = 5; r.clockTimingHL = 1; r.uartBps = 7; },
       [](const Record& r) { return Format("%d|%d|%d", {r.clockTimingBps, r.clockTimingHL, r.uartBps}); },
       ResetClockTimingSettings, [] { LoadClockTimingSettings(kUnit, kDevice); }, [] { SaveClockTimingSettings(kUnit, kDevice); },
       "3|0|95", "3|0|95", "3|0|95"},
      {"GBD",
       [](Record& r) { r.gbdClockType = 1; r.gbdUartBps = 3072; r.gbdClockMode = 2; r.gbdInputClock = 1600; r.gbdMultiplierNumber = 4; r.gbdMainMultiplier = 10; r.gbdPeripheralMultiplier = 15; },
       [](const Record& r) { return Format("%d|%d|%d|%d|%d|%d|%d", {r.gbdClockType, r.gbdUartBps, r.gbdClockMode, r.gbdInputClock, r.gbdMultiplierNumber, r.gbdMainMultiplier, r.gbdPeripheralMultiplier}); },
       ResetGbdSettings, [] { LoadGbdSettings(kUnit, kDevice); }, [] { SaveGbdSettings(kUnit, kDevice); },
       "0|96|0|0|0|0|0", "0|96|0|0|0|0|0", "0|0|0|0|0|0|0"},
      {"ID",
       [](Record& r) { r.idStartAddr = "000FFFDF"; r.idInputFormat = 0; r.defaultIdCode = 1; r.idAutoCheck = 1; },
       [](const Record& r) { return Format("%s|%d|%d|%d", {r.idStartAddr, r.idInputFormat, r.defaultIdCode, r.idAutoCheck}); },
       ResetIdSettings, [] { LoadIdSettings(kUnit, kDevice); }, [] { SaveIdSettings(kUnit, kDevice); },
       "|1|0|0", "|1|0|0", "NONE|1|0|0"},
      {"ROM Protect",
       [](Record& r) { r.romProtectType = 1; r.romProtectStatus = 0x8000001F; },
       [](const Record& r) { return Format("%d|%X", {r.romProtectType, r.romProtectStatus}); },
       ResetRomProtectSettings, [] { LoadRomProtectSettings(kUnit, kDevice); }, [] { SaveRomProtectSettings(kUnit, kDevice); },
       "0|0", "0|0", "0|0"},
      {"Offset",
       [](Record& r) { r.ramBaseAddr1 = "00000001"; r.ramBaseAddr2 = "00000002"; r.ramOffsetAddr1 = "00000003"; r.ramOffsetAddr2 = "00000004"; r.offsetDumpView = 1; r.mcuBaseAddr1 = "00000005"; r.mcuBaseAddr2 = "00000006"; r.mcuOffsetAddr1 = "00000007"; r.mcuOffsetAddr2 = "00000008"; },
       [](const Record& r) { return Format("%s|%s|%s|%s|%d|%s|%s|%s|%s", {r.ramBaseAddr1, r.ramBaseAddr2, r.ramOffsetAddr1, r.ramOffsetAddr2, r.offsetDumpView, r.mcuBaseAddr1, r.mcuBaseAddr2, r.mcuOffsetAddr1, r.mcuOffsetAddr2}); },
       ResetOffsetSettings, [] { LoadOffsetSettings(kUnit, kDevice); }, [] { SaveOffsetSettings(kUnit, kDevice); },
       "||||0||||", "NONE|NONE|NONE|NONE|0|NONE|NONE|NONE|NONE", "NONE|NONE|NONE|NONE|0|NONE|NONE|NONE|NONE"},
      {"Command Address",
       [](Record& r) {
         // Each range is different, so a value that lands under the key of another command or area
         // is seen after the round trip. The texts must have the form the savers write: eight
         // upper-case hex digits on both sides of a dash.
         r.normalBlankAddr = "00000000-00000001"; r.bootBlankAddr = "00000010-00000011";
         r.normalReadAddr = "00000020-00000021"; r.bootReadAddr = "00000030-00000031";
         r.normalVerifyAddr = "00000040-00000041"; r.bootVerifyAddr = "00000050-00000051";
         r.normalProgramAddr = "00000060-00000061"; r.bootProgramAddr = "00000070-00000071";
         r.normalMacroAddr = "00000080-00000081"; r.bootMacroAddr = "00000090-00000091";
         r.bootReadComAddr = "000000A0-000000A1"; r.checksumProgramAddr = "FFFF0000-FFFFFFFF";
         r.verifyTResetOutput = 1; r.programTResetOutput = 2; r.macroTResetOutput = 3; r.macroMemoryCountUse = 1;
       },
       [](const Record& r) {
         return Format("%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%d|%d|%d|%d",
                       {r.normalBlankAddr, r.bootBlankAddr, r.normalReadAddr, r.bootReadAddr, r.normalVerifyAddr, r.bootVerifyAddr,
                        r.normalProgramAddr, r.bootProgramAddr, r.normalMacroAddr, r.bootMacroAddr, r.bootReadComAddr, r.checksumProgramAddr,
                        r.verifyTResetOutput, r.programTResetOutput, r.macroTResetOutput, r.macroMemoryCountUse});
       },
       ResetCommandAddressSettings, [] { LoadCommandAddressSettings(kUnit, kDevice); },
       [] {  // the group is saved command by command, with the values as arguments
         // The arguments repeat by hand what fill puts into the record: 0x10 and 0x11 with area 1
         // must come back as 00000010-00000011 in bootBlankAddr. Changing one side means changing
         // the other.
         SaveBlankAddressSettings(kUnit, kDevice, 0x00, 0x01, 0);
         SaveBlankAddressSettings(kUnit, kDevice, 0x10, 0x11, 1);
         SaveReadAddressSettings(kUnit, kDevice, 0x20, 0x21, 0);
         SaveReadAddressSettings(kUnit, kDevice, 0x30, 0x31, 1);
         SaveVerifyAddressSettings(kUnit, kDevice, 0x40, 0x41, 0, 0);
         // Both areas write the same flag key, so the later call decides: the 0 of the normal area
         // is replaced by 1, the value that fill sets. In the reverse order the round trip would
         // give 0. The program and macro pairs below depend on their order in the same way.
         SaveVerifyAddressSettings(kUnit, kDevice, 0x50, 0x51, 1, 1);
         SaveProgramAddressSettings(kUnit, kDevice, 0x60, 0x61, 0, 0);
         SaveProgramAddressSettings(kUnit, kDevice, 0x70, 0x71, 1, 2);
         SaveMacroAddressSettings(kUnit, kDevice, 0x80, 0x81, 0, 0, 0);
         SaveMacroAddressSettings(kUnit, kDevice, 0x90, 0x91, 1, 3, 1);
         SaveBootReadComAddressSettings(kUnit, kDevice, 0xA0, 0xA1);
         SaveChecksumProgramAddressSettings(kUnit, kDevice, 0xFFFF0000, 0xFFFFFFFF);
       },
       "NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|0|0|0|0",
       "NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|0|0|0|0",
       "NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|NONE|0|0|0|0"},
      {"Com I/F",
       [](Record& r) { r.ifType = "RS-232C"; r.isRs232c = 1; r.comPort = 3; r.baudRate = 115200; },
       [](const Record& r) { return Format("%s|%d|%d|%d", {r.ifType, r.isRs232c, r.comPort, r.baudRate}); },
       ResetComIfSettings, LoadComIfSettings, SaveComIfSettings,
       "NONE|0|1|9600", "NONE|0|1|9600", "NONE|0|1|9600"},
      {"Script",
       [](Record& r) { r.workFolder = "kvz/work"; r.errorProcess = 1; },
       [](const Record& r) { return Format("%s|%d", {r.workFolder, r.errorProcess}); },
       ResetScriptSettings, LoadScriptSettings, SaveScriptSettings,
       "NONE|0", "NONE|0", "NONE|0"},
      {"Input Parameter Save",
       [](Record& r) { r.inputParameterSave = 1; },
       [](const Record& r) { return Format("%d", {r.inputParameterSave}); },
       ResetInputParameterSaveSettings, LoadInputParameterSaveSettings, SaveInputParameterSaveSettings,
       "0", "0", "0"},
      {"High-speed blank",
       [](Record& r) { r.highSpeedBlankCheck = 1; },
       [](const Record& r) { return Format("%d", {r.highSpeedBlankCheck}); },
       ResetHiSpeedBlankSettings, [] { LoadHiSpeedBlankSettings(kUnit, kDevice); }, [] { SaveHiSpeedBlankSettings(kUnit, kDevice); },
       "0", "0", "0"},
      {"High-speed verify",
       [](Record& r) { r.highSpeedVerifyCheck = 1; },
       [](const Record& r) { return Format("%d", {r.highSpeedVerifyCheck}); },
       ResetHiSpeedVerifySettings, [] { LoadHiSpeedVerifySettings(kUnit, kDevice); }, [] { SaveHiSpeedVerifySettings(kUnit, kDevice); },
       "0", "0", "0"},
      {"All-block blank",
       [](Record& r) { r.allBlockBlankCheck = 1; },
       [](const Record& r) { return Format("%d", {r.allBlockBlankCheck}); },
       ResetAllBlockBlankSettings, [] { LoadAllBlockBlankSettings(kUnit, kDevice); }, [] { SaveAllBlockBlankSettings(kUnit, kDevice); },
       "0", "0", "0"},
      {"Dword checksum",
       [](Record& r) { r.dwordCheckSum = 1; },
       [](const Record& r) { return Format("%d", {r.dwordCheckSum}); },
       ResetDwordChecksumSettings, [] { LoadDwordChecksumSettings(kUnit, kDevice); }, [] { SaveDwordChecksumSettings(kUnit, kDevice); },
       "0", "0", "0"},
      {"Checksum compounding",
       [](Record& r) { r.checksumCompType = 1; },
       [](const Record& r) { return Format("%d", {r.checksumCompType}); },
       ResetChecksumCompTypeSettings, [] { LoadChecksumCompTypeSettings(kUnit, kDevice); }, [] { SaveChecksumCompTypeSettings(kUnit, kDevice); },
       "0", "0", "0"},
      {"Sound",
       [](Record& r) { r.aplStartWav = "a.wav"; r.aplEndWav = "b.wav"; r.programEndWav = "c.wav"; r.verifyEndWav = "d.wav"; },
       [](const Record& r) { return Format("%s|%s|%s|%s", {r.aplStartWav, r.aplEndWav, r.programEndWav, r.verifyEndWav}); },
       ResetSoundSettings, LoadSoundSettings, SaveSoundSettings,
       "NONE|NONE|NONE|NONE", "NONE|NONE|NONE|NONE", "NONE|NONE|NONE|NONE"},
      {"Memory Count",
       [](Record& r) {
         // workFlag is left out here and in show; ShowAll adds it, so the test on other groups
         // catches a reset or load that changes it.
         MemoryCountSettings& m = r.memoryCount;
         m.dataLength = 16; m.method = 2;
         m.addressD31_24 = 0x1000; m.addressD23_16 = 0x1001; m.addressD15_8 = 0xABCD; m.addressD7_0 = 0xFFFFFFFF;
         m.dataD31_24 = 0x12; m.dataD23_16 = 0x34; m.dataD15_8 = 0x56; m.dataD7_0 = 0xFF;
       },
       [](const Record& r) {
         const MemoryCountSettings& m = r.memoryCount;
         return Format("%d|%d|%X|%X|%X|%X|%X|%X|%X|%X", {m.dataLength, m.method, m.addressD31_24, m.addressD23_16, m.addressD15_8, m.addressD7_0, m.dataD31_24, m.dataD23_16, m.dataD15_8, m.dataD7_0});
       },
       ResetMemoryCountSettings, [] { LoadMemoryCountSettings(kUnit, kDevice); },
       [] { SaveMemoryCountSettings(kUnit, kDevice, CurrentSettings.memoryCount); },
       "0|0|0|0|0|0|0|0|0|0", "32|10|0|1|2|3|0|0|0|0", "32|10|0|1|2|3|0|0|0|0"},
      {"Command Count",
       [](Record& r) {
         // The counters go up from 1 through all five commands, so a swapped counter or command
         // changes the text. The last one has nine digits, to catch a number that is cut short.
         r.eraseCounts = {1, 2, 3, 4, 5, 6}; r.readCounts = {7, 8, 9, 10, 11, 12};
         r.blankCounts = {13, 14, 15, 16, 17, 18}; r.programCounts = {19, 20, 21, 22, 23, 24};
         r.verifyCounts = {25, 26, 27, 28, 29, 123456789};
       },
       [](const Record& r) {
         return CountsText(r.eraseCounts) + "|" + CountsText(r.readCounts) + "|" + CountsText(r.blankCounts) + "|" +
                CountsText(r.programCounts) + "|" + CountsText(r.verifyCounts);
       },
       ResetCommandCountSettings, [] { LoadCommandCountSettings(kUnit, kDevice); },
       [] {
         SaveEraseCountSettings(kUnit, kDevice, CurrentSettings.eraseCounts);
         SaveReadCountSettings(kUnit, kDevice, CurrentSettings.readCounts);
         SaveBlankCountSettings(kUnit, kDevice, CurrentSettings.blankCounts);
         SaveProgramCountSettings(kUnit, kDevice, CurrentSettings.programCounts);
         SaveVerifyCountSettings(kUnit, kDevice, CurrentSettings.verifyCounts);
       },
       "0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0",
       "0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0",
       "0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0|0,0,0,0,0,0"},
  };
  return groups;
}

// Every field of the record, the ones outside the groups included.
std::string ShowAll(const Record& r) {
  // These five fields appear in no group's show, so they are added here; without them a function
  // that changes one of them by mistake would go unnoticed.
  std::string all = Format("%s|%s|%d|%d|%d|", {r.unitName, r.idCode, r.memoryCount.workFlag,
                                               r.fwFileMTime, r.systemFileMTime});
  for (const GroupCase& g : Groups()) all += g.show(r) + "\n";
  return all;
}

}  // namespace

TEST_F(SettingsTest, GroupsStartResetAndLoadFromAnEmptyProfile) {
  for (const GroupCase& g : Groups()) {
    SCOPED_TRACE(g.name);
    CurrentSettings = Record{};
    EXPECT_EQ(g.show(CurrentSettings), g.startup);
    // For most groups the start-up and reset texts are equal, so without these values a reset that
    // does nothing would pass.
    g.fill(CurrentSettings);
    g.reset();
    EXPECT_EQ(g.show(CurrentSettings), g.afterReset);
    // Filled again, because a load must also overwrite old values when the key is absent: a
    // baudRate of 115200 has to go back to 9600.
    g.fill(CurrentSettings);
    g.load();
    EXPECT_EQ(g.show(CurrentSettings), g.emptyLoad);
  }
}

TEST_F(SettingsTest, GroupsRoundTripThroughTheProfile) {
  for (const GroupCase& g : Groups()) {
    SCOPED_TRACE(g.name);
    CurrentSettings = Record{};
    g.fill(CurrentSettings);
    const std::string saved = g.show(CurrentSettings);
    g.save();
    // The reset removes the filled values from memory, so what shows up after the load can only
    // come from the profile.
    g.reset();
    g.load();
    EXPECT_EQ(g.show(CurrentSettings), saved);
  }
}

// Compares the whole record after a reset and a load, not just the group's own text. The group
// under test is filled again on both sides, so only changes elsewhere remain as a difference.
TEST_F(SettingsTest, GroupFunctionsTouchOnlyTheirOwnGroup) {
  for (const GroupCase& g : Groups()) {
    SCOPED_TRACE(g.name);
    CurrentSettings = Record{};
    // All groups get values unlike their defaults, so a reset that spreads to a neighbour changes
    // something that shows.
    for (const GroupCase& other : Groups()) other.fill(CurrentSettings);
    // No fill sets these two fields, so they get marks of their own.
    CurrentSettings.idCode = "FFFFFFFFFFFFFF";
    CurrentSettings.memoryCount.workFlag = 7;
    Record before = CurrentSettings;
    g.reset();
    // Nothing was saved in this test, so the load brings in defaults, which would show in any
    // other group it wrote to.
    g.load();
    g.fill(before);  // the group itself may change; put both back the same way
    g.fill(CurrentSettings);
    EXPECT_EQ(ShowAll(CurrentSettings), ShowAll(before));
  }
}

// The values are passed in, not taken from the record, so a saver that also stored its arguments
// in CurrentSettings would be seen in ShowAll. Callers that want the new values in the record have
// to set or load them.
TEST_F(SettingsTest, SaversWithValuesLeaveCurrentSettingsUnchanged) {
  const std::function<void()> savers[] = {
      [] { SaveBlankAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 0); },
      [] { SaveReadAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 1); },
      [] { SaveVerifyAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 0, 1); },
      [] { SaveProgramAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 1, 1); },
      [] { SaveMacroAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 0, 1, 1); },
      [] { SaveBootReadComAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF); },
      [] { SaveChecksumProgramAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF); },
      [] { SaveMemoryCountSettings(kUnit, kDevice, MemoryCountSettings{8, 1, 1, 2, 3, 4, 5, 6, 7, 8, 1}); },
      [] { SaveEraseCountSettings(kUnit, kDevice, CommandCounts{1, 1, 0, 9, 9, 0}); },
      [] { SaveReadCountSettings(kUnit, kDevice, CommandCounts{1, 1, 0, 9, 9, 0}); },
      [] { SaveBlankCountSettings(kUnit, kDevice, CommandCounts{1, 1, 0, 9, 9, 0}); },
      [] { SaveProgramCountSettings(kUnit, kDevice, CommandCounts{1, 1, 0, 9, 9, 0}); },
      [] { SaveVerifyCountSettings(kUnit, kDevice, CommandCounts{1, 1, 0, 9, 9, 0}); },
      [] { SaveScriptErrorProcessSettings(1); },
  };
  const std::string before = ShowAll(CurrentSettings);
  for (const auto& save : savers) save();
  EXPECT_EQ(ShowAll(CurrentSettings), before);
  EXPECT_EQ(Raw("Script Setting", "Error Process"), "1");
}

// Area 0 picks the NORMAL key and a nonzero area, 1 or 2 here, the BOOT key. A tab follows BOOT in
// every key but the one for the blank check; with a blank in its place it would be a different
// key.
TEST_F(SettingsTest, RangeSaversPickTheKeyByArea) {
  struct RangeCase {
    std::function<void()> save;
    const char* key;
    const char* flagKey;
    const char* flag;
  };
  const RangeCase cases[] = {
      {[] { SaveBlankAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 0); }, "NORMAL Blank Addr", nullptr, nullptr},
      {[] { SaveBlankAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 2); }, "BOOT Blank Addr", nullptr, nullptr},
      {[] { SaveReadAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 0); }, "NORMAL Read Addr", nullptr, nullptr},
      {[] { SaveReadAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 1); }, "BOOT\tRead Addr", nullptr, nullptr},
      {[] { SaveVerifyAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 0, 1); }, "NORMAL Verify Addr", "Verify T_Reset Output", "1"},
      {[] { SaveVerifyAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 1, 0); }, "BOOT\tVerify Addr", "Verify T_Reset Output", "0"},
      {[] { SaveProgramAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 0, 2); }, "NORMAL Program Addr", "Program T_Reset Output", "2"},
      {[] { SaveProgramAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 1, 3); }, "BOOT\tProgram Addr", "Program T_Reset Output", "3"},
      {[] { SaveMacroAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 0, 1, 0); }, "NORMAL Macro Addr", "Macro T_Reset Output", "1"},
      {[] { SaveMacroAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF, 1, 0, 1); }, "BOOT\tMacro Addr", "Macro Memory count use", "1"},
      {[] { SaveBootReadComAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF); }, "BOOT\tRead Com Addr", nullptr, nullptr},
      {[] { SaveChecksumProgramAddressSettings(kUnit, kDevice, 0x1000, 0x1FFF); }, "Checksum Program Addr", nullptr, nullptr},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.key);
    c.save();
    EXPECT_EQ(Raw(kSection, c.key), "00001000-00001FFF");
    if (c.flagKey) {
      EXPECT_EQ(Raw(kSection, c.flagKey), c.flag);
    }
    // Removing the range key after its check leaves nothing but the flags, so a range written
    // under a second key would show in the count at the end.
    platform::DeleteProfileKey(kSection, c.key, path_);
  }
  // Nothing landed under another key of the same pattern.
  EXPECT_EQ(Keys(kSection).size(), 4u);  // only the four flag keys are left
}

// The address is read from the first eight characters and the data from the two that start at
// index 9. In "1-2" the address stops at the dash and gives 1, but nothing stands at index 9, so
// the data is 0. In "123456789-AB" the address is 0x12345678, and index 9 holds the dash, so the
// data is 0 again.
TEST_F(SettingsTest, MemoryCounterTextsAreCutIntoAddressAndData) {
  const struct {
    const char* text;
    DWORD address;
    BYTE data;
  } cases[] = {
      {"0000ABCD-5A", 0xABCD, 0x5A}, {"1-2", 1, 0}, {"NONE", 0, 0}, {"FFFFFFFF-FF", 0xFFFFFFFF, 0xFF},
      {"00000010-7", 0x10, 7},       {"123456789-AB", 0x12345678, 0},
      // Each field is read from its position: no blank or 0x is skipped.
      {"0x001000-5A", 0, 0x5A},      {"0000ABCD- 5", 0xABCD, 0},
      {"0000 BCD-0x", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Put(kSection, "Memory count data(D15-8)", c.text);
    LoadMemoryCountSettings(kUnit, kDevice);
    EXPECT_EQ(CurrentSettings.memoryCount.addressD15_8, c.address);
    EXPECT_EQ(CurrentSettings.memoryCount.dataD15_8, c.data);
  }
  SaveMemoryCountSettings(kUnit, kDevice, MemoryCountSettings{32, 10, 0, 1, 0xABCD, 3, 0, 0, 0x5A, 0, 0});
  EXPECT_EQ(Raw(kSection, "Memory count data(D15-8)"), "0000ABCD-5A");
}

// isRs232c alone decides what is saved; ifType is only the text that was read. With the flag at 0
// the save writes USB, even though NONE was loaded.
TEST_F(SettingsTest, InterfaceIsSavedFromTheFlagOnly) {
  Put("COM I/F", "I/F Type", "NONE");
  LoadComIfSettings();
  EXPECT_EQ(CurrentSettings.ifType, "NONE");
  EXPECT_EQ(CurrentSettings.isRs232c, 0);
  CurrentSettings.ifType = "RS-232C";  // the text alone changes nothing
  SaveComIfSettings();
  EXPECT_EQ(Raw("COM I/F", "I/F Type"), "USB");

  // The comparison ignores case and ifType keeps the spelling found, but the save writes the
  // upper-case form again.
  Put("COM I/F", "I/F Type", "rs-232c");
  LoadComIfSettings();
  EXPECT_EQ(CurrentSettings.ifType, "rs-232c");
  EXPECT_EQ(CurrentSettings.isRs232c, 1);
  SaveComIfSettings();
  EXPECT_EQ(Raw("COM I/F", "I/F Type"), "RS-232C");
}

// A hand-edited port or speed that no port or programmer takes reads as
// the default, as an absent key does.
TEST_F(SettingsTest, APortOrSpeedOutOfRangeReadsAsTheDefault) {
  // Port 9 is accepted while 0, 10 and -2 fall back to 1, and a speed such as 230400 falls back to
  // 9600. Texts that do not start with a number are treated the same way.
  struct Case {
    const char* port;
    const char* rate;
    int comPort;
    int baudRate;
  } cases[] = {
      {"9", "57600", 9, 57600}, {"0", "123", 1, 9600}, {"10", "230400", 1, 9600},
      {"-2", "-9600", 1, 9600}, {"COM3", "fast", 1, 9600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    Put("COM I/F", "Com Port", c.port);
    Put("COM I/F", "Baud Rate", c.rate);
    // The record still holds 9 and 57600 from the first row when the second is loaded, so the
    // defaults must really be written over them.
    LoadComIfSettings();
    EXPECT_EQ(CurrentSettings.comPort, c.comPort);
    EXPECT_EQ(CurrentSettings.baudRate, c.baudRate);
  }
}

// The section is the unit alone, not unit and device as for the groups loaded with both names. The
// saver takes the name from unitName, the loader from its argument.
TEST_F(SettingsTest, UseDeviceGoesToTheUnitSectionNamedByTheField) {
  CurrentSettings.unitName = kUnit;
  CurrentSettings.deviceType = kDevice;
  SaveUseDeviceSettings();
  EXPECT_EQ(Raw(kUnit, "Device Type"), kDevice);
  EXPECT_EQ(Raw(kSection, "Device Type"), "<absent>");

  CurrentSettings.unitName = "stale";
  LoadUseDeviceSettings(kUnit);
  // A load clears unitName instead of setting it to the unit it read, so a caller has to set the
  // field again before the next save.
  EXPECT_EQ(CurrentSettings.unitName, "");
  EXPECT_EQ(CurrentSettings.deviceType, kDevice);

  // Without a unit name there is no section to write to.
  CurrentSettings.deviceType = "OTHER";
  // unitName is still empty from the load, so OTHER reaches neither a nameless section nor the
  // section of the unit.
  SaveUseDeviceSettings();
  EXPECT_EQ(Raw("", "Device Type"), "<absent>");
  EXPECT_EQ(Raw(kUnit, "Device Type"), kDevice);
}

// The times are stored as decimal numbers: 0x5A3B1234 is 1513820724. One call writes both keys, so
// the system file time is written too, here as 0.
TEST_F(SettingsTest, FirmwareFileTimesAreSaved) {
  CurrentSettings.fwFileMTime = 0x5A3B1234;
  SaveFirmwareFileTimeSettings();
  EXPECT_EQ(Raw("F/W Prog", "F/W File MTime"), "1513820724");
  EXPECT_EQ(Raw("F/W Prog", "System File MTime"), "0");
}

// Only bit 0 counts: 2 has it clear and is written as 0, while 1 is written as 1. A caller must
// therefore store 1 for on, not just some nonzero value.
TEST_F(SettingsTest, InputParameterSaveWritesTheLowestBit) {
  CurrentSettings.inputParameterSave = 2;
  SaveInputParameterSaveSettings();
  EXPECT_EQ(Raw("Device Command Aux.", "Input Parameter Save"), "0");
  CurrentSettings.inputParameterSave = 1;
  SaveInputParameterSaveSettings();
  EXPECT_EQ(Raw("Device Command Aux.", "Input Parameter Save"), "1");
}
