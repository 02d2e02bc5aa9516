// The device information file, the start-up script list and the version
// of the firmware file, all in the program folder.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "device/DeviceText.h"
#include "device/ErrorText.h"
#include "device/HexFileInfo.h"
#include "device/McuInfo.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"

namespace {

const char kSystemInfName[] = "KVZS2.INF";
const char kScriptInfName[] = "SCRIPT.INF";

const char kNotFoundText[] = " %s was not found.";
const char kNoSectionText[] = " The section %s was not found in %s.";
const char kEmptySectionText[] = " The section %s of %s has no value.";
const char kBadRamRangeText[] =
    " Line %d of %s: the RAM range \"%s\" ends below its start or past 32 bits.";

// The system's message for a failed open, at most 254 characters.
std::string OpenFailureText(int error) {
  std::string text = error ? std::strerror(error) : "The file cannot be opened.";
  if (text.size() > 254) text.resize(254);
  return text;
}

// The lines of one section of an INF file: leading white space removed,
// comments (empty lines and lines beginning with '/') skipped, from the line
// after the header (the whole line, compared without regard to case) to the
// next header or the end of the file. Every section is searched from the
// start of the file; only its first occurrence is read.
class InfSections {
 public:
  bool Open(const std::string& path) { return platform::ReadTextLines(path, lines_); }

  // FALSE when the file has no such header. `lineNumbers` (if given)
  // receives the line number (1 up) of each value line.
  bool Find(std::string_view header, std::vector<std::string>& values,
            std::vector<std::size_t>* lineNumbers = nullptr) const {
    values.clear();
    if (lineNumbers) lineNumbers->clear();
    std::size_t i = 0;
    std::string line;
    for (; i < lines_.size(); ++i) {
      if (Clean(lines_[i], line) && platform::EqualsNoCase(line, header)) break;
    }
    if (i == lines_.size()) return false;
    for (++i; i < lines_.size(); ++i) {
      if (!Clean(lines_[i], line)) continue;
      if (line[0] == '[') break;
      values.push_back(line);
      if (lineNumbers) lineNumbers->push_back(i + 1);
    }
    return true;
  }

 private:
  static bool Clean(const std::string& raw, std::string& line) {
    line = platform::TrimLeft(raw);
    return !line.empty() && line[0] != '/';
  }

  std::vector<std::string> lines_;
};

// A required section: its value lines, or FALSE with the error text.
bool RequiredSection(const InfSections& file, const char* header, const std::string& path,
                     std::vector<std::string>& values, std::string& errorText,
                     std::vector<std::size_t>* lineNumbers = nullptr) {
  if (!file.Find(header, values, lineNumbers)) {
    errorText = platform::Format(kNoSectionText, {header, path});
    return false;
  }
  if (values.empty()) {
    errorText = platform::Format(kEmptySectionText, {header, path});
    return false;
  }
  return true;
}

// A hexadecimal field whose value does not fit 32 bits (the reader would
// take FFFFFFFF for it).
bool PastThirtyTwoBits(std::string_view field) {
  if (field.size() > 1 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) field.remove_prefix(2);
  std::size_t i = 0;
  while (i < field.size() && field[i] == '0') ++i;
  std::size_t digits = 0;
  while (i + digits < field.size() && platform::IsHexDigit(field[i + digits])) ++digits;
  return digits > 8;
}

// Opens an INF file of the program folder, with the error text of a missing
// or unreadable file.
bool OpenInf(InfSections& file, const std::string& path, std::string& errorText) {
  errno = 0;
  if (file.Open(path)) return true;
  errorText = OpenFailureText(errno);
  return false;
}

}  // namespace

bool CMcuInfo::ReadSystemInf() {
  std::string errorText;
  if (ReadSystemInf_(errorText)) return true;
  ReportErrorText(errorText);
  return false;
}

