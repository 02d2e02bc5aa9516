#pragma once
// The record of one target device of the loaded MCU-unit table file.
//
// The table-file reader builds one record per device block from its "[MCU]"
// section, its "[Generic Boot Device]" section and its command sections and
// appends it to the device list of CMcuInfo. Records in the list are never
// changed; they are handed out by value and read one field at a time by the
// accessor family of CMcuInfo.
//
// Conventions of the record:
//  - a flag is an int, 0 or 1;
//  - addresses, algorithm numbers and offsets are DWORD (read as hex),
//    voltages are int in tenths of a volt (33 is 3.3 V, read as decimal);
//  - a pin pattern is mask << 8 | level over PNC1 (bit 0) .. PNC5 (bit 4)
//    and ERES (bit 5); 0x3F00 drives all six pins low;
//  - reply time-outs are milliseconds that only the reset sets;
//  - the defaults are those of CMcuInfo::ResetDeviceRecord; a default-
//    constructed record already holds them.
#include <string>

#include "platform/Types.h"

// Default pin pattern: all six pins driven low.
inline constexpr DWORD kDefaultPins = 0x3F00;

// Section ids of the command sections (ids of the table-file keyword table).
enum CommandSectionId : int {
  SECTION_ERASE_NORMAL = 512,
  SECTION_ERASE_BOOT = 513,
  SECTION_READ_NORMAL = 514,
  SECTION_READ_BOOT = 515,
  SECTION_PROGRAM_NORMAL = 516,
  SECTION_PROGRAM_BOOT = 517,
  SECTION_BLOCKSET_NORMAL = 518,
  SECTION_BLOCKSET_BOOT = 519,
  SECTION_ID = 520,
  SECTION_BOOT_READ = 521,
  SECTION_BOOT_VERSION = 522,
  SECTION_BOOT_DOWNLOAD = 523,
  SECTION_BOOT_SETUP = 524,
  SECTION_CHECKSUM_READ = 525,
  SECTION_CHECKSUM_PROGRAM = 526,
  SECTION_BPSET_NORMAL = 527,
  SECTION_BPSET_BOOT = 528,
  SECTION_CRC_SUM_READ = 529,
  SECTION_MEMSET_NORMAL = 530,
  SECTION_MEMSET_BOOT = 531,
  SECTION_4BIT_PROTECT_CHECK = 532,
  SECTION_4BIT_PROTECT_CHECK2 = 533,
  SECTION_BOOT_BLANK = 534,
  SECTION_SHORT_READ = 535,
  SECTION_SHORT_PROGRAM = 536,
  SECTION_ALL_BLOCK_BLANK = 537,
  SECTION_BOOT_SUM_READ = 538,
  SECTION_ONES_COMP_SUM_READ = 539,
  SECTION_HI_SPEED_VERIFY = 540,
};

// One command parameter group: what one command section sends. Every group
// has the same members; a group that the table lists without a member keeps
// that member at its default. An 8-bit or 16-bit algorithm keeps the low bits
// of `algorithm`.
struct CMcuCommand {
  std::string mode;          // "Command mode"
  DWORD pins = kDefaultPins; // "PNC output", "PNC1 output" .. "ERES output"
  DWORD algorithm = 0;       // "Command algorithm"; Erase: the all-erase algorithm
  DWORD blockAlgorithm = 0;  // Erase: the block-erase algorithm
  int vdd = 0;               // "Comm. VDD output" (or "[MCU]" "VDD output")
  int vpp = 0;               // "Comm. VPP output" (or "[MCU]" "VPP output")
  int vdd2 = 0;              // "Comm. VDD output2"
  int vpp2 = 0;              // "Comm. VPP output2"
  DWORD timeout = 0;         // reply time-out, ms

  // Erase extras (Erase NORMAL and BOOT).
  int manualErase = 0;           // "Manual erase"
  int fqzErase = 0;              // "F-Qz erase"
  BYTE fqzProtectEraseCode = 0;  // "F-Qz Protect erase code"
  DWORD fqzProtectBlockStart = 0;  // "F-Qz Protect Block" (Erase NORMAL only)
  DWORD fqzProtectBlockEnd = 0;

