/*
 * Keeps the settings of the current unit and device in one global record, CurrentSettings, and
 * moves them group by group to and from the profile store. A load first resets its group to
 * defaults and then reads the store; a save writes under the names it is given, or
 * application-wide where it takes none. Most saves write what the record holds, but those for
 * command addresses, memory count and command counts write their parameters and leave the record
 * as it was. The functions return nothing, so a caller learns of no failed read or write.
 */
#include "settings/CurrentSettings.h"

#include <algorithm>
#include <iterator>

#include "platform/Format.h"
#include "platform/Strings.h"
#include "settings/ProfileSettings.h"
#include "settings/SettingsConstants.h"

// The one record that the functions below share. Loading a group for another device overwrites
// that group in place, so values not yet saved are lost.
CurrentSettingsRecord CurrentSettings;

namespace {

// The text that stands for "not set" in a reset range, base or offset address, interface type,
// folder or sound file. The ID start address is the exception: it resets to an empty text.
constexpr char kNone[] = "NONE";

// Makes the same Instance call, with the same maker word, as
// CWinKVZAppSettings::GetProfileSettings.
CProfileSettings& Store() { return CProfileSettings::Instance(ProfileMakerWord); }

// Builds the stored form of an address range with fixed-width hexadecimal numbers: 0 and 0x3FFFF
// give "00000000-0003FFFF". The order of start and end is not checked here.
std::string Range(DWORD start, DWORD end) { return platform::Format("%08X-%08X", {start, end}); }

// "%08X-%02X": the address from the characters 0 to 7, the data byte from
// the characters 9 and 10, each read as hexadecimal digit by digit from its
// position up to the first character that is not a hexadecimal digit (no
// blank or 0x skipped).
void ParseMemoryCountText(const std::string& text, DWORD& address, BYTE& data) {
  // The view lets both parts be cut out without copying. "00000001-A5" gives the address 1 and the
  // data 0xA5; the character at position 8 is skipped without a look at what it is.
  std::string_view t(text);
  address = platform::ParseHexDigits(t.substr(0, 8));
  // substr throws when its start lies beyond the end of the text, so a text too short to hold a
  // data byte passes an empty view instead.
  data = static_cast<BYTE>(platform::ParseHexDigits(t.size() > 9 ? t.substr(9, 2) : std::string_view()));
}

// The inverse of ParseMemoryCountText: address 0x1FF with data 0x0A gives "000001FF-0A". The zero
// padding is what keeps the data at characters 9 and 10, where the parser looks for it.
std::string MemoryCountText(DWORD address, BYTE data) {
  return platform::Format("%08X-%02X", {address, data});
}

}  // namespace

// Names the profile section of one device: unit "U1" and device "D1" give "U1 D1". Loads and saves
// must both build the name here, since a different blank or order would lead to another section.
std::string DeviceSectionName(const std::string& unitName, const std::string& deviceName) {
  return platform::Format("%s %s", {unitName, deviceName});
}

// --- Use Device ------------------------------------------------------------------

void ResetUseDeviceSettings() {
  // The unit name is cleared with the rest, and SaveUseDeviceSettings writes nothing until it is
  // set again.
  CurrentSettings.unitName.clear();
  CurrentSettings.deviceType.clear();
  CurrentSettings.clockTiming = 0;
  CurrentSettings.lockType = 0;
  CurrentSettings.mcuClock = 0;
}

// Reads from the section of the unit alone, because the device type is itself one of the values
// looked up there.
void LoadUseDeviceSettings(const std::string& unitName) {
  CProfileSettings& store = Store();
  // The reset empties CurrentSettings.unitName before the reads use the parameter, so the caller
  // must pass a string other than that field. The load does not put the name back into the record;
  // the caller sets it.
  ResetUseDeviceSettings();
  store.GetDeviceType(CurrentSettings.deviceType, unitName);
  CurrentSettings.clockTiming = store.GetClockTiming(unitName);
  CurrentSettings.lockType = store.GetLockType(unitName);
  CurrentSettings.mcuClock = store.GetMcuClock(unitName);
}

// Takes no names: the section is the unit name in the record, so that field must be set before the
// call.
void SaveUseDeviceSettings() {
  CProfileSettings& store = Store();
  const std::string& section = CurrentSettings.unitName;
  // Without a unit name there is no section to write to.
  if (platform::Trim(section).empty()) return;
  store.WriteDeviceType(section, CurrentSettings.deviceType);
  store.WriteClockTiming(section, CurrentSettings.clockTiming);
  store.WriteLockType(section, CurrentSettings.lockType);
  store.WriteMcuClock(section, CurrentSettings.mcuClock);
}

