#pragma once
// WAV sounds. A file is played by its path through the desktop's sound
// service (libcanberra); when no sound library or device is there, or the
// file cannot be played, nothing is heard and nothing is reported.
#include <functional>
#include <string>

namespace platform {

// Plays the file. `wait` returns only when it has ended; otherwise the
// call returns at once and the sound goes on. An empty path plays nothing.
void PlaySoundFile(const std::string& path, bool wait);

// Replaces the player (tests record the calls instead of playing); an empty
// function restores the real one. Returns the previous replacement.
using SoundPlayer = std::function<void(const std::string& path, bool wait)>;
SoundPlayer SetSoundPlayer(SoundPlayer player);

}  // namespace platform
