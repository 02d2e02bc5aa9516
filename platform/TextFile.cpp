#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Paths.h"

namespace platform {

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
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
  file_ = std::fopen(path.c_str(), append ? "ab" : "wb");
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

bool TextWriter::Close() {
  if (!file_) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  // A link is kept a link: the file it names is the one replaced.
  std::string target = path;
  struct stat st{};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  bool existed = stat(target.c_str(), &st) == 0;

  static std::atomic<unsigned> counter{0};
  std::string folder = FolderOf(target);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = JoinPath(folder, "." + FileNameOf(target) + ".tmp" + std::to_string(getpid()) + "_" +
                                std::to_string(counter.fetch_add(1)));
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = true;
  if (existed) fchmod(fd, st.st_mode & 07777);  // keep the permissions of the old file
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a folder that cannot be synced is no error.
  int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace platform
