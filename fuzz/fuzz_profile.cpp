// The profile (INI) reader and writer on arbitrary file content: the keys of
// the sections the input names read as the settings read them, then one
// write into a section of the input and one into a new section, each read
// back as it was written, and the key deleted again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzFile.h"
#include "platform/Profile.h"

namespace {

// The names between "[" and "]" at the start of the input's lines (a few).
std::vector<std::string> SectionNames(const std::string& text) {
  std::vector<std::string> names = {"Settings", "Linux Serial Ports"};
  for (std::size_t at = 0; at < text.size() && names.size() < 8;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const std::size_t open = line.find('['), close = line.find(']');
    if (open != std::string::npos && close != std::string::npos && open < close)
      names.push_back(line.substr(open + 1, close - open - 1));
    at = end + 1;
  }
  return names;
}

void ReadBack(const std::string& section, const std::string& key, const std::string& file) {
  const std::string value = "fuzz value";
  if (!platform::WriteProfileString(section, key, value, file)) return;
  if (platform::GetProfileString(section, key, "", file) != value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzfile::Write("WinKVZ2.INI", data, size);
  platform::ForgetProfileCache(path);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> sections = SectionNames(text);
  std::string someSection, someKey;
  for (const std::string& section : sections) {
    for (const std::string& key : platform::GetProfileKeys(section, path)) {
      platform::GetProfileString(section, key, "NONE", path);
      platform::GetProfileInt(section, key, -1, path);
      if (someKey.empty()) {
        someSection = section;
        someKey = key;
      }
    }
  }
  if (!someKey.empty()) ReadBack(someSection, someKey, path);
  ReadBack("Fuzz Section", "Fuzz Key", path);
  platform::DeleteProfileKey("Fuzz Section", "Fuzz Key", path);
  return 0;
}
