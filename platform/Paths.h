#pragma once
// Program folder, file tests and the name rules for names read from files.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Folder of the running executable; WINKVZ2_HOME overrides it. No trailing '/'.
std::string ProgramFolder();
// Full path of the running executable (for the ".INI beside it" style names).
std::string ProgramFile();

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Last modification time packed as MS-DOS date and time, years clamped to
// 1980..2107 (local time). FALSE when the file cannot be examined.
bool FileDosTime(const std::string& path, std::uint16_t& dosDate, std::uint16_t& dosTime);
// Packs a broken-down local time (year e.g. 2026, month 1..12).
void PackDosTime(int year, int month, int day, int hour, int minute, int second,
                 std::uint16_t& dosDate, std::uint16_t& dosTime);

// True when the name is absolute or holds a separator ('/' or '\').
bool HasFolder(std::string_view name);
// Joins a folder and a name with one '/'.
std::string JoinPath(std::string_view folder, std::string_view name);
// Folder part of a path (without the last separator); "" when there is none.
std::string FolderOf(std::string_view path);
// Last component of a path.
std::string FileNameOf(std::string_view path);

// Resolves a name read from a file: '\' becomes '/', then, component by
// component below `base` (or from '/' when the name is absolute), a
// component that does not exist exactly is replaced by the entry of that
// folder whose name matches without regard to ASCII case. Returns the
// resolved path; when nothing matches, the path as it would be spelled.
std::string ResolvePath(std::string_view base, std::string_view name);

// The profile file: WINKVZ2_PROFILE, else $XDG_CONFIG_HOME/WinKVZ2.INI
// (XDG_CONFIG_HOME defaulting to ~/.config).
std::string ProfilePath();

// Makes a relative WINKVZ2_PROFILE and WINKVZ2_HOME absolute against the
// current folder, once at start-up: the program later changes its current
// folder (to the program folder, for relative file names), and the profile
// and the program folder must stay the ones the user named.
void MakeStartupPathsAbsolute();

// Folder for the lock file of the named mutex and other runtime files:
// $XDG_RUNTIME_DIR, else the temporary folder.
std::string RuntimeFolder();
// The user's own runtime folder ($XDG_RUNTIME_DIR when it exists), else "".
std::string UserRuntimeFolder();
// The temporary folder ($TMPDIR when it exists, else /tmp).
std::string TemporaryFolder();
// The login name of the process's user; "uid" and the number when the user
// database has no entry.
std::string UserName();

}  // namespace platform

// Makes the program folder the current folder, so that relative names (a
// log file, a download or upload file named without a folder) resolve
// against it. FALSE when it cannot be entered; the current folder then stays.
bool SetCurrentDirToExeDir();
