#pragma once
// The programmer-RAM command dialogs without their windows: the values each
// dialog kind remembers for the run, the device defaults set after a device
// is selected, the data limits by format and cell width, the BIG-endian byte
// exchange, the Check Sum type set-up and the writes of Set RAM Data.
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "platform/Types.h"
#include "ui/dialogs/CommandDlgLogic.h"
#include "ui/dialogs/DialogDefaults.h"

// Dump modes of a device record.
enum : BYTE { DUMP_BYTE = 0, DUMP_WORD = 1, DUMP_DWORD = 2, DUMP_9BIT = 3, DUMP_10BIT = 4 };
// Endian modes of a device record.
enum : int { ENDIAN_LITTLE = 0, ENDIAN_BIG = 1 };
// Data formats of Fill and RAM Find (and of CWinKVZDoc::RamFill).
enum : BYTE { FORMAT_BYTE = 0, FORMAT_WORD = 1 };
// Check Sum types: BYTE and WORD sums, the two fixed device-series sums, CRC.
enum : BYTE { SUM_BYTE = 0, SUM_WORD = 1, SUM_SERIES1 = 2, SUM_SERIES2 = 3, SUM_CRC = 4,
              SUM_FREE = 0xFF };

// Shown, under "Error:", when a data value does not fit in the cells it is
// written to.
inline constexpr char kDataTooWideMessage[] = " The data does not fit in the width of the cell.";

// Control ids of the RAM dialogs.
namespace ramctl {
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  Start = 1025,
  End = 1026,
  Data = 1027,        // Fill data; Check Sum initial value
  Destination = 1035,
  FillByte = 1045,
  FillWord = 1084,
  SumByte = 1085,
  SumWord = 1086,
  SumCrc = 1087,
  InitialLabel = 1257,
  FindByte = 1139,
  FindWord = 1140,
  FindData = 1141,
  SetAddress = 1049,
  SetData = 1050,
};
}  // namespace ramctl

// The remembered values of the run are those of DialogDefaults.h.

// ---- Limits ----

// Characters of the Fill data field.
int FillDataLimit(BYTE dumpMode, BYTE format);
// Characters of the RAM Find data field.
int FindDataLimit(BYTE format);
// The largest value a RAM cell of the device's dump mode holds in the
// format (9BIT 0x1FF, 10BIT 0x3FF, BYTE 0xFF, WORD 0xFFFF).
DWORD FillDataMask(BYTE dumpMode, BYTE format);
// Set RAM Data: characters and largest value of a cell of 8, 9, 10, 16 or
// 32 bits (a width between is treated as the next wider one).
int CellDataLimit(int widthBits);
DWORD CellDataMask(int widthBits);

// The two bytes of a 16-bit value exchanged.
DWORD SwapBytes16(DWORD value);
// The data of Fill and RAM Find as the document gets it: the two bytes of a
// WORD exchanged for a BIG-endian device.
DWORD DataForDevice(DWORD data, BYTE format, int endianMode);

// ---- Check Sum ----

struct CheckSumSetup {
  int checkedRadio = -1;  // the radio checked (SUM_BYTE, SUM_WORD, SUM_CRC); -1 none
  bool runHandler = false;  // the radio's handler runs (sets the type and the remembered radio)
  BYTE type = SUM_BYTE;
  bool radiosEnabled = true;
};
// The radios at opening by the device's checksum type and the remembered
// values.
CheckSumSetup CheckSumSetupFor(BYTE deviceType, const RamChecksumValues& remembered);

// ---- Set RAM Data ----

struct RamFillStep {
  BYTE format = FORMAT_BYTE;
  DWORD start = 0;
  DWORD end = 0;
  DWORD data = 0;
  bool operator==(const RamFillStep&) const = default;
};
// The address shown for a RAM cell: the RAM offset difference taken off
// while the offset dump view is on (the RAM commands of the link add it
// again).
DWORD ShownCellAddress(const CMcuInfo& info, DWORD ramAddress);
// The fills that write `value` into the cell of `widthBits` at the
// address: one BYTE fill for 8, 9 and 10 bits, one WORD fill for 16, two
// WORD fills for 32 (low half first on a LITTLE-endian device, the
// exchanged high half first on a BIG-endian one).
std::vector<RamFillStep> SetRamDataSteps(DWORD ramAddress, int widthBits, DWORD value,
                                         int endianMode);

// ---- File histories (Download, Upload) ----

inline constexpr std::size_t kFileHistorySize = 5;
// The history as loaded: empty and repeated entries left out, at most five.
std::vector<std::string> CleanHistory(const std::vector<std::string>& loaded);
// `name` at the front; every equal entry (exact comparison) removed; at
// most five entries. An empty name changes nothing.
void AddToFileHistory(std::vector<std::string>& history, const std::string& name);
