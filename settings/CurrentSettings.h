#pragma once
// The settings in force during the run, and the functions that reset, load
// and save them group by group through the settings store.
//
// The record starts with the start-up values given by the member
// initialisers below. A group's reset gives the reset values (which differ
// from the start-up values for the offsets, the memory counter, the ID start
// address and the device type); a load resets the group and then reads every
// key, so an absent key yields the store's default. Saves write the group's
// fields as they stand; the savers that take values as arguments write those
// and leave the record unchanged.
//
// Per-device functions take the MCU unit name and the device name and work
// on the section "unit device".
#include <string>

#include "device/McuInfo.h"  // CommandCounts
#include "platform/Types.h"
#include "settings/SettingsConstants.h"

// Memory counter of the device macro.
struct MemoryCountSettings {
  BYTE dataLength = 0;     // "Memory count data length"
  BYTE method = 0;         // "Memory count method"
  DWORD addressD31_24 = 0;  // address part of "Memory count data(D31-24)"
  DWORD addressD23_16 = 0;
  DWORD addressD15_8 = 0;
  DWORD addressD7_0 = 0;
  BYTE dataD31_24 = 0;  // data part of "Memory count data(D31-24)"
  BYTE dataD23_16 = 0;
  BYTE dataD15_8 = 0;
  BYTE dataD7_0 = 0;
  // Used by the device-macro dialog for its own copy; not stored, and no
  // group function reads or writes it.
  int workFlag = 0;
};

struct CurrentSettingsRecord {
  // Use Device group (section: the MCU unit name).
  std::string unitName;    // not stored: the section SaveUseDeviceSettings writes to
  std::string deviceType;  // "Device Type"
  int clockTiming = 0;     // "Clock Timing"
  int lockType = 0;        // "Lock Type"
  int mcuClock = 0;        // "Mcu Clock"

  // T_VDD group.
  int tvddInOutputType = 0;  // "T_VDD In/Output Type"
  BYTE tvddVoltage = 0;      // "T_VDD Voltage"

  // Clock Timing group.
  BYTE clockTimingBps = kDefaultClockTimingBps;  // "Clock Timing Bps"
  int clockTimingHL = 0;    // "Clock Timing H/L"
  BYTE uartBps = kDefaultUartBps;  // "Uart Bps"

  // GBD group (generic boot device).
  int gbdClockType = 0;               // "GBD Clock Type"
  WORD gbdUartBps = kDefaultGbdUartBps;  // "GBD Uart Bps"
  BYTE gbdClockMode = 0;              // "GBD Clock Mode"
  int gbdInputClock = 0;              // "GBD Input Clock"
  BYTE gbdMultiplierNumber = 0;       // "GBD Multiplier Number"
  BYTE gbdMainMultiplier = 0;         // "GBD Main Multiplier"
  BYTE gbdPeripheralMultiplier = 0;   // "GBD Peripheral Multiplier"

  // ID group.
  std::string idStartAddr;  // "ID Start Addr"
  // Not stored: the ID code entered in the environment or ID collation
  // dialog or read from an environment file; no group function touches it.
  std::string idCode;
  int idInputFormat = kDefaultIdInputFormat;  // "ID Input Format"
  int defaultIdCode = 0;  // "Default ID Code"
  int idAutoCheck = 0;    // "ID Auto check"

  // ROM Protect group.
  int romProtectType = 0;      // "ROM Protect type"
  DWORD romProtectStatus = 0;  // "ROM Protect status"

  // Offset group (address texts as the offset dialog produced them).
  std::string ramBaseAddr1;    // "Ram Base Addr1"
  std::string ramBaseAddr2;    // "Ram Base Addr2"
  std::string ramOffsetAddr1;  // "Ram Offset Addr1"
  std::string ramOffsetAddr2;  // "Ram Offset Addr2"
  int offsetDumpView = 0;      // "Offset Dump Vew"
  std::string mcuBaseAddr1;    // "Mcu Base Addr1"
  std::string mcuBaseAddr2;    // "Mcu Base Addr2"
  std::string mcuOffsetAddr1;  // "Mcu Offset Addr1"
  std::string mcuOffsetAddr2;  // "Mcu Offset Addr2"

