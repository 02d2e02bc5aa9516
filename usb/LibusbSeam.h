#pragma once
// The production back end: the programmer reached through libusb-1.0.
//
// Members of the driver's class are the USB devices with the programmer's
// vendor id (kProgrammerUsbVendorId), ordered by bus and port numbers; their
// paths are "usb:BUS-PORT.PORT" (LibusbMapping.h). Each I/O control code is
// decoded into the libusb call it stands for; pipes are the interface's bulk
// endpoints (mapping in LibusbMapping.h). Every transfer has a finite
// time-out: pipe reads the device's receive time-out, everything else a
// fixed one.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "usb/DriverSeam.h"

struct libusb_context;
struct libusb_device_handle;

namespace usb {

class LibusbSeam : public DriverSeam {
 public:
  // Time-outs of the transfers that have no receive time-out.
  static constexpr unsigned kControlTimeoutMs = 5000;   // class and vendor requests
  static constexpr unsigned kStandardTimeoutMs = 1000;  // status, descriptors, check
  static constexpr unsigned kWriteTimeoutMs = 5000;     // pipe writes

  LibusbSeam() = default;
  ~LibusbSeam() override;
  LibusbSeam(const LibusbSeam&) = delete;
  LibusbSeam& operator=(const LibusbSeam&) = delete;

  bool EnumerateMember(DWORD index, std::string& path) override;
  Handle OpenDevice(const std::string& path) override;
  bool IoControl(Handle handle, DWORD code, std::span<const BYTE> input, std::span<BYTE> output,
                 DWORD& returned) override;
  Handle OpenPipe(const std::string& name) override;
  bool ReadPipe(Handle pipe, std::span<BYTE> buffer, DWORD& moved) override;
  bool WritePipe(Handle pipe, std::span<const BYTE> data, DWORD& moved) override;
  bool Close(Handle handle) override;

 private:
  struct Device;
  struct Opened {
    std::shared_ptr<Device> device;
    bool isPipe = false;
    BYTE endpoint = 0;
  };

  libusb_context* Context();  // created on first use
  std::shared_ptr<Device> DeviceFor(const std::string& path);
  Handle Add(Opened opened);
  std::optional<Opened> Find(Handle handle);

  std::mutex openLock_;  // taken before lock_
  std::mutex lock_;
  libusb_context* context_ = nullptr;
  bool contextTried_ = false;
  std::map<Handle, Opened> handles_;
  std::map<std::string, std::weak_ptr<Device>> devices_;
  Handle next_ = 1;
};

}  // namespace usb
