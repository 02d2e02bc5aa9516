#pragma once
// Checks a whole Motorola S-record file before any of it goes to the
// programmer: every line a well-formed record (S0 to S9 but S4, hexadecimal
// digits only, the byte count matching the line, the checksum right), a
// count record (S5, S6) matching the data records before it, at least one
// data record, and an end record (S7, S8, S9) after which only blank lines
// follow. The senders of the firmware file and the map files take a file
// only when it passes, so a damaged file is refused whole and nothing of it
// reaches the programmer's RAM.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace hexrec {

struct SRecordFileCheck {
  enum Problem {
    kOk,
    kOpenFailed,      // the file cannot be opened
    kNotARecord,      // a line that does not begin with 'S'
    kBadType,         // S4, or no digit after the 'S'
    kNotHex,          // a character that is not a hexadecimal digit
    kBadLength,       // an odd number of digits, or too few for the record type
    kBadCount,        // the byte count does not match the line
    kBadChecksum,     // the checksum byte is wrong
    kBadRecordCount,  // an S5 or S6 record that does not match the data records
    kNoData,          // no S1, S2 or S3 record
    kNoEnd,           // no S7, S8 or S9 record
    kAfterEnd,        // a record after the end record
  };
  Problem problem = kOk;
  std::size_t line = 0;         // 1-based line of the problem; 0 for the file as a whole
  std::size_t dataRecords = 0;  // S1, S2 and S3 records of a file that passed
  explicit operator bool() const { return problem == kOk; }
};

// The check, one line after the other. Lines are taken as the text files
// give them (no LF, one trailing CR removed); trailing blanks are ignored and
// blank lines are skipped.
class SRecordChecker {
 public:
  // FALSE once a line was refused (further lines are not looked at).
  bool Line(std::string_view line);
  // The result after the last line.
  SRecordFileCheck Finish() const;

 private:
  SRecordFileCheck result_;
  std::size_t lines_ = 0;
  bool ended_ = false;
};

SRecordFileCheck CheckSRecordLines(const std::vector<std::string>& lines);
SRecordFileCheck CheckSRecordFile(const std::string& path);

// What was wrong, for a message: "the checksum is wrong" and the like.
std::string SRecordProblemText(SRecordFileCheck::Problem problem);

}  // namespace hexrec
