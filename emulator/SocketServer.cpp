#include "emulator/SocketServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace emu {

SocketServer::SocketServer(Programmer& programmer, std::string path)
    : device_(programmer), path_(std::move(path)) {}

SocketServer::~SocketServer() { Stop(); }

bool SocketServer::Start(std::string* error) {
  if (acceptThread_.joinable()) return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = path_ + ": " + why;
    for (int* fd : {&listen_, &stop_[0], &stop_[1]}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
    return false;
  };
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path_.empty() || path_.size() >= sizeof addr.sun_path) return fail("unusable socket path");
  std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);
  struct stat st{};
  if (lstat(path_.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) return fail("exists and is not a socket");
    unlink(path_.c_str());
  }
  if (pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) return fail(std::strerror(errno));
  listen_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) return fail(std::strerror(errno));
  if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 8) != 0)
    return fail(std::strerror(errno));
  stopping_ = false;
  device_.Shutdown(false);
  acceptThread_ = std::thread([this] { Accept_(); });
  return true;
}

void SocketServer::Stop() {
  if (!acceptThread_.joinable()) return;
  stopping_ = true;
  char c = 's';
  (void)!write(stop_[1], &c, 1);
  device_.Shutdown(true);
  acceptThread_.join();
  Reap_(true);
  for (int* fd : {&listen_, &stop_[0], &stop_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  unlink(path_.c_str());
}

void SocketServer::Reap_(bool all) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = clients_.begin(); it != clients_.end();) {
    if (all || (*it)->done) {
      (*it)->thread.join();
      it = clients_.erase(it);
    } else {
      ++it;
    }
  }
}

void SocketServer::Accept_() {
  while (!stopping_) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (stopping_ || (fds[1].revents & POLLIN)) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (!usb::wire::PeerIsTrusted(fd)) {
      close(fd);
      continue;
    }
    Reap_(false);
    ++connections_;
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    Connection* raw = c.get();
    std::lock_guard<std::mutex> lock(mutex_);
    clients_.push_back(std::move(c));
    raw->thread = std::thread([this, raw] { Serve_(*raw); });
  }
}

void SocketServer::Serve_(Connection& connection) {
  UsbDevice::Session session;
  int fd = connection.fd;
  while (!stopping_) {
    std::uint8_t head[20];
    if (!ReadExact_(fd, head, sizeof head)) break;
    usb::wire::Request request;
    request.op = usb::wire::GetU32(head);
    request.handle = usb::wire::GetU32(head + 4);
    request.arg1 = usb::wire::GetU32(head + 8);
    request.arg2 = usb::wire::GetU32(head + 12);
    std::uint32_t length = usb::wire::GetU32(head + 16);
    if (length > usb::wire::kMaxPayload) break;  // the wire format ends such a connection
    request.payload.resize(length);
    if (length && !ReadExact_(fd, request.payload.data(), length)) break;
    bool drop = false;
    usb::wire::Response response = device_.Handle(session, request, drop);
    if (drop || !WriteAll_(fd, usb::wire::Encode(response))) break;
  }
  close(fd);
  connection.done = true;
}

bool SocketServer::ReadExact_(int fd, std::uint8_t* out, std::size_t count) {
  while (count > 0) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents & POLLIN) return false;
    ssize_t n = recv(fd, out, count, 0);
    if (n == 0) return false;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    out += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SocketServer::WriteAll_(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace emu
