/*
 * Turns the program's arguments into an EmulatorConfig and holds the help text. One pass over the
 * arguments splits each into name and value, and an if-chain stores the value, with small lambdas
 * fetching and checking it. Everything goes into a local config that replaces the caller's only
 * after the last argument is accepted, so a failed parse leaves the caller's untouched. Fault and
 * target texts go to their own parsers, which share the same error string.
 */
#include "emulator/CommandLine.h"

#include <algorithm>

#include "emulator/TargetDevice.h"  // target device
#include "platform/Strings.h"

namespace emu {

// The defaults quoted here are plain text, not read from the option structures, so a changed
// default has to be changed here as well.
std::string Usage() {
  return "usage: kvzs2-emulator [options]\n"
         "  --pty                    RS-232C on a pseudo-terminal (default without --socket)\n"
         "  --pty-link PATH          the same, with PATH a symbolic link to its slave end\n"
         "  --socket PATH            USB: serve pipelink's emulator back end on this socket\n"
         "  --unit-code HEX          MCU unit code (default 0001)\n"
         "  --monitor-version X.YY.ZZ  monitor version (default 1.00.16)\n"
         "  --system-version X.YY.ZZ   system version (default 1.00.16)\n"
         "  --ram-size-id HEX        RAM-size id (default 01)\n"
         "  --ram-size HEX           RAM size in bytes (default: by the RAM-size id)\n"
         "  --product-id HEX         USB product id (default 0001)\n"
         "  --target-vdd TENTHS      target VDD seen without VDD output (default 50 = 5.0 V)\n"
         "  --pin-defects HEX        12 hex digits: the six pin-state bytes of the contact check\n"
         "  --ack-piece N            RAM bytes sent per acknowledge byte (default 0: all)\n"
         "  --fault TEXT             a fault to commit (repeatable; see README)\n"
         "  --pace[=RATE]            send every byte at the line speed (or at RATE)\n"
         "  --line-switch-delay MS   pause before the reply at a new line speed (default 50)\n"
         "  --data-timeout MS        give up a silent data phase after MS (default 10000)\n"
         "  --tbl-dir DIR            MCU-unit tables (for the device commands)\n"
         "  --home DIR               program folder (for the device commands)\n"
         "  --target NAME=VALUE      a preset of the simulated target (repeatable; see README)\n"
         "  --log PATH               log the line speed at start, on every change and at the end\n"
         "  --frame-log PATH         log every frame received and every reply sent, one a line\n"
         "  --help                   this text\n";
}

// A repeated single-value option overwrites the earlier one, while --fault and --target append.
// The --pace branch tests whether error is empty, so the caller passes it in empty.
bool ParseCommandLine(const std::vector<std::string>& args, EmulatorConfig& config,
                      std::string& error) {
  EmulatorConfig c;
  bool transportNamed = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    // Only the first '=' splits, so "--target=A=B" gives the name "--target" and the value "A=B".
    // Arguments without the leading "--", such as -h, stay whole.
    if (name.rfind("--", 0) == 0) {
      std::size_t eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        inlineValue = true;
      }
    }
    // Without an inline value the next argument is consumed, and advancing i keeps the loop from
    // reading it as an option. It is taken whatever it looks like: "--socket --pty" makes "--pty"
    // the path. "--home=" counts as having a value, the empty string.
    auto take = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // The limit is inclusive and protects the narrowing casts of the callers: with 0xFFFF, the
    // value 10000 is refused instead of being cut to 0.
    auto hex = [&](std::uint32_t limit, std::uint32_t& out) {
      if (!take()) return false;
      if (platform::ParseHex32Strict(value, out) && out <= limit) return true;
      error = name + ": bad hexadecimal value '" + value + "'";
      return false;
    };
    // Has no upper limit of its own; a caller with a narrower range tests it afterwards, as
    // --target-vdd does.
    auto dec = [&](std::uint32_t& out) {
      if (!take()) return false;
      if (platform::ParseDec32Strict(value, out)) return true;
      error = name + ": bad number '" + value + "'";
      return false;
    };
    std::uint32_t n = 0;
    ProgrammerOptions& p = c.programmer;
    if (name == "--help" || name == "-h") {
      // Parsing goes on after the help flag, so a bad option later in the list still makes the
      // call fail.
      c.help = true;
    } else if (name == "--pty") {
      c.usePty = transportNamed = true;
    } else if (name == "--pty-link") {
      if (!take()) return false;
      c.pty.linkPath = value;
      c.usePty = transportNamed = true;
    } else if (name == "--socket") {
      if (!take()) return false;
      c.socketPath = value;
      // Leaves usePty alone: a socket by itself switches the default pseudo-terminal off, while
      // --socket together with --pty sets both.
      transportNamed = true;
    } else if (name == "--frame-log") {
      if (!take()) return false;
      c.frameLogPath = value;
    } else if (name == "--unit-code") {
      if (!hex(0xFFFF, n)) return false;
      p.unitCode = static_cast<std::uint16_t>(n);
    } else if (name == "--monitor-version" || name == "--system-version") {
      if (!take()) return false;
      if (!ParseVersion(value, name == "--monitor-version" ? p.monitorVersion : p.systemVersion)) {
        error = name + ": a version X.YY.ZZ in hexadecimal digits is expected";
        return false;
      }
    } else if (name == "--ram-size-id") {
      if (!hex(0xFF, n)) return false;
      p.ramSizeId = static_cast<std::uint8_t>(n);
    } else if (name == "--ram-size") {
      if (!hex(0x40000000, n)) return false;
      p.ramSize = n;
    } else if (name == "--product-id") {
      if (!hex(0xFFFF, n)) return false;
      p.productId = static_cast<std::uint16_t>(n);
    } else if (name == "--target-vdd") {
      if (!dec(n)) return false;
      // Tested before the cast to one byte, where 256 would turn into 0.
      if (n > 255) {
        error = name + ": at most 255 tenths of a volt";
        return false;
      }
      p.targetVdd = static_cast<std::uint8_t>(n);
    } else if (name == "--pin-defects") {
      if (!take()) return false;
      if (value.size() != 12 || !std::all_of(value.begin(), value.end(), platform::IsHexDigit)) {
        error = name + ": 12 hexadecimal digits (six pin-state bytes) are expected";
        return false;
      }
      // Digits 2i and 2i+1 make byte i: "0123456789AB" puts 0x01 into pinStates[0] and 0xAB into
      // pinStates[5]. This i hides the argument index, which has to stay where take left it.
      for (std::size_t i = 0; i < 6; ++i)
        p.pinStates[i] = static_cast<std::uint8_t>(platform::ParseHex32(value.substr(2 * i, 2)));
    } else if (name == "--ack-piece") {
      if (!dec(n)) return false;
      p.ackPiece = n;
    } else if (name == "--fault") {
      Fault f;
      // take has to run first because it fills value; whichever of the two fails has written the
      // message.
      if (!take() || !ParseFault(value, f, error)) return false;
      p.faults.push_back(f);
    } else if (name == "--pace") {
      c.pty.pace = true;
      // The rate is read only from the "=RATE" form, since the bare option is valid too. In
      // "--pace 9600" the 9600 is left for the next round and refused there as an unknown option.
      if (inlineValue) {
        if (!dec(n) || n == 0) {
          // An unreadable rate already has its message from dec; a rate of 0 parses, so its
          // message is written here.
          if (error.empty()) error = name + ": a positive rate is expected";
          return false;
        }
        c.pty.paceRate = n;
      }
    } else if (name == "--line-switch-delay") {
      if (!dec(c.pty.lineSwitchDelayMs)) return false;
    } else if (name == "--data-timeout") {
      if (!dec(c.pty.dataTimeoutMs)) return false;
    } else if (name == "--tbl-dir") {
      if (!take()) return false;
      p.tblDir = value;
    } else if (name == "--home") {
      if (!take()) return false;
      p.home = value;
    } else if (name == "--target") {  // target device
      // The parsed result is thrown away: this only reports a bad preset at the command line, and
      // the text itself is what is kept. Each preset is checked against fresh options, not
      // together with the earlier ones.
      TargetOptions checked;
      if (!take() || !ParseTargetOption(value, checked, error)) return false;
      p.target.push_back(value);
    } else {
      // No value has been taken on this path, so args[i] is still the argument as typed, including
      // any "=value".
      error = "unknown option '" + args[i] + "'";
      return false;
    }
  }
  if (!transportNamed) c.usePty = true;
  config = c;
  return true;
}

}  // namespace emu