// --- T_VDD -------------------------------------------------------------------------

void ResetTVddSettings() {
  CurrentSettings.tvddInOutputType = 0;
  CurrentSettings.tvddVoltage = 0;
}

// Both fields are overwritten from the section "unit device", whatever the record held before.
void LoadTVddSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetTVddSettings();
  CurrentSettings.tvddInOutputType = store.GetTVddInOutputType(section);
  // The cast keeps the low eight bits, so a stored 300 would arrive as 44.
  CurrentSettings.tvddVoltage = static_cast<BYTE>(store.GetTVddVoltage(section));
}

// The record does not remember which device it was loaded for. The caller must pass the names that
// belong to its present values, or they land in the section of another device. The same holds for
// the other saves that take names and write from the record.
void SaveTVddSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  store.WriteTVddInOutputType(section, CurrentSettings.tvddInOutputType);
  store.WriteTVddVoltage(section, CurrentSettings.tvddVoltage);
}

// --- Clock Timing -----------------------------------------------------------------

void ResetClockTimingSettings() {
  // Both speeds start from named defaults rather than 0; only the HL setting resets to 0.
  CurrentSettings.clockTimingBps = kDefaultClockTimingBps;
  CurrentSettings.clockTimingHL = 0;
  CurrentSettings.uartBps = kDefaultUartBps;
}

// The two speeds are held as bytes and narrowed on the way in, while clockTimingHL is taken as the
// store gives it.
void LoadClockTimingSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetClockTimingSettings();
  CurrentSettings.clockTimingBps = static_cast<BYTE>(store.GetClockTimingBps(section));
  CurrentSettings.clockTimingHL = store.GetClockTimingHL(section);
  CurrentSettings.uartBps = static_cast<BYTE>(store.GetUartBps(section));
}

// Writes the three values that LoadClockTimingSettings reads, to the same section. A field added
// to the group needs a line in the reset, the load and the save.
void SaveClockTimingSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  store.WriteClockTimingBps(section, CurrentSettings.clockTimingBps);
  store.WriteClockTimingHL(section, CurrentSettings.clockTimingHL);
  store.WriteUartBps(section, CurrentSettings.uartBps);
}

// --- GBD ---------------------------------------------------------------------------

void ResetGbdSettings() {
  // Only the UART speed has a default other than 0.
  CurrentSettings.gbdClockType = 0;
  CurrentSettings.gbdUartBps = kDefaultGbdUartBps;
  CurrentSettings.gbdClockMode = 0;
  CurrentSettings.gbdInputClock = 0;
  CurrentSettings.gbdMultiplierNumber = 0;
  CurrentSettings.gbdMainMultiplier = 0;
  CurrentSettings.gbdPeripheralMultiplier = 0;
}

// Seven values come from the device's section; gbdClockMode is the only one narrowed to a byte
// here, so it keeps just its low eight bits.
void LoadGbdSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetGbdSettings();
  CurrentSettings.gbdClockType = store.GetGBDClockType(section);
  CurrentSettings.gbdUartBps = store.GetGBDUartBps(section);
  CurrentSettings.gbdClockMode = static_cast<BYTE>(store.GetGBDClockMode(section));
  CurrentSettings.gbdInputClock = store.GetGBDInputClock(section);
  CurrentSettings.gbdMultiplierNumber = store.GetGBDMultiplierNumber(section);
  CurrentSettings.gbdMainMultiplier = store.GetGBDMainMultiplier(section);
  CurrentSettings.gbdPeripheralMultiplier = store.GetGBDPeripheralMultiplier(section);
}

// Stores the raw selections and multipliers as the record holds them. No check is made here that
// the clock mode, input clock and multipliers fit together.
void SaveGbdSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  store.WriteGBDClockType(section, CurrentSettings.gbdClockType);
  store.WriteGBDUartBps(section, CurrentSettings.gbdUartBps);
  store.WriteGBDClockMode(section, CurrentSettings.gbdClockMode);
  store.WriteGBDInputClock(section, CurrentSettings.gbdInputClock);
  store.WriteGBDMultiplierNumber(section, CurrentSettings.gbdMultiplierNumber);
  store.WriteGBDMainMultiplier(section, CurrentSettings.gbdMainMultiplier);
  store.WriteGBDPeripheralMultiplier(section, CurrentSettings.gbdPeripheralMultiplier);
}

