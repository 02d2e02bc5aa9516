/*
 * Trims, compares and converts text by ASCII rules, whatever the locale, and reads numbers from
 * it. The lenient parsers take the leading number, stop at the first other character and cut a
 * value that is too large to the limit; those with `used` tell how far they read. The strict ones
 * want the whole trimmed text to be the number and leave `value` untouched on failure.
 */
#include "platform/Strings.h"

#include <cstdint>
#include <limits>

#include "platform/Format.h"

namespace platform {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {

bool IsDecDigit(char c) { return c >= '0' && c <= '9'; }

// Gives s.size() when only blanks are left, an index substr still accepts, so trimming such text
// yields an empty string.
std::size_t SkipBlanks(std::string_view s, std::size_t i = 0) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// Reads unsigned digits of `base` from s[i], saturating at `limit`.
// Returns the index after the last digit; `any` tells whether one was read.
std::size_t ReadDigits(std::string_view s, std::size_t i, unsigned base, std::uint64_t limit,
                       std::uint64_t& value, bool& any) {
  value = 0;
  any = false;
  for (; i < s.size(); ++i) {
    int d = base == 16 ? HexValue(s[i]) : (IsDecDigit(s[i]) ? s[i] - '0' : -1);
    if (d < 0) break;
    any = true;
    // Once over, the value stays at limit + 1 while the digits are still consumed, so the returned
    // index lies behind the whole number. Hex "100000000" goes over 0xFFFFFFFF at its ninth digit
    // and ends as 0xFFFFFFFF. Stopping the multiplication also keeps long input from overflowing
    // 64 bits.
    if (value <= limit) {
      value = value * base + static_cast<unsigned>(d);
      if (value > limit) value = limit + 1;  // remembered as "over", cut below
    }
  }
  if (value > limit) value = limit;
  return i;
}

// Index after an optional 0x / 0X at s[i] when a hex digit follows it.
std::size_t SkipHexPrefix(std::string_view s, std::size_t i, bool& hadPrefix) {
  hadPrefix = i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X');
  return hadPrefix ? i + 2 : i;
}

}  // namespace

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimLeft(std::string_view s) {
  std::size_t b = SkipBlanks(s);
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
  std::size_t b = SkipBlanks(s);
  // For text of blanks only, b is already the end; going below it would make e - b wrap.
  std::size_t e = s.size();
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ToUpperAscii(c);
  return r;
}

std::string ToLower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ToLowerAscii(c);
  return r;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned, so that bytes from 0x80 up sort after ASCII also where char is signed.
    auto x = static_cast<unsigned char>(ToLowerAscii(a[i]));
    auto y = static_cast<unsigned char>(ToLowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool IsHexDigit(char c) { return HexValue(c) >= 0; }

// `used` counts from the start of s, blanks and prefix included: "  0x1F;" gives 31 with used = 6.
std::uint32_t ParseHex32(std::string_view s, std::size_t* used) {
  bool hadPrefix = false;
  std::size_t start = SkipHexPrefix(s, SkipBlanks(s), hadPrefix);
  std::uint64_t value = 0;
  bool any = false;
  std::size_t end = ReadDigits(s, start, 16, 0xFFFFFFFFu, value, any);
  // "0x" without digits after it reads nothing at all.
  if (used) *used = any ? end : 0;
  return static_cast<std::uint32_t>(value);
}

// Takes neither blanks nor a prefix: "0x10" stops at the x and gives 0.
std::uint32_t ParseHexDigits(std::string_view s) {
  std::uint64_t value = 0;
  bool any = false;
  ReadDigits(s, 0, 16, 0xFFFFFFFFu, value, any);
  return static_cast<std::uint32_t>(value);
}

std::uint32_t ParseDec32(std::string_view s, std::size_t* used) {
  std::uint64_t value = 0;
  bool any = false;
  std::size_t end = ReadDigits(s, SkipBlanks(s), 10, 0xFFFFFFFFu, value, any);
  if (used) *used = any ? end : 0;
  return static_cast<std::uint32_t>(value);
}

std::int32_t ParseInt32(std::string_view s, std::size_t* used) {
  std::size_t i = SkipBlanks(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
  std::uint64_t value = 0;
  bool any = false;
  // The limit is one above the largest positive value so that "-2147483648" comes through whole;
  // without the sign the same digits are cut to 2147483647. The negation runs in 64 bits, where
  // 2147483648 fits.
  std::size_t end = ReadDigits(s, i, 10, kMaxPositive + 1, value, any);
  if (used) *used = any ? end : 0;
  if (!any) return 0;
  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
  return static_cast<std::int32_t>(value > kMaxPositive ? kMaxPositive : value);
}

bool ParseHex32Strict(std::string_view s, std::uint32_t& value) {
  std::string t = Trim(s);
  bool hadPrefix = false;
  std::size_t start = SkipHexPrefix(t, 0, hadPrefix);
  // Leading zeros count too, so "000000001" is refused, as is a bare "0x". Eight hex digits fit 32
  // bits, so ParseHex32 has nothing to cut.
  std::size_t digits = t.size() - start;
  if (digits < 1 || digits > 8) return false;
  for (std::size_t i = start; i < t.size(); ++i)
    if (!IsHexDigit(t[i])) return false;
  value = ParseHex32(t);
  return true;
}

bool ParseDec32Strict(std::string_view s, std::uint32_t& value) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  std::uint64_t v = 0;
  for (char c : t) {
    if (!IsDecDigit(c)) return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
    // Checked at each digit, so v cannot overflow however long the text: "4294967295" passes,
    // "4294967296" fails at its last digit.
    if (v > 0xFFFFFFFFu) return false;
  }
  value = static_cast<std::uint32_t>(v);
  return true;
}

std::string Hex(std::uint32_t value, int digits) { return Format("%0*X", {digits, value}); }

}  // namespace platform
