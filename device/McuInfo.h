#pragma once
// The device information object: everything the system knows about the
// programmer's set-up and the target device, and the settings in force.
//
// Three groups of members:
//  1. the device information file and the start-up script list, the
//     programmer's version texts and the firmware file's version;
//  2. the loaded MCU-unit table: unit name and type, pin-contact masks, the
//     device list and the selected device's sub-tables;
//  3. the current state set and tested by the document, the dialogs, the
//     script commands, the link and the result texts.
//
// The document owns the live instance; dialogs and the document's set-up
// work on copies, which are independent of their source (every text and list
// is copied). Device records and lists are handed out as copies, never as
// references into the object.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/McuDevice.h"
#include "device/SubTables.h"
#include "device/TextLineFile.h"
#include "platform/Types.h"

// Defaults of the settings that the device information and the settings in
// force both hold: their start-up and reset values and the settings store's
// default of the key.
inline constexpr BYTE kDefaultClockTimingBps = 3;  // "Clock Timing Bps"
inline constexpr BYTE kDefaultUartBps = 95;        // "Uart Bps": 9600bps
inline constexpr WORD kDefaultGbdUartBps = 96;     // "GBD Uart Bps" (rate / 100)
inline constexpr int kDefaultBaudRate = 9600;      // "Baud Rate"

// The interface to the programmer. The values are the numbers the profile
// ("I/F Type" as a flag) and the environment files use.
enum class InterfaceType { kUsb = 0, kRs232c = 1 };

// One line of "[KVZ-S2 RAM Size Table]": programmer RAM range by RAM-size id.
struct CRamSizeEntry {
  BYTE id = 0;
  DWORD start = 0;  // inclusive programmer RAM addresses
  DWORD end = 0;

  bool operator==(const CRamSizeEntry&) const = default;
};

// One line of "[TBL File name & Mcu Unit Code]": table file by MCU-unit code.
struct CTblFileEntry {
  std::string fileName;  // as written in the file
  int unitCode = 0;

  bool operator==(const CTblFileEntry&) const = default;
};

// One piece of a range split by write unit (CMcuInfo::SplitRangeByUnit).
struct UnitPiece {
  DWORD algorithm = 0;  // only the low byte is sent
  DWORD start = 0;
  DWORD end = 0;        // inclusive

  bool operator==(const UnitPiece&) const = default;
};

// Counters of one counted command kind.
struct CommandCounts {
  std::int32_t executions = 0;       // runs since the last reset
  std::int32_t normal = 0;           // of them ended successfully
  std::int32_t errors = 0;           // of them failed
  std::int32_t totalExecutions = 0;  // runs ever
  std::int32_t totalNormal = 0;
  std::int32_t totalErrors = 0;

  bool operator==(const CommandCounts&) const = default;
};

// Positions in CMcuInfo::commandCounts.
enum CommandCountIndex : int {
  COUNT_ERASE = 0,
  COUNT_READ = 1,
  COUNT_BLANK = 2,
  COUNT_PROGRAM = 3,
  COUNT_VERIFY = 4,
  COUNT_KINDS = 5,
};

// The members of CMcuInfo. They live in this base so that CopyFrom copies
// every one of them (and only then restores the few that a destination
// keeps); a member added here is copied without further code.
struct McuInfoData {
  // Connection selection, ahead of group 1; nothing reads it.
  std::array<int, 4> connectSelection{};

