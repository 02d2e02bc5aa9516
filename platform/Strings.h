#pragma once
// Text helpers shared by every reader and writer of the program.
// Case folding touches ASCII letters only: files may hold double-byte text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Blanks removed by Trim: space, tab, CR, LF, VT and FF.
bool IsBlank(char c);
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

char ToUpperAscii(char c);
char ToLowerAscii(char c);
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
// <0, 0, >0 like strcmp, ASCII letters folded.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// The one hexadecimal reader: skips leading blanks, accepts an optional 0x or
// 0X, reads the leading hex digits, gives 0 when there are none and saturates
// at 0xFFFFFFFF. No sign. `used` (if given) receives the number of characters
// consumed (0 when no digit was read).
std::uint32_t ParseHex32(std::string_view s, std::size_t* used = nullptr);
// The hexadecimal digits at the very start of `s`, read one by one up to the
// first character that is not one: no blank and no 0x is skipped, so a
// text that does not begin with a digit gives 0. Saturates like ParseHex32.
// For fields that stand at a fixed position of a text.
std::uint32_t ParseHexDigits(std::string_view s);
// The one unsigned decimal reader, same rules (no sign, saturates).
std::uint32_t ParseDec32(std::string_view s, std::size_t* used = nullptr);
// Signed decimal prefix: skips leading blanks, optional + or -, digits;
// 0 when there are none; saturates at the int range.
std::int32_t ParseInt32(std::string_view s, std::size_t* used = nullptr);

// Strict forms for user input: the whole text (after trimming) must be
// 1 to 8 hex digits (optional 0x), or decimal digits that fit 32 bits.
bool ParseHex32Strict(std::string_view s, std::uint32_t& value);
bool ParseDec32Strict(std::string_view s, std::uint32_t& value);
bool IsHexDigit(char c);
// Value of one hexadecimal digit (either case); -1 for any other character.
int HexValue(char c);

// "%0*X" of a value with the given number of digits, upper case.
std::string Hex(std::uint32_t value, int digits);

}  // namespace platform