// --- ID ------------------------------------------------------------------------------

void ResetIdSettings() {
  // An empty text, not "NONE", is the reset value of the start address, so a test for "not set"
  // must differ from the one used for the offset addresses.
  CurrentSettings.idStartAddr.clear();
  CurrentSettings.idInputFormat = kDefaultIdInputFormat;
  CurrentSettings.defaultIdCode = 0;
  CurrentSettings.idAutoCheck = 0;
}

// The start address is passed by reference, already emptied by the reset, while the other three
// values are returned and assigned.
void LoadIdSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetIdSettings();
  store.GetIDStartAddr(CurrentSettings.idStartAddr, section);
  CurrentSettings.idInputFormat = store.GetIDInputFormat(section);
  CurrentSettings.defaultIdCode = store.GetDefaultIDCode(section);
  CurrentSettings.idAutoCheck = store.GetIDAutoCheck(section);
}

// An empty start address is passed on to the store like any other text; it is not skipped.
void SaveIdSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  store.WriteIDStartAddr(section, CurrentSettings.idStartAddr);
  store.WriteIDInputFormat(section, CurrentSettings.idInputFormat);
  store.WriteDefaultIDCode(section, CurrentSettings.defaultIdCode);
  store.WriteIDAutoCheck(section, CurrentSettings.idAutoCheck);
}

// --- ROM Protect --------------------------------------------------------------------

void ResetRomProtectSettings() {
  CurrentSettings.romProtectType = 0;
  CurrentSettings.romProtectStatus = 0;
}

// Type and status are read as a pair from the device's section, so the record does not mix the
// values of two devices.
void LoadRomProtectSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetRomProtectSettings();
  CurrentSettings.romProtectType = store.GetROMProtectType(section);
  CurrentSettings.romProtectStatus = store.GetROMProtectStatus(section);
}

// Writes the pair back from the record; this changes the profile only and sends nothing to a
// device.
void SaveRomProtectSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  store.WriteROMProtectType(section, CurrentSettings.romProtectType);
  store.WriteROMProtectStatus(section, CurrentSettings.romProtectStatus);
}

// --- Offset ------------------------------------------------------------------------

void ResetOffsetSettings() {
  // The addresses are kept as text, so "NONE" can be told apart from a real address 0.
  CurrentSettings.ramBaseAddr1 = kNone;
  CurrentSettings.ramBaseAddr2 = kNone;
  CurrentSettings.ramOffsetAddr1 = kNone;
  CurrentSettings.ramOffsetAddr2 = kNone;
  CurrentSettings.offsetDumpView = 0;
  CurrentSettings.mcuBaseAddr1 = kNone;
  CurrentSettings.mcuBaseAddr2 = kNone;
  CurrentSettings.mcuOffsetAddr1 = kNone;
  CurrentSettings.mcuOffsetAddr2 = kNone;
}

// The eight texts go to the getters by reference and already hold "NONE" from the reset. The dump
// view flag is the one number of the group.
void LoadOffsetSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetOffsetSettings();
  store.GetRamBaseAddr1(CurrentSettings.ramBaseAddr1, section);
  store.GetRamBaseAddr2(CurrentSettings.ramBaseAddr2, section);
  store.GetRamOffsetAddr1(CurrentSettings.ramOffsetAddr1, section);
  store.GetRamOffsetAddr2(CurrentSettings.ramOffsetAddr2, section);
  CurrentSettings.offsetDumpView = store.GetOffsetDumpView(section);
  store.GetMcuBaseAddr1(CurrentSettings.mcuBaseAddr1, section);
  store.GetMcuBaseAddr2(CurrentSettings.mcuBaseAddr2, section);
  store.GetMcuOffsetAddr1(CurrentSettings.mcuOffsetAddr1, section);
  store.GetMcuOffsetAddr2(CurrentSettings.mcuOffsetAddr2, section);
}

