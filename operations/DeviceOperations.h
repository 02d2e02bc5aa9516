#pragma once
// Values shared by the document's device operations and their callers (the
// command dialogs, the device macro dialog and the script commands): the
// option bits of CommandParams::options, the five command values of one
// command for one area, the codes of the operations, and the memory
// counter's advance after a device macro.
#include "platform/Types.h"
#include "settings/CurrentSettings.h"

// ---- CommandParams::options ----
// Steps of the device macro (low byte).
inline constexpr DWORD kMacroStepErase = 0x01;
inline constexpr DWORD kMacroStepBlank = 0x02;
inline constexpr DWORD kMacroStepProgram = 0x04;
inline constexpr DWORD kMacroStepVerify = 0x08;
inline constexpr DWORD kMacroStepMask = 0x0F;
// What follows a program, a verify or a device macro.
inline constexpr DWORD kOptionTResetHiZ = 0x100;         // "Hiz -> Hiz": T_RESET Hi-Z afterwards
inline constexpr DWORD kOptionReadProtectWrite = 0x200;  // write the protection bit
inline constexpr DWORD kOptionChecksumProgram = 0x400;   // write the checksum

// ---- Operation codes ----
inline constexpr WORD kOpErase = 0x81;
inline constexpr WORD kOpProgram = 0x83;
inline constexpr WORD kOpBlockSet = 0x84;
inline constexpr WORD kOpIdCollation = 0x85;
inline constexpr WORD kOpBootRead = 0x86;
inline constexpr WORD kOpBootVersion = 0x87;
inline constexpr WORD kOpBootDownload = 0x88;
inline constexpr WORD kOpCustomProgram = 0x8B;  // also the checksum program
inline constexpr WORD kOpCustomRead = 0x8C;     // also the checksum read
inline constexpr WORD kOpBpBitSet = 0x8D;
inline constexpr WORD kOpCrcSumRead = 0x8E;
inline constexpr WORD kOpRead = 0x8200;
inline constexpr WORD kOpSumRead = 0x8201;
inline constexpr WORD kOpBlank = 0x8210;
inline constexpr WORD kOpBlankHiSpeed = 0x8211;
inline constexpr WORD kOpBlankAllBlock = 0x8212;
inline constexpr WORD kOpVerify = 0x8220;
inline constexpr WORD kOpShortRead = 0xB019;
inline constexpr WORD kOpShortProgram = 0xB01A;
inline constexpr WORD kOpDeviceMacro = 0xFFFF;

// Blank types of the blank check (0x82 type byte).
inline constexpr BYTE kBlankTypeNormal = 0x10;

// The five values of one command for one area.
struct CommandParameters {
  DWORD pins = 0x3F00;  // mask << 8 | level
  int vdd = 0;          // tenths of a volt
  int vdd2 = 0;
  int vpp = 0;
  int vpp2 = 0;
};

// The memory counter after a successful device macro (the Device Macro
// dialog's counting): nothing changes unless the counter is used, its
// method is Decimal (10) or Hex (16) and the macro both programs and
// verifies. D7-0 counts up by one; a carry (Decimal: past 99, the byte
// holding two decimal digits; Hex: past FF) moves on to D15-8, D23-16 and
// D31-24 as far as the data length reaches; a carry out of the top byte is
// dropped.
MemoryCountSettings AdvanceMemoryCount(MemoryCountSettings counter, bool counterUsed,
                                       DWORD macroSteps);
