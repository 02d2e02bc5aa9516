#pragma once
// The back end that reaches a running emulated programmer over a Unix
// stream socket (wire format in EmulatorWire.h). Every seam call becomes one
// request; the emulator plays the driver and answers it.
//
// The connection is made on the first call and made again after it broke.
// Pipe reads carry the receive time-out last set on their device (as the
// driver would keep it); an answer that does not come within that time plus
// kAnswerGraceMs ends the connection and fails the call.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "usb/DriverSeam.h"
#include "usb/EmulatorWire.h"

namespace usb {

class EmulatorSeam : public DriverSeam {
 public:
  static constexpr int kAnswerGraceMs = 30000;

  explicit EmulatorSeam(std::string socketPath);
  ~EmulatorSeam() override;
  EmulatorSeam(const EmulatorSeam&) = delete;
  EmulatorSeam& operator=(const EmulatorSeam&) = delete;

  bool EnumerateMember(DWORD index, std::string& path) override;
  Handle OpenDevice(const std::string& path) override;
  bool IoControl(Handle handle, DWORD code, std::span<const BYTE> input, std::span<BYTE> output,
                 DWORD& returned) override;
  Handle OpenPipe(const std::string& name) override;
  bool ReadPipe(Handle pipe, std::span<BYTE> buffer, DWORD& moved) override;
  bool WritePipe(Handle pipe, std::span<const BYTE> data, DWORD& moved) override;
  bool Close(Handle handle) override;

 private:
  // Sends a request and waits for its answer; nothing when the connection
  // fails (it is then dropped). Called with lock_ held.
  std::optional<wire::Response> CallLocked(const wire::Request& request, int extraWaitMs = 0);
  bool ConnectLocked();
  void DropLocked();
  static std::optional<std::uint32_t> WireHandle(Handle h);

  std::mutex lock_;
  std::string socketPath_;
  int fd_ = -1;
  std::map<Handle, std::string> devicePaths_;  // device and pipe handles
  std::map<std::string, DWORD> receiveTimeouts_;
};

}  // namespace usb