// Writes the base and offset texts unparsed, so "NONE" is stored as that word and a load brings it
// back in the same form.
void SaveOffsetSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  store.WriteRamBaseAddr1(section, CurrentSettings.ramBaseAddr1);
  store.WriteRamBaseAddr2(section, CurrentSettings.ramBaseAddr2);
  store.WriteRamOffsetAddr1(section, CurrentSettings.ramOffsetAddr1);
  store.WriteRamOffsetAddr2(section, CurrentSettings.ramOffsetAddr2);
  store.WriteOffsetDumpView(section, CurrentSettings.offsetDumpView);
  store.WriteMcuBaseAddr1(section, CurrentSettings.mcuBaseAddr1);
  store.WriteMcuBaseAddr2(section, CurrentSettings.mcuBaseAddr2);
  store.WriteMcuOffsetAddr1(section, CurrentSettings.mcuOffsetAddr1);
  store.WriteMcuOffsetAddr2(section, CurrentSettings.mcuOffsetAddr2);
}

// --- Command Address -----------------------------------------------------------------

void ResetCommandAddressSettings() {
  // The list holds pointers because the loop has to change the fields themselves; a list of
  // strings would hold copies. A new range field must be added here, or it would keep the value of
  // the device before.
  for (std::string* range :
       {&CurrentSettings.normalBlankAddr, &CurrentSettings.bootBlankAddr,
        &CurrentSettings.normalReadAddr, &CurrentSettings.bootReadAddr,
        &CurrentSettings.normalVerifyAddr, &CurrentSettings.bootVerifyAddr,
        &CurrentSettings.normalProgramAddr, &CurrentSettings.bootProgramAddr,
        &CurrentSettings.normalMacroAddr, &CurrentSettings.bootMacroAddr,
        &CurrentSettings.bootReadComAddr, &CurrentSettings.checksumProgramAddr})
    *range = kNone;
  // These flags are single values, not one for the normal and one for the boot area as the ranges
  // above mostly are.
  CurrentSettings.verifyTResetOutput = 0;
  CurrentSettings.programTResetOutput = 0;
  CurrentSettings.macroTResetOutput = 0;
  CurrentSettings.macroMemoryCountUse = 0;
}

// Fills the normal and the boot ranges together, whichever area is in use. There is no single save
// to match: the functions below each store the range of one command.
void LoadCommandAddressSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetCommandAddressSettings();
  store.GetNormalBlankAddr(CurrentSettings.normalBlankAddr, section);
  store.GetBootBlankAddr(CurrentSettings.bootBlankAddr, section);
  store.GetNormalReadAddr(CurrentSettings.normalReadAddr, section);
  store.GetBootReadAddr(CurrentSettings.bootReadAddr, section);
  store.GetNormalVerifyAddr(CurrentSettings.normalVerifyAddr, section);
  store.GetBootVerifyAddr(CurrentSettings.bootVerifyAddr, section);
  store.GetNormalProgramAddr(CurrentSettings.normalProgramAddr, section);
  store.GetBootProgramAddr(CurrentSettings.bootProgramAddr, section);
  store.GetNormalMacroAddr(CurrentSettings.normalMacroAddr, section);
  store.GetBootMacroAddr(CurrentSettings.bootMacroAddr, section);
  store.GetBootReadComAddr(CurrentSettings.bootReadComAddr, section);
  store.GetChecksumProgramAddr(CurrentSettings.checksumProgramAddr, section);
  CurrentSettings.verifyTResetOutput = store.GetVerifyTResetOutput(section);
  CurrentSettings.programTResetOutput = store.GetProgramTResetOutput(section);
  CurrentSettings.macroTResetOutput = store.GetMacroTResetOutput(section);
  CurrentSettings.macroMemoryCountUse = store.GetMacroMemoryCountUse(section);
}

// Writes the range from the parameters, not from the record; CurrentSettings shows it only after
// the next load or when the caller sets it.
void SaveBlankAddressSettings(const std::string& unitName, const std::string& deviceName,
                              DWORD start, DWORD end, BYTE bootArea) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  // Any nonzero bootArea selects the boot key, and the range of the other area stays as it was.
  // With bootArea 0, 0x1000 and 0x1FFF are stored as "00001000-00001FFF" under the normal key.
  if (bootArea)
    store.WriteBootBlankAddr(section, Range(start, end));
  else
    store.WriteNormalBlankAddr(section, Range(start, end));
}