  // Read and Program extras (their NORMAL and BOOT groups).
  int fourBitMcuSum = 0;     // "Sum index" = "4BIT MCU"
  BYTE qzRomMode = 0;        // "QzROM optimization mode": 4, 8 or 0
  BYTE unit1Algorithm = 0;   // "1Byte Mode Alg."
  BYTE unit4Algorithm = 0;   // "4Byte Mode Alg."
  BYTE unit8Algorithm = 0;   // "8Byte Mode Alg."
  DWORD blankStart = 0;      // "Blank address" (Read NORMAL and BOOT)
  DWORD blankEnd = 0;

  bool operator==(const CMcuCommand&) const = default;
};

class CMcuDevice {
 public:
  CMcuDevice();
  CMcuDevice(const CMcuDevice&) = default;
  CMcuDevice& operator=(const CMcuDevice&) = default;
  CMcuDevice(CMcuDevice&&) = default;
  CMcuDevice& operator=(CMcuDevice&&) = default;
  ~CMcuDevice() = default;

  bool operator==(const CMcuDevice&) const = default;

  // The parameter group that command section `sectionId` fills, nullptr for
  // a section without a group of its own (BOOT Setup, CheckSum Read and
  // Program, MemSet, the 4-bit protect checks, Hi-Speed Verify) and for any
  // other id.
  CMcuCommand* CommandGroup(int sectionId);
  const CMcuCommand* CommandGroup(int sectionId) const;

  // ---- Device part ("[MCU]" keys unless stated) ----
  std::string deviceName;       // "Device name"
  std::string romType;          // "Rom type"
  std::string areaKind;         // derived from "Rom type": "NORMAL+BOOT", "NORMAL" or "BOOT"
  int vddInput = 0;             // "VDD input"
  int vddOutput = 0;            // "VDD output"
  int vppOutput = 0;            // "VPP output"
  int vddIndex = -1;            // "VDD index"
  int vppIndex = -1;            // "VPP index"
  DWORD normalStart = 0;        // "MCU Address", "NORMAL address", "NORMAL address1"
  DWORD normalEnd = 0;
  DWORD normal2Start = 0;       // "NORMAL address2"
  DWORD normal2End = 0;
  DWORD bootStart = 0;          // "BOOT address"
  DWORD bootEnd = 0;
  DWORD osdStart = 0;           // "OSD address"
  DWORD osdEnd = 0;
  int offsetExt = 0;            // 1 when "RAM Offset Ext" or "MCU Offset Ext" is read
  DWORD normalOffset = 0;       // "NORMAL offset"
  DWORD bootOffset = 0;         // "BOOT offset"
  DWORD ramOffset1 = 0;         // "RAM Offset" first value (or the S2/S2V pair)
  DWORD ramOffsetExt1 = 0;      // "RAM Offset Ext" first value
  DWORD ramOffset2 = 0;         // "RAM Offset" second value
  DWORD ramOffsetExt2 = 0;      // "RAM Offset Ext" second value
  DWORD mcuOffset1 = 0;         // "MCU Offset" first value (or the S2/S2V pair)
  DWORD mcuOffsetExt1 = 0;      // "MCU Offset Ext" first value
  DWORD mcuOffset2 = 0;         // "MCU Offset" second value
  DWORD mcuOffsetExt2 = 0;      // "MCU Offset Ext" second value
  DWORD entryAlgorithm1 = 0;    // "Entry algorithm": device entry on
  DWORD entryAlgorithm2 = 0;    //                    device entry off
  int clockTiming = 0;          // "Clock timing" (also set by "Clock timing H/L")
  int clockTimingHL = 0;        // "Clock timing H/L"
  BYTE defaultClockTiming = 3;  // "Default clock timing" code 0..5
  BYTE maxClockSpeed = 5;       // "Max Clock Speed" code 0..5
  int clockAtmMode = 0;         // "Clock ATM mode"
  int lockType = 0;             // "Lock type"
  int mcuClock = 0;             // "Mcu Clock"
  int idWritingCheck = 0;       // "ID Writing check"
  int parallelCheck = 0;        // "Pararerl check"
  BYTE dumpMode = 0;            // "Dump mode": 0 BYTE, 1 WORD, 2 DWORD, 3 9BIT, 4 10BIT
  int endianMode = 0;           // "Endian mode": 1 BIG, 0 otherwise
  int tResetOutputMode = 0;     // "T_RESET output mode"
  BYTE uploadHexType = 0;       // "Upload HEX type": 1 Intel, 2 Motorola, 0 otherwise
  int macroEntryCtrl = 1;       // "Macro entry ctrl"
  int autoExchange = 0;         // "Auto Exchange"
  int exchangeComm = 0;         // "Exchange comm."
  BYTE checksumType = 0xFF;     // "Checksum type": 0 BYTE, 1 WORD, 2 720, 3 4500, 0xFF none
  int checksumCompCtrl = 0;     // "Checksum Comp.Ctrl"
  BYTE vddInOutType = 0;        // "VDD In/Output Type" code 0..7
  BYTE maxAtmBps = 7;           // "Max ATM Bps" code 0..7
  int deviceManualEntry = 0;    // "Device manual entry"

