#pragma once
// Records of the per-device sub-tables of an MCU-unit table file: memory
// areas, erase blocks, lock-bit blocks, ROM-protect areas and BP blocks.
// CMcuInfo keeps one list of each for the selected device; dialogs, scripts
// and link commands take copies. Every record is a plain value (its texts are
// copied with it).
#include <string>
#include <vector>

#include "platform/Types.h"

// Memory-area kinds of CMemArea::kind.
enum MemAreaKind : WORD {
  MEMAREA_NORMAL = 0,
  MEMAREA_BOOT = 1,
  MEMAREA_OSD1 = 3,
  MEMAREA_OSD2 = 4,
};

// One memory area ("[MCU Rom]" section).
struct CMemArea {
  WORD kind = MEMAREA_NORMAL;  // 0 NORMAL, 1 BOOT, 3 OSD1, 4 OSD2 ("Mcu Rom type")
  DWORD start = 0;             // "Mcu Rom address", first value
  DWORD end = 0;               // "Mcu Rom address", second value
  int power = 0;               // 1 when "Power On/Off" is ENABLE
  int pncGiven = 0;            // 1 when "Mcu Rom PNC output" was read
  DWORD pncPins = 0x3F00;      // pin pattern of "Mcu Rom PNC output"

  bool operator==(const CMemArea&) const = default;
};

// Kinds of CEraseBlock::kind.
enum EraseBlockKind : BYTE {
  ERASEKIND_ALL = 0,          // all erase
  ERASEKIND_BLOCK = 1,        // block erase
  ERASEKIND_ALL_RANGE = 2,    // "All Erase range"
  ERASEKIND_BLOCK_RANGE = 3,  // "Block Erase range"
};

// One erase block (keys of the erase sections). The Erase dialog passes the
// whole record to the document's erase as its parameters.
struct CEraseBlock {
  int area = 0;              // 0 "[Erase Comm. NORMAL]", 1 "[Erase Comm. BOOT]"
  BYTE kind = ERASEKIND_ALL;
  DWORD address = 0;         // "Erase addr", or the number before ">" of "All Erase range"
  DWORD start = 0;           // "Erase block" or a block-erase "Erase type"
  DWORD end = 0;
  DWORD size = 0;            // end - start + 1 ("Erase block")
  DWORD zeroWriteStart = 0;  // "Zero write block", or the block itself
  DWORD zeroWriteSize = 0;
  std::string eraseTypeName; // value of "Erase type"
  DWORD rangeStart = 0;      // "Block Erase range"
  DWORD rangeEnd = 0;
  std::string allEraseRange; // value of "All Erase range"

  bool operator==(const CEraseBlock&) const = default;
};

// A caller's erase-block list. GetAt hands out a copy of one element; an
// index outside the list gives a record with the reset defaults.
class CEraseBlockArray : public std::vector<CEraseBlock> {
 public:
  using std::vector<CEraseBlock>::vector;
  CEraseBlock GetAt(int index) const;
};

// One lock-bit block (keys of the BlockSet sections).
struct CLockBlock {
  int lockState = 0;   // wanted state, 0 unlock, 1 lock; 0 when read from the file
  int fixed = 0;       // the Block Set dialog toggles only blocks whose flag is 0;
                       // the lock-bit read stores the state read from the target here
  int area = 0;        // 0 "[BlockSet Comm. NORMAL]", 1 "[BlockSet Comm. BOOT]"
  DWORD address = 0;   // "Block addr"
  std::string name;    // value of "Block type"

  bool operator==(const CLockBlock&) const = default;
};

// One ROM-protect area ("[Rom Protect]" section).
struct CProtectArea {
  std::string areaText;  // value of "Rom Protect area": "ALL" or start-end
  DWORD start = 0;       // the range; 0 and 0 for "ALL"
  DWORD end = 0;
  WORD protectBit = 0;   // "Rom Protect bit"

  bool operator==(const CProtectArea&) const = default;
};

// One BP block (keys of the BPbitSet sections).
struct CProtect4Bit {
  BYTE wantedBits = 0;   // bits to write, set by the B.P. bit dialog
  BYTE readBits = 0;     // bits read from the target
  int area = 0;          // 0 "[BPbitSet Comm. NORMAL]", 1 "[BPbitSet Comm. BOOT]"
  BYTE count = 0;        // "BP size" (decimal)
  DWORD address1 = 0;    // "BP addr", up to four values
  DWORD address2 = 0;
  DWORD address3 = 0;
  DWORD address4 = 0;
  std::string type;      // value of "BP type"

  bool operator==(const CProtect4Bit&) const = default;
};
