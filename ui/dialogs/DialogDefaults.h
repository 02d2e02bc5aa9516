#pragma once
// The values the command dialogs remember for the run, one set per dialog
// kind, and their reset after a device was set up.
//
// Each set lives for the whole run (a function-level static behind its
// accessor). The dialog copies it in when it opens (LoadRemembered) and
// back on an accepted OK (StoreRemembered); a dialog's static SetDefaults
// is its Set...Defaults function below. SetRamDialogDefaults runs after
// every device set-up (the initial setting and the Environment setting
// command): it gives every set the selected device's defaults or, with
// "Input parameter is always saved." on, the ranges saved for the device.
#include <string>

#include "device/McuInfo.h"
#include "platform/Types.h"
#include "settings/CurrentSettings.h"
#include "ui/dialogs/CommandDlgLogic.h"

// ---- Flash command dialogs ----

// Verify and Program: the ranges and three option flags.
struct FlashOptionValues {
  AreaRanges ranges;
  int tReset = 0;    // T_RESET output after the command: 0 "Hiz -> L", 1 "Hiz -> Hiz"
  int protect = 0;   // writing of a protection bit
  int checksum = 0;  // writing of a checksum
  bool operator==(const FlashOptionValues&) const = default;
};

// The dialogs with one range: Boot Read, Check sum Program, CRC sum Read.
struct RangeValues {
  std::string start = kInitialAddressText;
  std::string end = kInitialAddressText;
  bool operator==(const RangeValues&) const = default;
};

// The Device Macro dialog.
struct MacroValues {
  int page = 0;        // tab page 0 to 3
  AreaRanges ranges;
  int area = AREA_NORMAL;
  BYTE steps = 15;     // bit 0 ERASE, 1 BLANK, 2 PROGRAM, 3 VERIFY
  int tReset = 0;
  int protect = 0;
  int checksum = 0;
  int memoryCountUse = 0;        // "Memory counter ability is used."
  MemoryCountSettings counter;   // data length, method, four addresses, four data bytes
  DWORD dataEmpty = 0;           // 1: the data texts are shown empty
};

AreaRanges& RememberedBlankValues();
AreaRanges& RememberedReadValues();
FlashOptionValues& RememberedVerifyValues();
FlashOptionValues& RememberedProgramValues();
RangeValues& RememberedBootReadValues();
RangeValues& RememberedChecksumProgramValues();
RangeValues& RememberedCrcSumReadValues();
MacroValues& RememberedMacroValues();

// ---- Programmer-RAM dialogs ----

// Check Sum: the radio choice and the type (0 BYTE, 1 WORD, 4 CRC; 2 and 3
// for devices with a fixed series sum).
struct RamChecksumValues {
  std::string start = kInitialAddressText;
  std::string end = kInitialAddressText;
  std::string initialValue = "FFFF";
  int radio = 0;  // 0 BYTE, 1 WORD, 4 CRC
  int type = 0;
  bool operator==(const RamChecksumValues&) const = default;
};

// Fill and RAM Find: the data and its format (0 BYTE, 1 WORD).
struct RamDataValues {
  std::string start = kInitialAddressText;
  std::string end = kInitialAddressText;
  std::string data = "0000";
  int format = 0;
  bool operator==(const RamDataValues&) const = default;
};

// Move and RAM Copy.
struct RamMoveValues {
  std::string start = kInitialAddressText;
  std::string end = kInitialAddressText;
  std::string destination = kInitialAddressText;
  bool operator==(const RamMoveValues&) const = default;
};

RamChecksumValues& RememberedRamChecksumValues();
RamDataValues& RememberedFillValues();
RamDataValues& RememberedRamFindValues();
RamMoveValues& RememberedMoveValues();
RamMoveValues& RememberedRamCopyValues();
RangeValues& RememberedExchangeValues();  // Ram Exchange: start and end

// ---- The dialogs' setters (their static SetDefaults) ----

void SetBlankDefaults(const AreaRanges& ranges);
void SetReadDefaults(const AreaRanges& ranges);
void SetVerifyDefaults(const AreaRanges& ranges, int tReset, int protect, int checksum);
void SetProgramDefaults(const AreaRanges& ranges, int tReset, int protect, int checksum);
void SetBootReadDefaults(const std::string& start, const std::string& end);
void SetChecksumProgramDefaults(const std::string& start, const std::string& end);
void SetCrcSumReadDefaults(const std::string& start, const std::string& end);
// Also all four steps on and the first page.
void SetMacroDefaults(const AreaRanges& ranges, int tReset, int protect, int checksum,
                      int memoryCountUse, const MemoryCountSettings& counter, DWORD dataEmpty);
// Check Sum sets the type, not the radio choice.
void SetRamChecksumDefaults(const std::string& start, const std::string& end, int type,
                            const std::string& initialValue);
void SetFillDefaults(const std::string& start, const std::string& end, const std::string& data,
                     int format);
void SetRamFindDefaults(const std::string& start, const std::string& end,
                        const std::string& data, int format);
void SetMoveDefaults(const std::string& start, const std::string& end,
                     const std::string& destination);
void SetRamCopyDefaults(const std::string& start, const std::string& end,
                        const std::string& destination);
void SetExchangeDefaults(const std::string& start, const std::string& end);

// ---- The reset after a device set-up ----

// The data Fill and RAM Find start with, by dump mode: "FF", "FFFF",
// "1FF" (9-bit), "3FF" (10-bit), else "0000".
std::string FillDataOfDumpMode(BYTE dumpMode);
// WORD (1) for a WORD device, else BYTE (0).
int DataWidthOfDumpMode(BYTE dumpMode);

// The selected device's NORMAL range as the dialogs take it: NORMAL with
// OSD for an "OSD" ROM type, NORMAL with NORMAL address2 for "NORMAL2".
RangeValues NormalDefaultRange(const CMcuInfo& info);
RangeValues BootDefaultRange(const CMcuInfo& info);

// A saved "%08X-%08X" range, or the default when the text is "NONE" (any
// case) or has any other form (a hand-edited or cut text never gives half
// an address). The addresses are given in upper case.
RangeValues SavedRangeOr(const std::string& saved, const RangeValues& fallback);

// The RAM and Offset dialogs, then SetDeviceDialogDefaults.
void SetRamDialogDefaults(CMcuInfo& info);
// The flash command dialogs and the Device Macro dialog.
void SetDeviceDialogDefaults(CMcuInfo& info);