  // "[Generic Boot Device]"
  int gbdPresent = 0;                   // the block has the section
  DWORD gbdDeviceCode = 0;              // "Device code" (characters as hex bytes)
  BYTE gbdClockType = 0;                // "Clock Type": 1 External, 2 Internal, 3 both
  BYTE gbdClockMode1 = 0;               // "Clock mode" first value
  BYTE gbdClockMode2 = 0;               // "Clock mode" second value
  int gbdMainMultiplierPresent = 0;     // "Multiplier Number": Main, Main/Peripheral
  std::string gbdMainMultiplier;        // "Main multiplier"
  int gbdPeripheralMultiplierPresent = 0;  // "Multiplier Number": Peripheral, Main/Peripheral
  std::string gbdPeripheralMultiplier;  // "Peripheral multiplier"
  int gbdClockAtmMode = 0;              // "GBD Clock ATM mode"
  BYTE gbdMaxAtmBps = 8;                // "GBD Max ATM Bps" code 0..8

  int readProtectCheck = 0;         // "Read protect check"
  DWORD readProtectAddress = 0;     // "Read protect address"
  WORD readProtectBit = 0xFFFF;     // "Read protect bit"
  int protect4BitCheck = 0;         // the block has "[4Bit Protect Check]"
  int protect4BitCheck2 = 0;        // the block has "[4Bit Protect Check2]"
  DWORD protect4BitAddress = 0;     // "4bit Protect address" (any command section)
  DWORD protect4BitAddress2 = 0;    // "4bit Protect address2" (any command section)
  BYTE protect4BitAlgorithm = 0;    // "Command algorithm" in "[4Bit Protect Check]"
  WORD protect4BitBit = 0xFFFF;     // "4bit Protect bit" (any command section)

  int mapFilePresent = 0;           // 1 when "Map File" is read
  std::string mapFileName;          // "Map File"
  DWORD mapRamAddress = 0;          // (end of the selected RAM range + 1) >> 1
  DWORD mapRamEnd = 0;              // end of the selected RAM range

  int memoryCountComm = 0;          // "Memory count Comm."
  DWORD memoryCountAddress32 = 0;   // "Memory count address32" (data D31-24)
  DWORD memoryCountAddress24 = 1;   // "Memory count address24" (data D23-16)
  DWORD memoryCountAddress16 = 2;   // "Memory count address16" (data D15-8)
  DWORD memoryCountAddress8 = 3;    // "Memory count address8"  (data D7-0)

  std::string pnc1Label;            // "PNC1 LABEL"
  std::string pnc2Label;            // "PNC2 LABEL"
  std::string pnc3Label;            // "PNC3 LABEL"
  std::string pnc4Label;            // "PNC4 LABEL"
  std::string pnc5Label;            // "PNC5 LABEL"
  std::string eresLabel;            // "ERES LABEL"

  // ---- Command part: present flags and parameter groups ----
  int erasePresent = 0;             // "[Erase Comm. NORMAL]" or "[Erase Comm. BOOT]"
  CMcuCommand eraseNormal;          // "[Erase Comm. NORMAL]"
  CMcuCommand eraseBoot;            // "[Erase Comm. BOOT]"

