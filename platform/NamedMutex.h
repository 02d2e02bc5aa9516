#pragma once
// A named mutex shared by every process of the user: an exclusive flock on
// a lock file of that name in the user's runtime folder ($XDG_RUNTIME_DIR);
// without one, on a file in the temporary folder named by the mutex's name,
// a '-' and the user's name, so that users do not meet there. The lock goes
// with the process, however it ends.
#include <string>

namespace platform {

class NamedMutex {
 public:
  explicit NamedMutex(std::string name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Takes the mutex without waiting: TRUE when this object holds it
  // afterwards (also when it held it already); FALSE when another holder
  // has it (Error() 0) or the lock file cannot be opened, made or locked
  // (Error() the system's error number).
  bool TryLock();
  int Error() const { return error_; }
  // Lets it go; FALSE when it was not held.
  bool Release();
  bool IsHeld() const { return fd_ >= 0; }

  const std::string& Name() const { return name_; }
  // The lock file that stands for the mutex.
  std::string LockFilePath() const;

 private:
  std::string name_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