// Works as SaveBlankAddressSettings does, on the two read keys. The separate boot read command
// range has its own save, SaveBootReadComAddressSettings.
void SaveReadAddressSettings(const std::string& unitName, const std::string& deviceName,
                             DWORD start, DWORD end, BYTE bootArea) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  if (bootArea)
    store.WriteBootReadAddr(section, Range(start, end));
  else
    store.WriteNormalReadAddr(section, Range(start, end));
}

// Stores the range for one area and, with it, the reset output choice.
void SaveVerifyAddressSettings(const std::string& unitName, const std::string& deviceName,
                               DWORD start, DWORD end, BYTE bootArea, int tResetOutput) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  if (bootArea)
    store.WriteBootVerifyAddr(section, Range(start, end));
  else
    store.WriteNormalVerifyAddr(section, Range(start, end));
  // Written for either area, since both share this one key: a save for the boot area also changes
  // what the normal area will load.
  store.WriteVerifyTResetOutput(section, tResetOutput);
}

// Same scheme as for verify, with a reset output key of its own, so the choices for program and
// verify do not affect each other.
void SaveProgramAddressSettings(const std::string& unitName, const std::string& deviceName,
                                DWORD start, DWORD end, BYTE bootArea, int tResetOutput) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  if (bootArea)
    store.WriteBootProgramAddr(section, Range(start, end));
  else
    store.WriteNormalProgramAddr(section, Range(start, end));
  // Stands outside the area choice, so the last save decides for both areas.
  store.WriteProgramTResetOutput(section, tResetOutput);
}

// Besides the range of one area this stores two choices that hold for both: the reset output and
// the use of the memory count. The memory count values themselves are stored by
// SaveMemoryCountSettings.
void SaveMacroAddressSettings(const std::string& unitName, const std::string& deviceName,
                              DWORD start, DWORD end, BYTE bootArea, int tResetOutput,
                              int memoryCountUse) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  // Only the range depends on the area; the two writes after it are made either way.
  if (bootArea)
    store.WriteBootMacroAddr(section, Range(start, end));
  else
    store.WriteNormalMacroAddr(section, Range(start, end));
  store.WriteMacroTResetOutput(section, tResetOutput);
  store.WriteMacroMemoryCountUse(section, memoryCountUse);
}

// There is one key for this range, so no area is passed.
void SaveBootReadComAddressSettings(const std::string& unitName, const std::string& deviceName,
                                    DWORD start, DWORD end) {
  Store().WriteBootReadComAddr(DeviceSectionName(unitName, deviceName), Range(start, end));
}

// Like the boot read command range, this one has a single key and takes its values from the
// parameters.
void SaveChecksumProgramAddressSettings(const std::string& unitName,
                                        const std::string& deviceName, DWORD start, DWORD end) {
  Store().WriteChecksumProgramAddr(DeviceSectionName(unitName, deviceName), Range(start, end));
}

// --- Com I/F --------------------------------------------------------------------------

void ResetComIfSettings() {
  // The interface is held twice, as a text and as a flag, and the two reset values belong
  // together.
  CurrentSettings.ifType = kNone;
  CurrentSettings.isRs232c = 0;
  CurrentSettings.comPort = kDefaultComPort;
  CurrentSettings.baudRate = kDefaultBaudRate;
}

// These values hold for the whole application, so no unit or device section is named.
void LoadComIfSettings() {
  CProfileSettings& store = Store();
  // This reset is needed for the result: a port or speed refused below is simply not assigned, and
  // the default set here remains.
  ResetComIfSettings();
  store.GetIfType(CurrentSettings.ifType);
  // Reduces the store's answer to exactly 0 or 1.
  CurrentSettings.isRs232c = store.GetIfTypeFlag() ? 1 : 0;
  // A port or speed outside its range (a hand-edited profile) would end
  // every start-up: it reads as the default, as an absent key does.
  const int port = store.GetComPort();
  // Ports run from 1 to kLastComPort, both included. A stored 0 fails the first test and leaves
  // kDefaultComPort in the record.
  if (port >= 1 && port <= kLastComPort) CurrentSettings.comPort = port;
  const int rate = store.GetBaudRate();
  // A speed has to equal an entry of kHostLineSpeeds. A number between two entries is refused,
  // which a test of lowest and highest would let through.
  if (std::find(std::begin(kHostLineSpeeds), std::end(kHostLineSpeeds), rate) != std::end(kHostLineSpeeds))
    CurrentSettings.baudRate = rate;
}

