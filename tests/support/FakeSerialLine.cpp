/*
 * Simulates a serial line on the platform clock. Scripted pieces wait in a schedule sorted by due
 * time, move to the arrived bytes once the clock reaches them, and are taken from there by Read.
 * Write queues the next scripted answer, which ties replies to requests. Waiting sleeps to the
 * next due time or the limit, whichever comes first, so time-outs behave the same on a test clock
 * and a real one. Each operation can be made to fail through a per-operation counter.
 */
#include "support/FakeSerialLine.h"

#include <algorithm>
#include <cstring>

#include "platform/Clock.h"

namespace test_support {
namespace {

// `now` has reached `due` (32-bit ticks, compared across the wrap).
bool Reached(std::uint32_t now, std::uint32_t due) {
  // For example, now = 5 and due = FFFFFFF0 (hex) differ by 21 after the wrap, so the time counts
  // as reached. The two must lie less than 2^31 ticks apart.
  return static_cast<std::int32_t>(now - due) >= 0;
}

std::uint32_t Later(std::uint32_t from, std::uint64_t ms) {
  // Clamped because a longer span would look like the past to Reached.
  return from + static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, 0x7FFFFFFFu));
}

}  // namespace

void FakeSerialLine::Deliver(const std::string& bytes, std::uint32_t delayMs) {
  // The schedule is sorted, so its back holds the latest due time. With that at 150, a delay of 50
  // gives 200.
  std::uint32_t start = schedule_.empty() ? platform::TickCount() : schedule_.back().due;
  Schedule(start, {{bytes, delayMs}});
}

void FakeSerialLine::AnswerNextWrite(const std::string& bytes, std::uint32_t delayMs) {
  answers_.push_back({{bytes, delayMs}});
}

void FakeSerialLine::AnswerNextWrite(std::vector<Piece> pieces) {
  answers_.push_back(std::move(pieces));
}

void FakeSerialLine::FlagError(std::uint32_t bits, int reports) {
  errorBits_ = bits;
  errorReports_ = reports;
}

void FakeSerialLine::Fail(Op op, int times) { failures_[op] = times; }

bool FakeSerialLine::Fails(Op op) {
  auto it = failures_.find(op);
  if (it == failures_.end() || it->second == 0) return false;
  // A negative count is never decremented, so it goes on failing until Fail sets another value.
  if (it->second > 0) --it->second;
  return true;
}

std::size_t FakeSerialLine::Pending() {
  Arrive();
  return arrived_.size();
}

std::size_t FakeSerialLine::Scheduled() const {
  std::size_t n = 0;
  for (const auto& a : schedule_) n += a.bytes.size();
  return n;
}

void FakeSerialLine::ClearRecord() {
  written_.clear();
  writes_.clear();
  events_.clear();
  statusCalls_ = 0;
}

void FakeSerialLine::Schedule(std::uint32_t start, const std::vector<Piece>& pieces) {
  std::uint32_t due = start;
  for (const Piece& p : pieces) {
    // Delays add up: pieces with delays 0 and 1500 starting at tick 100 are due at 100 and 1600.
    due += p.delayMs;
    Arrival a{p.bytes, due};
    // Keep the schedule in order of arrival; equal times keep script order.
    auto at = std::find_if(schedule_.begin(), schedule_.end(),
                           [&](const Arrival& s) { return !Reached(due, s.due); });
    schedule_.insert(at, std::move(a));
  }
}

void FakeSerialLine::Arrive() {
  const std::uint32_t now = platform::TickCount();
  while (!schedule_.empty() && Reached(now, schedule_.front().due)) {
    arrived_ += schedule_.front().bytes;
    schedule_.pop_front();
  }
}

void FakeSerialLine::WaitUntil(std::uint32_t due) {
  const std::uint32_t now = platform::TickCount();
  // Without the check, a time already past would make the unsigned difference a huge sleep.
  if (!Reached(now, due)) platform::Sleep(due - now);
}

