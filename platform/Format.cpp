#include "platform/Format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace platform {

namespace {

// Widths and precisions beyond this are cut so that no format text can ask
// for an unbounded amount of memory.
constexpr int kMaxField = 4096;

struct Field {
  bool left = false, zero = false, plus = false, space = false, alt = false;
  int width = 0;
  int precision = -1;  // -1: none given
  bool wide = false;   // ll / I64 / j: 64-bit operand
  char conv = 0;
};

int Clamp(std::int64_t v) {
  if (v < 0) return 0;
  return v > kMaxField ? kMaxField : static_cast<int>(v);
}

void Pad(std::string& out, int n, char c) {
  if (n > 0) out.append(static_cast<std::size_t>(n), c);
}

// Lays out a body with its prefix (sign, 0x) into the field width.
void Emit(std::string& out, const Field& field, std::string_view prefix, std::string_view body,
          bool zeroPadAllowed) {
  int len = static_cast<int>(prefix.size() + body.size());
  int fill = field.width - len;
  if (field.left) {
    out.append(prefix);
    out.append(body);
    Pad(out, fill, ' ');
  } else if (field.zero && zeroPadAllowed) {
    out.append(prefix);
    Pad(out, fill, '0');
    out.append(body);
  } else {
    Pad(out, fill, ' ');
    out.append(prefix);
    out.append(body);
  }
}

// Fixed-point text of a real number (the %f conversion), bounded in size.
void FormatReal(std::string& out, const Field& field, double v) {
  if (!std::isfinite(v)) v = 0.0;
  int precision = field.precision < 0 ? 6 : (field.precision > 40 ? 40 : field.precision);
  // Values beyond 1e300 would need hundreds of digits; they do not occur in
  // voltages and times, so they are cut to keep the text bounded.
  if (v > 1e300) v = 1e300;
  if (v < -1e300) v = -1e300;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", precision, v < 0 ? -v : v);
  std::string prefix;
  if (std::signbit(v) && v != 0.0) prefix = "-";
  else if (field.plus) prefix = "+";
  else if (field.space) prefix = " ";
  Emit(out, field, prefix, buf, true);
}

std::string Digits(std::uint64_t v, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char buf[24];
  int n = 0;
  do {
    buf[n++] = set[v % base];
    v /= base;
  } while (v != 0);
  std::string r;
  r.reserve(static_cast<std::size_t>(n));
  while (n > 0) r.push_back(buf[--n]);
  return r;
}

void FormatInteger(std::string& out, const Field& field, std::int64_t raw) {
  bool isSigned = field.conv == 'd' || field.conv == 'i';
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (isSigned) {
    std::int64_t v = field.wide ? raw : static_cast<std::int64_t>(static_cast<std::int32_t>(raw));
    negative = v < 0;
    magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  } else {
    magnitude = field.wide ? static_cast<std::uint64_t>(raw)
                          : static_cast<std::uint64_t>(static_cast<std::uint32_t>(raw));
  }
  unsigned base = 10;
  if (field.conv == 'x' || field.conv == 'X') base = 16;
  if (field.conv == 'o') base = 8;

  std::string body;
  if (!(field.precision == 0 && magnitude == 0)) body = Digits(magnitude, base, field.conv == 'X');
  if (field.precision > static_cast<int>(body.size()))
    body.insert(0, static_cast<std::size_t>(field.precision) - body.size(), '0');

  std::string prefix;
  if (isSigned) {
    if (negative) prefix = "-";
    else if (field.plus) prefix = "+";
    else if (field.space) prefix = " ";
  } else if (field.alt) {
    if (base == 16 && magnitude != 0) prefix = field.conv == 'X' ? "0X" : "0x";
    if (base == 8 && (body.empty() || body[0] != '0')) body.insert(0, "0");
  }
  // As in printf, a precision turns the zero padding off.
  Emit(out, field, prefix, body, field.precision < 0);
}

}  // namespace

const std::string& FormatArg::Text() const {
  static const std::string kEmpty;
  return IsText() ? std::get<std::string>(v_) : kEmpty;
}