  // ---- Group 1: device information file and versions ----
  std::string infVersion;                      // "[INF Version]"
  std::string minFirmVersion = "0.00.00";      // lowest supported firmware
  std::string maxFirmVersion = "0.00.00";      // highest supported firmware
  int firmwareTimeCheck = 0;                   // "[KVZ-S2 Firmware Time Check]" Enable
  std::vector<CRamSizeEntry> ramSizeTable;
  std::vector<CTblFileEntry> tblFileList;
  int mcuUnitCode = 0;                         // unit code the programmer reported
  std::string tblFileName;                     // table file listed for mcuUnitCode
  std::string tblRefusal;                      // the line LoadTbl refused: path, line, why
  WORD usbProductId = 1;                       // "USB Product ID"
  int mutexCheck = 1;                          // "Mutex check" (0 for OFF)
  BYTE windowMode = 0;                         // 1 maximized, 2 minimized, 0 normal
  std::string startupScript;                   // start-up script list's script
  int hasStartupScript = 0;
  BYTE ramSizeId = 0;                          // programmer RAM-size id (not reset)
  std::string systemVersion;                   // programmer system version
  std::string monitorVersion;                  // programmer monitor (firmware) version
  std::string firmFileVersion;                 // version stored in the firmware file
  DWORD firmFileTime = 0;                      // firmware file time, packed (not reset)
  int hasFirmFile = 0;
  InterfaceType interfaceType = InterfaceType::kUsb;
  BYTE comPort = 0;
  int baudRate = kDefaultBaudRate;
  DWORD ramStart = 0;                          // selected programmer RAM range
  DWORD ramEnd = 0;
  DWORD ramDataEnd = 0;                        // last RAM address usable for data
  DWORD ramViewStart = 0;                      // RAM range shown by views and dialogs
  DWORD ramViewEnd = 0;

  // ---- Group 2: MCU-unit table ----
  std::string tblVersion;                      // "[TBL Version]" (kept by the resets)
  std::string unitName;                        // "Unit name" (kept)
  int unitTypeSerial = 0;                      // "Unit type" SERIAL (kept)
  int hasPinContact = 0;                       // the file has "[Pin Contact]"
  std::string dataContactText;                 // "Data contact"
  WORD dataContactMask = 0;                    // pins D0..D15
  std::string addressContactText;              // "Address contact"
  DWORD addressContactMask = 0;                // pins A0..A21
  std::string extAddrContactText;              // "Ext. Addr Contact"
  BYTE extAddrContactMask = 0;                 // pins A22..A29 in bits 0..7
  std::vector<CMcuDevice> devices;             // one record per device, file order
  std::vector<CEraseBlock> eraseBlocks;        // sub-tables of the selected device
  std::vector<CLockBlock> lockBlocks;
  std::vector<CMemArea> memAreas;
  std::vector<CProtectArea> protectAreas;
  std::vector<CProtect4Bit> protect4Bits;

  // ---- Group 3: current state ----
  int selectedDevice = 0;                      // index into devices
  // Offset differences, each pair's first text minus its second (32-bit,
  // wrapping, "NONE" as 0): RAM address = caller's address + difference for
  // the RAM pairs, RAM address = MCU address + difference for the MCU pairs.
  int ramOffsetDiff1 = 0;                      // "Ram Base Addr1" - "Ram Offset Addr1"
  int ramOffsetDiff2 = 0;                      // "Ram Base Addr2" - "Ram Offset Addr2"
  int mcuOffsetDiff1 = 0;                      // "Mcu Base Addr1" - "Mcu Offset Addr1"
  int mcuOffsetDiff2 = 0;                      // "Mcu Base Addr2" - "Mcu Offset Addr2"
  int offsetDumpView = 0;                      // "Offset Dump Vew": on only when 1
  int tVddType = 0;                            // 0 measure the target's VDD, 1 output
  BYTE tVddVoltage = 0;                        // tenths of a volt
  int clockTiming = 0;                         // "Clock Timing"
  BYTE clockTimingBps = kDefaultClockTimingBps;  // "Clock Timing Bps" code 0..5
  BYTE uartBps = kDefaultUartBps;                // "Uart Bps" divisor code
  int lockType = 0;
  int mcuClock = 0;
  std::string idCode;                          // ID code typed by the user
  int idInputFormat = 0;                       // 0 characters, else hex digits
  int defaultIdCode = 0;
  int idAutoCheck = 0;
  int bootDownloadReady = 0;
  int bootSetupReady = 0;                      // not reset
  std::string envFilePath;                     // environment file last written
  int offsetBlockPending = 0;
  int settingDone = 0;                         // last set-up ended without error
  double measuredVdd = 0.0;                    // volts, measured at device entry
  int hasOsdArea = 0;
  int gbdClockType = 0;                        // 1 internal clock, else external
  BYTE gbdClockMode = 0;
  int gbdInputClock = 0;                       // units of 10 kHz
  BYTE gbdMultiplierNumber = 0;
  BYTE gbdMainMultiplier = 0;
  BYTE gbdPeripheralMultiplier = 0;
  WORD gbdUartBps = kDefaultGbdUartBps;  // rate / 100
  std::string gbdMainMultiplierText = "0";
  std::string gbdPeripheralMultiplierText = "0";
  int romProtectSelected = 0;
  int hasProtectRange = 0;
  WORD romProtectBits = 0;
  std::string protectListText;                 // " %08XH-%08XH\n" per protected range
  std::array<CommandCounts, COUNT_KINDS> commandCounts{};  // Erase, Read, Blank, Program, Verify
  std::string workFolder = "NONE";             // script "Work folder"
  int errorProcess = 0;                        // 0 disregard, 1 detect
  int quitOnError = 0;
  int timeOn = 1;                              // log headers show elapsed seconds
  int newerFirmware = 0;                       // firmware 1.00.16 or later
  int sumVerifyPending = 0;                    // script "SUM VERIFY"
  int sumVerifyValue = 0;
  int dwordChecksum = 0;                       // "Dword Check Sum"
  int closeDumpRequest = 0;                    // not reset
  int deviceCheckOff = 0;                      // script "DEVICE CHECK OFF"
  int idCheckNeeded = 0;                       // an ID collation is pending
  int userBootEraseAllowed = 0;

