#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/Paths.h"

namespace platform {

NamedMutex::NamedMutex(std::string name) : name_(std::move(name)) {}

NamedMutex::~NamedMutex() { Release(); }

std::string NamedMutex::LockFilePath() const { return JoinPath(RuntimeFolder(), name_); }

bool NamedMutex::TryLock() {
  if (fd_ >= 0) return true;
  const int fd = ::open(LockFilePath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool NamedMutex::Release() {
  if (fd_ < 0) return false;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
  return true;
}

}  // namespace platform
