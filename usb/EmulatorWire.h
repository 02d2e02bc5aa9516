#pragma once
// Wire format between pipelink's emulator back end and a running emulated
// programmer (kvzs2-emulator). The back end forwards every call of the
// driver seam unchanged over a Unix stream socket, so the emulator sees
// exactly what a kernel driver would: device paths, the I/O control codes
// with their 16-byte control header, pipe names and pipe transfers.
//
// pipelink uses this back end when the environment variable
// PIPELINK_EMULATOR names the socket path.
//
// Request:  u32 op, u32 handle, u32 arg1, u32 arg2, u32 payload length, payload
// Response: u32 ok (0 failure, 1 success), u32 value, u32 payload length, payload
// All numbers little-endian. One connection per process; requests are
// answered in order.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace usb::wire {

inline constexpr const char* kSocketEnv = "PIPELINK_EMULATOR";
// Largest payload either side accepts; longer messages end the connection.
inline constexpr std::uint32_t kMaxPayload = 1u << 20;

// Either end talks only to a process of its own user (or of root): a socket
// that another user put at the path is neither programmer nor client.
inline bool PeerIsTrusted(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
    return false;
  return peer.uid == geteuid() || peer.uid == 0;
}

enum Op : std::uint32_t {
  // arg1 = member index. ok=1 with payload = device path; ok=0: no such member.
  kEnumerate = 1,
  // payload = device path. value = handle (non-zero) when ok.
  kOpenDevice = 2,
  // handle = device or pipe handle.
  kClose = 3,
  // handle, arg1 = I/O control code, arg2 = output length, payload = input.
  // ok = the driver call's result; payload = output bytes (arg2 of them).
  kIoControl = 4,
  // payload = pipe name (device path followed by \ifNNNpipeNNN).
  // value = pipe handle when ok.
  kOpenPipe = 5,
  // handle = pipe, payload = bytes. value = bytes moved.
  kWritePipe = 6,
  // handle = pipe, arg1 = bytes asked for, arg2 = time-out in ms.
  // payload = bytes read (value = their count).
  kReadPipe = 7,
};

struct Request {
  std::uint32_t op = 0, handle = 0, arg1 = 0, arg2 = 0;
  std::vector<std::uint8_t> payload;
};

struct Response {
  std::uint32_t ok = 0, value = 0;
  std::vector<std::uint8_t> payload;
};

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::vector<std::uint8_t> Encode(const Request& r) {
  std::vector<std::uint8_t> out;
  out.reserve(20 + r.payload.size());
  PutU32(out, r.op); PutU32(out, r.handle); PutU32(out, r.arg1); PutU32(out, r.arg2);
  PutU32(out, static_cast<std::uint32_t>(r.payload.size()));
  out.insert(out.end(), r.payload.begin(), r.payload.end());
  return out;
}

inline std::vector<std::uint8_t> Encode(const Response& r) {
  std::vector<std::uint8_t> out;
  out.reserve(12 + r.payload.size());
  PutU32(out, r.ok); PutU32(out, r.value);
  PutU32(out, static_cast<std::uint32_t>(r.payload.size()));
  out.insert(out.end(), r.payload.begin(), r.payload.end());
  return out;
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) {
  return std::vector<std::uint8_t>(s.begin(), s.end());
}
inline std::string Text(const std::vector<std::uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

}  // namespace usb::wire
