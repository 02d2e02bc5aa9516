#pragma once
// --log PATH of kvzs2-emulator: a log of the programmer's line speed, for
// those who watch the emulator from outside (the program's end-to-end
// tests). It holds one line when the emulator starts, one whenever the line
// speed has changed, and one when it stops:
//   line rate 9600
//   line rate 115200
//   stopped: line rate 9600, frames 42
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace emu {

class Programmer;

// Takes "--log PATH" or "--log=PATH" out of the arguments; "" when absent.
std::string TakeLogOption(std::vector<std::string>& args);

class StateLog {
 public:
  // Nothing is logged for an empty path.
  StateLog(Programmer& programmer, std::string path);
  // Writes the last line.
  ~StateLog();
  StateLog(const StateLog&) = delete;
  StateLog& operator=(const StateLog&) = delete;

 private:
  void Write_(const std::string& line);
  void Watch_();

  Programmer& programmer_;
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread watcher_;
};

}  // namespace emu
