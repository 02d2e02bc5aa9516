#pragma once
// Line rules shared by the readers of the MCU-unit table file: comment
// lines, key=value splitting and the value fields of a key line.
#include <string>
#include <string_view>

#include "device/DeviceText.h"
#include "platform/Strings.h"
#include "platform/Types.h"

namespace tbl {

// A line of a head section: leading blanks removed. FALSE for a comment
// (empty, or beginning with '/').
inline bool CleanHeadLine(std::string& line) {
  std::size_t b = 0;
  while (b < line.size() && platform::IsBlank(line[b])) ++b;
  if (b) line.erase(0, b);
  return !line.empty() && line[0] != '/';
}

// A line of a device block: blanks removed at both ends. FALSE for a comment
// (empty, beginning with '/') and for a line beginning with '<'.
inline bool CleanBlockLine(std::string& line) {
  std::size_t b = 0, e = line.size();
  while (b < e && platform::IsBlank(line[b])) ++b;
  while (e > b && platform::IsBlank(line[e - 1])) --e;
  if (b != 0 || e != line.size()) line = line.substr(b, e - b);
  return !line.empty() && line[0] != '/' && line[0] != '<';
}

// A line that ends the section it stands in (a header or the block end).
inline bool EndsSection(const std::string& line) {
  return !line.empty() && (line[0] == '[' || line[0] == '}');
}

// One key=value line. The key is the text before the first '=' (trimmed);
// values are taken one after the other: up to the next '-' (a range or a
// pair), or up to the next '=' for the keys whose values may hold '-'. A
// line without '=' is a key with an empty value.
class KeyLine {
 public:
  explicit KeyLine(std::string_view line) : line_(line) { NextToken(key_, line_, '=', position_); }

  const std::string& Key() const { return key_; }

  // Next value up to '-'.
  std::string Next() {
    std::string v;
    NextToken(v, line_, '-', position_);
    return v;
  }
  DWORD NextHex() { return platform::ParseHex32(Next()); }
  DWORD NextDec() { return platform::ParseDec32(Next()); }
  // A decimal value kept in an int (voltages, indexes): the 32-bit value
  // as the int holds it, so a number too large for 32 bits (read as the
  // largest 32-bit value) is -1, "not given".
  int NextInt() { return static_cast<int>(NextDec()); }
  // Next value up to '='.
  std::string UpToEquals() {
    std::string v;
    NextToken(v, line_, '=', position_);
    return v;
  }

 private:
  std::string_view line_;
  std::string key_;
  int position_ = 0;
};

// Two hexadecimal values start-end of a text (a value that ran up to '=').
inline void ReadRange(std::string_view text, DWORD& start, DWORD& end) {
  std::string field;
  int pos = 0;
  NextToken(field, text, '-', pos);
  start = platform::ParseHex32(field);
  NextToken(field, text, '-', pos);
  end = platform::ParseHex32(field);
}

// The value words of the table file compare without regard to case.
inline bool Is(std::string_view value, std::string_view word) { return platform::EqualsNoCase(value, word); }

}  // namespace tbl