// Port and speed are written unchecked; the range tests are made when they are loaded.
void SaveComIfSettings() {
  CProfileSettings& store = Store();
  // The stored type comes from the flag, not from the text in ifType, so a caller that changes the
  // interface must set isRs232c.
  store.WriteIfType(CurrentSettings.isRs232c ? 1 : 0);
  store.WriteComPort(CurrentSettings.comPort);
  store.WriteBaudRate(CurrentSettings.baudRate);
}

// --- Script ---------------------------------------------------------------------------

void ResetScriptSettings() {
  CurrentSettings.workFolder = kNone;
  CurrentSettings.errorProcess = 0;
}

// Both script settings are application-wide. The work folder goes in by reference, holding "NONE"
// from the reset.
void LoadScriptSettings() {
  CProfileSettings& store = Store();
  ResetScriptSettings();
  store.GetWorkFolder(CurrentSettings.workFolder);
  CurrentSettings.errorProcess = store.GetErrorProcess();
}

// Writes both values from the record, so a caller that changed only one of them must have loaded
// the other before.
void SaveScriptSettings() {
  CProfileSettings& store = Store();
  store.WriteWorkFolder(CurrentSettings.workFolder);
  store.WriteErrorProcess(CurrentSettings.errorProcess);
}

// Stores the mode alone and leaves the work folder and the record untouched. A caller that wants
// the record to agree sets errorProcess itself; otherwise the next SaveScriptSettings writes the
// old mode over this one.
void SaveScriptErrorProcessSettings(int mode) { Store().WriteErrorProcess(mode); }

// --- Firmware file times --------------------------------------------------------------

void SaveFirmwareFileTimeSettings() {
  // Both times are written together from the record, so each must be up to date even when only one
  // file has changed. This group has no reset or load here.
  CProfileSettings& store = Store();
  store.WriteSystemFileMTime(CurrentSettings.systemFileMTime);
  store.WriteFwFileMTime(CurrentSettings.fwFileMTime);
}

// --- Option flags ----------------------------------------------------------------------

void ResetInputParameterSaveSettings() { CurrentSettings.inputParameterSave = 0; }

// The only option flag of this section kept for the whole application; the ones below belong to a
// device.
void LoadInputParameterSaveSettings() {
  CProfileSettings& store = Store();
  ResetInputParameterSaveSettings();
  CurrentSettings.inputParameterSave = store.GetInputParameterSave();
}

// Writes the flag that the record holds, so the caller changes CurrentSettings first and then
// calls this.
void SaveInputParameterSaveSettings() {
  Store().WriteInputParameterSave(CurrentSettings.inputParameterSave);
}

void ResetHiSpeedBlankSettings() { CurrentSettings.highSpeedBlankCheck = 0; }

// Each option flag below has its own reset, load and save, so one can be changed without writing
// the others of the same device.
void LoadHiSpeedBlankSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetHiSpeedBlankSettings();
  CurrentSettings.highSpeedBlankCheck = store.GetHighSpeedBlankCheck(section);
}

// The flag is read from the record at the moment of the call, while the section comes from the
// names passed in.
void SaveHiSpeedBlankSettings(const std::string& unitName, const std::string& deviceName) {
  Store().WriteHighSpeedBlankCheck(DeviceSectionName(unitName, deviceName),
                                   CurrentSettings.highSpeedBlankCheck);
}

void ResetHiSpeedVerifySettings() { CurrentSettings.highSpeedVerifyCheck = 0; }

// Independent of the blank check flag: loading one leaves the other as it is in the record,
// perhaps still that of the device before. After a change of device each flag needs its own load.
void LoadHiSpeedVerifySettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetHiSpeedVerifySettings();
  CurrentSettings.highSpeedVerifyCheck = store.GetHighSpeedVerifyCheck(section);
}

// Stores the verify flag only; the names must be those of the device it was set for.
void SaveHiSpeedVerifySettings(const std::string& unitName, const std::string& deviceName) {
  Store().WriteHighSpeedVerifyCheck(DeviceSectionName(unitName, deviceName),
                                    CurrentSettings.highSpeedVerifyCheck);
}

void ResetAllBlockBlankSettings() { CurrentSettings.allBlockBlankCheck = 0; }

// Reads the flag for the given device; a value set in the record but not saved is replaced.
void LoadAllBlockBlankSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetAllBlockBlankSettings();
  CurrentSettings.allBlockBlankCheck = store.GetAllBlockBlankCheck(section);
}

