#pragma once
// Parameter records of the flash operations. The document owns and fills
// them; the programmer link reads and writes the fields named here.
#include <string>
#include <vector>

#include "platform/Types.h"

// One block of a flash operation, built by the document's block-list builder.
struct BlockCommand {
  WORD areaCode = 0;       // memory-area code: NORMAL 0, BOOT 1, OSD1 3, OSD2 4
  DWORD start = 0;
  DWORD end = 0;
  int reentry = 0;         // non-zero: end the entry, wait 500 ms, prepare again
  DWORD ramAddress = 0;
  DWORD pnc = 0x3F00;      // the command's pin pattern
  int vdd = 0;             // tenths of a volt
  int vpp = 0;
  int vdd2 = 0;
  int vpp2 = 0;
  WORD command = 0;        // command code of the operation the block belongs to
};

// The record of one flash operation.
struct CommandParams {
  WORD command = 0;        // operation code
  BYTE eraseType = 0;      // directly after the command code
  DWORD rangeStart = 0;
  DWORD rangeEnd = 0;
  DWORD eraseAddress = 0;
  DWORD eraseLength = 0;
  int zeroWrite = 0;       // 1 selects program type 0x80
  DWORD blockStart = 0;
  DWORD blockEnd = 0;
  DWORD blockRamAddress = 0;
  DWORD blockMapAddress = 0;  // map-file RAM address plus the block RAM address
  int area = 0;            // 0 NORMAL, 1 BOOT
  std::string accessUnit;  // "BYTE" selects two-digit data in result texts
  BYTE writeUnit = 0;      // 4 or 8 select the block forms, 0 the single forms
  BYTE algorithm = 0;
  DWORD dataSum = 0;       // accumulated
  WORD crcRead = 0;
  WORD crcExpected = 0;
  DWORD defectAddress = 0;
  WORD defectFlashData = 0;
  WORD defectRamData = 0;
  DWORD checksumRead = 0;
  DWORD checksumExpected = 0;
  WORD complementSumRead = 0;
  WORD complementSumExpected = 0;
  int elapsedSeconds = 0;  // accumulated
  // Option flags, block count and position and the two texts that dialogs
  // and scripts pass to the document's operations.
  DWORD options = 0;
  int blockCount = 0;
  int blockPosition = 0;
  std::string text1;
  std::string text2;
};

// Explicit-algorithm read, blank check, verify and program.
struct DebugCommandParams {
  DWORD start = 0;
  DWORD end = 0;
  DWORD ramAddress = 0;
  BYTE algorithm = 0;
  DWORD mapAddress = 0;
  int elapsedSeconds = 0;  // written by the link
  DWORD dataSum = 0;       // written
  DWORD defectAddress = 0; // written
  WORD defectFlashData = 0;
  WORD defectRamData = 0;
};

// Explicit-algorithm erase.
struct DebugEraseParams {
  DWORD address = 0;
  BYTE algorithm = 0;
  BYTE eraseType = 0;      // 1 block, any other value all
  int elapsedSeconds = 0;  // written by the link
};

// Explicit-algorithm block set and B.P. bit set.
struct DebugBitSetParams {
  DWORD address = 0;
  BYTE algorithm = 0;
  BYTE mode = 0;
  int elapsedSeconds = 0;  // written by the link
  DWORD resultStatus = 0;  // written: the lock status or the B.P. bit status
};
