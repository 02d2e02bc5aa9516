#pragma once
// The programmer as its USB kernel driver presents it to pipelink: one
// device path, I/O control requests with the 16-byte control header, and
// the two pipes of interface 0. Command frames arrive in vendor OUT
// requests to the interface, replies leave in 64-byte vendor IN packets
// (a packet beginning with the acknowledge byte 0x06 means "nothing yet"),
// and the RAM data phases run over pipe 1 (host to programmer) and pipe 0
// (programmer to host).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "emulator/Programmer.h"
#include "usb/EmulatorWire.h"

namespace emu {

// I/O control codes of the driver.
namespace ioctl {
inline constexpr std::uint32_t kResetDevice = 0x220004;
inline constexpr std::uint32_t kResetPipe = 0x220008;
inline constexpr std::uint32_t kControlIn = 0x22000C;
inline constexpr std::uint32_t kControlOut = 0x220010;
inline constexpr std::uint32_t kGetDescriptor = 0x220014;
inline constexpr std::uint32_t kCheck = 0x220018;
inline constexpr std::uint32_t kGetStatus = 0x220020;
inline constexpr std::uint32_t kReceiveTimeout = 0x220024;
}  // namespace ioctl

// Control header: URB function of a vendor request to the interface, and
// the transfer flag of a request that reads from the device.
inline constexpr std::uint16_t kVendorInterfaceFunction = 0x18;
inline constexpr std::uint32_t kTransferIn = 2;
inline constexpr std::size_t kControlHeaderSize = 16;

// The one member of the device class.
inline constexpr const char* kDevicePath = "emu:0";
inline constexpr const char* kReadPipeSuffix = "\\if000pipe000";
inline constexpr const char* kWritePipeSuffix = "\\if000pipe001";

class UsbDevice {
 public:
  explicit UsbDevice(Programmer& programmer);

  // The handles one client opened.
  struct Session {
    std::map<std::uint32_t, int> handles;  // handle -> kind
  };

  // Answers one request of a session. `drop` is set when the connection is
  // to end without an answer (fault "drop").
  usb::wire::Response Handle(Session& session, const usb::wire::Request& request, bool& drop);
  // Wakes and ends every wait while the server shuts down (TRUE), or lets
  // waits happen again (FALSE, a new start).
  void Shutdown(bool down);

  std::vector<std::uint8_t> DeviceDescriptor() const;
  std::vector<std::uint8_t> ConfigurationDescriptor() const;
  std::uint32_t ReceiveTimeoutMs() const;

 private:
  using Clock = std::chrono::steady_clock;
  enum Kind { kDevice = 1, kReadPipe, kWritePipe };
  struct Pending {
    std::string text;
    std::size_t pos = 0;
    Clock::time_point readyAt;
  };

  usb::wire::Response IoControl_(const usb::wire::Request& r, int kind, bool& drop);
  usb::wire::Response ControlIn_(std::uint32_t length);
  void ControlOut_(const std::uint8_t* data, std::size_t count, bool& drop);
  usb::wire::Response WritePipe_(const usb::wire::Request& r, bool& drop);
  usb::wire::Response ReadPipe_(const usb::wire::Request& r, bool& drop);
  void Accept_(FrameOutcome outcome, bool& drop);
  void Queue_(const ReplyPlan& plan, bool& drop);
  void Abort_();

  Programmer& programmer_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool shutdown_ = false;
  std::uint32_t nextHandle_ = 1;
  std::uint32_t receiveTimeoutMs_ = 0;
  FrameAssembler assembler_;
  std::deque<Pending> pending_;
  bool phaseActive_ = false;
  DataPhase phase_;
  Clock::time_point phaseReadyAt_;
  std::vector<std::uint8_t> received_;
  std::size_t sentPos_ = 0;
};

}  // namespace emu