  // Command Address group: "%08X-%08X" ranges or "NONE", then four flags.
  std::string normalBlankAddr = "NONE";      // "NORMAL Blank Addr"
  std::string bootBlankAddr = "NONE";        // "BOOT Blank Addr"
  std::string normalReadAddr = "NONE";       // "NORMAL Read Addr"
  std::string bootReadAddr = "NONE";         // "BOOT" TAB "Read Addr"
  std::string normalVerifyAddr = "NONE";     // "NORMAL Verify Addr"
  std::string bootVerifyAddr = "NONE";       // "BOOT" TAB "Verify Addr"
  std::string normalProgramAddr = "NONE";    // "NORMAL Program Addr"
  std::string bootProgramAddr = "NONE";      // "BOOT" TAB "Program Addr"
  std::string normalMacroAddr = "NONE";      // "NORMAL Macro Addr"
  std::string bootMacroAddr = "NONE";        // "BOOT" TAB "Macro Addr"
  std::string bootReadComAddr = "NONE";      // "BOOT" TAB "Read Com Addr"
  std::string checksumProgramAddr = "NONE";  // "Checksum Program Addr"
  int verifyTResetOutput = 0;                // "Verify T_Reset Output"
  int programTResetOutput = 0;               // "Program T_Reset Output"
  int macroTResetOutput = 0;                 // "Macro T_Reset Output"
  int macroMemoryCountUse = 0;               // "Macro Memory count use"

  // Com I/F group (section "COM I/F").
  std::string ifType = "NONE";  // "I/F Type" as read
  int isRs232c = 0;             // BOOL: "I/F Type" is RS-232C (else USB)
  int comPort = kDefaultComPort;    // "Com Port"
  int baudRate = kDefaultBaudRate;  // "Baud Rate"

  // Script group (section "Script Setting").
  std::string workFolder = "NONE";  // "Work folder"
  int errorProcess = 0;             // "Error Process"

  // Firmware file times (section "F/W Prog"; saved only).
  int fwFileMTime = 0;      // "F/W File MTime"
  int systemFileMTime = 0;  // "System File MTime"

  // Option flags, one group each.
  int dwordCheckSum = 0;         // "Dword Check Sum"
  int inputParameterSave = 0;    // "Input Parameter Save" ("Device Command Aux.")
  int checksumCompType = 0;      // "Checksum Comp.type"
  int highSpeedBlankCheck = 0;   // "High speed Blank check"
  int highSpeedVerifyCheck = 0;  // "High speed Verify check"
  int allBlockBlankCheck = 0;    // "All Block Blank check"

  // Sound group (section "Sound Setting").
  std::string aplStartWav = "NONE";    // "Apl Start Wav"
  std::string aplEndWav = "NONE";      // "Apl End Wav"
  std::string programEndWav = "NONE";  // "Program End Wav"
  std::string verifyEndWav = "NONE";   // "Verify End Wav"

  // Memory Count group.
  MemoryCountSettings memoryCount;

  // Command Count group.
  CommandCounts eraseCounts;
  CommandCounts readCounts;
  CommandCounts blankCounts;
  CommandCounts programCounts;
  CommandCounts verifyCounts;
};

// The one record of the settings in force.
extern CurrentSettingsRecord CurrentSettings;

// The device section name "unit device".
std::string DeviceSectionName(const std::string& unitName, const std::string& deviceName);

// Use Device group. The load leaves the unit name empty; the save writes to
// the section named by the unit name (nothing when it is empty).
void ResetUseDeviceSettings();
void LoadUseDeviceSettings(const std::string& unitName);
void SaveUseDeviceSettings();

void ResetTVddSettings();
void LoadTVddSettings(const std::string& unitName, const std::string& deviceName);
void SaveTVddSettings(const std::string& unitName, const std::string& deviceName);

void ResetClockTimingSettings();
void LoadClockTimingSettings(const std::string& unitName, const std::string& deviceName);
void SaveClockTimingSettings(const std::string& unitName, const std::string& deviceName);

void ResetGbdSettings();
void LoadGbdSettings(const std::string& unitName, const std::string& deviceName);
void SaveGbdSettings(const std::string& unitName, const std::string& deviceName);

// The ID code field is left as it is by all three.
void ResetIdSettings();
void LoadIdSettings(const std::string& unitName, const std::string& deviceName);
void SaveIdSettings(const std::string& unitName, const std::string& deviceName);

void ResetRomProtectSettings();
void LoadRomProtectSettings(const std::string& unitName, const std::string& deviceName);
void SaveRomProtectSettings(const std::string& unitName, const std::string& deviceName);

void ResetOffsetSettings();
void LoadOffsetSettings(const std::string& unitName, const std::string& deviceName);
void SaveOffsetSettings(const std::string& unitName, const std::string& deviceName);