std::string FormatList(std::string_view format, const FormatArg* args, std::size_t count) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t next = 0;  // index of the next argument
  auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };

  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    char c = format[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t start = i++;
    if (i < n && format[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    Field field;
    for (; i < n; ++i) {
      char f = format[i];
      if (f == '-') field.left = true;
      else if (f == '0') field.zero = true;
      else if (f == '+') field.plus = true;
      else if (f == ' ') field.space = true;
      else if (f == '#') field.alt = true;
      else break;
    }
    if (i < n && format[i] == '*') {
      ++i;
      const FormatArg* a = take();
      std::int64_t w = a ? a->Number() : 0;
      if (w < 0) {
        field.left = true;
        w = w == INT64_MIN ? INT64_MAX : -w;
      }
      field.width = Clamp(w);
    } else {
      std::int64_t w = 0;
      for (; i < n && format[i] >= '0' && format[i] <= '9'; ++i)
        if (w <= kMaxField) w = w * 10 + (format[i] - '0');
      field.width = Clamp(w);
    }
    if (i < n && format[i] == '.') {
      ++i;
      if (i < n && format[i] == '*') {
        ++i;
        const FormatArg* a = take();
        std::int64_t p = a ? a->Number() : 0;
        field.precision = p < 0 ? -1 : Clamp(p);
      } else {
        std::int64_t p = 0;
        for (; i < n && format[i] >= '0' && format[i] <= '9'; ++i)
          if (p <= kMaxField) p = p * 10 + (format[i] - '0');
        field.precision = Clamp(p);
      }
    }
    // Length modifiers: only a 64-bit request changes the result.
    for (bool more = true; more && i < n;) {
      char m = format[i];
      if (m == 'l' && i + 1 < n && format[i + 1] == 'l') {
        field.wide = true;
        i += 2;
      } else if (m == 'I' && i + 2 < n && format[i + 1] == '6' && format[i + 2] == '4') {
        field.wide = true;
        i += 3;
      } else if (m == 'I' && i + 2 < n && format[i + 1] == '3' && format[i + 2] == '2') {
        i += 3;
      } else if (m == 'j' || m == 'q' || m == 'L') {
        field.wide = true;
        ++i;
      } else if (m == 'h' || m == 'l' || m == 'z' || m == 't' || m == 'I' || m == 'w') {
        ++i;
      } else {
        more = false;
      }
    }
    if (i >= n) {  // placeholder cut off by the end of the text
      out.append(format.substr(start));
      break;
    }
    field.conv = format[i++];
    switch (field.conv) {
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
        const FormatArg* a = take();
        FormatInteger(out, field, a ? a->Number() : 0);
        break;
      }
      case 'f': case 'F': {
        const FormatArg* a = take();
        FormatReal(out, field, a ? a->Real() : 0.0);
        break;
      }
      case 'c': {
        const FormatArg* a = take();
        std::string body;
        if (a && a->IsText()) {
          if (!a->Text().empty()) body.push_back(a->Text()[0]);
        } else if (a) {
          char ch = static_cast<char>(static_cast<unsigned char>(a->Number() & 0xFF));
          if (ch != '\0') body.push_back(ch);  // a NUL would end the text
        }
        Emit(out, field, {}, body, true);
        break;
      }
      case 's': {
        const FormatArg* a = take();
        std::string number;
        std::string_view body;
        if (a && a->IsText()) {
          body = a->Text();
        } else if (a) {
          number = std::to_string(a->Number());
          body = number;
        }
        if (field.precision >= 0 && body.size() > static_cast<std::size_t>(field.precision))
          body = body.substr(0, static_cast<std::size_t>(field.precision));
        // Zero padding of texts follows the Windows run-time library.
        Emit(out, field, {}, body, true);
        break;
      }
      default:
        // Not a conversion we know: the placeholder stays as it was written.
        out.append(format.substr(start, i - start));
        break;
    }
  }
  return out;
}

char FirstConversion(std::string_view format) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    std::size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      i = j;
      continue;
    }
    while (j < format.size() && std::string_view("-+ #0123456789.*hlLIjqzt").find(format[j]) != std::string_view::npos) ++j;
    return j < format.size() ? format[j] : 0;
  }
  return 0;
}

std::int64_t FormatArg::Number() const {
  if (const auto* n = std::get_if<std::int64_t>(&v_)) return *n;
  if (const auto* d = std::get_if<double>(&v_)) {
    if (!std::isfinite(*d)) return 0;
    if (*d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (*d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(*d);
  }
  return 0;
}

double FormatArg::Real() const {
  if (const auto* d = std::get_if<double>(&v_)) return *d;
  if (const auto* n = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*n);
  return 0.0;
}

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatList(format, args.begin(), args.size());
}

}  // namespace platform
