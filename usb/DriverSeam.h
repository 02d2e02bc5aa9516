#pragma once
// The one seam between pipelink and whatever plays the programmer's driver.
// pipelink builds every header, code and name itself and hands them over
// unchanged; a back end only carries them: libusb for the real programmer,
// a Unix socket to a running emulated programmer, or a recording fake.
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/Types.h"

namespace usb {

using Handle = std::intptr_t;
inline constexpr Handle kInvalidHandle = -1;

class DriverSeam {
 public:
  virtual ~DriverSeam() = default;
  // Path of member `index` of the driver's class; false when there is no
  // such member (the members are counted from 0 without gaps).
  virtual bool EnumerateMember(DWORD index, std::string& path) = 0;
  // A handle of the device, or kInvalidHandle.
  virtual Handle OpenDevice(const std::string& path) = 0;
  // One synchronous I/O control request. At most output.size() bytes are
  // written to output; `returned` receives how many were.
  virtual bool IoControl(Handle handle, DWORD code, std::span<const BYTE> input,
                         std::span<BYTE> output, DWORD& returned) = 0;
  // A handle of the pipe named `name` (see PipeName), or kInvalidHandle.
  virtual Handle OpenPipe(const std::string& name) = 0;
  // One synchronous pipe transfer; `moved` receives the bytes moved, which
  // may be fewer than asked for (never more).
  virtual bool ReadPipe(Handle pipe, std::span<BYTE> buffer, DWORD& moved) = 0;
  virtual bool WritePipe(Handle pipe, std::span<const BYTE> data, DWORD& moved) = 0;
  // Closes a device or pipe handle.
  virtual bool Close(Handle handle) = 0;
  // Milliseconds of a steady clock, by which pipelink bounds its waits on
  // the driver; a fake driver may play the time its requests take.
  virtual std::uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

// The back end of this process: the emulator's socket when PIPELINK_EMULATOR
// names one, otherwise libusb.
std::unique_ptr<DriverSeam> CreateSeamFromEnvironment();

// Installs the seam that pipelink uses from now on (tests); nullptr returns
// to the process's own back end. Every slot still open is released through
// the seam it was opened with before the switch. Returns the seam installed
// before (nullptr for the process's own). The caller keeps ownership.
DriverSeam* InstallSeam(DriverSeam* seam);

// Releases every slot in use, closing its handle (library unload does this).
void ReleaseAllSlots();

// Installs a seam for the lifetime of a scope.
class ScopedSeam {
 public:
  explicit ScopedSeam(DriverSeam* seam) : previous_(InstallSeam(seam)) {}
  ~ScopedSeam() { InstallSeam(previous_); }
  ScopedSeam(const ScopedSeam&) = delete;
  ScopedSeam& operator=(const ScopedSeam&) = delete;

 private:
  DriverSeam* previous_;
};

}  // namespace usb