// Touches a single key, so the blank address ranges in the same section stay as they are.
void SaveAllBlockBlankSettings(const std::string& unitName, const std::string& deviceName) {
  Store().WriteAllBlockBlankCheck(DeviceSectionName(unitName, deviceName),
                                  CurrentSettings.allBlockBlankCheck);
}

void ResetDwordChecksumSettings() { CurrentSettings.dwordCheckSum = 0; }

// The flag is assigned just as the store returns it, without a check of its range.
void LoadDwordChecksumSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetDwordChecksumSettings();
  CurrentSettings.dwordCheckSum = store.GetDwordCheckSum(section);
}

// Stores the choice only; no checksum is worked out again here.
void SaveDwordChecksumSettings(const std::string& unitName, const std::string& deviceName) {
  Store().WriteDwordCheckSum(DeviceSectionName(unitName, deviceName),
                             CurrentSettings.dwordCheckSum);
}

void ResetChecksumCompTypeSettings() { CurrentSettings.checksumCompType = 0; }

// The type is a number whose values are not tested here, so code that switches on it has to expect
// others than it knows.
void LoadChecksumCompTypeSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetChecksumCompTypeSettings();
  CurrentSettings.checksumCompType = store.GetChecksumCompType(section);
}

// Passes the number in the record on to the store unchecked.
void SaveChecksumCompTypeSettings(const std::string& unitName, const std::string& deviceName) {
  Store().WriteChecksumCompType(DeviceSectionName(unitName, deviceName),
                                CurrentSettings.checksumCompType);
}

// --- Sound ---------------------------------------------------------------------------------

void ResetSoundSettings() {
  // "NONE" is also the first entry that the sound file history delivers, so a reset field matches
  // a choice in that list.
  CurrentSettings.aplStartWav = kNone;
  CurrentSettings.aplEndWav = kNone;
  CurrentSettings.programEndWav = kNone;
  CurrentSettings.verifyEndWav = kNone;
}

// Application-wide, like the interface and script settings. The four texts are passed by
// reference, and whether the files exist is not checked here.
void LoadSoundSettings() {
  CProfileSettings& store = Store();
  ResetSoundSettings();
  store.GetAplStartWav(CurrentSettings.aplStartWav);
  store.GetAplEndWav(CurrentSettings.aplEndWav);
  store.GetProgramEndWav(CurrentSettings.programEndWav);
  store.GetVerifyEndWav(CurrentSettings.verifyEndWav);
}

// Writes the four names at once, so a caller that changes one must have the other three loaded.
void SaveSoundSettings() {
  CProfileSettings& store = Store();
  store.WriteAplStartWav(CurrentSettings.aplStartWav);
  store.WriteAplEndWav(CurrentSettings.aplEndWav);
  store.WriteProgramEndWav(CurrentSettings.programEndWav);
  store.WriteVerifyEndWav(CurrentSettings.verifyEndWav);
}

// --- Memory Count -------------------------------------------------------------------------

void ResetMemoryCountSettings() {
  // By default the four bytes of the count lie at the addresses 0 to 3, highest byte first: bits
  // 31 to 24 at address 0 and bits 7 to 0 at address 3. All data bytes start at 0.
  MemoryCountSettings& m = CurrentSettings.memoryCount;
  m.dataLength = kDefaultMemoryCountDataLength;
  m.method = kDefaultMemoryCountMethod;
  m.addressD31_24 = 0;
  m.addressD23_16 = 1;
  m.addressD15_8 = 2;
  m.addressD7_0 = 3;
  m.dataD31_24 = 0;
  m.dataD23_16 = 0;
  m.dataD15_8 = 0;
  m.dataD7_0 = 0;
}

// Length and method are plain numbers cut to a byte; the four address and data pairs are stored as
// texts and taken apart by ParseMemoryCountText.
void LoadMemoryCountSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetMemoryCountSettings();
  MemoryCountSettings& m = CurrentSettings.memoryCount;
  m.dataLength = static_cast<BYTE>(store.GetMemoryCountDataLength(section));
  m.method = static_cast<BYTE>(store.GetMemoryCountMethod(section));
  // One buffer serves the four getters in turn. Each text is parsed within its own statement,
  // before the next getter fills the buffer again.
  std::string text;
  // The parser assigns both outputs whatever the text holds, so the default addresses 0 to 3 from
  // the reset do not survive this. What an absent key yields depends on the text the getter
  // returns.
  ParseMemoryCountText(store.GetMemoryCountDataD31_24(text, section), m.addressD31_24,
                       m.dataD31_24);
  ParseMemoryCountText(store.GetMemoryCountDataD23_16(text, section), m.addressD23_16,
                       m.dataD23_16);
  ParseMemoryCountText(store.GetMemoryCountDataD15_8(text, section), m.addressD15_8,
                       m.dataD15_8);
  ParseMemoryCountText(store.GetMemoryCountDataD7_0(text, section), m.addressD7_0, m.dataD7_0);
}