  // Further current-state words of the document's operations, the dialogs,
  // the link's device-entry and check procedures and the result texts.
  // ResetSettings clears them (lastEntryArea to 0xFF); Init clears
  // dialogStateFlag; CopyFrom copies them except deviceEntryOn, memAreaCount
  // and dialogStateFlag.
  int deviceEntryOn = 0;                       // 1 while device entry is on
  BYTE selectedArea = 0;                       // 0 NORMAL, 1 BOOT, 2 both
  BYTE blankType = 0;                          // 0 normal, 1 high-speed, 2 all-block
  BYTE verifyType = 0;                         // 0 normal, 1 high-speed
  int hiSpeedBlank = 0;                        // "High speed Blank check"
  int allBlockBlank = 0;                       // "All Block Blank check"
  int hiSpeedVerify = 0;                       // "High speed Verify check"
  int inputParamSave = 0;                      // "Input parameter is always saved."
  int checksumCompound = 0;                    // "Checksum Comp.type"
  int romProtectType = 0;                      // "ROM Protect type"
  BYTE contactDefectCount = 0;                 // defective used pins (pin-contact check)
  int logPerBlock = 0;                         // one log line per block
  int memAreaCount = 0;                        // memory areas of the selected device
  BYTE lastEntryArea = 0xFF;                   // area of the last per-block entry, 0xFF none
  BYTE dialogStateFlag = 0;                    // cleared by the dialog defaults
};

class CMcuInfo : public McuInfoData {
 public:
  CMcuInfo();
  CMcuInfo(const CMcuInfo& source);
  CMcuInfo& operator=(const CMcuInfo& source) { return CopyFrom(source); }
  virtual ~CMcuInfo();

  // ---------------------------------------------------------------------
  // Lifecycle, copy and resets
  // ---------------------------------------------------------------------
  void Init();
  // Copies every member of the three groups (texts by value, lists element
  // by element), except those that the destination keeps: firmFileTime,
  // protectAreas, bootSetupReady, hasOsdArea, deviceEntryOn, memAreaCount
  // and dialogStateFlag.
  CMcuInfo& CopyFrom(const CMcuInfo& source);

  void ResetSelection();
  void ClearSelection();
  void ResetInfData();
  void ResetScriptName();
  void ResetTable();
  void ResetSettings();
  void ClearDevices();
  void ClearEraseBlocks();
  void ClearLockBlocks();
  void ClearMemAreas();
  void ClearProtectAreas();
  void ClearProtect4Bits();

