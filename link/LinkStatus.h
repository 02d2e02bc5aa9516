#pragma once
// The status word of the programmer link: 32-bit; below 0x100 success (the
// low byte may carry a detail), otherwise bits 8 and up are the error class
// and bits 0 to 7 the detail. After a reply has passed its checks the
// status word is the reply's 16-bit status, so every class the programmer
// reports reaches the caller unchanged. These are the values that the link
// itself sets.
#include "platform/Types.h"

// First value that is not success.
inline constexpr DWORD kStatusFirstError = 0x100;
inline constexpr bool IsStatusSuccess(DWORD status) { return status < kStatusFirstError; }
inline constexpr DWORD StatusClass(DWORD status) { return status >> 8; }
inline constexpr DWORD StatusDetail(DWORD status) { return status & 0xFF; }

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

// Results that command methods set.
inline constexpr DWORD kStatusNoEraseBlock = 0x5400;
inline constexpr DWORD kStatusBlockReadProtected = 0x5600;
inline constexpr DWORD kStatusSumMismatch = 0x5E00;
inline constexpr DWORD kStatusContactDefects = 0x5F00;
inline constexpr DWORD kStatusUnitMismatch = 0xC000;     // MCU unit code mismatch
inline constexpr DWORD kStatusReadProtection = 0xD000;   // read protection found
inline constexpr DWORD kStatusCrcMismatch = 0xD100;
inline constexpr DWORD kStatusChecksumMismatch = 0xD200;
inline constexpr DWORD kStatusComplementSumMismatch = 0xD300;

// Class 0xFFFF: cancelled by the user; shows no message.
inline constexpr DWORD kStatusCancelled = 0xFFFF00;