bool CMcuInfo::ReadSystemInf_(std::string& errorText) {
  const std::string path = GetProgramFilePath(kSystemInfName);
  if (!platform::FileExists(path)) {
    errorText = platform::Format(kNotFoundText, {path});
    return false;
  }
  ResetInfData();
  InfSections file;
  if (!OpenInf(file, path, errorText)) return false;

  std::vector<std::string> values;
  std::string field;

  if (!RequiredSection(file, "[INF Version]", path, values, errorText)) return false;
  infVersion = values.back();

  if (file.Find("[KVZ-S2 System]", values)) {
    for (const std::string& line : values) {
      int pos = 0;
      std::string key, value;
      NextToken(key, line, ':', pos);
      NextToken(value, line, ':', pos);
      // Keys exactly as written; values without regard to case.
      if (key == "USB Product ID") {
        usbProductId = static_cast<WORD>(platform::ParseHex32(value));
      } else if (key == "Mutex check") {
        mutexCheck = platform::EqualsNoCase(value, "OFF") ? 0 : 1;
      } else if (key == "Display mode of Window") {
        windowMode = platform::EqualsNoCase(value, "MINIMIZED")   ? 2
                     : platform::EqualsNoCase(value, "MAXIMIZED") ? 1
                                                                  : 0;
      }
    }
  }

  if (!RequiredSection(file, "[KVZ-S2 Firm Version]", path, values, errorText)) return false;
  {
    int pos = 0;
    NextToken(minFirmVersion, values.front(), '-', pos);
    NextToken(maxFirmVersion, values.front(), '-', pos);
  }

  if (file.Find("[KVZ-S2 Firmware Time Check]", values)) {
    for (const std::string& line : values)
      if (platform::EqualsNoCase(line, "Enable")) firmwareTimeCheck = 1;
  }

  std::vector<std::size_t> lineNumbers;
  if (!RequiredSection(file, "[KVZ-S2 RAM Size Table]", path, values, errorText, &lineNumbers))
    return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string& line = values[i];
    CRamSizeEntry entry;
    int pos = 0;
    NextToken(field, line, ':', pos);
    entry.id = static_cast<BYTE>(platform::ParseHex32(field));
    NextToken(field, line, '-', pos);
    bool unjust = PastThirtyTwoBits(field);
    entry.start = platform::ParseHex32(field);
    NextToken(field, line, '-', pos);
    unjust = unjust || PastThirtyTwoBits(field);
    entry.end = platform::ParseHex32(field);
    // Every RAM command of a programmer with such a range would fail.
    if (unjust || entry.end < entry.start) {
      errorText = platform::Format(kBadRamRangeText, {static_cast<int>(lineNumbers[i]), path, line});
      return false;
    }
    ramSizeTable.push_back(entry);
  }

  if (!RequiredSection(file, "[TBL File name & Mcu Unit Code]", path, values, errorText)) return false;
  for (const std::string& line : values) {
    CTblFileEntry entry;
    int pos = 0;
    NextToken(entry.fileName, line, ':', pos);
    NextToken(field, line, ':', pos);
    entry.unitCode = static_cast<int>(platform::ParseHex32(field));
    tblFileList.push_back(entry);
  }
  return true;
}

bool CMcuInfo::ReadScriptInf() {
  std::string errorText;
  if (ReadScriptInf_(errorText)) return true;
  ReportErrorText(errorText);
  return false;
}

bool CMcuInfo::ReadScriptInf_(std::string& errorText) {
  const std::string path = GetProgramFilePath(kScriptInfName);
  if (!platform::FileExists(path)) {
    errorText = platform::Format(kNotFoundText, {path});
    return false;
  }
  ResetScriptName();
  InfSections file;
  if (!OpenInf(file, path, errorText)) return false;

  std::vector<std::string> values;
  if (!RequiredSection(file, "[SCRIPT File name]", path, values, errorText)) return false;
  const std::string& written = values.back();
  // A relative name stays relative (to the current folder); only its
  // separators and letter case are fitted to the disk.
  const std::string script = platform::ResolvePath("", written);
  if (!platform::FileExists(script)) {
    errorText = platform::Format(kNotFoundText, {written});
    return false;
  }
  startupScript = script;
  hasStartupScript = 1;
  return true;
}

bool CMcuInfo::ReadFirmwareFileInfo() {
  const std::string path = MakeFirmwareFilePath();
  if (!platform::FileExists(path)) return false;
  platform::TextReader file;
  if (!file.Open(path)) return false;
  std::string version = CHexFileInfo::ReadVersionString(file);
  file.Close();
  if (platform::EqualsNoCase(version, "NONE")) return false;
  firmFileVersion = version;
  std::uint16_t date = 0, time = 0;
  if (platform::FileDosTime(path, date, time)) firmFileTime = (static_cast<DWORD>(date) << 16) | time;
  return true;
}
