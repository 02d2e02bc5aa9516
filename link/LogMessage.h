#pragma once
// Result texts of the programmer commands: the three code tables, their
// look-ups, and the one result-text object `theLogMessage` that every
// command's result builder fills for the log window.
//
// Every text of the tables is a printf-style format. The builders format
// only these constant texts and their own, always through the safe
// formatter: texts from files, the user or the programmer go in as values.
#include <cstddef>
#include <string>

#include "link/CommandParams.h"
#include "platform/Types.h"

class CMcuInfo;
struct MemoryCountSettings;

// One row of a code table: an operation code, a completion status or an
// error class, and its format text.
struct CodeTextEntry {
  DWORD code;
  const char* text;
};

extern const CodeTextEntry LogHeaderTable[64];
extern const CodeTextEntry LogResultTable[59];
extern const CodeTextEntry ErrorMessageTable[73];

// Header format of an operation code; empty and false when no row holds it.
bool GetLogHeaderFormat(std::string& out, DWORD code);
// Completion text of a code followed by "\n"; empty and false when absent.
bool GetLogResultFormat(std::string& out, DWORD code);
// Error message of a class followed by "\n". A class without a row gives the
// text of class 0x99 (" The other error (%02X)") and false.
bool GetErrorMessageFormat(std::string& out, DWORD code);
bool GetErrorMessageFormat(std::string* out, DWORD code);

// The error message of a status word: the text of class status >> 8 with the
// detail byte (status & 0xFF) in its first placeholder when that placeholder
// is a number; any further placeholder prints empty or 0.
// The error message of a line failure (classes 0xB0 to 0xB7) carries the
// reason in force on a line of its own.
std::string ErrorTextOfStatus(DWORD status);

// Why the programmer could not be reached over its port in the exchange
// that failed last (the port hung up and cannot be opened again, or the
// programmer does not answer on it once opened again); "" for none. The
// link sets it and empties it when its next exchange begins.
void SetLineFailureReason(const std::string& reason);

class CLogMessage {
 public:
  CLogMessage() = default;
  virtual ~CLogMessage();

  // text = header, then error when it is not empty, else result.
  void Compose();
  // Empties all four texts.
  void Clear();

  // "BOOT" for 1, "NORMAL" for every other value.
  static std::string GetAreaName(int area);

  // A failed command that has no result text of its own: the four texts are
  // replaced by the error message of the status (nothing when the status is
  // below 0x100), so that no text of an earlier command is left behind.
  void FormatError(DWORD status);

