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

std::string NamedMutex::LockFilePath() const {
  const std::string runtime = UserRuntimeFolder();
  if (!runtime.empty()) return JoinPath(runtime, name_);
  return JoinPath(TemporaryFolder(), name_ + "-" + UserName());
}

bool NamedMutex::TryLock() {
  if (fd_ >= 0) return true;
  error_ = 0;
  const int fd = ::open(LockFilePath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    if (errno != EWOULDBLOCK) error_ = errno;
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
