/*
 * Converts a fault between its text form and the Fault structure. ParseFault cuts the text at each
 * ':', checks every field by its key and fills a local Fault, which reaches the caller only if all
 * fields are good and at least one is an action. DescribeFault goes the other way, leaving out
 * settings that still hold their "not set" mark. The run-time counters fired and skipped take no
 * part in either direction.
 */
#include "emulator/Fault.h"

#include <vector>

#include "platform/Strings.h"

namespace emu {
namespace {

// The parts are views into text and last only as long as it does. Empty parts are kept: "a::b"
// gives three and an empty text gives one, which is how ParseFault notices a stray ':'.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

bool Hex(std::string_view value, std::uint32_t limit, std::uint32_t& out) {
  return platform::ParseHex32Strict(value, out) && out <= limit;
}

// The bound keeps the later casts to int from going negative, where -1 would mean unlimited times
// or no cut.
bool Dec(std::string_view value, std::uint32_t& out) {
  return platform::ParseDec32Strict(value, out) && out <= 0x7FFFFFFF;
}

}  // namespace

// Fields may come in any order, and a repeated key overwrites the earlier value. On failure the
// caller's fault is unchanged.
bool ParseFault(std::string_view text, Fault& fault, std::string& error) {
  Fault f;
  bool anyAction = false;
  for (std::string_view field : Split(text, ':')) {
    std::size_t eq = field.find('=');
    // For a bare key eq is npos, so substr takes the whole field. The key is trimmed and
    // lowercased, but the value is passed on as written, so garbage text keeps its case and
    // spaces.
    std::string key = platform::ToLower(platform::Trim(field.substr(0, eq)));
    bool hasValue = eq != std::string_view::npos;
    std::string_view value = hasValue ? field.substr(eq + 1) : std::string_view();
    std::uint32_t n = 0;
    // Returns false every time, so a check can report and leave in one statement.
    auto bad = [&](const char* what) {
      error = "fault '" + std::string(text) + "': " + what + " in '" + std::string(field) + "'";
      return false;
    };
    if (key.empty()) return bad("empty field");
    if (key == "code" || key == "sub") {
      if (!hasValue || !Hex(value, 0xFF, n)) return bad("a byte in hexadecimal is expected");
      (key == "code" ? f.code : f.sub) = static_cast<int>(n);
    } else if (key == "frame" || key == "times" || key == "skip") {
      // Zero is refused because frame=0 would read as "any frame" and skip=0 as no skip at all.
      if (!hasValue || !Dec(value, n) || n == 0) return bad("a positive number is expected");
      if (key == "frame") f.frame = n;
      else if (key == "skip") f.skip = n;
      else f.times = static_cast<int>(n);
    } else if (key == "phase") {
      std::string v = platform::ToLower(platform::Trim(value));
      // A bare "phase" arrives here with an empty value and is refused too.
      if (v != "reply" && v != "close") return bad("phase is 'reply' or 'close'");
      f.closing = v == "close";
    } else if (key == "delay") {
      if (!hasValue || !Dec(value, n)) return bad("milliseconds are expected");
      f.delayMs = n;
      anyAction = true;
    } else if (key == "status") {
      if (!hasValue || !Hex(value, 0xFFFF, n)) return bad("a 16-bit status in hexadecimal is expected");
      f.status = static_cast<int>(n);
      anyAction = true;
    } else if (key == "cut") {
      if (hasValue && !Dec(value, n)) return bad("a character count is expected");
      // A bare "cut" and "cut=0" both store 0, half of the reply; the untouched -1 means no cut.
      f.cut = hasValue ? static_cast<int>(n) : 0;
      anyAction = true;
    } else if (key == "garbage") {
      f.garbage = hasValue ? std::string(value) : std::string("XX");
      // An empty string is the mark for "no garbage", so "garbage=" could not be told from a fault
      // without it.
      if (f.garbage.empty()) return bad("garbage text is empty");
      anyAction = true;
    } else if (key == "silence" || key == "echo" || key == "length" || key == "checksum" ||
               key == "data" || key == "drop") {
      if (hasValue) return bad("this action takes no value");
      if (key == "silence") f.silence = true;
      if (key == "echo") f.wrongEcho = true;
      if (key == "length") f.wrongLength = true;
      if (key == "checksum") f.badChecksum = true;
      if (key == "data") f.wrongData = true;
      if (key == "drop") f.drop = true;
      anyAction = true;
    } else {
      return bad("unknown key");
    }
  }
  // Selectors alone, as in "code=10:times=2", only say when to fire and not what to do.
  if (!anyAction) {
    error = "fault '" + std::string(text) + "' has no action";
    return false;
  }
  fault = f;
  return true;
}

// Parts come in a fixed order, not that of the input: "silence:times=2:code=10" is listed as
// "code=0x10:times=2:silence". A delay of 0 equals its default and is not listed.
std::string DescribeFault(const Fault& f) {
  std::vector<std::string> parts;
  if (f.code >= 0) parts.push_back("code=0x" + platform::Hex(static_cast<std::uint32_t>(f.code), 2));
  if (f.sub >= 0) parts.push_back("sub=0x" + platform::Hex(static_cast<std::uint32_t>(f.sub), 2));
  if (f.frame) parts.push_back("frame=" + std::to_string(f.frame));
  if (f.closing) parts.push_back("phase=close");
  if (f.times >= 0) parts.push_back("times=" + std::to_string(f.times));
  if (f.skip) parts.push_back("skip=" + std::to_string(f.skip));
  if (f.delayMs) parts.push_back("delay=" + std::to_string(f.delayMs));
  if (f.silence) parts.push_back("silence");
  if (f.wrongEcho) parts.push_back("echo");
  if (f.wrongLength) parts.push_back("length");
  if (f.badChecksum) parts.push_back("checksum");
  if (f.wrongData) parts.push_back("data");
  if (!f.garbage.empty()) parts.push_back("garbage=" + f.garbage);
  if (f.cut >= 0) parts.push_back(f.cut ? "cut=" + std::to_string(f.cut) : std::string("cut"));
  if (f.status >= 0) parts.push_back("status=0x" + platform::Hex(static_cast<std::uint32_t>(f.status), 4));
  if (f.drop) parts.push_back("drop");
  std::string text;
  for (const auto& p : parts) text += (text.empty() ? "" : ":") + p;
  return text;
}

}  // namespace emu
