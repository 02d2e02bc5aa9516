#pragma once
// Fields of one line of an Intel HEX or Motorola S-record file, taken the way
// every HEX reader of the program takes them: at fixed character positions,
// each number read with the one hexadecimal reader (leading digits only), no
// record checksum tested, and never a character past the end of the line.
// The scanner, the HEX download and the map-file and firmware senders share
// these; the writers below build well-formed records for uploads and tests.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace hexrec {

// Intel HEX, positions counted from the ':' at position 0:
// byte count at 1 (2 characters), address at 3 (4), type at 7 (2), data at 9.
struct IntelLine {
  DWORD byteCount = 0;    // announced data bytes (J)
  DWORD address = 0;      // the four address digits, without any base
  DWORD type = 0;         // record type
  std::string_view data;  // the 2*J characters at position 9, cut at the line end
};

// Lines shorter than 11 characters carry no record: FALSE.
bool ParseIntelLine(std::string_view line, IntelLine& out);

// Motorola S-record data lines (S1, S2, S3): count at 2 (2 characters),
// address at 4 (4, 6 or 8 characters), data after it.
struct SRecordLine {
  char kind = 0;           // '1', '2' or '3'
  DWORD count = 0;         // record count field
  DWORD address = 0;
  DWORD dataBytes = 0;     // announced data bytes: count minus 3, 4 or 5 (0 when below)
  std::string_view data;   // the data characters, cut at the line end
};

// Lines shorter than 10 characters and records other than S1, S2 and S3: FALSE.
bool ParseSRecordLine(std::string_view line, SRecordLine& out);

// Data bytes present in a data field (a last odd character counts as a byte).
inline std::size_t BytesPresent(std::string_view data) { return (data.size() + 1) / 2; }

// Byte i of a data field: its two characters read as hexadecimal.
BYTE DataByte(std::string_view data, std::size_t i);

// 8-bit sum of the first `count` bytes of a data field (count at most
// BytesPresent).
BYTE SumBytes(std::string_view data, std::size_t count);

// The `width` characters at `pos` of `s` (fewer at the end of the text) read
// with the one hexadecimal reader; the fields above are read with it.
DWORD HexField(std::string_view s, std::size_t pos, std::size_t width);

// Well-formed records with their checksum, upper-case digits, no line end.
std::string IntelRecord(BYTE type, WORD address, const BYTE* data, std::size_t count);
// kind '0'..'9'; the address takes 4, 6 or 8 digits for S1/S9, S2/S8, S3/S7
// (and 4 for S0 and S5).
std::string SRecord(char kind, DWORD address, const BYTE* data, std::size_t count);

// Lines of a text file read in large blocks, for files of many megabytes:
// the same lines as platform::TextReader gives (split at LF, one trailing CR
// removed, a last line without LF included), as views that stay valid until
// the next call.
class LineReader {
 public:
  LineReader() = default;
  ~LineReader() { Close(); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool Next(std::string_view& line);

 private:
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // not cleared: only bytes read are looked at
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
};

}  // namespace hexrec
