#pragma once
// One RS-232C line as the serial port class sees it: the operating system's
// device behind a small interface, so that the programmer link can be built
// and tested without a real port. The production line is POSIX termios
// (MakeSerialLine); tests substitute a scripted fake.
//
// The line keeps the driver-side state that a port has: its line settings,
// its read and write time-outs and its error state. Every operation on a
// line that is not open fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Parity codes.
inline constexpr std::uint8_t kParityNone = 0;
inline constexpr std::uint8_t kParityOdd = 1;
inline constexpr std::uint8_t kParityEven = 2;
inline constexpr std::uint8_t kParityMark = 3;
inline constexpr std::uint8_t kParitySpace = 4;

// Stop-bits codes. One and a half stop bits exist only with 5 data bits.
inline constexpr std::uint8_t kStopBitsOne = 0;
inline constexpr std::uint8_t kStopBitsOneAndHalf = 1;
inline constexpr std::uint8_t kStopBitsTwo = 2;

// The four settings a caller may change; everything else (flow control and
// the like) stays as the driver has it.
struct LineSettings {
  std::uint32_t baudRate = 9600;
  std::uint8_t byteSize = 8;           // 5 to 8
  std::uint8_t parity = kParityNone;
  std::uint8_t stopBits = kStopBitsOne;
};

inline bool operator==(const LineSettings& a, const LineSettings& b) {
  return a.baudRate == b.baudRate && a.byteSize == b.byteSize && a.parity == b.parity &&
         a.stopBits == b.stopBits;
}

// Time-outs in milliseconds, with the meaning of the communications
// time-outs of a port:
//  - read: the total limit is readMultiplier * count + readConstant (no
//    total limit when both are 0); readInterval limits the gap between two
//    bytes once the first has arrived (0: no limit). readInterval =
//    kNoWait with both others 0 returns at once with what has arrived;
//    readInterval = kNoWait and readMultiplier = kNoWait with a readConstant
//    between them returns at once when something has arrived, else waits up
//    to readConstant for the first byte.
//  - write: the total limit is writeMultiplier * count + writeConstant (no
//    limit when both are 0).
// A read that runs out of time succeeds with the bytes it has; a write that
// runs out of time fails.
inline constexpr std::uint32_t kNoWait = 0xFFFFFFFFu;

struct LineTimeouts {
  std::uint32_t readInterval = kNoWait;
  std::uint32_t readMultiplier = 0;
  std::uint32_t readConstant = 0;
  std::uint32_t writeMultiplier = 2;
  std::uint32_t writeConstant = 5000;
};

// What a freshly opened line uses until SetTimeouts: reads return at once
// with what has arrived; a write may take 5 s plus 2 ms a byte.
inline constexpr LineTimeouts kDefaultLineTimeouts{};

// Error bits reported (and cleared) by ReadStatus.
inline constexpr std::uint32_t kLineErrorRxOver = 0x0001;   // input buffer overflow
inline constexpr std::uint32_t kLineErrorOverrun = 0x0002;  // character lost by the UART
inline constexpr std::uint32_t kLineErrorParity = 0x0004;
inline constexpr std::uint32_t kLineErrorFrame = 0x0008;
inline constexpr std::uint32_t kLineErrorBreak = 0x0010;
inline constexpr std::uint32_t kLineErrorHangUp = 0x8000;   // the device went away

struct LineStatus {
  std::uint32_t inQueue = 0;   // bytes received and not yet read
  std::uint32_t outQueue = 0;  // bytes written and not yet sent
};

// Escape functions.
enum class LineEscape {
  kSetXoff,    // transmission acts as if XOFF had been received
  kSetXon,     // and as if XON had been received
  kSetRts,
  kClearRts,
  kSetDtr,
  kClearDtr,
  kSetBreak,
  kClearBreak,
};

class ISerialLine {
 public:
  virtual ~ISerialLine() = default;

  // Opens the device for reading and writing, exclusively: a device that
  // another program (or another line object) holds is refused. A line that
  // is already open is closed first. The line starts in raw mode with the
  // default time-outs.
  virtual bool Open(const std::string& device) = 0;
  // FALSE when not open, or when the system reported an error on closing
  // (the line is closed then all the same).
  virtual bool Close() = 0;
  virtual bool IsOpen() const = 0;

  virtual bool GetSettings(LineSettings& settings) = 0;
  // Changes exactly the four settings; FALSE when the driver refuses or
  // does not keep them.
  virtual bool SetSettings(const LineSettings& settings) = 0;
  virtual bool SetTimeouts(const LineTimeouts& timeouts) = 0;
  virtual bool GetTimeouts(LineTimeouts& timeouts) = 0;

  // Writes all `count` bytes (over partial writes and interruptions) within
  // the write time-out; `written` receives what went out.
  virtual bool Write(const void* data, std::size_t count, std::size_t& written) = 0;
  // Reads up to `count` bytes under the read time-outs; `got` receives the
  // number read. Runs out of time: TRUE with fewer bytes. FALSE when the
  // device fails or went away.
  virtual bool Read(void* data, std::size_t count, std::size_t& got) = 0;

  // DTR and RTS changes are tolerated (TRUE) on devices without modem lines,
  // such as pseudo-terminals.
  virtual bool Escape(LineEscape function) = 0;
  // Discards what has been received (input) and what waits to be sent
  // (output).
  virtual bool Purge(bool input, bool output) = 0;
  // Reports the error bits that arose since the last call (and clears
  // them) and the queue counts.
  virtual bool ReadStatus(std::uint32_t& errors, LineStatus& status) = 0;
  // Waits up to `milliseconds` until input is pending. TRUE when a byte can
  // be read or the line has an error to report (ReadStatus tells which);
  // FALSE when the time ran out or the line is not open. 0 only looks.
  virtual bool WaitForInput(std::uint32_t milliseconds) = 0;
  // TRUE once the device has hung up (it went away, or the far end of a
  // pseudo-terminal closed): nothing but Close works on it any more, and
  // only opening the device anew brings the line back. FALSE when closed.
  virtual bool HungUp() const { return false; }
};

// The line over POSIX termios.
std::unique_ptr<ISerialLine> MakeSerialLine();

}  // namespace platform
