#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Paths.h"
#include "platform/RegularFile.h"

namespace platform {

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const std::string& path) {
  Close();
  file_ = OpenRegularFileStream(path);
  return file_ != nullptr;
}

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  if (!file_) return false;
  bool any = false;
  int c;
  while ((c = getc_unlocked(file_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void TextReader::Rewind() {
  if (file_) std::rewind(file_);
}

void TextReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  TextReader reader;
  if (!reader.Open(path)) return false;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return true;
}

TextWriter::~TextWriter() { Close(); }

bool TextWriter::Open(const std::string& path, bool append) {
  Close();
  // Opened without waiting: a FIFO that nobody reads fails at once (ENXIO)
  // instead of holding the program; then the writes block as usual.
  const int fd = open(path.c_str(),
                      O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC),
                      0666);
  if (fd >= 0) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file_ = fdopen(fd, append ? "ab" : "wb");
    if (!file_) close(fd);
  }
  failed_ = false;
  lastWasCR_ = false;
  return file_ != nullptr;
}

bool TextWriter::Write(std::string_view text) {
  if (!file_) return false;
  for (char c : text) {
    if (c == '\n' && !lastWasCR_ && std::fputc('\r', file_) == EOF) failed_ = true;
    if (std::fputc(static_cast<unsigned char>(c), file_) == EOF) failed_ = true;
    lastWasCR_ = c == '\r';
  }
  return !failed_;
}

bool TextWriter::Flush() {
  if (!file_) return false;
  if (std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

void TextWriter::ClearError() {
  if (file_) std::clearerr(file_);
  failed_ = false;
}

bool TextWriter::Close() {
  if (!file_) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

namespace {

constexpr char kTempMark[] = ".tmp";

// The file a path stands for: a symbolic link is followed to the name it
// gives, also when that name does not exist yet (a dangling link).
std::string LinkTarget(const std::string& path) {
  std::string target = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st{};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string next(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = readlink(target.c_str(), next.data(), next.size());
    if (n < 0) break;
    next.resize(static_cast<std::size_t>(n));
    if (next.empty()) break;
    target = next[0] == '/' ? next : JoinPath(FolderOf(target), next);
  }
  return target;
}

// Removes the temporary files that writes of `target` left when their
// process was killed (a live writer's file stays).
void RemoveStaleTemporaries(const std::string& folder, const std::string& target) {
  const std::string prefix = "." + FileNameOf(target) + kTempMark;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t underscore = rest.find('_');
    if (underscore == 0 || underscore == std::string_view::npos) continue;
    long pid = 0;
    bool digits = true;
    for (char c : rest.substr(0, underscore)) {
      if (c < '0' || c > '9' || pid > 100000000) digits = false;
      else pid = pid * 10 + (c - '0');
    }
    if (!digits || pid == getpid()) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace

bool AtomicFileWriter::Open(const std::string& path, unsigned newFileMode) {
  Abandon();
  if (path.empty()) return false;
  // A link is kept a link: the file it names is the one replaced.
  target_ = LinkTarget(path);
  struct stat st{};
  const bool existed = stat(target_.c_str(), &st) == 0;
  if (existed) {
    // Only a regular file is replaced, and only one that may be written: a
    // file without write permission stays as it is, as a write into it fails.
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return false;
    }
    if ((st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
      errno = EACCES;
      return false;
    }
  }

  static std::atomic<unsigned> counter{0};
  folder_ = FolderOf(target_);
  RemoveStaleTemporaries(folder_, target_);
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp_ = JoinPath(folder_, "." + FileNameOf(target_) + kTempMark + std::to_string(getpid()) +
                                  "_" + std::to_string(counter.fetch_add(1)));
    fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
              existed ? 0600 : static_cast<mode_t>(newFileMode & 0777));
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  if (existed) fchmod(fd, st.st_mode & 07777);  // keep the permissions of the old file
  fd_ = fd;
  ok_ = true;
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (ok_ && left > 0) {
    ssize_t n = write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok_ = false;
    } else {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  return ok_;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  bool ok = ok_;
  if (ok && fsync(fd_) != 0) ok = false;
  if (close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok && rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(temp_.c_str());
    ok_ = false;
    return false;
  }
  ok_ = false;
  // Make the rename itself durable; a folder that cannot be synced is no error.
  int dir = open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

void AtomicFileWriter::Abandon() {
  if (fd_ < 0) return;
  close(fd_);
  unlink(temp_.c_str());
  fd_ = -1;
  ok_ = false;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned newFileMode) {
  AtomicFileWriter file;
  return file.Open(path, newFileMode) && file.Write(bytes) && file.Commit();
}

bool WriteCrLfTextAtomic(const std::string& path, std::string_view text, bool append,
                         unsigned newFileMode) {
  std::string bytes;
  if (append && access(path.c_str(), F_OK) == 0) {
    std::FILE* old = OpenRegularFileStream(path);
    if (!old) return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, old)) > 0) bytes.append(buffer, n);
    const bool readFailed = std::ferror(old) != 0;
    std::fclose(old);
    if (readFailed) {
      errno = EIO;
      return false;
    }
  }
  bytes.reserve(bytes.size() + text.size() + text.size() / 16);
  bool lastWasCR = false;
  for (char c : text) {
    if (c == '\n' && !lastWasCR) bytes.push_back('\r');
    bytes.push_back(c);
    lastWasCR = c == '\r';
  }
  return WriteFileAtomic(path, bytes, newFileMode);
}

}  // namespace platform