  // --- Result builders: each replaces all four texts and composes. ---
  // A builder that reads the device information (the time display, the
  // selected device, the sum width, ...) takes it after the status word:
  // the live one of the caller, the link's host's or the document's.
  void FormatEnvironment(DWORD status, const CMcuInfo& info);
  void FormatOffsetSetting(DWORD code, DWORD status, DWORD ramBase1, DWORD ramOffset1,
                           DWORD ramBase2, DWORD ramOffset2, DWORD mcuBase1, DWORD mcuOffset1,
                           DWORD mcuBase2, DWORD mcuOffset2, int dumpView);
  void FormatChecksum(int mode, DWORD status, const CMcuInfo& info, DWORD sum, DWORD start,
                      DWORD end, int seconds);
  void FormatRamCopy(DWORD status, const CMcuInfo& info, DWORD start, DWORD end, DWORD destination,
                     int seconds);
  void FormatRamMove(DWORD status, const CMcuInfo& info, DWORD start, DWORD end, DWORD destination,
                     int seconds);
  void FormatRamClear(DWORD status, const CMcuInfo& info, int seconds);
  void FormatRamFind(int mode, DWORD status, const CMcuInfo& info, DWORD start, DWORD end,
                     DWORD data, DWORD foundAddress, int seconds);
  void FormatRamFill(int mode, DWORD status, const CMcuInfo& info, DWORD start, DWORD end,
                     DWORD data, int seconds);
  void FormatMemoryRead(DWORD status, const CMcuInfo& info, DWORD address,
                        const std::string& dataText, DWORD mask, int seconds = 0);
  void FormatMemoryWrite(DWORD status, const CMcuInfo& info, DWORD address, DWORD data, DWORD mask,
                         int seconds = 0);
  void FormatMemoryCountSetting(DWORD status, int dataLength, int countMethod,
                                const DWORD addresses[4], const BYTE counters[4]);
  // The record's D31-24 .. D7-0 addresses and bytes in that order.
  void FormatMemoryCountSetting(DWORD status, const MemoryCountSettings& counter);
  void FormatRamExchange(DWORD status, const CMcuInfo& info, DWORD start, DWORD end, int seconds);
  void FormatDump(DWORD status);
  void FormatDownload(DWORD status, const CMcuInfo& info, const std::string& fileName, int seconds);
  void FormatUpload(DWORD status, const CMcuInfo& info, const std::string& fileName, int hexType,
                    DWORD start, DWORD end, int seconds);
  void FormatDeviceEntry(DWORD status, const CMcuInfo& info, int flags, DWORD entryAddress,
                         DWORD algorithm);
  // Bit 0 of flags set: entry off. The entry address and algorithm that the
  // link passes along are not shown. A success sets the ID-check flag of the
  // device information (status 0x06 clears it).
  void FormatDeviceEntryOnOff(DWORD status, CMcuInfo& info, int flags, DWORD entryAddress = 0,
                              DWORD algorithm = 0);
  // A program defect (class 0x50) is the text of the erase's zero write,
  // "00h program defect"; the caller that holds the link turns its status
  // word into kStatusZeroWriteDefect.
  void FormatErase(DWORD status, const CMcuInfo& info, int area, const std::string& description,
                   int seconds);
  void FormatDebugErase(DWORD status, const CMcuInfo& info, DebugEraseParams& params);
  void FormatEraseBlocks(DWORD status, const CMcuInfo& info, int area,
                         const std::string& description, const std::string& erasedBlocks,
                         const std::string& errorBlocks, int seconds);
  void FormatRead(DWORD status, const CMcuInfo& info, CommandParams& params, bool blockForm);
  void FormatDebugRead(DWORD status, const CMcuInfo& info, DebugCommandParams& params);
  void FormatBlankCheck(DWORD status, const CMcuInfo& info, CommandParams& params, bool blockForm);
  void FormatDebugBlankCheck(DWORD status, const CMcuInfo& info, DebugCommandParams& params);
  // code: 0x8220 verify, 0x8221 checksum, 0x8222 CRC sum, 0x8223 1's
  // complement, 0x8224 all-block checksum verify.
  void FormatVerify(DWORD status, const CMcuInfo& info, CommandParams& params, bool blockForm,
                    DWORD code = 0x8220);
  void FormatDebugVerify(DWORD status, const CMcuInfo& info, DebugCommandParams& params);
  void FormatProgram(DWORD status, const CMcuInfo& info, CommandParams& params, bool blockForm);
  void FormatDebugProgram(DWORD status, const CMcuInfo& info, DebugCommandParams& params);
  // Prints the seconds passed, whatever the time display says.
  void FormatDeviceMacro(DWORD status, DWORD start, DWORD end, int area, int seconds);
  void FormatBlockSet(DWORD status, const CMcuInfo& info, int area, int mode,
                      const std::string& typeText, DWORD lockStatus, int seconds);
  void FormatDebugBlockSet(DWORD status, const CMcuInfo& info, DebugBitSetParams& params);
  void FormatBootRead(DWORD status, const CMcuInfo& info, DWORD start, DWORD end, DWORD checksum,
                      int seconds);
  void FormatBootDownload(DWORD status, const CMcuInfo& info, const std::string& fileName,
                          DWORD ramAddress, int seconds);
  void FormatBootVersion(DWORD status, const CMcuInfo& info, const std::string& versionText,
                         int seconds);
  void FormatStatusRead(DWORD status, const CMcuInfo& info, DWORD srd, int seconds);
  void FormatProtectBitWrite(DWORD status, const CMcuInfo& info);
  void FormatChecksumRead(DWORD status, const CMcuInfo& info, DWORD sum, int seconds);
  void FormatChecksumProgram(DWORD status, const CMcuInfo& info, DWORD start, DWORD end, DWORD sum,
                             int seconds);
  void FormatSumRead(DWORD status, const CMcuInfo& info, DWORD sum, int seconds);
  void FormatCustomProgram(DWORD status, const CMcuInfo& info, DWORD address, DWORD data,
                           int seconds);
  void FormatCustomRead(DWORD status, const CMcuInfo& info, DWORD address, DWORD data, int seconds);
  void FormatBpBitSet(DWORD status, const CMcuInfo& info, int area, DWORD address, int mode,
                      DWORD bpStatus, int seconds);
  void FormatDebugBpBitSet(DWORD status, const CMcuInfo& info, DebugBitSetParams& params);
  void FormatBpProtectSet(DWORD status, const CMcuInfo& info, int seconds);
  void FormatCrcSumRead(DWORD status, const CMcuInfo& info, DWORD crc, DWORD start, DWORD end,
                        int seconds);
  // Clears the ID-check flag after a success and, for a generic boot device,
  // sets whether the user boot area may be erased.
  void FormatIdCollation(DWORD status, CMcuInfo& info, int seconds);
  void FormatTResetOutput(DWORD status);
  void FormatVersion(DWORD status, const CMcuInfo& info);
  void FormatTargetVdd(DWORD status, const CMcuInfo& info, double volts, int seconds);
  void FormatPinContact(DWORD status, const std::string& dataPins, const std::string& addressPins,
                        const std::string& extAddressPins);
  void FormatOutputVoltage(DWORD status, const CMcuInfo& info, unsigned vdd, unsigned vpp);
  void FormatPncOutput(DWORD status, const CMcuInfo& info, DWORD outputWord);
  void FormatFirmwareProgram(DWORD status, const CMcuInfo& info, int mode, int seconds);

  std::string text;    // the composed text that the log window receives
  std::string header;  // formatted header of the last command
  std::string result;  // formatted completion text (empty after a failure)
  std::string error;   // formatted error message (empty after a success)
};

// The one result-text object of the program.
extern CLogMessage theLogMessage;

// Copies of the offset texts in force ("Ram Base Addr1", "Ram Offset Addr1",
// "Mcu Base Addr1", "Mcu Offset Addr1" of the current settings).
std::string GetRamBaseAddr1();
std::string GetRamOffsetAddr1();
std::string GetMcuBaseAddr1();
std::string GetMcuOffsetAddr1();
