#pragma once
// The host's side of the protocol, written for the tests on their own: frame
// building, reply checking and a raw serial line on the pseudo-terminal.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/BytePattern.h"

namespace emutest {

// "(" LL CC params SS ")" from a command code and its parameter digits.
std::string Frame(std::uint8_t code, const std::string& paramHex);

// The reply text a programmer should send.
std::string Reply(std::uint8_t code, std::uint8_t first, std::uint16_t status,
                  const std::string& dataHex = "");

// Fields of a reply text, read without judging it.
struct ReplyFields {
  unsigned ll = 0;
  unsigned code = 0, first = 0, status = 0;
  std::string dataHex;
  bool lengthOk = false;    // length is 2 * LL + 4
  bool checksumOk = false;  // LL + bytes + SS is 0 modulo 256
};
bool ReadReply(const std::string& text, ReplyFields& fields);
// Passes when the reply is well-formed: brackets, length, checksum.
::testing::AssertionResult WellFormed(const std::string& text);

std::string HexOf(const std::vector<std::uint8_t>& bytes);
using test_support::Pattern;
using test_support::SumOf;
// A 32-bit sum as the RAM replies give it: low word, high word (8 digits).
std::string SumHex(std::uint32_t sum);

// The slave end of the pseudo-terminal, opened in raw mode like a serial port.
class HostLine {
 public:
  explicit HostLine(const std::string& path);
  ~HostLine();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  bool Write(const std::string& bytes);
  bool Write(const std::vector<std::uint8_t>& bytes);
  // Characters up to and including "]", or what came within the time-out.
  std::string ReadReply(int timeoutMs = 5000);
  // Exactly `count` raw bytes (fewer on time-out).
  std::vector<std::uint8_t> ReadRaw(std::size_t count, int timeoutMs = 5000);
  // Sends a frame and returns its reply.
  std::string Exchange(std::uint8_t code, const std::string& paramHex, int timeoutMs = 5000);
  // TRUE when the line was hung up (the far end went away).
  bool HungUp(int timeoutMs = 5000);

 private:
  int fd_ = -1;
};

}  // namespace emutest
