#pragma once
// A scripted serial line for tests of the serial port and the link.
//
// What the line delivers is scripted as pieces of bytes that arrive at
// given times of the clock in force (platform::Clock(); with a TestClock
// installed nothing waits in real time). Waiting for input, or reading under
// time-outs, moves the clock forward through platform::Sleep to the next
// piece or to the end of the time-out. Everything written is recorded, and
// the line can flag line errors and refuse any operation.
//
// Typical use:
//   platform::TestClock clock; platform::ScopedClock scoped(&clock);
//   auto line = std::make_unique<test_support::FakeSerialLine>();
//   auto* fake = line.get();
//   CProgrammerLink link(host, std::move(line));
//   link.Port().Open(1);
//   fake->AnswerNextWrite("[05108C00005F]");          // reply to the next frame
//   fake->AnswerNextWrite({{"[05", 0}, {"108C00005F]", 1500}});  // in pieces
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/SerialLine.h"

namespace test_support {

class FakeSerialLine : public platform::ISerialLine {
 public:
  struct Piece {
    std::string bytes;
    std::uint32_t delayMs = 0;  // after the previous piece (the first: after the write)
  };

  enum class Op {
    kOpen, kClose, kGetSettings, kSetSettings, kSetTimeouts, kWrite, kRead, kEscape, kPurge,
    kReadStatus,
  };

  // ---- Script ----

  // Bytes that arrive `delayMs` after the last scripted piece (after now
  // when nothing is waiting to arrive).
  void Deliver(const std::string& bytes, std::uint32_t delayMs = 0);
  // Each write takes the first answer not yet given and delivers it, piece
  // by piece, from the time of the write.
  void AnswerNextWrite(const std::string& bytes, std::uint32_t delayMs = 0);
  void AnswerNextWrite(std::vector<Piece> pieces);
  // Called with the bytes of every write after they are recorded (a test
  // may answer with Deliver from here).
  std::function<void(const std::string& written)> onWrite;
  // The next `reports` calls of ReadStatus report these error bits.
  void FlagError(std::uint32_t bits, int reports = 1);
  // The next `times` calls of the operation fail (-1: until Fail(op, 0)).
  void Fail(Op op, int times = -1);

  // ---- Observations ----

  bool IsOpen() const override { return open_; }
  const std::string& Device() const { return device_; }
  // All bytes written, and each write call's bytes.
  const std::string& Written() const { return written_; }
  const std::vector<std::string>& Writes() const { return writes_; }
  // What happened, in order: "open <device>", "close", "write <bytes>",
  // "settings <baud> <size> <parity> <stop>", "timeouts <5 values>",
  // "escape <n>" (LineEscape as a number), "purge in", "purge out".
  const std::vector<std::string>& Events() const { return events_; }
  // Bytes that have arrived and are unread; bytes still to arrive.
  std::size_t Pending();
  std::size_t Scheduled() const;
  const platform::LineSettings& Settings() const { return settings_; }
  const platform::LineTimeouts& Timeouts() const { return timeouts_; }
  bool Dtr() const { return dtr_; }
  bool Rts() const { return rts_; }
  int ReadStatusCalls() const { return statusCalls_; }
  void ClearRecord();

  // ---- ISerialLine ----

  bool Open(const std::string& device) override;
  bool Close() override;
  bool GetSettings(platform::LineSettings& settings) override;
  bool SetSettings(const platform::LineSettings& settings) override;
  bool SetTimeouts(const platform::LineTimeouts& timeouts) override;
  bool GetTimeouts(platform::LineTimeouts& timeouts) override;
  bool Write(const void* data, std::size_t count, std::size_t& written) override;
  bool Read(void* data, std::size_t count, std::size_t& got) override;
  bool Escape(platform::LineEscape function) override;
  bool Purge(bool input, bool output) override;
  bool ReadStatus(std::uint32_t& errors, platform::LineStatus& status) override;
  bool WaitForInput(std::uint32_t milliseconds) override;

 private:
  struct Arrival {
    std::string bytes;
    std::uint32_t due = 0;
  };

  bool Fails(Op op);
  void Schedule(std::uint32_t start, const std::vector<Piece>& pieces);
  void Arrive();
  // Lets the clock run until `due`.
  void WaitUntil(std::uint32_t due);
  bool NextDue(std::uint32_t& due) const;
  std::size_t Take(unsigned char* out, std::size_t count);

  bool open_ = false;
  std::string device_;
  platform::LineSettings settings_;
  platform::LineTimeouts timeouts_ = platform::kDefaultLineTimeouts;
  bool dtr_ = false, rts_ = false;
  std::deque<Arrival> schedule_;
  std::string arrived_;
  std::deque<std::vector<Piece>> answers_;
  std::uint32_t errorBits_ = 0;
  int errorReports_ = 0;
  std::map<Op, int> failures_;
  std::string written_;
  std::vector<std::string> writes_;
  std::vector<std::string> events_;
  int statusCalls_ = 0;
};

}  // namespace test_support