  // Gives every field of the record its default.
  static void ResetDeviceRecord(CMcuDevice& record);

  // ---------------------------------------------------------------------
  // List getters: empty the caller's list, copy every element into it;
  // true when the result is not empty.
  // ---------------------------------------------------------------------
  bool GetRamSizeTable(std::vector<CRamSizeEntry>& out) const;
  bool GetTblFileList(std::vector<CTblFileEntry>& out) const;
  bool GetDevices(std::vector<CMcuDevice>& out) const;
  bool GetEraseBlocks(std::vector<CEraseBlock>& out) const;
  bool GetLockBlocks(std::vector<CLockBlock>& out) const;
  bool GetMemAreas(std::vector<CMemArea>& out) const;
  bool GetProtectAreas(std::vector<CProtectArea>& out) const;
  bool GetProtect4Bit(std::vector<CProtect4Bit>& out) const;

  // ---------------------------------------------------------------------
  // Record access
  // ---------------------------------------------------------------------
  // Copy of record `device`; an index outside the device list gives a
  // record with the reset defaults.
  CMcuDevice GetDevice(int device) const;
  int GetDeviceCount() const { return static_cast<int>(devices.size()); }
  // Bits per memory cell for the dump view, from the selected device's dump
  // mode: WORD 16, 9BIT 9, 10BIT 10, any other 8.
  BYTE GetDumpBitWidth() const;

  // Text getters: a copy of one member.
  std::string GetInfVersion() const;
  std::string GetTableFileName() const;       // tblFileName
  std::string GetTableVersion() const;        // tblVersion
  std::string GetSystemVersion() const;
  std::string GetMonitorVersion() const;
  std::string GetFirmFileVersion() const;
  std::string GetMcuUnitName() const;         // unitName
  std::string GetIdCode() const;
  std::string GetBasePath() const;            // workFolder
  std::string GetStartupScript() const;
  std::string GetGbdMainMultiplierText() const;
  std::string GetGbdPeripheralMultiplierText() const;
  std::string GetProtectListText() const;
  std::string GetEnvFilePath() const;

  // ---------------------------------------------------------------------
  // Device information file, start-up script list and firmware file
  // (readers fill group 1). A failed read leaves its message through
  // ReportErrorText (device/ErrorText.h) for the application's "Error:" box.
  // ---------------------------------------------------------------------
  bool ReadSystemInf();
  bool ReadScriptInf();
  bool ReadFirmwareFileInfo();

  // ---------------------------------------------------------------------
  // Device queries
  // ---------------------------------------------------------------------
  std::string GetMinFirmVersion() const;
  std::string GetMaxFirmVersion() const;
  bool IsFirmwareSupported() const;
  bool IsFirmwareUpdatable() const;
  void CheckFirmwareFeatures();
  bool SelectRamSize(int ramSizeIdentifier);
  std::string GetTblFileName(int unitCode) const;
  int FindDevice(const std::string& name) const;
  static std::string AreaKindFromRomType(const std::string& romTypeText);
  BYTE GetQzRomMode(WORD command, int area) const;
  BYTE GetUnitAlgorithm(WORD command, int area, BYTE unit) const;
  void SplitRangeByUnit(DWORD start, DWORD end, WORD command, int area, BYTE unit,
                        std::vector<UnitPiece>& pieces) const;
  void SetRomProtectSelection(DWORD status);

  // ---------------------------------------------------------------------
  // MCU-unit table file
  // ---------------------------------------------------------------------
  // 0 loaded, 160 file missing or not opened, 161 a required part missing.
  int LoadTbl(const std::string& fileName);
  std::string GetTblPath(const std::string& fileName) const;
  static int LookupTblKeyword(std::string_view text);
  static DWORD ParsePinPattern(std::string_view text);

