#include "emulator/Protocol.h"
#include "platform/Strings.h"

namespace emu {
namespace {

// Reads the byte at digit offset `at` of `digits` when both digits are
// readable; used for the echo of frames that fail their checks.
bool PairAt(std::string_view digits, std::size_t at, std::uint8_t& value) {
  if (at + 1 >= digits.size()) return false;
  int hi = platform::HexValue(digits[at]), lo = platform::HexValue(digits[at + 1]);
  if (hi < 0 || lo < 0) return false;
  value = static_cast<std::uint8_t>(hi << 4 | lo);
  return true;
}

}  // namespace

std::uint8_t Checksum(const std::uint8_t* bytes, std::size_t count) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
  return static_cast<std::uint8_t>(-sum);
}

void AppendHex(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0F]);
  }
}

ParsedFrame ParseFrame(std::string_view frame) {
  ParsedFrame out;
  std::string_view digits;
  if (frame.size() >= 2 && frame.front() == '(' && frame.back() == ')')
    digits = frame.substr(1, frame.size() - 2);
  PairAt(digits, 2, out.command.code);
  PairAt(digits, 4, out.first);

  for (char c : digits) {
    if (platform::HexValue(c) < 0) {
      out.status = status::kBadCharacter;
      return out;
    }
  }
  // LL CC P0 SS at least: every command carries its first parameter byte.
  if (digits.size() % 2 != 0 || digits.size() < 8) {
    out.status = status::kBadFrame;
    return out;
  }
  std::vector<std::uint8_t> bytes(digits.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) PairAt(digits, 2 * i, bytes[i]);
  if (bytes[0] != bytes.size() - 1) {
    out.status = status::kBadFrame;
    return out;
  }
  if (Checksum(bytes.data(), bytes.size()) != 0) {
    out.status = status::kBadChecksum;
    return out;
  }
  out.command.params.assign(bytes.begin() + 2, bytes.end() - 1);
  return out;
}

std::string BuildReply(const ReplyFrame& reply) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(reply.data.size() + 6);
  bytes.push_back(static_cast<std::uint8_t>(5 + reply.data.size() + reply.lengthDelta));
  bytes.push_back(reply.code);
  bytes.push_back(reply.first);
  bytes.push_back(static_cast<std::uint8_t>(reply.status >> 8));
  bytes.push_back(static_cast<std::uint8_t>(reply.status));
  bytes.insert(bytes.end(), reply.data.begin(), reply.data.end());
  bytes.push_back(static_cast<std::uint8_t>(Checksum(bytes.data(), bytes.size()) + reply.checksumDelta));
  std::string text = "[";
  AppendHex(text, bytes.data(), bytes.size());
  text.push_back(']');
  return text;
}

FrameAssembler::Event FrameAssembler::Feed(std::uint8_t byte) {
  if (byte == '(') {
    frame_.assign(1, '(');
    inFrame_ = true;
    return Event::kNone;
  }
  if (!inFrame_) return Event::kNone;
  frame_.push_back(static_cast<char>(byte));
  if (byte == ')') {
    inFrame_ = false;
    return Event::kFrame;
  }
  if (frame_.size() >= kMaxFrameChars) {
    Reset();
    return Event::kOverflow;
  }
  return Event::kNone;
}

void FrameAssembler::Reset() {
  frame_.clear();
  inFrame_ = false;
}

}  // namespace emu
