// The serial line over POSIX termios.
//
// The device is opened non-blocking (so that opening never waits for a
// carrier) and every wait goes through poll() with the time that is left.
// Exclusive use: TIOCEXCL keeps other programs out, flock() also keeps out
// processes that TIOCEXCL lets through (the superuser, a second line object
// of this program). The line is raw; SetSettings changes only speed, data
// bits, parity and stop bits. The plain termios speeds serve up to 460800;
// other rates go through termios2 with BOTHER.
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "platform/SerialLine.h"

namespace platform {
namespace {

// The kernel's termios2 of the architectures with the generic terminal
// layout (glibc's struct termios differs from it, and the kernel header
// cannot be included beside <termios.h>).
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__) || \
    defined(__riscv) || defined(__loongarch__) || defined(__s390__)
#define WINKVZ_HAVE_TERMIOS2 1
// Follows the kernel's field order byte for byte, since the ioctls copy it raw: four 4-byte flag
// words, 1 + 19 single bytes and two 4-byte speeds make 16 + 20 + 8 = 44. _IOR and _IOW build the
// size into the request number, so another size would make a different request.
struct KernelTermios2 {
  unsigned int c_iflag;
  unsigned int c_oflag;
  unsigned int c_cflag;
  unsigned int c_lflag;
  unsigned char c_line;
  unsigned char c_cc[19];
  unsigned int c_ispeed;
  unsigned int c_ospeed;
};
static_assert(sizeof(KernelTermios2) == 44, "termios2 layout");
constexpr unsigned long kGetTermios2 = _IOR('T', 0x2A, KernelTermios2);
constexpr unsigned long kSetTermios2 = _IOW('T', 0x2B, KernelTermios2);
constexpr unsigned int kBother = 0010000;
static_assert(kBother == CBAUDEX, "BOTHER is the extended-speed bit");
// Moves speed bits from the output field of c_cflag to the input field, so that kBother serves
// both directions.
constexpr unsigned int kInputSpeedShift = 16;
#endif

struct PlainSpeed {
  std::uint32_t rate;
  speed_t code;
};

constexpr PlainSpeed kPlainSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800},
};

// B0 means "not in the table". It is no usable speed (termios takes it as a request to hang up),
// so SetSettings tests for it before setting a speed.
speed_t PlainSpeedCode(std::uint32_t rate) {
  for (const auto& s : kPlainSpeeds)
    if (s.rate == rate) return s.code;
  return B0;
}

std::uint32_t PlainSpeedRate(speed_t code) {
  for (const auto& s : kPlainSpeeds)
    if (s.code == code) return s.rate;
  return 0;
}

// A point in steady time, or never.
class Deadline {
 public:
  static Deadline Never() { return Deadline(); }
  static Deadline After(std::uint64_t ms) {
    Deadline d;
    d.never_ = false;
    d.at_ = Now() + std::chrono::milliseconds(ms > kMaxMs ? kMaxMs : ms);
    return d;
  }
  bool IsNever() const { return never_; }
  // Milliseconds left (rounded up), for poll(): -1 for never, 0 when passed.
  int PollTime() const {
    if (never_) return -1;
    // Rounding up matters: with 0.4 ms left, rounding down would give 0, and a caller would give
    // up or spin before the deadline.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(at_ - Now()).count();
    if (left <= 0) return 0;
    // A longer wait is cut to what poll() takes, so a poll that times out need not mean the
    // deadline has passed; WaitReadable checks Passed() for that.
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
  }
  bool Passed() const { return !never_ && Now() >= at_; }
  // Means something only when IsNever() is false; for never it is the clock's epoch, which would
  // compare as an early time.
  std::chrono::steady_clock::time_point At() const { return at_; }

 private:
  // Keeps the sum with Now() in range: 2^40 ms is about 34 years, or 1.1e18 ns, which fits a
  // 64-bit nanosecond count.
  static constexpr std::uint64_t kMaxMs = 1ull << 40;
  static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
  bool never_ = true;
  std::chrono::steady_clock::time_point at_{};
};

