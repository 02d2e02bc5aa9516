#include "platform/LockKeys.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform {

namespace {

// The key whose light the LED name (device::function) belongs to.
std::optional<bool> LockKeyStates::* KeyOf(std::string_view name) {
  const std::size_t colons = name.rfind("::");
  if (colons == std::string_view::npos) return nullptr;
  const std::string_view function = name.substr(colons + 2);
  if (function == "kana") return &LockKeyStates::kana;
  if (function == "capslock") return &LockKeyStates::caps;
  if (function == "numlock") return &LockKeyStates::num;
  if (function == "scrolllock") return &LockKeyStates::scroll;
  return nullptr;
}

}  // namespace

LockKeyStates ReadLockKeyStates(const std::string& ledFolder) {
  LockKeyStates states;
  std::error_code error;
  std::filesystem::directory_iterator entries(ledFolder, error);
  if (error) return states;
  for (const auto& entry : entries) {
    auto key = KeyOf(entry.path().filename().string());
    if (!key) continue;
    std::ifstream file(entry.path() / "brightness");
    long brightness = 0;
    if (!(file >> brightness)) continue;  // not readable: the light tells nothing
    std::optional<bool>& state = states.*key;
    state = state.value_or(false) || brightness > 0;
  }
  return states;
}

}  // namespace platform
