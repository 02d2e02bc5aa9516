#pragma once
// Private-profile functions over one INI file, with the semantics of the
// Windows profile API:
//  - section and key names match without regard to ASCII case after the
//    blanks around them are trimmed; inner characters must match exactly;
//  - reading: an absent file, section or key gives the caller's default; a
//    present empty key gives ""; the value is trimmed; quotes around the whole
//    value are removed; the first matching section and key win; values are
//    cut at 4095 characters;
//  - integer reads give the default when absent, else the signed decimal
//    prefix (0 when there is none);
//  - writing replaces the first occurrence of the key, else appends the key
//    to its section, else appends the section; it creates the file; every
//    write reaches the disk atomically; other lines and their order stay.
// Parsed files are cached and reread only when the file changed on disk.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, const std::string& file);
int GetProfileInt(std::string_view section, std::string_view key, int defaultValue,
                  const std::string& file);
bool WriteProfileString(std::string_view section, std::string_view key,
                        std::string_view value, const std::string& file);
bool WriteProfileInt(std::string_view section, std::string_view key, int value,
                     const std::string& file);
// Removes the first occurrence of the key (no change when absent).
bool DeleteProfileKey(std::string_view section, std::string_view key, const std::string& file);
// Key names of a section in file order (empty when absent).
std::vector<std::string> GetProfileKeys(std::string_view section, const std::string& file);
// Drops the cache of one file (tests that edit files by hand).
void ForgetProfileCache(const std::string& file);

}  // namespace platform
