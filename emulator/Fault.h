#pragma once
// Faults the emulated programmer can be told to commit, so that the host's
// time-outs, reply checks and recovery can be exercised.
//
// Text form (one fault per --fault option): fields separated by ':', each
// "key=value" or a bare key:
//   selectors  code=HEX      command code (e.g. code=0x10)
//              sub=HEX       first parameter byte (sub-command, type)
//              frame=N       the N-th frame received since start (1 = first)
//              phase=close   the closing reply of a data phase instead of the
//                            first reply (phase=reply is the default)
//              times=N       fires N times, then never again (default: always)
//              skip=N        the first N frames it matches pass untouched
//   actions    delay=MS      the reply leaves MS milliseconds late
//              silence       no reply at all
//              echo          the first-parameter echo is wrong
//              length        LL is one too large (checksum still fits)
//              checksum      the checksum is wrong
//              data          the first data byte is inverted (checksum still fits)
//              garbage[=TXT] TXT (default "XX") is sent before "["
//              cut[=N]       only the first N characters (default: half)
//              status=HEX    the reply carries this status and no data
//              drop          the connection is dropped instead of a reply
// Selectors left out match everything; several actions may be combined.
#include <cstdint>
#include <string>
#include <string_view>

namespace emu {

struct Fault {
  // Selectors.
  int code = -1;               // -1: any command code
  int sub = -1;                // -1: any first parameter byte
  std::uint32_t frame = 0;     // 0: any frame
  bool closing = false;        // the closing reply of a data phase
  int times = -1;              // -1: unlimited
  std::uint32_t skip = 0;      // matching frames let pass before it fires
  // Actions.
  std::uint32_t delayMs = 0;
  bool silence = false;
  bool wrongEcho = false;
  bool wrongLength = false;
  bool badChecksum = false;
  bool wrongData = false;
  bool drop = false;
  std::string garbage;         // empty: none
  int cut = -1;                // -1: none; 0: half of the reply
  int status = -1;             // -1: none
  // How often the fault has fired, and how many frames it let pass (kept
  // by the programmer).
  int fired = 0;
  std::uint32_t skipped = 0;

  // True when the command is not carried out at all (no reply of it).
  bool Suppresses() const { return silence || drop || status >= 0; }
};

// Reads the text form above. FALSE with a message in `error` on an unknown
// key, a missing or unreadable value, or a fault without any action.
bool ParseFault(std::string_view text, Fault& fault, std::string& error);

// The text form of a fault (for the program's start-up listing).
std::string DescribeFault(const Fault& fault);

}  // namespace emu
