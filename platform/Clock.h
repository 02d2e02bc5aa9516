#pragma once
// Time as the program sees it. Everything reaches the code through one
// clock interface so that tests do not wait real seconds.
#include <cstdint>
#include <ctime>

namespace platform {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds as 32-bit unsigned; compare with TicksSince (wraps).
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Whole seconds of a steady clock, for elapsed times.
  virtual std::int64_t Seconds() = 0;
  virtual LocalTime Now() = 0;
};

// The clock in force (the system clock unless a test installed another).
IClock& Clock();
// Installs a clock; nullptr restores the system clock. Returns the previous.
IClock* SetClock(IClock* clock);

inline std::uint32_t TickCount() { return Clock().TickCount(); }
inline void Sleep(std::uint32_t ms) { Clock().Sleep(ms); }
inline std::int64_t Seconds() { return Clock().Seconds(); }
inline LocalTime Now() { return Clock().Now(); }
// Milliseconds from `start` to now, correct across the 32-bit wrap.
inline std::uint32_t TicksSince(std::uint32_t start) { return TickCount() - start; }

// A clock for tests: time moves only when Sleep or Advance is called.
class TestClock : public IClock {
 public:
  std::uint32_t TickCount() override { return ticks_; }
  void Sleep(std::uint32_t ms) override { Advance(ms); }
  std::int64_t Seconds() override { return static_cast<std::int64_t>(totalMs_ / 1000); }
  LocalTime Now() override { return now_; }
  void Advance(std::uint32_t ms) { ticks_ += ms; totalMs_ += ms; }
  void SetTicks(std::uint32_t t) { ticks_ = t; }
  void SetNow(const LocalTime& t) { now_ = t; }
  std::uint64_t TotalSleptMs() const { return totalMs_; }

 private:
  std::uint32_t ticks_ = 1000;
  std::uint64_t totalMs_ = 0;
  LocalTime now_{2026, 1, 2, 3, 4, 5};
};

// Installs a clock for the lifetime of the scope.
class ScopedClock {
 public:
  explicit ScopedClock(IClock* c) : previous_(SetClock(c)) {}
  ~ScopedClock() { SetClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  IClock* previous_;
};

}  // namespace platform
