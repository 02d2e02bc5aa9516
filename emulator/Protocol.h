#pragma once
// The programmer's side of the command protocol: command frames
// "(" LL CC P0 ... SS ")" arrive from the host in ASCII hexadecimal, reply
// frames "[" LL CC P0 STST data SS "]" go back. LL counts the bytes after it
// up to and including SS; SS makes LL plus every byte plus SS 0 modulo 256.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

// Status words of the emulated programmer. Below 0x100 is success; the
// classes are those the host's error table knows (0x11 character error,
// 0x12 type error, 0x13 checksum error, 0x14 format error, 0x43 data not
// found).
namespace status {
inline constexpr std::uint16_t kOk = 0x0000;
inline constexpr std::uint16_t kBadCharacter = 0x1101;      // not a hexadecimal digit
inline constexpr std::uint16_t kUnknownCommand = 0x1201;    // command code not served
inline constexpr std::uint16_t kUnknownType = 0x1202;       // sub-command, type or mode byte
inline constexpr std::uint16_t kBadValue = 0x1203;          // a parameter outside its range
inline constexpr std::uint16_t kBadChecksum = 0x1301;
inline constexpr std::uint16_t kBadFrame = 0x1401;          // digit count, LL, frame too long
inline constexpr std::uint16_t kBadParameterCount = 0x1402; // layout of the command not met
inline constexpr std::uint16_t kOutsideRam = 0x1410;        // range not inside the RAM, or empty
inline constexpr std::uint16_t kMisaligned = 0x1411;        // word access on an odd address/length
inline constexpr std::uint16_t kNotFound = 0x4300;          // find: no such data
}  // namespace status

// The acknowledge byte that releases RAM data on RS-232C.
inline constexpr std::uint8_t kAck = 0x06;
// Longest frame text (brackets included) the programmer collects; the host
// never sends more than 255 characters.
inline constexpr std::size_t kMaxFrameChars = 300;

// Two's complement of the byte sum, so that sum + checksum is 0 modulo 256.
std::uint8_t Checksum(const std::uint8_t* bytes, std::size_t count);

// Appends two upper-case hexadecimal digits per byte.
void AppendHex(std::string& out, const std::uint8_t* bytes, std::size_t count);

// One command as the command handlers see it. Parameter bytes include the
// first one (sub-command, type or mode). Multi-byte fields are high byte
// first; reads past the end give 0 (handlers check Size first).
struct Command {
  std::uint8_t code = 0;
  std::vector<std::uint8_t> params;

  std::size_t Size() const { return params.size(); }
  std::uint8_t First() const { return Byte(0); }
  std::uint8_t Byte(std::size_t at) const { return at < params.size() ? params[at] : 0; }
  std::uint16_t Word(std::size_t at) const {
    return static_cast<std::uint16_t>(Byte(at) << 8 | Byte(at + 1));
  }
  std::uint32_t Dword(std::size_t at) const {
    return static_cast<std::uint32_t>(Word(at)) << 16 | Word(at + 2);
  }
};

// A command frame taken apart. `status` is 0 when it is well formed, else
// the error status to answer with; `code` and `first` are what the reply
// echoes (0 where the frame does not give them readably).
struct ParsedFrame {
  std::uint16_t status = status::kOk;
  Command command;
  std::uint8_t first = 0;
};

// `frame` is the text from "(" to ")" inclusive. Checks in this order:
// every character between the brackets a hexadecimal digit (either case);
// an even number of digits, at least LL CC P0 SS; LL equal to the number of
// bytes after it; the checksum.
ParsedFrame ParseFrame(std::string_view frame);

// The reply fields before they become text. The adjustments produce
// deliberately broken replies (fault injection): LL off by `lengthDelta`
// with a checksum that still fits, or a checksum off by `checksumDelta`.
struct ReplyFrame {
  std::uint8_t code = 0;
  std::uint8_t first = 0;
  std::uint16_t status = status::kOk;
  std::vector<std::uint8_t> data;
  int lengthDelta = 0;
  std::uint8_t checksumDelta = 0;
};

std::string BuildReply(const ReplyFrame& reply);

// Collects command frames out of a byte stream: bytes before "(" are
// ignored (stray acknowledge bytes, noise); a "(" inside a frame starts it
// anew; a frame longer than kMaxFrameChars is given up as an overflow.
class FrameAssembler {
 public:
  enum class Event { kNone, kFrame, kOverflow };
  Event Feed(std::uint8_t byte);
  // The complete frame after kFrame, brackets included.
  const std::string& Frame() const { return frame_; }
  bool InFrame() const { return inFrame_; }
  void Reset();

 private:
  std::string frame_;
  bool inFrame_ = false;
};

}  // namespace emu
