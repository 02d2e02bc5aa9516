// The interpreter's dispatch and the argument rules shared by the handlers.
#include "script/BatchInterpreter.h"

#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace {

constexpr std::uint32_t kPauseAfterCommandMs = 10;

}  // namespace

CBatchInterpreter::CBatchInterpreter(CWinKVZDoc& document, IScriptHost* host)
    : m_doc(document), m_host(host) {}

void CBatchInterpreter::ResetGotoLabel() {
  m_gotoLabel = kNoGotoLabel;
  m_abort = 0;
}

bool CBatchInterpreter::HasGotoLabel() const {
  return !platform::EqualsNoCase(m_gotoLabel, kNoGotoLabel);
}

bool CBatchInterpreter::ExecuteLine(const std::string& line) {
  std::vector<std::string> tokens;
  TokenizeScriptLine(line, tokens);
  return Dispatch_(tokens);
}

void CBatchInterpreter::SetScriptError_(DWORD status, const std::string& detail) {
  m_doc.m_link.m_status = status;
  std::string format;
  GetErrorMessageFormat(format, status);
  theLogMessage.error = detail.empty() ? format : platform::Format(format, {detail});
}

bool CBatchInterpreter::SetInvalidCommandError() {
  SetScriptError_(kScriptInvalidCommand);
  return false;
}

bool CBatchInterpreter::Dispatch_(std::vector<std::string>& tokens) {
  m_doc.m_link.m_status = 0;
  // A line that fails without a text of its own shows no earlier line's.
  theLogMessage.error.clear();
  // Before the look-up: a line that fails there must not repeat the jump of
  // the line before it.
  ResetGotoLabel();
  if (tokens.empty()) return false;
  WORD code = 0;
  if (!LookupKeyword(tokens.front(), code)) {
    SetScriptError_(kScriptInvalidCommand);
    return false;
  }
  if (!CheckArgCount(code, tokens)) return false;
  PadArgs(code, tokens);
  const std::vector<std::string> args(tokens.begin() + 1, tokens.end());
  const bool ok = RunHandler_(code, args);
  if (ok) platform::Sleep(kPauseAfterCommandMs);
  return ok;
}

// A keyword of count 0 or -1 takes any number of arguments and ignores the
// extra ones; any other count is the most it takes.
bool CBatchInterpreter::CheckArgCount(WORD code, const std::vector<std::string>& tokens) {
  const int count = ArgumentCountOf(code);
  if (count <= 0 || tokens.size() - 1 <= static_cast<std::size_t>(count)) return true;
  SetScriptError_(kScriptBadArgument);
  return false;
}

// Missing arguments become empty ones (the handler's defaults), so every
// handler can read all of its arguments.
void CBatchInterpreter::PadArgs(WORD code, std::vector<std::string>& tokens) {
  const int count = ArgumentCountOf(code);
  if (count > 0 && tokens.size() < static_cast<std::size_t>(count) + 1)
    tokens.resize(static_cast<std::size_t>(count) + 1);
}

// ---- Shared argument rules ----

bool CBatchInterpreter::Hex_(const std::string& text, DWORD fallback, DWORD& value) {
  if (text.empty()) {
    value = fallback;
    return true;
  }
  std::uint32_t parsed = 0;
  if (!ParseScriptHex(text, parsed)) {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  value = parsed;
  return true;
}

bool CBatchInterpreter::Decimal_(const std::string& text, DWORD fallback, DWORD& value) {
  if (text.empty()) {
    value = fallback;
    return true;
  }
  std::uint32_t parsed = 0;
  if (!platform::ParseDec32Strict(text, parsed)) {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  value = parsed;
  return true;
}

bool CBatchInterpreter::ParseAreaArgument(const std::string& text, int& area) {
  area = 0;
  if (text.empty()) return true;
  bool boot = false;
  if (platform::EqualsNoCase(text, "B") || platform::EqualsNoCase(text, "BOOT")) {
    boot = true;
  } else if (!platform::EqualsNoCase(text, "N") && !platform::EqualsNoCase(text, "NORMAL")) {
    SetScriptError_(kScriptBadArgument);
    return false;
  }
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const std::string kind = info.GetAreaKind(info.selectedDevice);
  if (kind == "NORMAL") area = 0;
  else if (kind == "BOOT") area = 1;
  else area = boot ? 1 : 0;
  return true;
}

DWORD CBatchInterpreter::GetAreaStart(int area) const {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  return area == 1 ? info.GetBootStart(info.selectedDevice) : info.GetNormalStart(info.selectedDevice);
}

DWORD CBatchInterpreter::GetAreaEnd(int area) const {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  return area == 1 ? info.GetBootEnd(info.selectedDevice) : info.GetNormalEnd(info.selectedDevice);
}

std::string CBatchInterpreter::CompletePath_(const std::string& name) const {
  return CompleteScriptPath(name, m_doc.m_mcuInfo.GetBasePath());
}

int CBatchInterpreter::CellBits_() const {
  const CMcuInfo& info = m_doc.m_mcuInfo;
  const BYTE mode = info.GetDumpMode(info.selectedDevice);
  if (mode == 3) return 9;
  if (mode == 4) return 10;
  return 0;
}

bool ParseScriptHex(const std::string& text, DWORD& value) {
  std::string digits = text;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits.erase(0, 2);
  else if (digits.size() > 1 && (digits.back() == 'H' || digits.back() == 'h'))
    digits.pop_back();
  std::uint32_t parsed = 0;
  if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
      !platform::ParseHex32Strict(digits, parsed))
    return false;
  value = parsed;
  return true;
}

bool IsWordMode(const std::string& letter) { return platform::EqualsNoCase(letter, "W"); }

DWORD GetDataMask(const std::string& letter) {
  if (platform::EqualsNoCase(letter, "W")) return 0xFFFF;
  if (letter == "9") return 0x1FF;
  if (letter == "10") return 0x3FF;
  return 0xFF;
}

std::string CompleteScriptPath(const std::string& name, const std::string& basePath) {
  if (name.empty() || platform::HasFolder(name)) return name;
  if (basePath.empty() || platform::EqualsNoCase(basePath, "NONE")) return name;
  // The folder of the kept path: the whole path when it names a folder.
  const std::string folder =
      platform::DirectoryExists(basePath) ? basePath : platform::FolderOf(basePath);
  if (folder.empty()) return name;
  return platform::JoinPath(folder, name);
}
