#pragma once
// The serial benchmarks' set-up: an emulated programmer on a pseudo-terminal
// paced at its line speed, reached as COM1, and a link to it at the rate
// measured.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "emulator/PtyServer.h"
#include "link/ProgrammerLink.h"

inline emu::PtyOptions PacedPty() {
  emu::PtyOptions pty;
  pty.pace = true;  // at the programmer's line speed
  return pty;
}

// Starts the server and names its terminal as COM1; FALSE (the reason on
// stderr) when it cannot start.
inline bool StartAsCom1(emu::PtyServer& server) {
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "emulator: %s\n", error.c_str());
    return false;
  }
  setenv("WINKVZ2_COM1", server.SlavePath().c_str(), 1);
  return true;
}

// The host of a serial link with 1 MiB of programmer RAM.
inline void SetUpSerialHost(BenchHostBase& host) {
  host.info.interfaceType = InterfaceType::kRs232c;
  host.info.ramStart = 0;
  host.info.ramEnd = host.info.ramDataEnd = 0xFFFFF;
}

// Opens COM1 at 9600 baud 8N2 and changes to `rate`: nullptr, or the name of
// the step that failed.
inline const char* OpenAtRate(CProgrammerLink& link, DWORD rate) {
  if (!link.Port().Open(1) || !link.Port().SetState(9600, 8, 0, 2)) return "open";
  if (!link.ChangeBaudRate(rate)) return "line speed";
  return nullptr;
}
