#pragma once
// The one printf-style formatter of the program. A format text only ever
// reads the arguments passed with it: a placeholder without an argument
// prints as empty (%s, %c) or 0 (numbers). Texts from files, tables or the
// programmer are passed as arguments, never used as formats.
//
// Supported: %% and %[flags][width][.precision][h|l|ll]conv with flags
// "-0+ #", width and precision as numbers or '*' (taken from the arguments),
// conversions d i u x X o c s f. A number given to %s prints in decimal; a
// text given to a numeric conversion prints as 0; a whole number given to %f
// prints as that number, a fraction given to an integer conversion is cut.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class FormatArg {
 public:
  FormatArg(int v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(long v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(long long v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned long long v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(short v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned short v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned char v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(char v) : v_(static_cast<std::int64_t>(static_cast<unsigned char>(v))) {}
  FormatArg(double v) : v_(v) {}
  FormatArg(const char* s) : v_(std::string(s ? s : "")) {}
  FormatArg(const std::string& s) : v_(s) {}
  FormatArg(std::string_view s) : v_(std::string(s)) {}

  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsReal() const { return std::holds_alternative<double>(v_); }
  std::int64_t Number() const;
  double Real() const;
  const std::string& Text() const;

 private:
  std::variant<std::int64_t, std::string, double> v_;
};

std::string Format(std::string_view format, std::initializer_list<FormatArg> args = {});
// Conversion letter of the first placeholder of a format ("%%" is none);
// 0 when there is none.
char FirstConversion(std::string_view format);

// Same, over an argument array (for callers that build the list).
std::string FormatList(std::string_view format, const FormatArg* args, std::size_t count);

}  // namespace platform
