#include "HostSide.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace emutest {
namespace {

const char* kDigits = "0123456789ABCDEF";

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void PutByte(std::string& s, unsigned b) {
  s += kDigits[(b >> 4) & 0xF];
  s += kDigits[b & 0xF];
}

// Adds the byte values of a text of hexadecimal pairs.
unsigned PairSum(const std::string& hex) {
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) sum += Digit(hex[i]) * 16 + Digit(hex[i + 1]);
  return sum;
}

unsigned Field(const std::string& s, std::size_t at, std::size_t digits) {
  unsigned v = 0;
  for (std::size_t i = 0; i < digits; ++i) v = v * 16 + static_cast<unsigned>(Digit(s[at + i]));
  return v;
}

int MsLeft(std::chrono::steady_clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::string Frame(std::uint8_t code, const std::string& paramHex) {
  std::string inner;
  PutByte(inner, static_cast<unsigned>(paramHex.size() / 2 + 2));
  PutByte(inner, code);
  inner += paramHex;
  std::string frame = "(" + inner;
  PutByte(frame, (0x100 - PairSum(inner) % 0x100) % 0x100);
  return frame + ")";
}

std::string Reply(std::uint8_t code, std::uint8_t first, std::uint16_t status,
                  const std::string& dataHex) {
  std::string inner;
  PutByte(inner, static_cast<unsigned>(5 + dataHex.size() / 2));
  PutByte(inner, code);
  PutByte(inner, first);
  PutByte(inner, status >> 8);
  PutByte(inner, status & 0xFF);
  inner += dataHex;
  std::string reply = "[" + inner;
  PutByte(reply, (0x100 - PairSum(inner) % 0x100) % 0x100);
  return reply + "]";
}

bool ReadReply(const std::string& text, ReplyFields& f) {
  if (text.size() < 14 || text.front() != '[' || text.back() != ']') return false;
  for (std::size_t i = 1; i + 1 < text.size(); ++i)
    if (Digit(text[i]) < 0) return false;
  f.ll = Field(text, 1, 2);
  f.code = Field(text, 3, 2);
  f.first = Field(text, 5, 2);
  f.status = Field(text, 7, 4);
  f.dataHex = text.substr(11, text.size() - 14);
  f.lengthOk = text.size() == 2 * f.ll + 4;
  f.checksumOk = (text.size() - 2) % 2 == 0 && PairSum(text.substr(1, text.size() - 2)) % 0x100 == 0;
  return true;
}

::testing::AssertionResult WellFormed(const std::string& text) {
  ReplyFields f;
  if (!ReadReply(text, f)) return ::testing::AssertionFailure() << "not a reply: '" << text << "'";
  if (!f.lengthOk) return ::testing::AssertionFailure() << "length of '" << text << "' is not 2*LL+4";
  if (!f.checksumOk) return ::testing::AssertionFailure() << "checksum of '" << text << "' is wrong";
  return ::testing::AssertionSuccess();
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  std::string s;
  for (auto b : bytes) PutByte(s, b);
  return s;
}

std::string SumHex(std::uint32_t sum) {
  std::string s;
  PutByte(s, (sum >> 8) & 0xFF);
  PutByte(s, sum & 0xFF);
  PutByte(s, (sum >> 24) & 0xFF);
  PutByte(s, (sum >> 16) & 0xFF);
  return s;
}

HostLine::HostLine(const std::string& path) {
  fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return;
  termios t{};
  tcgetattr(fd_, &t);
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD | CSTOPB;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  tcsetattr(fd_, TCSANOW, &t);
}

HostLine::~HostLine() {
  if (fd_ >= 0) close(fd_);
}

bool HostLine::Write(const std::string& bytes) {
  return Write(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool HostLine::Write(const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string HostLine::ReadReply(int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string got;
  while (got.empty() || got.back() != ']') {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MsLeft(end)) <= 0 || !(p.revents & POLLIN)) break;
    char c;
    if (read(fd_, &c, 1) != 1) break;
    got += c;
  }
  return got;
}

std::vector<std::uint8_t> HostLine::ReadRaw(std::size_t count, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::uint8_t> got;
  while (got.size() < count) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MsLeft(end)) <= 0 || !(p.revents & POLLIN)) break;
    std::uint8_t buf[1024];
    ssize_t n = read(fd_, buf, std::min(sizeof buf, count - got.size()));
    if (n <= 0) break;
    got.insert(got.end(), buf, buf + n);
  }
  return got;
}

std::string HostLine::Exchange(std::uint8_t code, const std::string& paramHex, int timeoutMs) {
  if (!Write(Frame(code, paramHex))) return "";
  return ReadReply(timeoutMs);
}

bool HostLine::HungUp(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR)) return true;
  char c;
  return read(fd_, &c, 1) <= 0;
}

}  // namespace emutest