// Stores the settings passed in, not CurrentSettings.memoryCount; a caller that wants them in use
// at once has to copy them there as well.
void SaveMemoryCountSettings(const std::string& unitName, const std::string& deviceName,
                             MemoryCountSettings settings) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  store.WriteMemoryCountDataLength(section, settings.dataLength);
  store.WriteMemoryCountMethod(section, settings.method);
  // Each pair becomes one text of the form the load expects: address 3 with data 0x10 is stored as
  // "00000003-10".
  store.WriteMemoryCountDataD31_24(section,
                                   MemoryCountText(settings.addressD31_24, settings.dataD31_24));
  store.WriteMemoryCountDataD23_16(section,
                                   MemoryCountText(settings.addressD23_16, settings.dataD23_16));
  store.WriteMemoryCountDataD15_8(section,
                                  MemoryCountText(settings.addressD15_8, settings.dataD15_8));
  store.WriteMemoryCountDataD7_0(section,
                                 MemoryCountText(settings.addressD7_0, settings.dataD7_0));
}

// --- Command Count -------------------------------------------------------------------------

void ResetCommandCountSettings() {
  // Assigning a fresh CommandCounts clears the whole structure, so a member added to it later is
  // reset without a change here.
  CurrentSettings.eraseCounts = CommandCounts{};
  CurrentSettings.readCounts = CommandCounts{};
  CurrentSettings.blankCounts = CommandCounts{};
  CurrentSettings.programCounts = CommandCounts{};
  CurrentSettings.verifyCounts = CommandCounts{};
}

// Reads the counts of all five commands for one device. They have to be loaded again on a change
// of device, or the counting would go on from the numbers of the device before.
void LoadCommandCountSettings(const std::string& unitName, const std::string& deviceName) {
  CProfileSettings& store = Store();
  std::string section = DeviceSectionName(unitName, deviceName);
  ResetCommandCountSettings();
  CurrentSettings.eraseCounts = store.GetEraseCounts(section);
  CurrentSettings.readCounts = store.GetReadCounts(section);
  CurrentSettings.blankCounts = store.GetBlankCounts(section);
  CurrentSettings.programCounts = store.GetProgramCounts(section);
  CurrentSettings.verifyCounts = store.GetVerifyCounts(section);
}

// Stores the counts of one command, so the other four keep their stored values. The counts come
// from the parameter; counting and updating CurrentSettings.eraseCounts are left to the caller.
// The four saves below work in the same way.
void SaveEraseCountSettings(const std::string& unitName, const std::string& deviceName,
                            CommandCounts counts) {
  Store().WriteEraseCounts(DeviceSectionName(unitName, deviceName), counts);
}

// Replaces the stored read counts with the given ones; nothing is added to what the profile held.
void SaveReadCountSettings(const std::string& unitName, const std::string& deviceName,
                           CommandCounts counts) {
  Store().WriteReadCounts(DeviceSectionName(unitName, deviceName), counts);
}

// Counts for the blank command only; the blank address ranges have their own saves.
void SaveBlankCountSettings(const std::string& unitName, const std::string& deviceName,
                            CommandCounts counts) {
  Store().WriteBlankCounts(DeviceSectionName(unitName, deviceName), counts);
}

// The counts are passed by value, so the stored numbers are those at the time of the call.
void SaveProgramCountSettings(const std::string& unitName, const std::string& deviceName,
                              CommandCounts counts) {
  Store().WriteProgramCounts(DeviceSectionName(unitName, deviceName), counts);
}

// Must be given the names of the device that was verified, since the section is built from them
// alone.
void SaveVerifyCountSettings(const std::string& unitName, const std::string& deviceName,
                             CommandCounts counts) {
  Store().WriteVerifyCounts(DeviceSectionName(unitName, deviceName), counts);
}
