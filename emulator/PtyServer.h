#pragma once
// The programmer on its RS-232C line, played over a pseudo-terminal. The
// host opens the slave end as its serial port (by the path SlavePath gives,
// or through the symbolic link the options name). One thread reads command
// frames, answers them and carries out the raw data phases.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "emulator/Programmer.h"

namespace emu {

struct PtyOptions {
  std::string linkPath;                  // symbolic link to the slave end; empty: none
  bool pace = false;                     // send every byte at the line's speed
  std::uint32_t paceRate = 0;            // with pace: this rate; 0 = the programmer's line speed
  std::uint32_t lineSwitchDelayMs = 50;  // after 0x10/01: wait this long, then reply at the new speed
  std::uint32_t dataTimeoutMs = 10000;   // a data phase without a byte for this long is given up
};

class PtyServer {
 public:
  PtyServer(Programmer& programmer, PtyOptions options = {});
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Opens the pseudo-terminal and starts the thread. FALSE (with a reason)
  // when the terminal or the link cannot be made.
  bool Start(std::string* error = nullptr);
  // Stops the thread, closes the terminal and removes the link. Idempotent.
  void Stop();

  // Path of the slave end; changes after a dropped connection.
  std::string SlavePath() const;
  // Number of dropped connections so far (fault "drop").
  std::uint32_t Hangups() const { return hangups_.load(); }

 private:
  enum class Wait { kByte, kTimeout, kStop };
  enum class Sent { kSent, kSilent, kDropped, kStopped };

  struct Terminal {
    int master = -1, hold = -1;
    std::string path;
  };
  bool OpenTerminal_(Terminal& terminal, std::string* error);
  Terminal Swap_(Terminal next);  // makes `next` the current terminal, gives the old one
  void CloseTerminal_(const Terminal& terminal);
  void Run_();
  bool Carry_(FrameOutcome outcome);
  Sent SendPlan_(const ReplyPlan& plan, std::uint32_t newLineRate);
  Wait Next_(std::uint8_t& byte, int timeoutMs);
  bool SleepFor_(std::uint32_t ms);
  bool Send_(const std::uint8_t* bytes, std::size_t count);
  bool WriteAll_(const std::uint8_t* bytes, std::size_t count);
  // Waits up to `timeout` (until the terminal takes more bytes when
  // `untilWritable`), reading the host's input meanwhile into input_.
  // FALSE when stopping.
  bool WaitToWrite_(bool untilWritable, std::chrono::nanoseconds timeout);
  void SetSpeed_(std::uint32_t rate);
  unsigned BitsPerByte_() const;
  int DataTimeout_() const;

  Programmer& programmer_;
  PtyOptions options_;
  mutable std::mutex mutex_;  // guards slavePath_ and the descriptors against Stop
  std::string slavePath_;
  int master_ = -1;
  int hold_ = -1;  // our own descriptor of the slave: the line stays up between host opens
  int stop_[2] = {-1, -1};
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint32_t> hangups_{0};
  std::deque<std::uint8_t> input_;
  FrameAssembler assembler_;
};

}  // namespace emu
