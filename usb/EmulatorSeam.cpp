#include "usb/EmulatorSeam.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "usb/DriverCodes.h"

namespace usb {
namespace {

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads exactly `size` bytes before `deadline`.
bool ReceiveAll(int fd, std::uint8_t* out, std::size_t size,
                std::chrono::steady_clock::time_point deadline) {
  std::size_t done = 0;
  while (done < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = ::recv(fd, out + done, size - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::vector<std::uint8_t> Copy(std::span<const BYTE> bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

EmulatorSeam::EmulatorSeam(std::string socketPath) : socketPath_(std::move(socketPath)) {}

EmulatorSeam::~EmulatorSeam() {
  std::lock_guard guard(lock_);
  DropLocked();
}

bool EmulatorSeam::ConnectLocked() {
  if (fd_ >= 0) return true;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath_.empty() || socketPath_.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath_.data(), socketPath_.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      !wire::PeerIsTrusted(fd)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void EmulatorSeam::DropLocked() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Handles of a broken connection mean nothing to the next one.
  devicePaths_.clear();
  receiveTimeouts_.clear();
}

std::optional<wire::Response> EmulatorSeam::CallLocked(const wire::Request& request,
                                                       int extraWaitMs) {
  if (request.payload.size() > wire::kMaxPayload || !ConnectLocked()) return std::nullopt;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerGraceMs + extraWaitMs);
  std::uint8_t head[12];
  wire::Response response;
  if (!SendAll(fd_, wire::Encode(request)) || !ReceiveAll(fd_, head, sizeof head, deadline)) {
    DropLocked();
    return std::nullopt;
  }
  response.ok = wire::GetU32(head);
  response.value = wire::GetU32(head + 4);
  const std::uint32_t size = wire::GetU32(head + 8);
  if (size > wire::kMaxPayload) {
    DropLocked();
    return std::nullopt;
  }
  response.payload.resize(size);
  if (!ReceiveAll(fd_, response.payload.data(), size, deadline)) {
    DropLocked();
    return std::nullopt;
  }
  return response;
}

std::optional<std::uint32_t> EmulatorSeam::WireHandle(Handle h) {
  if (h <= 0 || h > static_cast<Handle>(UINT32_MAX)) return std::nullopt;
  return static_cast<std::uint32_t>(h);
}

bool EmulatorSeam::EnumerateMember(DWORD index, std::string& path) {
  std::lock_guard guard(lock_);
  const auto r = CallLocked({wire::kEnumerate, 0, index, 0, {}});
  if (!r || r->ok != 1) return false;
  path = wire::Text(r->payload);
  return true;
}

Handle EmulatorSeam::OpenDevice(const std::string& path) {
  std::lock_guard guard(lock_);
  const auto r = CallLocked({wire::kOpenDevice, 0, 0, 0, wire::Bytes(path)});
  if (!r || r->ok != 1 || r->value == 0) return kInvalidHandle;
  const Handle h = static_cast<Handle>(r->value);
  devicePaths_[h] = path;
  return h;
}

bool EmulatorSeam::IoControl(Handle handle, DWORD code, std::span<const BYTE> input,
                             std::span<BYTE> output, DWORD& returned) {
  returned = 0;
  const auto h = WireHandle(handle);
  if (!h) return false;
  std::lock_guard guard(lock_);
  const auto r = CallLocked(
      {wire::kIoControl, *h, code, static_cast<std::uint32_t>(output.size()), Copy(input)});
  if (!r) return false;
  // Never more than the caller's buffer, whatever length the answer has.
  returned = static_cast<DWORD>(std::min(r->payload.size(), output.size()));
  std::copy_n(r->payload.begin(), returned, output.begin());
  if (r->ok == 1 && code == kIoctlReceiveTimeout && input.size() >= 4) {
    if (const auto it = devicePaths_.find(handle); it != devicePaths_.end()) {
      const DWORD ms = GetDword(input.data());
      receiveTimeouts_[it->second] = ms == 0 ? kDefaultReceiveTimeoutMs : ms;
    }
  }
  return r->ok == 1;
}

Handle EmulatorSeam::OpenPipe(const std::string& name) {
  std::lock_guard guard(lock_);
  const auto r = CallLocked({wire::kOpenPipe, 0, 0, 0, wire::Bytes(name)});
  if (!r || r->ok != 1 || r->value == 0) return kInvalidHandle;
  const Handle h = static_cast<Handle>(r->value);
  const auto parts = SplitPipeName(name);
  devicePaths_[h] = parts ? parts->devicePath : name;
  return h;
}

bool EmulatorSeam::ReadPipe(Handle pipe, std::span<BYTE> buffer, DWORD& moved) {
  moved = 0;
  const auto h = WireHandle(pipe);
  if (!h) return false;
  std::lock_guard guard(lock_);
  DWORD timeout = kDefaultReceiveTimeoutMs;
  if (const auto p = devicePaths_.find(pipe); p != devicePaths_.end())
    if (const auto t = receiveTimeouts_.find(p->second); t != receiveTimeouts_.end())
      timeout = t->second;
  const std::size_t asked = std::min<std::size_t>(buffer.size(), wire::kMaxPayload);
  const auto r = CallLocked({wire::kReadPipe, *h, static_cast<std::uint32_t>(asked), timeout, {}},
                            static_cast<int>(std::min<DWORD>(timeout, 1u << 30)));
  if (!r) return false;
  moved = static_cast<DWORD>(std::min(r->payload.size(), asked));
  std::copy_n(r->payload.begin(), moved, buffer.begin());
  return r->ok == 1;
}

bool EmulatorSeam::WritePipe(Handle pipe, std::span<const BYTE> data, DWORD& moved) {
  moved = 0;
  const auto h = WireHandle(pipe);
  if (!h) return false;
  std::lock_guard guard(lock_);
  const auto r = CallLocked({wire::kWritePipe, *h, 0, 0, Copy(data)});
  if (!r) return false;
  moved = static_cast<DWORD>(std::min<std::size_t>(r->value, data.size()));
  return r->ok == 1;
}

bool EmulatorSeam::Close(Handle handle) {
  const auto h = WireHandle(handle);
  if (!h) return false;
  std::lock_guard guard(lock_);
  devicePaths_.erase(handle);
  const auto r = CallLocked({wire::kClose, *h, 0, 0, {}});
  return r && r->ok == 1;
}

}  // namespace usb
