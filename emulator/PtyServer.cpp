#include "emulator/PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

namespace emu {
namespace {

bool SpeedCode(std::uint32_t rate, speed_t& code) {
  switch (rate) {
    case 9600: code = B9600; return true;
    case 19200: code = B19200; return true;
    case 38400: code = B38400; return true;
    case 57600: code = B57600; return true;
    case 115200: code = B115200; return true;
    case 230400: code = B230400; return true;
    case 460800: code = B460800; return true;
    case 921600: code = B921600; return true;
    default: return false;
  }
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

PtyServer::PtyServer(Programmer& programmer, PtyOptions options)
    : programmer_(programmer), options_(std::move(options)) {}

PtyServer::~PtyServer() { Stop(); }

bool PtyServer::Start(std::string* error) {
  if (thread_.joinable()) return true;
  if (pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (error) *error = ErrnoText("pipe");
    return false;
  }
  Terminal terminal;
  if (!OpenTerminal_(terminal, error)) {
    close(stop_[0]);
    close(stop_[1]);
    stop_[0] = stop_[1] = -1;
    return false;
  }
  Swap_(terminal);
  input_.clear();
  assembler_.Reset();
  stopping_ = false;
  thread_ = std::thread([this] { Run_(); });
  return true;
}

void PtyServer::Stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    char c = 's';
    (void)!write(stop_[1], &c, 1);
    thread_.join();
  }
  CloseTerminal_(Swap_(Terminal()));
  for (int& fd : stop_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

std::string PtyServer::SlavePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slavePath_;
}

bool PtyServer::OpenTerminal_(Terminal& out, std::string* error) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    if (error) *error = ErrnoText("posix_openpt");
    return false;
  }
  char name[PATH_MAX] = {};
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    if (error) *error = ErrnoText("pseudo-terminal set-up");
    close(master);
    return false;
  }
  int hold = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (hold < 0) {
    if (error) *error = ErrnoText(name);
    close(master);
    return false;
  }
  termios t{};
  tcgetattr(hold, &t);
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  tcsetattr(hold, TCSANOW, &t);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

  if (!options_.linkPath.empty()) {
    struct stat st{};
    if (lstat(options_.linkPath.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) {
        if (error) *error = options_.linkPath + ": exists and is not a symbolic link";
        close(hold);
        close(master);
        return false;
      }
      unlink(options_.linkPath.c_str());
    }
    if (symlink(name, options_.linkPath.c_str()) != 0) {
      if (error) *error = ErrnoText(options_.linkPath.c_str());
      close(hold);
      close(master);
      return false;
    }
  }
  out.master = master;
  out.hold = hold;
  out.path = name;
  return true;
}

PtyServer::Terminal PtyServer::Swap_(Terminal next) {
  std::lock_guard<std::mutex> lock(mutex_);
  Terminal old{master_, hold_, slavePath_};
  master_ = next.master;
  hold_ = next.hold;
  slavePath_ = next.path;
  return old;
}

void PtyServer::CloseTerminal_(const Terminal& t) {
  if (!options_.linkPath.empty() && !t.path.empty()) {
    char target[PATH_MAX] = {};
    ssize_t n = readlink(options_.linkPath.c_str(), target, sizeof target - 1);
    if (n > 0 && t.path == std::string(target, static_cast<std::size_t>(n)))
      unlink(options_.linkPath.c_str());
  }
  if (t.hold >= 0) close(t.hold);
  if (t.master >= 0) close(t.master);
}

void PtyServer::Run_() {
  while (true) {
    std::uint8_t byte = 0;
    Wait w = Next_(byte, -1);
    if (w == Wait::kStop) return;
    if (w != Wait::kByte) continue;
    FrameAssembler::Event ev = assembler_.Feed(byte);
    bool go = true;
    if (ev == FrameAssembler::Event::kFrame) go = Carry_(programmer_.OnFrame(assembler_.Frame()));
    else if (ev == FrameAssembler::Event::kOverflow) go = Carry_(programmer_.OnOverflow());
    if (!go) return;
  }
}

bool PtyServer::Carry_(FrameOutcome out) {
  Sent s = SendPlan_(out.reply, out.newLineRate);
  if (s == Sent::kStopped) return false;
  if (s == Sent::kDropped) return true;
  const DataPhase& phase = out.phase;
  std::uint8_t byte = 0;
  if (phase.kind == DataPhase::Kind::kFromHost) {
    std::vector<std::uint8_t> data;
    data.reserve(phase.length);
    while (data.size() < phase.length) {
      Wait w = Next_(byte, DataTimeout_());
      if (w == Wait::kStop) return false;
      if (w == Wait::kTimeout) return true;  // the host gave up: back to frames
      data.push_back(byte);
    }
    return SendPlan_(programmer_.FinishDataPhase(phase, data), 0) != Sent::kStopped;
  }
  if (phase.kind == DataPhase::Kind::kToHost) {
    std::size_t sent = 0;
    if (phase.streamed) {
      if (!Send_(phase.bytes.data(), phase.bytes.size())) return !stopping_;
      sent = phase.bytes.size();
    }
    while (sent < phase.bytes.size()) {
      Wait w = Next_(byte, DataTimeout_());
      if (w == Wait::kStop) return false;
      if (w == Wait::kTimeout) return true;
      if (byte == '(') {  // the host moved on to the next command
        assembler_.Feed(byte);
        return true;
      }
      if (byte != kAck) continue;
      std::size_t n = phase.bytes.size() - sent;
      if (programmer_.Options().ackPiece) n = std::min<std::size_t>(programmer_.Options().ackPiece, n);
      if (!Send_(phase.bytes.data() + sent, n)) return !stopping_;
      sent += n;
    }
    return SendPlan_(programmer_.FinishDataPhase(phase, {}), 0) != Sent::kStopped;
  }
  return true;
}

