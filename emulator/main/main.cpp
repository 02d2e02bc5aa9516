// kvzs2-emulator: an emulated KVZ-S2 programmer on a pseudo-terminal
// (RS-232C) and/or on a Unix socket for pipelink's emulator back end (USB).
// Runs until SIGINT or SIGTERM.
#include <signal.h>

#include <fstream>
#include <iostream>
#include <memory>

#include "emulator/CommandLine.h"
#include "emulator/PtyServer.h"
#include "emulator/SocketServer.h"
#include "emulator/main/StateLog.h"
#include "platform/Strings.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string logPath = emu::TakeLogOption(args);
  emu::EmulatorConfig config;
  std::string error;
  if (!emu::ParseCommandLine(args, config, error)) {
    std::cerr << "kvzs2-emulator: " << error << "\n" << emu::Usage();
    return 2;
  }
  if (config.help) {
    std::cout << emu::Usage();
    return 0;
  }

  // Block the signals before any thread starts, so that only sigwait sees them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  emu::Programmer programmer(config.programmer);
  std::ofstream frameLog;
  if (!config.frameLogPath.empty()) {
    frameLog.open(config.frameLogPath, std::ios::binary | std::ios::trunc);
    if (!frameLog) {
      std::cerr << "kvzs2-emulator: cannot write " << config.frameLogPath << "\n";
      return 1;
    }
    programmer.SetFrameLog([&frameLog](const std::string& line) {
      frameLog << line << '\n' << std::flush;
    });
  }
  emu::StateLog stateLog(programmer, logPath);
  std::unique_ptr<emu::PtyServer> pty;
  std::unique_ptr<emu::SocketServer> socket;
  if (config.usePty) {
    pty = std::make_unique<emu::PtyServer>(programmer, config.pty);
    if (!pty->Start(&error)) {
      std::cerr << "kvzs2-emulator: " << error << "\n";
      return 1;
    }
    std::cout << "RS-232C: " << pty->SlavePath();
    if (!config.pty.linkPath.empty()) std::cout << " (link " << config.pty.linkPath << ")";
    std::cout << "\n";
  }
  if (!config.socketPath.empty()) {
    socket = std::make_unique<emu::SocketServer>(programmer, config.socketPath);
    if (!socket->Start(&error)) {
      std::cerr << "kvzs2-emulator: " << error << "\n";
      return 1;
    }
    std::cout << "USB: " << socket->Path() << " (device " << emu::kDevicePath << ", set "
              << usb::wire::kSocketEnv << "=" << socket->Path() << ")\n";
  }
  std::cout << "unit code " << platform::Hex(config.programmer.unitCode, 4) << ", monitor "
            << emu::VersionText(config.programmer.monitorVersion) << ", system "
            << emu::VersionText(config.programmer.systemVersion) << ", RAM-size id "
            << platform::Hex(config.programmer.ramSizeId, 2) << ", RAM "
            << platform::Hex(programmer.WithState([](emu::ProgrammerState& s) {
                 return static_cast<std::uint32_t>(s.ram.size());
               }), 8)
            << "H bytes\n";
  for (const emu::Fault& f : config.programmer.faults)
    std::cout << "fault " << emu::DescribeFault(f) << "\n";
  std::cout.flush();

  int received = 0;
  sigwait(&signals, &received);
  if (socket) socket->Stop();
  if (pty) pty->Stop();
  return 0;
}