bool FakeSerialLine::NextDue(std::uint32_t& due) const {
  if (schedule_.empty()) return false;
  due = schedule_.front().due;
  return true;
}

std::size_t FakeSerialLine::Take(unsigned char* out, std::size_t count) {
  Arrive();
  const std::size_t n = std::min(count, arrived_.size());
  if (n > 0) {
    std::memcpy(out, arrived_.data(), n);
    arrived_.erase(0, n);
  }
  return n;
}

bool FakeSerialLine::Open(const std::string& device) {
  events_.push_back("open " + device);
  if (Fails(Op::kOpen)) return false;
  open_ = true;
  device_ = device;
  // Opening resets the time-outs but keeps settings, scripted answers and unread bytes, so a
  // script may be prepared before Open.
  timeouts_ = platform::kDefaultLineTimeouts;
  return true;
}

bool FakeSerialLine::Close() {
  if (!open_) return false;
  events_.push_back("close");
  // The line counts as closed even when the scripted failure makes this call return false.
  open_ = false;
  return !Fails(Op::kClose);
}

bool FakeSerialLine::GetSettings(platform::LineSettings& settings) {
  if (!open_ || Fails(Op::kGetSettings)) return false;
  settings = settings_;
  return true;
}

bool FakeSerialLine::SetSettings(const platform::LineSettings& s) {
  if (!open_) return false;
  events_.push_back("settings " + std::to_string(s.baudRate) + " " + std::to_string(s.byteSize) +
                    " " + std::to_string(s.parity) + " " + std::to_string(s.stopBits));
  if (Fails(Op::kSetSettings)) return false;
  settings_ = s;
  return true;
}

bool FakeSerialLine::SetTimeouts(const platform::LineTimeouts& t) {
  if (!open_) return false;
  events_.push_back("timeouts " + std::to_string(t.readInterval) + " " +
                    std::to_string(t.readMultiplier) + " " + std::to_string(t.readConstant) +
                    " " + std::to_string(t.writeMultiplier) + " " +
                    std::to_string(t.writeConstant));
  if (Fails(Op::kSetTimeouts)) return false;
  timeouts_ = t;
  return true;
}

bool FakeSerialLine::GetTimeouts(platform::LineTimeouts& timeouts) {
  if (!open_) return false;
  timeouts = timeouts_;
  return true;
}

bool FakeSerialLine::Write(const void* data, std::size_t count, std::size_t& written) {
  written = 0;
  if (!open_) return false;
  std::string bytes(static_cast<const char*>(data), count);
  // Logged before the failure check: a refused write shows in Events but not in Written or Writes,
  // and leaves the next answer queued.
  events_.push_back("write " + bytes);
  if (Fails(Op::kWrite)) return false;
  written = count;
  written_ += bytes;
  writes_.push_back(bytes);
  if (!answers_.empty()) {
    // Scheduled before onWrite runs, so a Deliver from the callback follows the scripted answer.
    Schedule(platform::TickCount(), answers_.front());
    answers_.pop_front();
  }
  if (onWrite) onWrite(bytes);
  return true;
}

