/*
 * Turns lines, file names and numeric codes into fields, paths, numbers and display texts, and pin
 * ranges into bit masks. Nothing is remembered between calls: the caller of NextToken holds the
 * position, and FindKeyValue rewinds its reader and leaves it just after the matching line.
 * FindKeyValue splits with NextToken, and the firmware, map and bare-name paths all go through
 * GetProgramFilePath. Unknown codes and unmatched keys are answered with a fixed text instead of
 * an error.
 */
#include "device/DeviceText.h"

#include <cstdint>
#include <cstdlib>

#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

// FALSE does not mean that no field was read: "a,b" gives "a" with TRUE, then "b" with FALSE.
// After "a," a further call gives the empty last field with FALSE. A negative position counts as
// 0.
bool NextToken(std::string& token, std::string_view line, char separator, int& position) {
  token.clear();
  std::size_t pos = position > 0 ? static_cast<std::size_t>(position) : 0;
  bool found = false;
  if (pos < line.size()) {
    std::size_t sep = line.find(separator, pos);
    if (sep == std::string_view::npos) {
      token.assign(line.substr(pos));
      pos = line.size();
    } else {
      token.assign(line.substr(pos, sep - pos));
      pos = sep + 1;
      found = true;
    }
  } else {
    pos = line.size();
  }
  position = static_cast<int>(pos);
  // Trim in place: the splitter runs for every field of every table line.
  std::size_t b = 0, e = token.size();
  while (b < e && platform::IsBlank(token[b])) ++b;
  while (e > b && platform::IsBlank(token[e - 1])) --e;
  if (b != 0 || e != token.size()) token = token.substr(b, e - b);
  return found;
}

std::string FindKeyValue(platform::TextReader& file, std::string_view key) {
  file.Rewind();
  std::string line, field;
  while (file.ReadLine(line)) {
    std::string trimmed = platform::Trim(line);
    if (trimmed.empty()) continue;
    int pos = 0;
    NextToken(field, trimmed, '=', pos);
    if (!platform::EqualsNoCase(field, key)) continue;
    // Continues behind the '=' that the first call consumed. A matching line without '=' leaves
    // the position at the end, so the result is empty, not "NONE".
    NextToken(field, trimmed, '=', pos);
    return field;
  }
  return "NONE";
}

std::string GetProgramFilePath(std::string_view name) {
  return platform::ResolvePath(platform::ProgramFolder(), name);
}

std::string MakeFirmwareFilePath() { return GetProgramFilePath("KVZS2F.MOT"); }

std::string MakeFullPath(std::string_view name) {
  if (platform::HasFolder(name)) return platform::ResolvePath("", name);
  return GetProgramFilePath(name);
}

std::string MakeMapFilePath(std::string_view name) {
  std::string relative = "MAP/";
  relative.append(name);
  return GetProgramFilePath(relative);
}

DWORD HexFromFileName(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Only the last extension goes, and only after the folder, so a dot in a folder name does no
  // harm. "KVZ00123.MOT" leaves "KVZ00123", whose "123" gives 0x123.
  std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  if (base.size() != 8) return 0;
  return platform::ParseHexDigits(base.substr(5, 3));
}

// The shift works on a wider int; the cast drops the bits above 16, so 0x1234 gives 0x3412.
WORD SwapBytes16(WORD value) { return static_cast<WORD>((value >> 8) | (value << 8)); }

DWORD VersionToNumber(std::string_view version) {
  std::string digits;
  // The length checks keep each access inside the text. A shorter version gives fewer digits, not
  // padded ones: "1.00" becomes 0x100, while "1.00.00" becomes 0x10000.
  if (version.size() > 0) digits.push_back(version[0]);
  if (version.size() > 2) digits.append(version.substr(2, 2));
  if (version.size() > 5) digits.append(version.substr(5, 2));
  return platform::ParseHexDigits(digits);
}

DWORD PackFileTime(const platform::LocalTime& time) {
  std::uint16_t date = 0, clock = 0;
  platform::PackDosTime(time.year, time.month, time.day, time.hour, time.minute, time.second,
                        date, clock);
  // With the date in the high word, a later time compares as the larger number.
  return (static_cast<DWORD>(date) << 16) | clock;
}

std::string ClockTimingToText(BYTE code) {
  static const char* const kTexts[] = {"100Kbps", "200Kbps", "500Kbps", "1Mbps", "1.5Mbps", "2Mbps"};
  return code < std::size(kTexts) ? kTexts[code] : "";
}

std::string AsyncBpsCodeToText(BYTE code) {
  // Code 23 stands for 921600 / 24 = 38400. Divisors not listed, such as code 2, give an empty
  // text.
  switch (code) {
    case 0: return "921600bps";
    case 1: return "460800bps";
    case 3: return "230400bps";
    case 7: return "115200bps";
    case 15: return "57600bps";
    case 23: return "38400bps";
    case 47: return "19200bps";
    case 95: return "9600bps";
    default: return "";
  }
}

std::string GbdBpsToText(WORD code) {
  switch (code) {
    case 96: return "9600bps";
    case 192: return "19200bps";
    case 384: return "38400bps";
    case 576: return "57600bps";
    case 1152: return "115200bps";
    case 2304: return "230400bps";
    case 3072: return "307200bps";
    case 4608: return "460800bps";
    case 9216: return "921600bps";
    default: return "";
  }
}

std::string TenthsToText(int tenths) {
  // By arithmetic, so that every value has its text (the sign in front).
  std::int64_t v = tenths;
  // The sign is kept apart because -5 / 10 is 0 and would lose it; this way -5 gives "-0.5".
  const char* sign = v < 0 ? "-" : "";
  if (v < 0) v = -v;
  return platform::Format("%s%lld.%lld", {sign, static_cast<long long>(v / 10),
                                          static_cast<long long>(v % 10)});
}

std::string InputClockToText(WORD value) {
  // The padding keeps the place value: 1805 gives "18.05MHz", not "18.5MHz".
  return platform::Format("%u.%02uMHz", {static_cast<unsigned>(value / 100),
                                         static_cast<unsigned>(value % 100)});
}

WORD DataContactMask(BYTE first, BYTE last) {
  WORD mask = 0;
  // Pins 2 to 4 give 0x1C; a first above last gives 0.
  for (unsigned k = 0; k < 16; ++k)
    if (first <= k && k <= last) mask = static_cast<WORD>(mask | (1u << k));
  return mask;
}

DWORD AddressContactMask(BYTE first, BYTE last) {
  DWORD mask = 0;
  for (unsigned k = 0; k < 22; ++k)
    if (first <= k && k <= last) mask |= 1u << k;
  return mask;
}

BYTE ExtAddrContactMask(BYTE first, BYTE last) {
  BYTE mask = 0;
  for (unsigned k = 0; k < 8; ++k) {
    // A range may span both address masks: pins 20 to 25 set bits 20 and 21 in AddressContactMask
    // and bits 0 to 3 here.
    unsigned pin = 22 + k;
    if (first <= pin && pin <= last) mask = static_cast<BYTE>(mask | (1u << k));
  }
  return mask;
}