// Command Address group. The savers write the range given ("%08X-%08X",
// start first) under the NORMAL key, or the BOOT key when `bootArea` is not
// 0, then their flags; the record is not changed.
void ResetCommandAddressSettings();
void LoadCommandAddressSettings(const std::string& unitName, const std::string& deviceName);
void SaveBlankAddressSettings(const std::string& unitName, const std::string& deviceName,
                              DWORD start, DWORD end, BYTE bootArea);
void SaveReadAddressSettings(const std::string& unitName, const std::string& deviceName,
                             DWORD start, DWORD end, BYTE bootArea);
void SaveVerifyAddressSettings(const std::string& unitName, const std::string& deviceName,
                               DWORD start, DWORD end, BYTE bootArea, int tResetOutput);
void SaveProgramAddressSettings(const std::string& unitName, const std::string& deviceName,
                                DWORD start, DWORD end, BYTE bootArea, int tResetOutput);
void SaveMacroAddressSettings(const std::string& unitName, const std::string& deviceName,
                              DWORD start, DWORD end, BYTE bootArea, int tResetOutput,
                              int memoryCountUse);
void SaveBootReadComAddressSettings(const std::string& unitName, const std::string& deviceName,
                                    DWORD start, DWORD end);
void SaveChecksumProgramAddressSettings(const std::string& unitName,
                                        const std::string& deviceName, DWORD start, DWORD end);

// Com I/F group. The save writes "I/F Type" from the RS-232C flag; the
// interface type text is never written.
void ResetComIfSettings();
void LoadComIfSettings();
void SaveComIfSettings();

void ResetScriptSettings();
void LoadScriptSettings();
void SaveScriptSettings();
// Writes the mode given as "Error Process"; the record is not changed.
void SaveScriptErrorProcessSettings(int mode);

// "System File MTime", then "F/W File MTime".
void SaveFirmwareFileTimeSettings();

void ResetInputParameterSaveSettings();
void LoadInputParameterSaveSettings();
void SaveInputParameterSaveSettings();

void ResetHiSpeedBlankSettings();
void LoadHiSpeedBlankSettings(const std::string& unitName, const std::string& deviceName);
void SaveHiSpeedBlankSettings(const std::string& unitName, const std::string& deviceName);

void ResetHiSpeedVerifySettings();
void LoadHiSpeedVerifySettings(const std::string& unitName, const std::string& deviceName);
void SaveHiSpeedVerifySettings(const std::string& unitName, const std::string& deviceName);

void ResetAllBlockBlankSettings();
void LoadAllBlockBlankSettings(const std::string& unitName, const std::string& deviceName);
void SaveAllBlockBlankSettings(const std::string& unitName, const std::string& deviceName);

void ResetDwordChecksumSettings();
void LoadDwordChecksumSettings(const std::string& unitName, const std::string& deviceName);
void SaveDwordChecksumSettings(const std::string& unitName, const std::string& deviceName);

void ResetChecksumCompTypeSettings();
void LoadChecksumCompTypeSettings(const std::string& unitName, const std::string& deviceName);
void SaveChecksumCompTypeSettings(const std::string& unitName, const std::string& deviceName);

void ResetSoundSettings();
void LoadSoundSettings();
void SaveSoundSettings();

// Memory Count group. The work flag is left as it is; the save writes the
// record given ("%08X-%02X" texts) and leaves the current one unchanged.
void ResetMemoryCountSettings();
void LoadMemoryCountSettings(const std::string& unitName, const std::string& deviceName);
void SaveMemoryCountSettings(const std::string& unitName, const std::string& deviceName,
                             MemoryCountSettings settings);

// Command Count group. The savers write the record given and leave the
// current ones unchanged.
void ResetCommandCountSettings();
void LoadCommandCountSettings(const std::string& unitName, const std::string& deviceName);
void SaveEraseCountSettings(const std::string& unitName, const std::string& deviceName,
                            CommandCounts counts);
void SaveReadCountSettings(const std::string& unitName, const std::string& deviceName,
                           CommandCounts counts);
void SaveBlankCountSettings(const std::string& unitName, const std::string& deviceName,
                            CommandCounts counts);
void SaveProgramCountSettings(const std::string& unitName, const std::string& deviceName,
                              CommandCounts counts);
void SaveVerifyCountSettings(const std::string& unitName, const std::string& deviceName,
                             CommandCounts counts);
