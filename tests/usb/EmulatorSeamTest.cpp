// The emulator back end against a tiny server that speaks the wire format.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "usb/DriverSeam.h"
#include "usb/EmulatorSeam.h"
#include "usb/EmulatorWire.h"
#include "usb/ProgrammerUsbId.h"
#include "usb/pipelink.h"

namespace {

namespace wire = usb::wire;
using Bytes = std::vector<std::uint8_t>;

// Accepts connections one after another and answers each request in order.
class WireServer {
 public:
  using Answer = std::function<wire::Response(const wire::Request&)>;

  // The process id in the path keeps test programs that run at the same time apart, and the unlink
  // removes a socket left behind under the same name, which would make bind fail.
  explicit WireServer(Answer answer)
      : path_(::testing::TempDir() + "pipelink-" + std::to_string(::getpid()) + ".sock"),
        answer_(std::move(answer)) {
    ::unlink(path_.c_str());
    listen_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The address was zeroed and at most size - 1 bytes are copied, so the path always ends in a
    // null.
    std::strncpy(a.sun_path, path_.c_str(), sizeof a.sun_path - 1);
    // True only if the socket is bound and listening and the stop pipe exists; the destructor
    // relies on this to know that there is a thread to join.
    bound_ = ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
             ::listen(listen_, 4) == 0 && ::pipe(stop_) == 0;
    // Started last, in the constructor's body, so that every member the thread uses, including
    // lock_ and requests_ declared after it, already exists.
    if (bound_) thread_ = std::thread([this] { Serve(); });
  }
  // The byte in the stop pipe wakes the thread from poll wherever it waits. Nobody reads it, so
  // each later Wait sees it too and all loops end. The descriptors are closed only after the join,
  // while no one polls them any more.
  ~WireServer() {
    if (bound_) {
      const char x = 0;
      [[maybe_unused]] ssize_t n = ::write(stop_[1], &x, 1);
      thread_.join();
      ::close(stop_[0]);
      ::close(stop_[1]);
    }
    ::close(listen_);
    ::unlink(path_.c_str());
  }
  bool Ready() const { return bound_; }
  const std::string& Path() const { return path_; }
  // Returns a copy taken under the lock, since the server thread may still be appending.
  std::vector<wire::Request> Requests() {
    std::lock_guard g(lock_);
    return requests_;
  }

 private:
  // Waits for `fd` to be readable; false when asked to stop.
  bool Wait(int fd) {
    // The stop pipe wins even when `fd` is readable as well. A peer that hangs up also ends the
    // poll, and the recv that follows then reports the end.
    pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    return ::poll(p, 2, -1) > 0 && !(p[1].revents & POLLIN);
  }
  // A stream socket may deliver a request in pieces, so this loops until all `n` bytes are in. It
  // gives false on a stop, a closed connection or an error; with `n` 0 it succeeds at once, which
  // suits requests without payload.
  bool Read(int fd, std::uint8_t* out, std::size_t n) {
    for (std::size_t done = 0; done < n;) {
      if (!Wait(fd)) return false;
      const ssize_t r = ::recv(fd, out + done, n - done, 0);
      if (r <= 0) return false;
      done += static_cast<std::size_t>(r);
    }
    return true;
  }
  // Serves one connection until it ends before accepting the next, so a second client waits in the
  // listen queue meanwhile.
  void Serve() {
    while (Wait(listen_)) {
      const int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) return;
      // The header is five 32-bit words: four fill the request's leading members in order and the
      // fifth is the payload's length.
      std::uint8_t head[20];
      while (Read(c, head, sizeof head)) {
        wire::Request r{wire::GetU32(head), wire::GetU32(head + 4), wire::GetU32(head + 8),
                        wire::GetU32(head + 12), Bytes(wire::GetU32(head + 16))};
        if (!Read(c, r.payload.data(), r.payload.size())) break;
        {
          std::lock_guard g(lock_);
          // Recorded before the answer is sent, so a client that has its reply is certain to find
          // the request in Requests().
          requests_.push_back(r);
        }
        const Bytes out = wire::Encode(answer_(r));
        // MSG_NOSIGNAL turns a client that is already gone into a failed send; otherwise SIGPIPE
        // would end the whole test program.
        if (::send(c, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size()))
          break;
      }
      ::close(c);
    }
  }

