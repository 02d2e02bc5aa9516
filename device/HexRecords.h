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
// The same records appended to `out` (for writers of many records).
void AppendIntelRecord(std::string& out, BYTE type, WORD address, const BYTE* data, std::size_t count);
void AppendSRecord(std::string& out, char kind, DWORD address, const BYTE* data, std::size_t count);

// Lines of a text file read in large blocks, for files of many megabytes:
// the same lines as platform::TextReader gives (split at LF, one trailing CR
// removed, a last line without LF included), as views that stay valid until
// the next call.
class LineReader {
 public:
  // `anyLineEnd`: a line also ends at a lone CR (CR LF, LF and CR each end
  // one line), as the HEX readers take their files.
  explicit LineReader(bool anyLineEnd = false) : anyLineEnd_(anyLineEnd) {}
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
  bool anyLineEnd_ = false;
};

// ---- The checked reader of Intel HEX and S-record files ----
//
// Every HEX reader that sends or sums a file's data (the download, the
// scanner of the boot download) reads it through HexFileReader, so they
// agree on every line. The kind of the file is its first line's first
// character, ':' Intel or 'S' Motorola. Then every line is looked at:
// - lines end at CR LF, LF or a lone CR;
// - blanks at the end of a line, blank lines and an end-of-file mark
//   (0x1A) after the last record are skipped;
// - a line of the file's kind is a record: all its characters after the
//   ':' (after the "S" and the type digit) are hexadecimal digits, its
//   length is exactly the one its byte count gives (11 + 2 x count for
//   Intel, 4 + 2 x count for S records), its address and checksum fit in,
//   and the checksum is right;
// - any other line is an error.
// Records after an end record are still read.

enum class HexProblem {
  kNone,
  kOpenFailed,   // the file cannot be opened
  kNoRecord,     // the first line is not a record ("" or another character)
  kNotARecord,   // a line that is not a record of the file's kind
  kTooShort,     // shorter than the smallest record
  kNotHex,       // a character that is not a hexadecimal digit
  kBadType,      // an S record type that does not exist (S4, or no digit)
  kBadCount,     // the byte count does not match the length of the line
  kBadChecksum,  // the record's checksum is wrong
  kAfterEndMark, // a line after the end-of-file mark
};

// What was wrong, for the log: "the checksum is wrong" and the like.
std::string HexProblemText(HexProblem problem);

struct HexRecord {
  bool intel = true;
  // Intel: the record type byte. S records: the type digit's value (0 to 9).
  DWORD type = 0;
  // The address field (Intel: 16 bits, before any base; S: 16, 24 or 32 bits).
  DWORD address = 0;
  // The data bytes as hexadecimal digit pairs (checked), a view into the
  // line that stays valid until the next call.
  std::string_view data;
  DWORD Count() const { return static_cast<DWORD>(data.size() / 2); }
  // An S1, S2 or S3 record, or an Intel record of type 0x00 or 0x81.
  bool IsData() const { return intel ? (type == 0x00 || type == 0x81) : (type >= 1 && type <= 3); }
};

// One line of the file's kind checked and taken apart (the line without its
// line end; blanks at its end are not allowed here).
HexProblem ParseHexRecord(std::string_view line, bool intel, HexRecord& out);

// Intel base records: the base that type 0x02 (value << 4) and types 0x04
// and 0xFF (value << 16) set; FALSE for every other record.
bool IntelBaseOf(const HexRecord& record, DWORD& base);

class HexFileReader {
 public:
  HexFileReader() : lines_(true) {}
  // Opens the file and reads its first line to know its kind: FALSE with
  // kOpenFailed or kNoRecord.
  bool Open(const std::string& path);
  bool Intel() const { return intel_; }
  // The next record; FALSE at the end of the file (Problem() kNone) or at a
  // line that is not right (Problem() says why, Line() which).
  bool Next(HexRecord& record);
  HexProblem Problem() const { return problem_; }
  // 1-based number of the line last read (of the bad line after a problem).
  std::size_t Line() const { return line_; }

 private:
  bool Fail_(HexProblem problem);
  LineReader lines_;
  bool intel_ = true;
  bool pendingFirst_ = false;
  bool endMark_ = false;
  std::string_view first_;
  HexProblem problem_ = HexProblem::kNone;
  std::size_t line_ = 0;
};

}  // namespace hexrec
