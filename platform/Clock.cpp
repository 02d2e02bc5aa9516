#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {

class SystemClock : public IClock {
 public:
  std::uint32_t TickCount() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
  }

  void Sleep(std::uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  std::int64_t Seconds() override {
    auto s = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::int64_t>(s.count());
  }

  LocalTime Now() override {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    LocalTime r;
    if (!localtime_r(&t, &tm)) return r;
    r.year = tm.tm_year + 1900;
    r.month = tm.tm_mon + 1;
    r.day = tm.tm_mday;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = tm.tm_sec;
    return r;
  }
};

SystemClock& System() {
  static SystemClock clock;
  return clock;
}

// nullptr stands for the system clock.
std::atomic<IClock*> g_clock{nullptr};

}  // namespace

IClock& Clock() {
  IClock* c = g_clock.load(std::memory_order_acquire);
  return c ? *c : System();
}

IClock* SetClock(IClock* clock) {
  if (clock == &System()) clock = nullptr;
  return g_clock.exchange(clock, std::memory_order_acq_rel);
}

}  // namespace platform