  bool ReadTblVersion(TextLineFile& file);
  bool ReadUnitSection(TextLineFile& file);
  bool ReadPinContact(TextLineFile& file);
  bool ReadDevices(TextLineFile& file);
  void ReadMcuSection(TextLineFile& file, CMcuDevice& record);
  void ReadGenericBootDevice(TextLineFile& file, CMcuDevice& record);
  void ReadCommandSection(TextLineFile& file, CMcuDevice& record, int sectionId);

  // Command setters: store the value into the group that the section id
  // selects; an id whose group lacks the member changes nothing.
  static void SetCommandMode(CMcuDevice& record, const std::string& value, int sectionId);
  static void SetCommandPins(CMcuDevice& record, DWORD pins, int sectionId);
  static void OrCommandPins(CMcuDevice& record, DWORD bits, int sectionId);
  static void SetCommandAlgorithm(CMcuDevice& record, DWORD value, int sectionId);
  static void SetAllEraseAlgorithm(CMcuDevice& record, DWORD value, int sectionId);
  static void SetBlockEraseAlgorithm(CMcuDevice& record, DWORD value, int sectionId);
  static void SetManualErase(CMcuDevice& record, int value, int sectionId);
  static void SetFQzErase(CMcuDevice& record, int value, int sectionId);
  static void SetFQzProtectEraseCode(CMcuDevice& record, DWORD value, int sectionId);
  static void SetCommandVdd(CMcuDevice& record, int value, int sectionId);
  static void SetCommandVpp(CMcuDevice& record, int value, int sectionId);
  static void SetCommandVdd2(CMcuDevice& record, int value, int sectionId);
  static void SetCommandVpp2(CMcuDevice& record, int value, int sectionId);
  static void SetFourBitMcuSum(CMcuDevice& record, int value, int sectionId);
  static void SetQzRomMode(CMcuDevice& record, BYTE value, int sectionId);
  static void SetUnitAlgorithm(CMcuDevice& record, DWORD value, int unit, int sectionId);
  static void SetBlankAddress(CMcuDevice& record, DWORD start, DWORD end, int sectionId);

  // ---------------------------------------------------------------------
  // Per-device sub-tables
  // ---------------------------------------------------------------------
  // 0, or 160 when the table file is missing or cannot be opened.
  int LoadDeviceTables(const std::string& fileName);
  bool LoadProtectAreas(const std::string& fileName, const std::string& deviceName);

  bool ScanMemAreas(TextLineFile& file, const std::string& deviceName);
  bool ScanEraseBlocks(TextLineFile& file, const std::string& deviceName);
  bool ScanLockBlocks(TextLineFile& file, const std::string& deviceName);
  bool ScanProtectAreas(TextLineFile& file, const std::string& deviceName);
  bool ScanProtect4Bit(TextLineFile& file, const std::string& deviceName);
  bool ReadMemAreas(TextLineFile& file);
  bool ReadEraseBlocks(TextLineFile& file);
  bool ReadLockBlocks(TextLineFile& file);
  bool ReadProtectAreas(TextLineFile& file);
  bool ReadProtect4Bit(TextLineFile& file);