  std::string path_;
  Answer answer_;
  // The thread polls stop_[0]; the destructor writes to stop_[1].
  int listen_ = -1, stop_[2] = {-1, -1};
  bool bound_ = false;
  std::thread thread_;
  std::mutex lock_;
  // Shared between the server thread and the test, so guarded by lock_.
  std::vector<wire::Request> requests_;
};

// Three different handles, so that a recorded request shows which object it was meant for.
constexpr std::uint32_t kDevice = 7, kReadPipe = 9, kWritePipe = 10;
const std::string kPath = "emu:1-1";

// One emulated programmer. Its device descriptor answer is longer than asked.
wire::Response Programmer(const wire::Request& r) {
  // A response that starts with 1 is a success, followed by a value and the data; an empty
  // Response is a refusal.
  switch (r.op) {
    case wire::kEnumerate:
      // Only index 0 exists, so an enumeration ends at index 1.
      return r.arg1 == 0 ? wire::Response{1, 0, wire::Bytes(kPath)} : wire::Response{};
    case wire::kOpenDevice:
      return wire::Text(r.payload) == kPath ? wire::Response{1, kDevice, {}} : wire::Response{};
    case wire::kOpenPipe:
      if (wire::Text(r.payload) == kPath + "\\if000pipe000") return {1, kReadPipe, {}};
      if (wire::Text(r.payload) == kPath + "\\if000pipe001") return {1, kWritePipe, {}};
      return {};
    case wire::kIoControl:
      switch (r.arg1) {
        case 0x220014: {  // device descriptor, then bytes a faulty device adds
          Bytes d = {18,
                     1,
                     0,
                     2,
                     0,
                     0,
                     0,
                     64,
                     kProgrammerUsbVendorId & 0xFF,
                     kProgrammerUsbVendorId >> 8,
                     0x01,
                     0x02,
                     0,
                     1,
                     0,
                     0,
                     0,
                     1};
          // The answer becomes 40 bytes long, 18 of descriptor and 22 of filler, so a client that
          // copies all it gets would overrun the caller's buffer.
          d.insert(d.end(), 22, 0xEE);
          return {1, 0, d};
        }
        case 0x220018:
          return {1, 0, {1, 0, 0, 0}};
        case 0x220020:
          return {1, 0, {0, 0}};
        case 0x22000C:
          return {1, 0, wire::Bytes("[reply]")};
        default:
          return {1, 0, {}};
      }
    case wire::kWritePipe:
      // Reports the full payload as written, so a write of 8 bytes gives 8 moved.
      return {1, static_cast<std::uint32_t>(r.payload.size()), {}};
    case wire::kReadPipe:
      // Gives five bytes whatever length was asked for, so the caller sees a short read.
      return {1, 5, {1, 2, 3, 4, 5}};
    case wire::kClose:
      return {1, 0, {}};
    default:
      return {};
  }
}