bool FakeSerialLine::Read(void* data, std::size_t count, std::size_t& got) {
  got = 0;
  if (!open_ || Fails(Op::kRead)) return false;
  if (count == 0) return true;
  auto* out = static_cast<unsigned char*>(data);
  const platform::LineTimeouts& t = timeouts_;
  const std::uint32_t start = platform::TickCount();

  // These time-outs ask for a poll: take what has arrived and return at once.
  if (t.readInterval == platform::kNoWait && t.readMultiplier == 0 && t.readConstant == 0) {
    got = Take(out, count);
    return true;
  }
  // Waits up to the constant for the first input, then returns whatever is there without waiting
  // to fill the buffer. A flagged line error also ends the wait, possibly with no bytes.
  if (t.readInterval == platform::kNoWait && t.readMultiplier == platform::kNoWait &&
      t.readConstant != 0 && t.readConstant != platform::kNoWait) {
    if (Pending() == 0) WaitForInput(t.readConstant);
    got = Take(out, count);
    return true;
  }

  // Computed in 64 bits so that a large multiplier times the count can't overflow. A multiplier of
  // 10, 5 bytes and a constant of 100 allow 150 ms; a total of zero means no overall limit.
  const std::uint64_t total = static_cast<std::uint64_t>(t.readMultiplier) * count + t.readConstant;
  const bool useInterval = t.readInterval != 0 && t.readInterval != platform::kNoWait;
  std::uint32_t lastByte = start;
  for (;;) {
    std::size_t n = Take(out + got, count - got);
    if (n > 0) {
      got += n;
      lastByte = platform::TickCount();
    }
    if (got == count) break;
    bool limited = total != 0;
    std::uint32_t limit = Later(start, total);
    // The interval starts to count after the first byte, and the earlier limit wins. With a start
    // at 0, a total of 150, an interval of 20 and a byte read at 40, the limit is 60.
    if (useInterval && got > 0) {
      std::uint32_t gap = Later(lastByte, t.readInterval);
      if (!limited || !Reached(gap, limit)) limit = gap;
      limited = true;
    }
    std::uint32_t next = 0;
    if (!NextDue(next)) {
      // Nothing more will arrive: a read without limits returns instead of
      // waiting for ever.
      if (limited) WaitUntil(limit);
      break;
    }
    // A piece due exactly at the limit is still read, since the loop takes bytes again before it
    // tests the limits.
    if (limited && !Reached(limit, next)) {
      WaitUntil(limit);
      break;
    }
    WaitUntil(next);
  }
  // Running into a time-out is a success with `got` below `count`.
  return true;
}

bool FakeSerialLine::Escape(platform::LineEscape function) {
  if (!open_) return false;
  events_.push_back("escape " + std::to_string(static_cast<int>(function)));
  if (Fails(Op::kEscape)) return false;
  using platform::LineEscape;
  if (function == LineEscape::kSetDtr) dtr_ = true;
  if (function == LineEscape::kClearDtr) dtr_ = false;
  if (function == LineEscape::kSetRts) rts_ = true;
  if (function == LineEscape::kClearRts) rts_ = false;
  return true;
}

bool FakeSerialLine::Purge(bool input, bool output) {
  if (!open_) return false;
  if (input) events_.push_back("purge in");
  if (output) events_.push_back("purge out");
  if (Fails(Op::kPurge)) return false;
  if (input) {
    // Pieces already due are moved in first so that they are discarded too; those due later stay
    // scheduled and still arrive.
    Arrive();
    arrived_.clear();
  }
  return true;
}

bool FakeSerialLine::ReadStatus(std::uint32_t& errors, platform::LineStatus& status) {
  errors = 0;
  status = platform::LineStatus{};
  if (!open_) return false;
  ++statusCalls_;
  if (Fails(Op::kReadStatus)) return false;
  if (errorReports_ > 0) {
    errors = errorBits_;
    --errorReports_;
  }
  status.inQueue = static_cast<std::uint32_t>(Pending());
  return true;
}

bool FakeSerialLine::WaitForInput(std::uint32_t milliseconds) {
  if (!open_) return false;
  if (Pending() > 0 || errorReports_ > 0) return true;
  const std::uint32_t limit = Later(platform::TickCount(), milliseconds);
  std::uint32_t next = 0;
  // A wait without limit sleeps to the next piece however late it is. With nothing scheduled it
  // returns false at once, because no sleep could bring input.
  if (NextDue(next) && (milliseconds == platform::kNoWait || Reached(limit, next))) {
    WaitUntil(next);
    Arrive();
    return true;
  }
  if (milliseconds != platform::kNoWait) WaitUntil(limit);
  return false;
}

}  // namespace test_support
