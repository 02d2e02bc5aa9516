#pragma once
// Options of the program kvzs2-emulator.
#include <string>
#include <vector>

#include "emulator/Programmer.h"
#include "emulator/PtyServer.h"

namespace emu {

struct EmulatorConfig {
  ProgrammerOptions programmer;
  PtyOptions pty;
  bool usePty = false;     // set by --pty or --pty-link, and when no transport is named
  std::string socketPath;  // --socket
  std::string frameLogPath;  // --frame-log: the programmer's frame log (Programmer::SetFrameLog)
  bool help = false;
};

// Reads the arguments after the program name ("--name value" or
// "--name=value"). FALSE with a message on an unknown option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, EmulatorConfig& config,
                      std::string& error);
std::string Usage();

}  // namespace emu