PtyServer::Sent PtyServer::SendPlan_(const ReplyPlan& plan, std::uint32_t newLineRate) {
  if (plan.delayMs && !SleepFor_(plan.delayMs)) return Sent::kStopped;
  if (newLineRate) {
    SetSpeed_(newLineRate);
    if (!SleepFor_(options_.lineSwitchDelayMs)) return Sent::kStopped;
  }
  if (plan.drop) {
    // A new line first, so that whoever sees the old one hang up finds the new one.
    Terminal next;
    bool reopened = OpenTerminal_(next, nullptr);
    Terminal old = Swap_(next);
    ++hangups_;
    CloseTerminal_(old);
    input_.clear();
    assembler_.Reset();
    return reopened ? Sent::kDropped : Sent::kStopped;  // no terminal: nothing left to serve
  }
  if (plan.silent) return Sent::kSilent;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(plan.text.data());
  if (!Send_(bytes, plan.text.size()) && stopping_) return Sent::kStopped;
  return Sent::kSent;
}

PtyServer::Wait PtyServer::Next_(std::uint8_t& byte, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  while (true) {
    if (!input_.empty()) {
      byte = input_.front();
      input_.pop_front();
      return Wait::kByte;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return Wait::kTimeout;
      wait = static_cast<int>(left.count());
    }
    pollfd fds[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    int r = poll(fds, 2, wait);
    if (r < 0 && errno != EINTR) return Wait::kStop;
    if (stopping_ || (fds[1].revents & POLLIN)) return Wait::kStop;
    if (r <= 0) continue;
    if (fds[0].revents & POLLIN) {
      std::uint8_t buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        input_.insert(input_.end(), buf, buf + n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    }
    // Hang-up or error on the master without data: wait a little, then look again.
    if (!SleepFor_(20)) return Wait::kStop;
  }
}

bool PtyServer::SleepFor_(std::uint32_t ms) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!stopping_) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return true;
    pollfd fd{stop_[0], POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) > 0) return false;
  }
  return false;
}

bool PtyServer::Send_(const std::uint8_t* bytes, std::size_t count) {
  if (!options_.pace) return WriteAll_(bytes, count);
  using Clock = std::chrono::steady_clock;
  std::uint32_t rate = options_.paceRate ? options_.paceRate : programmer_.LineRate();
  if (rate == 0) return WriteAll_(bytes, count);
  auto byteTime = std::chrono::nanoseconds(std::uint64_t{BitsPerByte_()} * 1000000000ull / rate);
  auto start = Clock::now();
  std::size_t done = 0;
  while (done < count) {
    if (stopping_) return false;
    auto due = static_cast<std::size_t>((Clock::now() - start) / byteTime) + 1;
    if (due > count) due = count;
    if (due > done) {
      if (!WriteAll_(bytes + done, due - done)) return false;
      done = due;
    } else {
      // Signed arithmetic: a due time just passed is no wait, not an endless one.
      const auto wake = start + byteTime * static_cast<std::int64_t>(done);
      if (!WaitToWrite_(false, std::max<std::chrono::nanoseconds>(wake - Clock::now(), {})))
        return false;
    }
  }
  return true;
}

bool PtyServer::WriteAll_(const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    if (stopping_) return false;
    ssize_t n = write(master_, bytes, count);
    if (n > 0) {
      bytes += n;
      count -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (!WaitToWrite_(true, std::chrono::milliseconds(100))) return false;
  }
  return true;
}

bool PtyServer::WaitToWrite_(bool untilWritable, std::chrono::nanoseconds timeout) {
  pollfd fds[2] = {{master_, static_cast<short>(POLLIN | (untilWritable ? POLLOUT : 0)), 0},
                   {stop_[0], POLLIN, 0}};
  // To the nanosecond: the pacing waits a fraction of a millisecond per byte.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>((timeout - seconds).count())};
  const int r = ppoll(fds, 2, &wait, nullptr);
  if (r > 0 && (fds[1].revents & POLLIN)) return false;
  if (r > 0 && (fds[0].revents & POLLIN)) {
    // What the host sends meanwhile (acknowledge bytes of a read) is taken
    // off the line, so that its writes never stall on a full terminal; the
    // bytes wait for the data phase or the frame scanner.
    std::uint8_t buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) input_.insert(input_.end(), buf, buf + n);
  }
  return !stopping_;
}

int PtyServer::DataTimeout_() const {
  return static_cast<int>(std::min<std::uint32_t>(options_.dataTimeoutMs, 0x7FFFFFFF));
}

void PtyServer::SetSpeed_(std::uint32_t rate) {
  speed_t code;
  termios t{};
  if (!SpeedCode(rate, code) || tcgetattr(master_, &t) != 0) return;
  cfsetispeed(&t, code);
  cfsetospeed(&t, code);
  tcsetattr(master_, TCSANOW, &t);
}

unsigned PtyServer::BitsPerByte_() const {
  termios t{};
  if (tcgetattr(master_, &t) != 0) return 10;
  unsigned data = 8;
  switch (t.c_cflag & CSIZE) {
    case CS5: data = 5; break;
    case CS6: data = 6; break;
    case CS7: data = 7; break;
    default: break;
  }
  return 1 + data + ((t.c_cflag & PARENB) ? 1 : 0) + ((t.c_cflag & CSTOPB) ? 2 : 1);
}

}  // namespace emu