  // ---------------------------------------------------------------------
  // Device-record accessors: one field of record `device`. An index
  // outside the device list reads a record with the reset defaults.
  // ---------------------------------------------------------------------
  // Device part.
  std::string GetDeviceName(int device) const;
  std::string GetRomType(int device) const;
  std::string GetAreaKind(int device) const;
  bool HasVddInput(int device) const;
  int GetVddOutput(int device) const;
  int GetVppOutput(int device) const;
  int GetVddIndex(int device) const;
  int GetVppIndex(int device) const;
  DWORD GetNormalStart(int device) const;
  DWORD GetNormalEnd(int device) const;
  DWORD GetNormal2Start(int device) const;
  DWORD GetNormal2End(int device) const;
  DWORD GetBootStart(int device) const;
  DWORD GetBootEnd(int device) const;
  DWORD GetOsdStart(int device) const;
  DWORD GetOsdEnd(int device) const;
  // Derived ranges: lower start and higher end of NORMAL and OSD, and of
  // NORMAL and NORMAL address2 (unsigned comparison).
  DWORD GetNormalOsdStart(int device) const;
  DWORD GetNormalOsdEnd(int device) const;
  DWORD GetNormalAreaStart(int device) const;
  DWORD GetNormalAreaEnd(int device) const;
  DWORD GetNormalOffset(int device) const;
  DWORD GetBootOffset(int device) const;
  // Offset pairs: "RAM Offset" (pair 1) and "RAM Offset Ext" (pair 2) give
  // the programmer-RAM address and the address that the file and the dump
  // use; "MCU Offset" and "MCU Offset Ext" the RAM address and the MCU
  // address. Each pair's difference is its first value minus its second.
  bool HasSecondOffsetPair(int device) const;
  DWORD GetRamOffsetFrom1(int device) const;
  DWORD GetRamOffsetTo1(int device) const;
  DWORD GetRamOffsetFrom2(int device) const;
  DWORD GetRamOffsetTo2(int device) const;
  DWORD GetMcuOffsetRam1(int device) const;
  DWORD GetMcuOffsetMcu1(int device) const;
  DWORD GetMcuOffsetRam2(int device) const;
  DWORD GetMcuOffsetMcu2(int device) const;
  DWORD GetEntryAlgorithm1(int device) const;
  DWORD GetEntryAlgorithm2(int device) const;
  bool HasClockTiming(int device) const;
  bool HasClockTimingHL(int device) const;
  BYTE GetDefaultClockTiming(int device) const;
  BYTE GetMaxClockSpeed(int device) const;
  bool HasClockAtmMode(int device) const;
  BYTE GetMaxAtmBps(int device) const;
  int GetLockType(int device) const;
  bool HasMcuClock(int device) const;
  bool HasIdWritingCheck(int device) const;
  bool HasParallelCheck(int device) const;
  BYTE GetDumpMode(int device) const;
  int GetEndianMode(int device) const;
  bool HasTResetOutput(int device) const;
  BYTE GetUploadHexType(int device) const;
  bool HasMacroEntryCtrl(int device) const;
  bool GetAutoExchange(int device) const;
  bool CanRamExchange(int device) const;
  BYTE GetChecksumType(int device) const;
  bool CanCompoundChecksums(int device) const;
  BYTE GetVddInOutType(int device) const;
  bool CanDeviceEntry(int device) const;
  bool HasProtectBitWrite(int device) const;
  DWORD GetReadProtectAddress(int device) const;
  WORD GetReadProtectBit(int device) const;
  bool Has4BitProtectCheck(int device) const;
  bool Has4BitProtectCheck2(int device) const;
  DWORD Get4BitProtectAddress(int device) const;
  DWORD Get4BitProtectAddress2(int device) const;
  BYTE Get4BitProtectAlgorithm(int device) const;
  WORD Get4BitProtectBit(int device) const;
  bool HasMapFile(int device) const;
  std::string GetMapFileName(int device) const;
  DWORD GetMapRamAddress(int device) const;
  DWORD GetMapRamEnd(int device) const;
  bool HasMemoryCount(int device) const;
  DWORD GetMemoryCountAddressD31_24(int device) const;
  DWORD GetMemoryCountAddressD23_16(int device) const;
  DWORD GetMemoryCountAddressD15_8(int device) const;
  DWORD GetMemoryCountAddressD7_0(int device) const;
  std::string GetPnc1Label(int device) const;
  std::string GetPnc2Label(int device) const;
  std::string GetPnc3Label(int device) const;
  std::string GetPnc4Label(int device) const;
  std::string GetPnc5Label(int device) const;
  std::string GetEresLabel(int device) const;

  // "[Generic Boot Device]".
  bool HasGenericBootDevice(int device) const;
  DWORD GetGbdDeviceCode(int device) const;
  BYTE GetGbdClockType(int device) const;
  BYTE GetGbdClockMode1(int device) const;
  BYTE GetGbdClockMode2(int device) const;
  bool HasGbdMainMultiplier(int device) const;
  std::string GetGbdMainMultiplier(int device) const;
  bool HasGbdPeripheralMultiplier(int device) const;
  std::string GetGbdPeripheralMultiplier(int device) const;
  bool HasGbdClockAtmMode(int device) const;
  BYTE GetGbdMaxAtmBps(int device) const;

