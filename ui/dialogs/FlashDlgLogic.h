#pragma once
// The flash-command dialogs without their windows: the values Read, Blank,
// Verify, Program and the one-range dialogs remember for the run, the blank
// and verify type lists with their flags, the option set-up of Verify and
// Program, the parameter block of each command, the erase-type lists, the
// rows and the error text of the Block Set dialog, and the ID code rules of
// the ID Collation dialog.
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "link/CommandParams.h"
#include "platform/Types.h"
#include "ui/dialogs/AreaCommandDlg.h"
#include "ui/dialogs/CommandDlgLogic.h"
#include "ui/dialogs/DialogDefaults.h"

// ---- Remembered values (DialogDefaults) ----

// The option flags of Verify or Program as the two-area base keeps them.
OptionFlagRefs FlagRefsOf(FlashOptionValues& values);

// ---- Blank and verify types ----

// One entry of a type list: its text and its value.
struct TypeEntry {
  std::string text;
  int value = 0;

  bool operator==(const TypeEntry&) const = default;
};

enum : int { BLANK_NORMAL = 0, BLANK_HI_SPEED = 1, BLANK_ALL_BLOCK = 2 };
enum : int { VERIFY_NORMAL = 0, VERIFY_HI_SPEED = 1 };

// "Normal Blank" (the device can read), "High-speed Blank" (a boot blank
// section), "All Block Blank" (an all-block blank section), in this order.
std::vector<TypeEntry> BlankTypeEntries(const CMcuInfo& info);
// The value the blank flags ask for (the stored blank type byte when both
// are set).
int WantedBlankType(const CMcuInfo& info);
// "Normal Verify Check" (the device can read) and the text of the device's
// hi-speed verify type (types 1 to 4; any other adds nothing).
std::vector<TypeEntry> VerifyTypeEntries(const CMcuInfo& info);
int WantedVerifyType(const CMcuInfo& info);
// Position of the first entry with the value, else 0; -1 for an empty list.
int EntryIndexOf(const std::vector<TypeEntry>& entries, int value);

// A blank type chosen: the type byte and the two flags of the device
// information and the settings in force, saved for the selected device at
// once.
void ChooseBlankType(CMcuInfo& info, int value);
// A verify type chosen: the type byte and the high-speed verify flag, saved.
void ChooseVerifyType(CMcuInfo& info, int value);
// The type label and list of the NORMAL group are usable at all.
[[nodiscard]] bool BlankTypeListUsable(const CMcuInfo& info);
[[nodiscard]] bool VerifyTypeListUsable(const CMcuInfo& info);
// The NORMAL start and end fields are enabled: not with the all-block blank
// or the all-block checksum verify, which need no range.
[[nodiscard]] bool BlankRangeFieldsEnabled(const CMcuInfo& info);
[[nodiscard]] bool VerifyRangeFieldsEnabled(const CMcuInfo& info);

// The blank command of the NORMAL area, read from the flags: its code, and
// whether the whole NORMAL area is checked at once.
struct BlankCommand {
  BYTE code = 0x10;  // 0x10 normal, 0x11 high-speed, 0x12 all-block (low byte of 0x821x)
  WORD operation = 0x8210;
  bool allBlocks = false;
};
BlankCommand NormalBlankCommand(const CMcuInfo& info);

// ---- Verify and Program options ----

struct OptionSetup {
  bool tResetEnabled = false;    // the device has a T_RESET output
  bool protectEnabled = false;   // a ROM protect type, or a protect bit the device writes
  bool checksumEnabled = false;  // the device has a checksum program section
};
OptionSetup OptionSetupFor(const CMcuInfo& info);

// The parameter block of one area of Read, Blank, Verify or Program: the
// code, the range, the area and the option bits of the flags (none without
// flags).
CommandParams FlashCommandBlock(WORD code, DWORD start, DWORD end, int area,
                                const OptionFlags* flags = nullptr);

// ---- Erase ----

// One entry of an erase-type list: the erase type's name and its record's
// index in the device's erase-block list.
struct EraseChoice {
  std::string name;
  int index = 0;

  bool operator==(const EraseChoice&) const = default;
};
// The records of the area in list order; none for NORMAL when the "Rom
// type" is "BOOT", none for BOOT when it is "NORMAL".
std::vector<EraseChoice> EraseChoices(const std::vector<CEraseBlock>& blocks,
                                      const std::string& romType, int area);
// Shown, under "Error:", when OK finds no erase type for the chosen area.
inline constexpr char kNoEraseTypeMessage[] = " There is no erase type of the selected area.";

// ---- Block Set ----

struct LockRow {
  std::string number;  // row number from 0, "%d"
  std::string text;    // the block text
  std::string state;   // " unlock", " lock" or empty
  int index = 0;       // the block's position in the list

  bool operator==(const LockRow&) const = default;
};
// The blocks of the area (every block for area 2), numbered from 0.
std::vector<LockRow> LockRows(const std::vector<CLockBlock>& blocks, int area);
// A double click on a block: only a block read as unlocked flips its wanted
// state; TRUE when it changed.
[[nodiscard]] bool ToggleWantedLock(CLockBlock& block);
// The error text of a failed lock-bit read or write: the message of the
// status class with its one value (the defective-pin count for pin contact
// defects, else the status's low byte) substituted safely.
std::string BlockSetErrorText(DWORD status, BYTE contactDefectCount);

// ---- ID Collation ----

// The ID code is entered as hexadecimal digits only (9-bit and 10-bit
// devices).
[[nodiscard]] bool IdCodeHexOnly(const CMcuInfo& info);
// Characters the ID code may hold: the "ID code size" in bytes, two digits a
// byte in HEX (three for 9-bit and 10-bit devices).
std::size_t IdCodeLimit(const CMcuInfo& info, bool hex);
