#pragma once
// The status words: 32-bit; below 0x100 success (the low byte may carry a
// detail), otherwise bits 8 and up are the error class and bits 0 to 7 the
// detail. After a reply has passed its checks the status word is the reply's
// 16-bit status, so every class the programmer reports reaches the caller
// unchanged. This is the one list of the status words that the link, the
// document, its jobs, the script and the windows set or look for, with the
// helpers that split a word into class and detail.
#include "platform/Types.h"

// First value that is not success.
inline constexpr DWORD kStatusFirstError = 0x100;
inline constexpr bool IsStatusSuccess(DWORD status) { return status < kStatusFirstError; }
inline constexpr DWORD StatusClass(DWORD status) { return status >> 8; }
inline constexpr DWORD StatusDetail(DWORD status) { return status & 0xFF; }
// TRUE when `status` is of the class of the status word `classWord`.
inline constexpr bool HasStatusClass(DWORD status, DWORD classWord) {
  return StatusClass(status) == StatusClass(classWord);
}

// Exchange and reply checks.
inline constexpr DWORD kStatusSetupFailed = 0xB000;    // no USB device opened; line settings refused
inline constexpr DWORD kStatusReplyTimeout = 0xB100;   // no reply character / packet in time
inline constexpr DWORD kStatusSendFailed = 0xB200;     // serial write, USB send or data-phase write
inline constexpr DWORD kStatusReceiveFailed = 0xB300;  // serial line error persists, queued read failed
inline constexpr DWORD kStatusBadData = 0xB400;        // no "[", no "]", USB receive, raw read, non-hex field
inline constexpr DWORD kStatusBadLength = 0xB500;      // length not 2 * LL + 4; data field missing
inline constexpr DWORD kStatusBadEcho = 0xB600;        // echo differs from the sent frame
inline constexpr DWORD kStatusBadChecksum = 0xB700;    // reply checksum wrong
// The programmer could not be reached over the port (classes 0xB0 to 0xB7).
inline constexpr bool IsLineFailure(DWORD status) {
  return StatusClass(status) >= 0xB0 && StatusClass(status) <= 0xB7;
}

// Parameter errors of command methods (class 0x20).
inline constexpr DWORD kStatusStartNotAllowed = 0x2001;  // start address not allowed
inline constexpr DWORD kStatusEndNotAllowed = 0x2002;    // end address not allowed
inline constexpr DWORD kStatusNoRoom = 0x2003;           // not enough room
inline constexpr DWORD kStatusEndBelowStart = 0x2004;    // end below start, or too long for the command
inline constexpr DWORD kStatusDataTooWide = 0x2005;      // data wider than the device's data width

// Classes the programmer reports that the link and the result texts look at.
inline constexpr DWORD kStatusProgramDefect = 0x5000;  // details: address, RAM and flash data
inline constexpr DWORD kStatusVerifyDefect = 0x5100;   // details: address, RAM and flash data
inline constexpr DWORD kStatusBlankDefect = 0x5200;    // details: address and flash data
inline constexpr DWORD kStatusEraseError = 0x5300;
inline constexpr DWORD kStatusGenericBootError = 0x8000;
inline constexpr DWORD kStatusBootEraseError = 0x8051;
inline constexpr DWORD kStatusBootBlankDefect = 0x8052;
inline constexpr DWORD kStatusBootProgramDefect = 0x8053;
inline constexpr DWORD kStatusIdCollationError = 0x8061;
inline constexpr DWORD kStatusBootSumMismatch = 0x8400;  // the boot download's RAM sum differs

// Results that command methods set.
inline constexpr DWORD kStatusNoEraseBlock = 0x5400;
inline constexpr DWORD kStatusBlockReadProtected = 0x5600;
inline constexpr DWORD kStatusSumMismatch = 0x5E00;
inline constexpr DWORD kStatusContactDefects = 0x5F00;
inline constexpr DWORD kStatusZeroWriteDefect = 0x5D00;  // program defect of the zero write
inline constexpr DWORD kStatusUnitMismatch = 0xC000;     // MCU unit code mismatch
inline constexpr DWORD kStatusReadProtection = 0xD000;   // read protection found
inline constexpr DWORD kStatusCrcMismatch = 0xD100;
inline constexpr DWORD kStatusChecksumMismatch = 0xD200;
inline constexpr DWORD kStatusComplementSumMismatch = 0xD300;

// Statuses the document and its jobs set.
inline constexpr DWORD kStatusOffsetRamAddress = 0x2101;  // RAM address 1 beyond the RAM
inline constexpr DWORD kStatusOffsetRamOffset = 0x2102;   // RAM pair 1 moves past the top
inline constexpr DWORD kStatusOffsetMcuAddress = 0x2201;  // MCU pair 1 RAM address beyond the RAM
inline constexpr DWORD kStatusOffsetMcuOffset = 0x2202;   // MCU pair 1 moves past the top
inline constexpr DWORD kStatusFirmwareOutsideRange = 0x106;  // monitor version not supported
inline constexpr DWORD kStatusUnknownRamSize = 0x107;        // RAM size id not in the table
inline constexpr DWORD kStatusFileMissing = 0xA000;          // " %s was not found."
inline constexpr DWORD kStatusNoTable = 0xA200;  // unit code without table, device not found
inline constexpr DWORD kStatusFileOpenFailed = 0x400000;  // " Opening of file is failed."
// " Format error (00)": a HEX file the download cannot read, a firmware or
// map file that the S-record check refused.
inline constexpr DWORD kStatusHexFormatError = 0x1400;
inline constexpr DWORD kStatusArgumentUnjust = 0xC00100;  // " Argument is unjust."
// " Command is not executed.": also the status of a job that the user
// cancelled (a failure; its result text says so).
inline constexpr DWORD kStatusNotExecuted = 0xC00200;
// " The address appointment is not correct.": a request that names nothing
// to work on reports it instead of sending.
inline constexpr DWORD kStatusAddressNotCorrect = 0xC00400;
inline constexpr DWORD kStatusBadEnvironmentFile = 0xC00500;
inline constexpr DWORD kStatusFirmwareUpdated = 0x1FF00;  // the run ends after an update

// Script errors. The first three are plain statuses whose text the script
// window writes (0xC000 is the word of the unit mismatch too; the script
// window reads it as its own); kScriptRefused is in the shifted form of the
// document's operations, whose text reaches the log another way.
inline constexpr DWORD kScriptInvalidCommand = 0xC000;  // " The invalid command is appointed."
inline constexpr DWORD kScriptBadArgument = 0xC001;     // " Argument is unjust."
inline constexpr DWORD kScriptEntryCompleted = 0xC007;  // " Entry %s is completed."
inline constexpr DWORD kScriptRefused = 0xC00000;       // text of 0xC000, logged at once

// Class 0xFFFF: cancelled by the user; shows no message.
inline constexpr DWORD kStatusCancelled = 0xFFFF00;