  // Command sections: presence, algorithm, mode and extras.
  bool CanErase(int device) const;
  DWORD GetEraseNormalAllAlgorithm(int device) const;
  DWORD GetEraseNormalBlockAlgorithm(int device) const;
  DWORD GetEraseBootBlockAlgorithm(int device) const;

  bool CanReadBlankVerify(int device) const;
  DWORD GetReadNormalAlgorithm(int device) const;
  std::string GetReadNormalMode(int device) const;
  BYTE GetReadNormalQzRomMode(int device) const;
  BYTE GetReadNormalUnit1Algorithm(int device) const;
  BYTE GetReadNormalUnit4Algorithm(int device) const;
  BYTE GetReadNormalUnit8Algorithm(int device) const;
  std::string GetReadBootMode(int device) const;
  BYTE GetReadBootQzRomMode(int device) const;
  BYTE GetReadBootUnit1Algorithm(int device) const;
  BYTE GetReadBootUnit4Algorithm(int device) const;
  BYTE GetReadBootUnit8Algorithm(int device) const;

  bool CanProgram(int device) const;
  DWORD GetProgramNormalAlgorithm(int device) const;
  std::string GetProgramNormalMode(int device) const;
  BYTE GetProgramNormalQzRomMode(int device) const;
  BYTE GetProgramNormalUnit1Algorithm(int device) const;
  BYTE GetProgramNormalUnit4Algorithm(int device) const;
  BYTE GetProgramNormalUnit8Algorithm(int device) const;
  std::string GetProgramBootMode(int device) const;
  BYTE GetProgramBootQzRomMode(int device) const;
  BYTE GetProgramBootUnit1Algorithm(int device) const;
  BYTE GetProgramBootUnit4Algorithm(int device) const;
  BYTE GetProgramBootUnit8Algorithm(int device) const;

  std::string GetShortReadMode(int device) const;
  BYTE GetShortProgramAlgorithm(int device) const;
  std::string GetShortProgramMode(int device) const;
  BYTE GetMemSetNormalAlgorithm(int device) const;

  bool CanBlockSet(int device) const;
  DWORD GetBlockSetNormalAlgorithm(int device) const;
  DWORD GetBlockSetBootAlgorithm(int device) const;

  bool CanBpSet(int device) const;
  BYTE GetBpSetNormalAlgorithm(int device) const;
  BYTE GetBpSetBootAlgorithm(int device) const;

  bool HasIdCode(int device) const;
  DWORD GetIdCodeAddress(int device) const;
  DWORD GetIdCodeSize(int device) const;
  BYTE GetIdType(int device) const;
  bool HasIdAutoCheck(int device) const;
  bool HasIdBusyTimeoutCheck(int device) const;

  bool CanBootRead(int device) const;
  DWORD GetBootReadAlgorithm(int device) const;
  std::string GetBootReadMode(int device) const;

  DWORD GetBootDownloadAddress(int device) const;
  std::string GetBootDownloadFile(int device) const;

  bool CanCheckSumRead(int device) const;
  DWORD GetCheckSumReadAddress(int device) const;
  bool CanChecksumProgram(int device) const;
  DWORD GetCheckSumProgramAddress(int device) const;

  bool CanCrcSumRead(int device) const;
  std::string GetCrcSumReadMode(int device) const;
  bool CanBootSumRead(int device) const;
  WORD GetBootSumReadAlgorithm(int device) const;
  std::string GetBootSumReadMode(int device) const;
  std::string GetOnesCompSumReadMode(int device) const;

  bool CanHiSpeedVerify(int device) const;
  BYTE GetHiSpeedVerifyType(int device) const;

  bool CanBootBlank(int device) const;
  std::string GetBootBlankMode(int device) const;
  bool CanAllBlockBlank(int device) const;
  std::string GetAllBlockBlankMode(int device) const;

