#pragma once
// The emulated KVZ-S2: its state, its command table and the rules that turn
// a command frame into a reply, a data phase and the faults it was told to
// commit. Transports (PtyServer for RS-232C, SocketServer for USB) move the
// bytes; everything the programmer decides is made here.
#include <array>
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/Fault.h"
#include "emulator/Protocol.h"

namespace emu {

class Programmer;
class TargetDevice;  // the simulated target device (TargetDevice.h)

// Line speeds of the system command 0x10/01, by index.
inline constexpr std::array<std::uint32_t, 8> kLineRates{9600,   19200,  38400,  57600,
                                                         115200, 230400, 460800, 921600};
// USB vendor id the emulated programmer reports.
inline constexpr std::uint16_t kVendorId = 0x0F5E;

using Version = std::array<std::uint8_t, 3>;

struct ProgrammerOptions {
  std::uint16_t unitCode = 0x0001;           // MCU unit code (0x10/82)
  Version monitorVersion{0x01, 0x00, 0x16};  // 0x10/8B, shown as 1.00.16
  Version systemVersion{0x01, 0x00, 0x16};   // 0x10/8C
  std::uint8_t ramSizeId = 1;                // 0x10/83
  std::uint32_t ramSize = 0;                 // bytes; 0: RamSizeOfId(ramSizeId)
  std::uint16_t productId = 0x0001;          // USB device descriptor
  std::uint8_t targetVdd = 50;               // tenths of a volt seen while no VDD is output
  // Pin states that 0x10/8F reports (a set bit = contact defect), so that
  // contact defects can be simulated; all good by default.
  std::array<std::uint8_t, 6> pinStates{};
  std::uint32_t ackPiece = 0;                // RAM bytes released per acknowledge byte on
                                             // RS-232C; 0: all of them at the first one
  std::vector<Fault> faults;
  std::string tblDir;                        // MCU-unit tables (device commands)
  std::string home;                          // program folder (KVZS2.INF)
  // Target device: "name=value" presets of the simulated target
  // (--target; ParseTargetOption in TargetDevice.h).
  std::vector<std::string> target;
};

// The emulator's RAM size for a RAM-size id (its own table; see README).
std::uint32_t RamSizeOfId(std::uint8_t id);
// "1.00.16" -> {0x01, 0x00, 0x16}: three dot-separated hexadecimal fields.
bool ParseVersion(std::string_view text, Version& version);
std::string VersionText(const Version& version);

struct ProgrammerState {
  std::vector<std::uint8_t> ram;  // programmer RAM from address 0
  std::uint16_t unitCode = 0;
  std::uint8_t ramSizeId = 0;
  Version monitorVersion{};
  Version systemVersion{};
  std::uint32_t lineRate = 9600;
  // Output voltages of 0x10/00 in 0.05 V, with their on flags.
  std::uint8_t outputFlags = 0, vdd = 0, vpp = 0;
  std::uint8_t outputFlags2 = 0, vdd2 = 0, vpp2 = 0;
  std::uint8_t targetVdd = 50;              // tenths of a volt without VDD output
  std::array<std::uint8_t, 6> pinStates{};  // 0x10/8F, a set bit = contact defect
  // Parameter bytes (sub-command first) of the last setting command, by
  // sub-command: 05 lock type, 06 clock timing, 07, 08 MCU clock, 09,
  // 0D port output, 11 to 13 generic boot device.
  std::map<std::uint8_t, std::vector<std::uint8_t>> settings;
  std::uint32_t initClears = 0;       // 0x10/7E and 7F received
  std::uint32_t firmwarePrograms = 0; // 0x53 received
  std::uint8_t firmwareMode = 0;      // mode byte of the last 0x53
  // Target device: the simulated target behind the MCU unit (TargetDevice.h).
  std::shared_ptr<TargetDevice> target;
};

struct Reply;

// Builds the closing reply of a data phase from the bytes received (empty
// for a phase towards the host).
using PhaseDone = std::function<void(Programmer&, const std::vector<std::uint8_t>& received,
                                     Reply& closing)>;

struct DataPhase {
  enum class Kind { kNone, kFromHost, kToHost };
  Kind kind = Kind::kNone;
  std::uint32_t length = 0;
  bool streamed = false;             // towards the host without reply and acknowledge
  std::vector<std::uint8_t> bytes;   // kToHost: what is sent
  PhaseDone done;
  // Filled in by the programmer: the closing reply's echo and the frame
  // number of the command (for fault selection).
  std::uint8_t code = 0, first = 0;
  std::uint32_t frame = 0;
};

// What a command handler answers.
struct Reply {
  std::uint16_t status = status::kOk;
  std::vector<std::uint8_t> data;
  bool silent = false;          // no reply frame (the streamed read)
  DataPhase phase;              // what follows the reply
  std::uint32_t newLineRate = 0;  // the reply goes out at this line speed

