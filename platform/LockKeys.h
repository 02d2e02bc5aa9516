#pragma once
// The lock-key states, as the keyboard lights of the kernel's LED class tell
// them: <folder>/<device>::capslock/brightness and its kin for numlock,
// scrolllock and kana. A key without such a light cannot be told.
#include <optional>
#include <string>

namespace platform {

inline constexpr char kLedClassFolder[] = "/sys/class/leds";

struct LockKeyStates {
  // Each: on or off; nothing when no keyboard light shows that key.
  std::optional<bool> kana, caps, num, scroll;
};

// On when any keyboard light of the key is lit.
LockKeyStates ReadLockKeyStates(const std::string& ledFolder = kLedClassFolder);

}  // namespace platform