  // Command sections: pins and voltages.
  DWORD GetEraseNormalPins(int device) const;
  int GetEraseNormalVdd(int device) const;
  int GetEraseNormalVpp(int device) const;
  int GetEraseNormalVdd2(int device) const;
  int GetEraseNormalVpp2(int device) const;
  DWORD GetEraseBootPins(int device) const;
  int GetEraseBootVdd(int device) const;
  int GetEraseBootVpp(int device) const;
  int GetEraseBootVdd2(int device) const;
  int GetEraseBootVpp2(int device) const;
  DWORD GetReadNormalPins(int device) const;
  int GetReadNormalVdd(int device) const;
  int GetReadNormalVpp(int device) const;
  int GetReadNormalVdd2(int device) const;
  int GetReadNormalVpp2(int device) const;
  DWORD GetReadBootPins(int device) const;
  int GetReadBootVdd(int device) const;
  int GetReadBootVpp(int device) const;
  int GetReadBootVdd2(int device) const;
  int GetReadBootVpp2(int device) const;
  DWORD GetProgramNormalPins(int device) const;
  int GetProgramNormalVdd(int device) const;
  int GetProgramNormalVpp(int device) const;
  int GetProgramNormalVdd2(int device) const;
  int GetProgramNormalVpp2(int device) const;
  DWORD GetProgramBootPins(int device) const;
  int GetProgramBootVdd(int device) const;
  int GetProgramBootVpp(int device) const;
  int GetProgramBootVdd2(int device) const;
  int GetProgramBootVpp2(int device) const;
  DWORD GetBlockSetNormalPins(int device) const;
  int GetBlockSetNormalVdd(int device) const;
  int GetBlockSetNormalVpp(int device) const;
  int GetBlockSetNormalVdd2(int device) const;
  int GetBlockSetNormalVpp2(int device) const;
  DWORD GetBlockSetBootPins(int device) const;
  int GetBlockSetBootVdd(int device) const;
  int GetBlockSetBootVpp(int device) const;
  int GetBlockSetBootVdd2(int device) const;
  int GetBlockSetBootVpp2(int device) const;
  DWORD GetBpSetNormalPins(int device) const;
  int GetBpSetNormalVdd(int device) const;
  int GetBpSetNormalVpp(int device) const;
  int GetBpSetNormalVdd2(int device) const;
  int GetBpSetNormalVpp2(int device) const;
  DWORD GetBpSetBootPins(int device) const;
  int GetBpSetBootVdd(int device) const;
  int GetBpSetBootVpp(int device) const;
  int GetBpSetBootVdd2(int device) const;
  int GetBpSetBootVpp2(int device) const;
  int GetIdVdd(int device) const;
  int GetIdVpp(int device) const;
  // Sections whose VDD and VPP come only from the "[MCU]" "VDD output" and
  // "VPP output".
  int GetBootReadVdd(int device) const;
  int GetBootReadVpp(int device) const;
  int GetBootDownloadVdd(int device) const;
  int GetBootDownloadVpp(int device) const;
  int GetBootVersionVdd(int device) const;
  int GetBootVersionVpp(int device) const;
  int GetCrcSumReadVdd(int device) const;
  int GetCrcSumReadVpp(int device) const;
  int GetBootSumReadVdd(int device) const;
  int GetBootSumReadVpp(int device) const;
  int GetOnesCompSumReadVdd(int device) const;
  int GetOnesCompSumReadVpp(int device) const;
  int GetBootBlankVdd(int device) const;
  int GetBootBlankVpp(int device) const;
  int GetAllBlockBlankVdd(int device) const;
  int GetAllBlockBlankVpp(int device) const;

 private:
  // Record `device` in place, or the record with the reset defaults when the
  // index lies outside the device list.
  const CMcuDevice& DeviceAt_(int device) const;

  // The INF readers; FALSE with the text for the error-text sink.
  bool ReadSystemInf_(std::string& errorText);
  bool ReadScriptInf_(std::string& errorText);
};