  void PutByte(std::uint8_t b) { data.push_back(b); }
  void PutWord(std::uint16_t w) { PutByte(static_cast<std::uint8_t>(w >> 8)); PutByte(static_cast<std::uint8_t>(w)); }
  void PutDword(std::uint32_t d) { PutWord(static_cast<std::uint16_t>(d >> 16)); PutWord(static_cast<std::uint16_t>(d)); }
  // A 32-bit sum as the RAM commands give it: low word, then high word.
  void PutSum32(std::uint32_t s) { PutWord(static_cast<std::uint16_t>(s)); PutWord(static_cast<std::uint16_t>(s >> 16)); }
  void Fail(std::uint16_t s) { *this = Reply(); status = s; }
};

// What a transport does with one reply.
struct ReplyPlan {
  std::string text;          // bytes to send
  std::uint32_t delayMs = 0; // wait this long first
  bool silent = false;       // send nothing
  bool drop = false;         // drop the connection instead
};

struct FrameOutcome {
  ReplyPlan reply;
  DataPhase phase;
  std::uint32_t newLineRate = 0;  // switch to this speed before the reply
};

// A command handler runs with the programmer locked and may use State().
using Handler = std::function<void(Programmer&, const Command&, Reply&)>;

class Programmer {
 public:
  explicit Programmer(ProgrammerOptions options = {});
  Programmer(const Programmer&) = delete;
  Programmer& operator=(const Programmer&) = delete;

  // The command table: code -> handler, and for the system command 0x10
  // sub-command -> handler. Registering again replaces.
  void Register(std::uint8_t code, Handler handler);
  void RegisterSystem(std::uint8_t sub, Handler handler);

  // One complete frame text "(" ... ")" from the host.
  FrameOutcome OnFrame(std::string_view frame);
  // A frame that grew past kMaxFrameChars without ")".
  FrameOutcome OnOverflow();
  // The end of a data phase: carries it out and gives the closing reply.
  ReplyPlan FinishDataPhase(const DataPhase& phase, const std::vector<std::uint8_t>& received);

  void AddFault(const Fault& fault);
  void ClearFaults();
  std::vector<Fault> Faults() const;

  // Locked access from outside the handlers (tests, transports).
  template <class F>
  auto WithState(F&& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    return f(state_);
  }
  std::vector<std::uint8_t> ReadRam(std::uint32_t start, std::uint32_t length) const;
  bool WriteRam(std::uint32_t start, const std::vector<std::uint8_t>& bytes);
  std::uint32_t LineRate() const;
  std::uint32_t Frames() const;
  // The texts of the last frames received (at most kRecentFrames), oldest
  // first: tests read the command patterns of the host from them.
  static constexpr std::size_t kRecentFrames = 1024;
  std::vector<std::string> RecentFrames() const;
  const ProgrammerOptions& Options() const { return options_; }

  // The frame log: one line per frame received ("> " and its text), per
  // reply ("< " and its text, "< (no reply)", "< (dropped)") and per data
  // phase carried out ("> data N bytes" from the host, "< data N bytes" to
  // it), in the order they happen. The log runs with the programmer locked;
  // an empty one (the default) logs nothing.
  using FrameLog = std::function<void(const std::string& line)>;
  void SetFrameLog(FrameLog log);

  // For handlers only (the programmer is locked while they run).
  ProgrammerState& State() { return state_; }
  // TRUE when start .. start + length - 1 lies inside the RAM and length is
  // not 0; else the reply fails with kOutsideRam.
  bool CheckRam(std::uint32_t start, std::uint32_t length, Reply& reply) const;

 private:
  std::vector<Fault*> MatchFaults_(std::uint32_t frame, int code, int first, bool closing);
  ReplyPlan Shape_(ReplyFrame frame, const std::vector<Fault*>& faults, bool silent) const;
  void Dispatch_(const Command& command, Reply& reply);
  void LogReply_(const ReplyPlan& plan);

  mutable std::mutex mutex_;
  ProgrammerOptions options_;
  ProgrammerState state_;
  std::array<Handler, 256> commands_;
  std::array<Handler, 256> system_;
  std::vector<Fault> faults_;
  std::uint32_t frames_ = 0;
  std::deque<std::string> recent_;
  FrameLog frameLog_;
};

// The built-in command groups (the constructor registers them).
void RegisterSystemCommands(Programmer& programmer);
void RegisterRamCommands(Programmer& programmer);

}  // namespace emu