// The first half makes the calls and checks what they return; the second half checks the requests
// the server recorded for them.
TEST(EmulatorSeam, CarriesEveryCallOfAnExchangeOverTheWire) {
  WireServer server(Programmer);
  ASSERT_TRUE(server.Ready());
  usb::EmulatorSeam seam(server.Path());
  usb::ScopedSeam use(&seam);

  // The vendor and the product id have to match the descriptor above, whose bytes 0x01, 0x02 are
  // the little-endian 0x0201. The first device opened gets slot 0.
  const int slot = Uusbd_Open_mask(0x0C, 0, 0, kProgrammerUsbVendorId, 0x0201, 0);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(Uusbd_Check(slot), 0);
  const UUSBD_PIPE write = Uusbd_OpenPipe(slot, 0, 1), read = Uusbd_OpenPipe(slot, 0, 0);
  EXPECT_EQ(write, static_cast<UUSBD_PIPE>(kWritePipe));
  EXPECT_EQ(read, static_cast<UUSBD_PIPE>(kReadPipe));
  EXPECT_EQ(Uusbd_SendData(slot, 5, "[abc]"), 1);
  char reply[64] = {};
  EXPECT_EQ(Uusbd_ReceiveData(slot, 64, reply), 1);
  EXPECT_STREQ(reply, "[reply]");

  std::uint8_t descriptor[22];
  // The pattern shows any write past the descriptor: bytes 18 to 21 must still be 0xAA afterwards.
  std::memset(descriptor, 0xAA, sizeof descriptor);
  EXPECT_EQ(Uusbd_GetDeviceDescriptor(slot, descriptor), 1);
  EXPECT_EQ(descriptor[9], kProgrammerUsbVendorId >> 8);
  EXPECT_EQ(Bytes(descriptor + 18, descriptor + 22), Bytes(4, 0xAA)) << "never more than 18 bytes";

  // Set before the read, because the read request has to carry this time-out.
  EXPECT_EQ(Uusbd_ReceiveTimeOut(slot, 1500), 1);
  std::uint32_t moved = 0;
  EXPECT_EQ(Uusbd_WritePipe(write, "12345678", 8, &moved), 1);
  EXPECT_EQ(moved, 8u);
  std::uint8_t data[64] = {};
  EXPECT_EQ(Uusbd_ReadPipe(read, data, 64, &moved), 1);
  EXPECT_EQ(moved, 5u);
  EXPECT_EQ(data[4], 5);
  EXPECT_EQ(Uusbd_ClosePipe(write), 1);
  EXPECT_EQ(Uusbd_ClosePipe(read), 1);
  Uusbd_Close(slot);

  const std::vector<wire::Request> rq = server.Requests();
  // Returns the first match; `code` counts only for kIoControl. When nothing matches it records a
  // failure and returns an empty request.
  auto find = [&](std::uint32_t op, std::uint32_t code = 0) {
    for (const wire::Request& r : rq)
      if (r.op == op && (op != wire::kIoControl || r.arg1 == code)) return r;
    ADD_FAILURE() << "no request " << op << " " << code;
    return wire::Request{};
  };
  EXPECT_EQ(find(wire::kOpenDevice).payload, wire::Bytes(kPath));
  // The 21 bytes are the 16 compared below plus 5, the length given to Uusbd_SendData.
  const wire::Request out = find(wire::kIoControl, 0x220010);
  EXPECT_EQ(out.handle, kDevice);
  EXPECT_EQ(out.payload.size(), 21u);
  EXPECT_EQ(Bytes(out.payload.begin(), out.payload.begin() + 16),
            (Bytes{0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // For these requests arg2 holds how many bytes the caller can take: 64 from Uusbd_ReceiveData,
  // and 18 for the descriptor.
  EXPECT_EQ(find(wire::kIoControl, 0x22000C).arg2, 64u);
  EXPECT_EQ(find(wire::kIoControl, 0x220014).arg2, 18u);
  EXPECT_EQ(find(wire::kWritePipe).payload, wire::Bytes("12345678"));
  const wire::Request pipeRead = find(wire::kReadPipe);
  EXPECT_EQ(pipeRead.handle, kReadPipe);
  EXPECT_EQ(pipeRead.arg1, 64u);
  EXPECT_EQ(pipeRead.arg2, 1500u) << "the device's receive time-out";
  std::vector<std::uint32_t> closed;
  for (const wire::Request& r : rq)
    if (r.op == wire::kClose) closed.push_back(r.handle);
  // Handles are closed in the order of the calls: both pipes, then the device.
  EXPECT_EQ(closed, (std::vector<std::uint32_t>{kWritePipe, kReadPipe, kDevice}));
}

// Covers a seam made from the environment and one whose path has no server behind it.
TEST(EmulatorSeam, IsChosenByTheEnvironmentAndFailsCallsWithoutAServer) {
  WireServer server(Programmer);
  ASSERT_TRUE(server.Ready());
  ::setenv(wire::kSocketEnv, server.Path().c_str(), 1);
  // The variable is unset right after this, yet the calls below still reach the server, so the
  // path is taken when the seam is created.
  const auto seam = usb::CreateSeamFromEnvironment();
  ::unsetenv(wire::kSocketEnv);
  std::string path;
  EXPECT_TRUE(seam->EnumerateMember(0, path));
  EXPECT_EQ(path, kPath);
  EXPECT_FALSE(seam->EnumerateMember(1, path));
  // Two enumerations make two requests, so creating the seam sends none of its own.
  EXPECT_EQ(server.Requests().size(), 2u);

  // Nothing listens at this path, so each call must return its failure value.
  usb::EmulatorSeam absent(server.Path() + ".none");
  EXPECT_FALSE(absent.EnumerateMember(0, path));
  EXPECT_EQ(absent.OpenDevice(kPath), usb::kInvalidHandle);
}

// A child process under another user id runs a server that would answer correctly, so the
// enumeration may fail only because of who owns the server.
TEST(EmulatorSeam, TalksToNoServerOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "a server of another user needs root to start";
  std::string folder = ::testing::TempDir() + "pipelink-XXXXXX";
  // mkdtemp replaces the X's in place and makes a folder only its owner can enter; the chmod after
  // it lets the child create its socket there.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  ::chmod(folder.c_str(), 0777);
  const std::string socketPath = folder + "/other.sock";
  // The answer an emulated programmer gives to the enumeration.
  const Bytes answer = wire::Encode(wire::Response{1, 0, wire::Bytes(kPath)});
  // The child writes a byte here once it is listening, so the parent does not connect too early
  // and take a missing server for a refusal.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit, so it never runs the rest of the tests. The group is
  // changed first, because after setuid it would lack the right to do so.
  if (child == 0) {
    // Another user's server at the path: it answers whoever connects.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, socketPath.c_str(), sizeof a.sun_path - 1);
    // Modes are opened up so that file permissions cannot be what stops the connection.
    if (::bind(listening, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::fchmod(listening, 0777) != 0 || ::chmod(socketPath.c_str(), 0777) != 0 ||
        ::listen(listening, 1) != 0)
      ::_exit(1);
    const char x = 1;
    if (::write(ready[1], &x, 1) != 1) ::_exit(1);
    for (;;) {
      const int c = ::accept(listening, nullptr, nullptr);
      if (c < 0) ::_exit(0);
      std::uint8_t head[20];
      if (::recv(c, head, sizeof head, MSG_WAITALL) == sizeof head)
        [[maybe_unused]] ssize_t n = ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  ::close(ready[1]);
  char x = 0;
  pollfd p{ready[0], POLLIN, 0};
  // Waits up to five seconds. The parent has closed its own write end, so a child that dies early
  // ends the wait at once and the read returns 0.
  const bool started = ::poll(&p, 1, 5000) == 1 && ::read(ready[0], &x, 1) == 1;
  ::close(ready[0]);
  if (started) {
    usb::EmulatorSeam seam(socketPath);
    std::string path;
    EXPECT_FALSE(seam.EnumerateMember(0, path)) << "answered by " << path;
  } else {
    // Records the failure without returning, so the child is still killed and the folder removed.
    ADD_FAILURE() << "the other user's server did not start";
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::unlink(socketPath.c_str());
  ::rmdir(folder.c_str());
}

}  // namespace
