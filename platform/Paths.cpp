#include "platform/Paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/Strings.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && pw.pw_dir)
    return pw.pw_dir;
  return {};
}

// The entry of `folder` whose name equals `name` without regard to ASCII
// case; of several, the smallest name, so that the choice is stable.
bool FindNoCase(const std::string& folder, const std::string& name, std::string& found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (dirent* e = readdir(dir)) {
    std::string_view entry(e->d_name);
    if (entry == "." || entry == "..") continue;
    if (EqualsNoCase(entry, name) && (!any || entry < found)) {
      found = std::string(entry);
      any = true;
    }
  }
  closedir(dir);
  return any;
}

}  // namespace

std::string ProgramFile() {
  std::vector<char> buf(512);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
    if (buf.size() >= (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
}

std::string ProgramFolder() {
  std::string home = Env("WINKVZ2_HOME");
  if (!home.empty()) return WithoutTrailingSlash(home);
  return FolderOf(ProgramFile());
}

bool FileExists(const std::string& path) {
  struct stat st{};
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st{};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void PackDosTime(int year, int month, int day, int hour, int minute, int second,
                 std::uint16_t& dosDate, std::uint16_t& dosTime) {
  if (year < 1980) {
    year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  } else if (year > 2107) {
    year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 58;
  }
  dosDate = static_cast<std::uint16_t>(((year - 1980) << 9) | ((month & 0x0F) << 5) | (day & 0x1F));
  dosTime = static_cast<std::uint16_t>(((hour & 0x1F) << 11) | ((minute & 0x3F) << 5) |
                                       ((second / 2) & 0x1F));
}

bool FileDosTime(const std::string& path, std::uint16_t& dosDate, std::uint16_t& dosTime) {
  struct stat st{};
  if (path.empty() || stat(path.c_str(), &st) != 0) return false;
  std::time_t t = st.st_mtim.tv_sec;
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return false;
  PackDosTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
              dosDate, dosTime);
  return true;
}

bool HasFolder(std::string_view name) {
  for (char c : name)
    if (IsSeparator(c)) return true;
  return false;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  std::string r(folder);
  if (r.back() != '/') r.push_back('/');
  r.append(name);
  return r;
}

std::string FolderOf(std::string_view path) {
  std::size_t pos = path.find_last_of("/\\");
  if (pos == std::string_view::npos) return {};
  if (pos == 0) return "/";
  return std::string(path.substr(0, pos));
}

std::string FileNameOf(std::string_view path) {
  std::size_t pos = path.find_last_of("/\\");
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string ResolvePath(std::string_view base, std::string_view name) {
  std::string spelled(name);
  for (char& c : spelled)
    if (c == '\\') c = '/';

  std::string current = !spelled.empty() && spelled[0] == '/' ? std::string("/") : std::string(base);
  bool lost = false;  // once a component is missing, the rest cannot exist
  std::size_t i = 0;
  while (i < spelled.size()) {
    std::size_t j = spelled.find('/', i);
    if (j == std::string::npos) j = spelled.size();
    std::string part = spelled.substr(i, j - i);
    i = j + 1;
    if (part.empty()) continue;
    std::string candidate = JoinPath(current, part);
    struct stat st{};
    if (!lost && part != "." && part != ".." && lstat(candidate.c_str(), &st) != 0) {
      std::string found;
      if (FindNoCase(current, part, found)) candidate = JoinPath(current, found);
      else lost = true;
    }
    current = std::move(candidate);
  }
  return current;
}

std::string ProfilePath() {
  std::string path = Env("WINKVZ2_PROFILE");
  if (!path.empty()) return path;
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') {
    std::string home = HomeFolder();
    config = home.empty() ? std::string() : JoinPath(home, ".config");
  }
  return JoinPath(config, "WinKVZ2.INI");
}

void MakeStartupPathsAbsolute() {
  for (const char* name : {"WINKVZ2_PROFILE", "WINKVZ2_HOME"}) {
    const std::string value = Env(name);
    if (value.empty() || value[0] == '/') continue;
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
      if (errno != ERANGE || buf.size() >= (1u << 20)) return;
      buf.resize(buf.size() * 2);
    }
    setenv(name, JoinPath(buf.data(), value).c_str(), 1);
  }
}

std::string RuntimeFolder() {
  std::string runtime = UserRuntimeFolder();
  return runtime.empty() ? TemporaryFolder() : runtime;
}

std::string UserRuntimeFolder() {
  std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty() && DirectoryExists(runtime)) return WithoutTrailingSlash(runtime);
  return {};
}

std::string TemporaryFolder() {
  std::string tmp = Env("TMPDIR");
  if (!tmp.empty() && DirectoryExists(tmp)) return WithoutTrailingSlash(tmp);
  return "/tmp";
}

std::string UserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && pw.pw_name &&
      pw.pw_name[0] != '\0' && std::string_view(pw.pw_name).find('/') == std::string_view::npos)
    return pw.pw_name;
  return "uid" + std::to_string(getuid());
}

}  // namespace platform

bool SetCurrentDirToExeDir() {
  const std::string folder = platform::ProgramFolder();
  return !folder.empty() && ::chdir(folder.c_str()) == 0;
}