  int readPresent = 0;              // "[Read Comm. NORMAL]" or "[Read Comm. BOOT]"
  int shortReadPresent = 0;         // "[Short Read Comm.]"
  int blankAddressPresent = 0;      // "Blank address" in any command section
  CMcuCommand readNormal;           // "[Read Comm. NORMAL]"
  CMcuCommand readBoot;             // "[Read Comm. BOOT]"
  CMcuCommand shortRead;            // "[Short Read Comm.]" (8-bit algorithm)

  int programPresent = 0;           // "[Program Comm. NORMAL]" or "[Program Comm. BOOT]"
  int shortProgramPresent = 0;      // "[Short Program Comm.]"
  CMcuCommand programNormal;        // "[Program Comm. NORMAL]"
  CMcuCommand programBoot;          // "[Program Comm. BOOT]"
  CMcuCommand shortProgram;         // "[Short Program Comm.]" (8-bit algorithm)

  int memSetPresent = 0;            // "[Device MemSet Comm. NORMAL]" or "... BOOT]"
  BYTE memSetNormalAlgorithm = 0;
  BYTE memSetBootAlgorithm = 0;

  int blockSetPresent = 0;          // "[BlockSet Comm. NORMAL]" or "... BOOT]"
  CMcuCommand blockSetNormal;
  CMcuCommand blockSetBoot;

  int idPresent = 0;                // "[ID Comm.]"
  CMcuCommand id;                   // its VDD and VPP are not taken from "[MCU]"
  DWORD idCodeAddress = 0;          // "ID code address" (any command section)
  DWORD idCodeSize = 0;             // "ID code size"
  BYTE idType = 0;                  // "ID type" / "ID code type": 0, or 1 for 7900
  int idAutoCheck = 0;              // "ID Auto check"
  int idBusyTimeoutCheck = 0;       // "ID Busy timeout check"

  int bootReadPresent = 0;          // "[BOOT Read Comm.]"
  CMcuCommand bootRead;

  int bootDownloadPresent = 0;      // "[BOOT Download Comm.]"
  CMcuCommand bootDownload;         // algorithm also set by "[BOOT Setup Comm.]"
  DWORD downloadAddress = 0;        // "DownLoad address" (any command section)
  std::string downloadFile;         // "DownLoad File" (any command section)

  int bootSetupPresent = 0;         // "[BOOT Setup Comm.]"

  int bootVersionPresent = 0;       // "[BOOT Version Comm.]"
  CMcuCommand bootVersion;

  int checkSumReadPresent = 0;      // "[CheckSum Read Comm.]"
  DWORD checkSumReadAddress = 0;    // "CheckSum Read address"

  int checkSumProgramPresent = 0;   // "[CheckSum Program Comm.]"
  DWORD checkSumProgramAddress = 0; // "CheckSum Program address"

  int bpSetPresent = 0;             // "[BPbitSet Comm. NORMAL]" or "... BOOT]"
  CMcuCommand bpSetNormal;          // 8-bit algorithm
  CMcuCommand bpSetBoot;

  int crcSumReadPresent = 0;        // "[CRC Checksum Read Comm.]"
  CMcuCommand crcSumRead;           // 16-bit algorithm

  int bootSumReadPresent = 0;       // "[BOOT Checksum Read Comm.]"
  CMcuCommand bootSumRead;          // 16-bit algorithm

  int onesCompSumReadPresent = 0;   // "[Ones Comp Checksum Read Comm.]"
  CMcuCommand onesCompSumRead;      // 16-bit algorithm

  int hiSpeedVerifyPresent = 0;     // "[Hi-Speed Verify Comm.]"
  BYTE hiSpeedVerifyType = 0;       // "Hi Speed Verify Type": 2 CRC, 3 Ones Comp, 4 Normal all, 1 other

  int bootBlankPresent = 0;         // "[Boot Blank check Comm.]"
  CMcuCommand bootBlank;            // 8-bit algorithm
  int bootBlankExt = 0;             // "BOOT Blank Ext"

  int allBlockBlankPresent = 0;     // "[All Block Blank check Comm.]"
  CMcuCommand allBlockBlank;        // 8-bit algorithm
  int allBlockBlankExt = 0;         // "All Block Blank Ext"
};
