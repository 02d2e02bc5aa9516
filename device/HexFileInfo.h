#pragma once
// Looks at a HEX file without sending anything: lowest data address, number
// of data bytes and their 8-bit sum, and the firmware version text that an
// S-record firmware file carries at 0xFC002A.
#include <cstdint>
#include <string>
#include <string_view>

#include "device/HexRecords.h"
#include "platform/TextFile.h"
#include "platform/Types.h"

class CHexFileInfo {
 public:
  // Results of Scan; meaningful only after a Scan that returned kScanOk.
  DWORD lowestAddress = 0xFFFFFFFF;  // smallest data-record address, 0xFFFFFFFF without data
  BYTE byteSum = 0;                  // sum of all data bytes, modulo 256
  DWORD byteCount = 0;               // data bytes announced by the data records
  // Bytes from the lowest data address to the last data byte, gaps
  // included (0 without data): the room the data takes in programmer RAM.
  std::uint64_t span = 0;

  static constexpr int kScanOk = 0;
  static constexpr int kScanOpenFailed = 0x4000;  // status word 0x400000
  static constexpr int kScanFormatError = 20;     // status word 0x1400

  // Address of the firmware version text and its length.
  static constexpr DWORD kVersionAddress = 0xFC002A;
  static constexpr std::size_t kVersionLength = 7;

  CHexFileInfo() = default;
  virtual ~CHexFileInfo() = default;

  // Intel HEX when the first line begins with ':', Motorola S when with 'S';
  // any other first line (an empty one too) is a format error, and so is
  // any line that the checked reader refuses (device/HexRecords.h): the
  // results then stay unset and `problem` and `problemLine` say what and
  // where. Base records (Intel types 0x02, 0x04 and 0xFF) move the later
  // records as they do in the HEX download.
  int Scan(const std::string& path);
  hexrec::HexProblem problem = hexrec::HexProblem::kNone;
  std::size_t problemLine = 0;

  // From the file's current position (its start) to its end: the seven data
  // characters stored from 0xFC002A on, in S1, S2 and S3 records, or "NONE".
  // The file is left open.
  static std::string ReadVersionString(platform::TextReader& file);

 private:
};
