#include "emulator/main/StateLog.h"

#include <chrono>
#include <fstream>
#include <utility>

#include "emulator/Programmer.h"

namespace emu {

std::string TakeLogOption(std::vector<std::string>& args) {
  std::string path;
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] == "--log" && i + 1 < args.size()) {
      path = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (args[i].rfind("--log=", 0) == 0) {
      path = args[i].substr(6);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return path;
}

StateLog::StateLog(Programmer& programmer, std::string path)
    : programmer_(programmer), path_(std::move(path)) {
  if (path_.empty()) return;
  std::ofstream(path_, std::ios::trunc);
  Write_("line rate " + std::to_string(programmer_.LineRate()));
  watcher_ = std::thread([this] { Watch_(); });
}

StateLog::~StateLog() {
  if (path_.empty()) return;
  stop_ = true;
  watcher_.join();
  Write_("stopped: line rate " + std::to_string(programmer_.LineRate()) + ", frames " +
         std::to_string(programmer_.Frames()));
}

void StateLog::Write_(const std::string& line) {
  std::ofstream out(path_, std::ios::app);
  out << line << "\n";
}

void StateLog::Watch_() {
  std::uint32_t logged = programmer_.LineRate();
  while (!stop_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::uint32_t rate = programmer_.LineRate();
    if (rate != logged) {
      logged = rate;
      Write_("line rate " + std::to_string(rate));
    }
  }
}

}  // namespace emu