bool IsTransientError(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Owns one descriptor; fd_ = -1 means closed. Write and the timed loop of Read try the transfer
// first and poll only when nothing moves. Device failures go to pendingErrors_, which ReadStatus
// hands over once, and to hungUp_, which stays set until the line is closed.
class PosixSerialLine final : public ISerialLine {
 public:
  ~PosixSerialLine() override {
    if (fd_ >= 0) Close();
  }

  bool Open(const std::string& device) override {
    if (fd_ >= 0) Close();
    if (device.empty()) {
      errno = ENOENT;
      return false;
    }
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // errno tells the caller why: not a serial port, or held by another
    // program.
    auto refuse = [fd](int error) {
      ::close(fd);
      // Set after close, which may change errno itself.
      errno = error;
      return false;
    };
    if (!::isatty(fd)) return refuse(ENOTTY);
    // The lock comes before TIOCEXCL, so a second opener that got past open() is turned away
    // before it touches the exclusive flag or the settings. flock reports a held lock as
    // EWOULDBLOCK; the caller sees EBUSY, the same as for a device under TIOCEXCL.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return refuse(errno == EWOULDBLOCK ? EBUSY : errno);
    if (::ioctl(fd, TIOCEXCL) != 0) return refuse(errno);
    termios tio{};
    bool ok = ::tcgetattr(fd, &tio) == 0;
    if (ok) {
      ::cfmakeraw(&tio);
      tio.c_cflag |= CREAD | CLOCAL;
      // With both at 0 a read returns at once with what is there, possibly 0 bytes. ReadSome
      // therefore takes 0 as "nothing arrived", not as the end of a file.
      tio.c_cc[VMIN] = 0;
      tio.c_cc[VTIME] = 0;
      ok = ::tcsetattr(fd, TCSANOW, &tio) == 0;
    }
    if (!ok) {
      // Taken before the next ioctl can change errno. The exclusive flag is given back because it
      // belongs to the terminal, not to this descriptor.
      const int error = errno;
      ::ioctl(fd, TIOCNXCL);
      return refuse(error);
    }
    // The members change only once the device is ready, so a refused Open leaves the object
    // closed.
    fd_ = fd;
    timeouts_ = kDefaultLineTimeouts;
    pendingErrors_ = 0;
    hungUp_ = false;
    // The counts present now are the baseline, so that ReadStatus reports only what arises after
    // the opening. A device without such counters leaves haveCounts_ false.
    haveCounts_ = ::ioctl(fd_, TIOCGICOUNT, &counts_) == 0;
    return true;
  }

  bool Close() override {
    if (fd_ < 0) return false;
    ::ioctl(fd_, TIOCNXCL);
    int result = ::close(fd_);
    int error = errno;
    fd_ = -1;
    haveCounts_ = false;
    pendingErrors_ = 0;
    hungUp_ = false;
    // Linux releases the descriptor even when close reports EINTR.
    return result == 0 || error == EINTR;
  }

  bool IsOpen() const override { return fd_ >= 0; }

  bool GetSettings(LineSettings& settings) override {
    if (fd_ < 0) return false;
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return false;
    // Has to come before the stop bits, whose code depends on byteSize.
    switch (tio.c_cflag & CSIZE) {
      case CS5: settings.byteSize = 5; break;
      case CS6: settings.byteSize = 6; break;
      case CS7: settings.byteSize = 7; break;
      default: settings.byteSize = 8; break;
    }
    // With CMSPAR the parity bit is constant and PARODD chooses its value: set for mark, clear for
    // space.
    if (!(tio.c_cflag & PARENB))
      settings.parity = kParityNone;
    else if (tio.c_cflag & CMSPAR)
      settings.parity = (tio.c_cflag & PARODD) ? kParityMark : kParitySpace;
    else
      settings.parity = (tio.c_cflag & PARODD) ? kParityOdd : kParityEven;
    // One flag serves both longer forms: with 5 data bits CSTOPB means one and a half stop bits,
    // otherwise two.
    if (!(tio.c_cflag & CSTOPB))
      settings.stopBits = kStopBitsOne;
    else
      settings.stopBits = settings.byteSize == 5 ? kStopBitsOneAndHalf : kStopBitsTwo;
    // termios2 tells the rate as a number, so a rate outside the table, such as 250000, can be
    // read back too. The table serves when that gives nothing.
    settings.baudRate = 0;
#ifdef WINKVZ_HAVE_TERMIOS2
    KernelTermios2 t2{};
    if (::ioctl(fd_, kGetTermios2, &t2) == 0) settings.baudRate = t2.c_ospeed;
#endif
    if (settings.baudRate == 0) settings.baudRate = PlainSpeedRate(::cfgetospeed(&tio));
    return true;
  }

  // Merges the four settings into the driver's present ones, applies them and reads them back.
  // Impossible combinations are refused before the device is touched; a FALSE from the final
  // comparison comes after the driver has taken the change.
  bool SetSettings(const LineSettings& s) override {
    if (fd_ < 0 || s.baudRate == 0 || s.byteSize < 5 || s.byteSize > 8 || s.parity > kParitySpace ||
        s.stopBits > kStopBitsTwo)
      return false;
    // One and a half stop bits only with 5 data bits, two only with more.
    if (s.stopBits == kStopBitsOneAndHalf && s.byteSize != 5) return false;
    if (s.stopBits == kStopBitsTwo && s.byteSize == 5) return false;

    tcflag_t frame = 0;
    switch (s.byteSize) {
      case 5: frame |= CS5; break;
      case 6: frame |= CS6; break;
      case 7: frame |= CS7; break;
      default: frame |= CS8; break;
    }
    switch (s.parity) {
      case kParityOdd: frame |= PARENB | PARODD; break;
      case kParityEven: frame |= PARENB; break;
      case kParityMark: frame |= PARENB | CMSPAR | PARODD; break;
      case kParitySpace: frame |= PARENB | CMSPAR; break;
      default: break;
    }
    if (s.stopBits != kStopBitsOne) frame |= CSTOPB;
    // Covers every bit that frame may hold, so nothing of the old frame survives: going from 7
    // data bits, even parity and two stop bits to 8, none and one clears PARENB and CSTOPB, while
    // the other flags stay.
    const tcflag_t frameMask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

    if (speed_t code = PlainSpeedCode(s.baudRate); code != B0) {
      termios tio{};
      if (::tcgetattr(fd_, &tio) != 0) return false;
      tio.c_cflag = (tio.c_cflag & ~frameMask) | frame;
      if (::cfsetospeed(&tio, code) != 0 || ::cfsetispeed(&tio, code) != 0) return false;
      tio.c_cflag &= ~CIBAUD;  // input speed follows the output speed
      if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return false;
    } else {
#ifdef WINKVZ_HAVE_TERMIOS2
      KernelTermios2 t2{};
      if (::ioctl(fd_, kGetTermios2, &t2) != 0) return false;
      t2.c_cflag = (t2.c_cflag & ~frameMask) | frame;
      // Both speed fields are emptied first, or bits of the old speed code would mix with BOTHER.
      // With BOTHER the driver takes the numbers in c_ispeed and c_ospeed.
      t2.c_cflag &= ~(CBAUD | CIBAUD);
      t2.c_cflag |= kBother | (kBother << kInputSpeedShift);
      t2.c_ispeed = s.baudRate;
      t2.c_ospeed = s.baudRate;
      if (::ioctl(fd_, kSetTermios2, &t2) != 0) return false;
#else
      return false;
#endif
    }

    // The driver may adjust what it cannot do: accept the result only when
    // the frame is as asked and the speed within 2 percent.
    LineSettings now;
    // Reading back is needed because tcsetattr reports success as soon as any of the changes could
    // be made.
    if (!GetSettings(now)) return false;
    // The larger is on the left because the rates are unsigned. For 250000 asked, 245000 gives
    // 5000 * 50 = 250000 and passes; 244999 does not.
    std::uint64_t diff = now.baudRate > s.baudRate ? now.baudRate - s.baudRate
                                                   : s.baudRate - now.baudRate;
    return now.byteSize == s.byteSize && now.parity == s.parity && now.stopBits == s.stopBits &&
           diff * 50 <= s.baudRate;
  }

  bool SetTimeouts(const LineTimeouts& timeouts) override {
    if (fd_ < 0) return false;
    timeouts_ = timeouts;
    return true;
  }

  bool GetTimeouts(LineTimeouts& timeouts) override {
    if (fd_ < 0) return false;
    timeouts = timeouts_;
    return true;
  }

  // The deadline is looked at only when the driver takes nothing, so a write that keeps moving is
  // not cut off. On failure `written` still tells how much the driver took. With the default
  // time-outs 100 bytes get 2 * 100 + 5000 = 5200 ms.
  bool Write(const void* data, std::size_t count, std::size_t& written) override {
    written = 0;
    if (fd_ < 0) return false;
    if (count == 0) return true;
    const std::uint64_t total =
        static_cast<std::uint64_t>(timeouts_.writeMultiplier) * count + timeouts_.writeConstant;
    const Deadline deadline = total == 0 ? Deadline::Never() : Deadline::After(total);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (written < count) {
      ssize_t n = ::write(fd_, bytes + written, count - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // A full output buffer is no failure and goes on to the poll below. EIO is what a terminal
      // gives after a hang-up, so it is noted for ReadStatus.
      if (n < 0 && !IsTransientError(errno)) {
        if (errno == EIO) NoteHangUp_();
        return false;
      }
      int wait = deadline.PollTime();
      if (wait == 0) return false;
      pollfd p{fd_, POLLOUT, 0};
      int r = ::poll(&p, 1, wait);
      if (r < 0 && errno != EINTR) return false;
      // poll() reports these even though only POLLOUT was asked for; a line that has hung up could
      // otherwise wake the loop over and over.
      if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
        NoteHangUp_();
        return false;
      }
    }
    return true;
  }

  bool Read(void* data, std::size_t count, std::size_t& got) override {
    got = 0;
    if (fd_ < 0) return false;
    if (count == 0) return true;
    auto* bytes = static_cast<unsigned char*>(data);
    const LineTimeouts& t = timeouts_;

    // Return at once with what has arrived.
    if (t.readInterval == kNoWait && t.readMultiplier == 0 && t.readConstant == 0)
      return ReadSome(bytes, count, got);
    // Return at once when something has arrived, else wait for the first byte.
    if (t.readInterval == kNoWait && t.readMultiplier == kNoWait && t.readConstant != 0 &&
        t.readConstant != kNoWait) {
      Wait w = WaitReadable(Deadline::After(t.readConstant));
      if (w == Wait::kFailed) return false;
      // Running out of time is a success with got = 0.
      return w == Wait::kTimedOut || ReadSome(bytes, count, got);
    }

    // With multiplier 2 and constant 500, a read of 10 bytes may take 2 * 10 + 500 = 520 ms. If
    // readInterval is 20 and 3 bytes come at 100 ms followed by silence, the read ends at about
    // 120 ms: TRUE with got = 3.
    const std::uint64_t total =
        static_cast<std::uint64_t>(t.readMultiplier) * count + t.readConstant;
    const Deadline totalDeadline = total == 0 ? Deadline::Never() : Deadline::After(total);
    const bool useInterval = t.readInterval != 0 && t.readInterval != kNoWait;
    Deadline intervalDeadline = Deadline::Never();
    while (got < count) {
      // Counted apart because ReadSome starts by setting its result to 0; got keeps the bytes of
      // the earlier rounds, even when this one fails.
      std::size_t n = 0;
      if (!ReadSome(bytes + got, count - got, n)) return false;
      if (n > 0) {
        got += n;
        // Each arrival restarts the gap. Until the first byte the interval is never, so only the
        // total limit applies.
        if (useInterval) intervalDeadline = Deadline::After(t.readInterval);
        continue;
      }
      // The nearer deadline governs; the two times are compared only when both exist.
      Deadline wait = totalDeadline;
      if (!intervalDeadline.IsNever() && (wait.IsNever() || intervalDeadline.At() < wait.At()))
        wait = intervalDeadline;
      if (wait.Passed()) break;
      Wait w = WaitReadable(wait);
      if (w == Wait::kFailed) return false;
      if (w == Wait::kTimedOut) break;
    }
    return true;
  }

  bool Escape(LineEscape function) override {
    if (fd_ < 0) return false;
    switch (function) {
      case LineEscape::kSetXoff: return ::tcflow(fd_, TCOOFF) == 0;
      case LineEscape::kSetXon: return ::tcflow(fd_, TCOON) == 0;
      // TIOCMBIS and TIOCMBIC change just the bits named, so RTS and DTR move independently.
      case LineEscape::kSetRts: return ModemLines(TIOCMBIS, TIOCM_RTS);
      case LineEscape::kClearRts: return ModemLines(TIOCMBIC, TIOCM_RTS);
      case LineEscape::kSetDtr: return ModemLines(TIOCMBIS, TIOCM_DTR);
      case LineEscape::kClearDtr: return ModemLines(TIOCMBIC, TIOCM_DTR);
      case LineEscape::kSetBreak: return ::ioctl(fd_, TIOCSBRK) == 0;
      case LineEscape::kClearBreak: return ::ioctl(fd_, TIOCCBRK) == 0;
    }
    return false;
  }

  bool Purge(bool input, bool output) override {
    if (fd_ < 0) return false;
    if (input && output) return ::tcflush(fd_, TCIOFLUSH) == 0;
    if (input) return ::tcflush(fd_, TCIFLUSH) == 0;
    if (output) return ::tcflush(fd_, TCOFLUSH) == 0;
    return true;
  }

  bool ReadStatus(std::uint32_t& errors, LineStatus& status) override {
    errors = 0;
    status = LineStatus{};
    if (fd_ < 0) return false;
    errors = pendingErrors_;
    // Cleared as soon as it is copied to `errors`, so the caller must look at `errors` even when
    // the call returns FALSE further down.
    pendingErrors_ = 0;
    serial_icounter_struct now{};
    if (::ioctl(fd_, TIOCGICOUNT, &now) == 0) {
      // A difference tells that an error arose since the last look, not how often. Without a
      // baseline this call only sets one.
      if (haveCounts_) {
        if (now.buf_overrun != counts_.buf_overrun) errors |= kLineErrorRxOver;
        if (now.overrun != counts_.overrun) errors |= kLineErrorOverrun;
        if (now.parity != counts_.parity) errors |= kLineErrorParity;
        if (now.frame != counts_.frame) errors |= kLineErrorFrame;
        if (now.brk != counts_.brk) errors |= kLineErrorBreak;
      }
      counts_ = now;
      haveCounts_ = true;
    }
    // No events are asked for, since poll() reports errors and hang-ups unasked; the time-out of 0
    // makes it a mere look.
    pollfd p{fd_, 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      errors |= kLineErrorHangUp;
      hungUp_ = true;
    }
    int pending = 0;
    if (::ioctl(fd_, FIONREAD, &pending) != 0) return false;
    status.inQueue = pending > 0 ? static_cast<std::uint32_t>(pending) : 0;
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0)
      status.outQueue = static_cast<std::uint32_t>(queued);
    return true;
  }

  bool HungUp() const override {
    if (fd_ < 0) return false;
    // A noted hang-up is final for this opening. Otherwise the device is asked afresh, so that a
    // line nobody has read or written lately still tells.
    if (hungUp_) return true;
    pollfd p{fd_, 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLNVAL));
  }

  bool WaitForInput(std::uint32_t milliseconds) override {
    if (fd_ < 0) return false;
    // An error not yet fetched ends the wait at once, and goes on doing so until ReadStatus takes
    // it.
    if (pendingErrors_ != 0) return true;
    // kFailed counts as TRUE, because WaitReadable has then noted an error for ReadStatus to
    // report.
    return WaitReadable(Deadline::After(milliseconds)) != Wait::kTimedOut;
  }

 private:
  void NoteHangUp_() {
    pendingErrors_ |= kLineErrorHangUp;
    hungUp_ = true;
  }

  // One non-blocking read of what has arrived. FALSE when the device failed.
  bool ReadSome(unsigned char* bytes, std::size_t count, std::size_t& got) {
    got = 0;
    for (;;) {
      ssize_t n = ::read(fd_, bytes, count);
      if (n >= 0) {
        got = static_cast<std::size_t>(n);
        return true;
      }
      if (errno == EINTR) continue;
      // Nothing there yet: TRUE with got = 0, and the caller decides whether to wait.
      if (IsTransientError(errno)) return true;
      NoteHangUp_();
      return false;
    }
  }

  enum class Wait { kReady, kTimedOut, kFailed };

  // Waits until a byte can be read. kFailed when the device reports an
  // error or hang-up (then noted for ReadStatus).
  Wait WaitReadable(const Deadline& deadline) {
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      int r = ::poll(&p, 1, deadline.PollTime());
      if (r < 0) {
        if (errno == EINTR) continue;
        NoteHangUp_();
        return Wait::kFailed;
      }
      if (r == 0) {
        if (deadline.Passed()) return Wait::kTimedOut;
        continue;
      }
      // Tested before the error bits, so that bytes received ahead of a hang-up can still be read
      // before it is reported.
      if (p.revents & POLLIN) return Wait::kReady;
      NoteHangUp_();
      return Wait::kFailed;
    }
  }

  // Modem-line changes; a device without modem lines (a pseudo-terminal)
  // refuses them, which is tolerated.
  bool ModemLines(unsigned long request, int bits) {
    if (::ioctl(fd_, request, &bits) == 0) return true;
    return errno == ENOTTY || errno == EINVAL;
  }

  int fd_ = -1;
  LineTimeouts timeouts_ = kDefaultLineTimeouts;
  serial_icounter_struct counts_{};
  bool haveCounts_ = false;
  std::uint32_t pendingErrors_ = 0;
  bool hungUp_ = false;
};

}  // namespace

std::unique_ptr<ISerialLine> MakeSerialLine() { return std::make_unique<PosixSerialLine>(); }

}  // namespace platform
