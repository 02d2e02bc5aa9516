#pragma once
// A driver seam for tests: plays a list of devices from scripted answers and
// records every call with its bytes. Install it with usb::ScopedSeam.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "usb/DriverCodes.h"
#include "usb/DriverSeam.h"

namespace usb {

struct SeamCall {
  enum class Kind { kEnumerate, kOpenDevice, kIoControl, kOpenPipe, kReadPipe, kWritePipe, kClose };
  Kind kind = Kind::kEnumerate;
  Handle handle = kInvalidHandle;  // the handle used, or the one an open gave
  DWORD number = 0;                // member index, I/O control code
  std::string text;                // device path or pipe name
  std::vector<BYTE> input;         // I/O control input, bytes written
  std::size_t outputSize = 0;      // I/O control output, bytes asked to read
};

class RecordingSeam : public DriverSeam {
 public:
  struct Device {
    std::string path;
    std::array<BYTE, 18> descriptor{};  // answer to GET_DESCRIPTOR type 1
    std::vector<BYTE> configuration;    // answer to GET_DESCRIPTOR type 2
    bool openFails = false;
    int statusFailures = 0;  // GET_STATUS calls that fail before the first success
    std::uint64_t statusFailureMs = 0;  // time each failing GET_STATUS takes
    bool descriptorFails = false;
    DWORD checkWord = 1;  // output of the check request
  };

  static std::array<BYTE, 18> DeviceDescriptor(BYTE deviceClass, BYTE subclass, WORD vendorId,
                                               WORD productId, WORD bcd) {
    std::array<BYTE, 18> d{18, 1, 0x00, 0x02, deviceClass, subclass, 0, 64};
    PutWord(&d[8], vendorId);
    PutWord(&d[10], productId);
    PutWord(&d[12], bcd);
    d[17] = 1;
    return d;
  }

  // The members of the class, in order.
  std::vector<Device> devices;
  // Answer to every other I/O control code.
  bool ioControlResult = true;
  std::vector<BYTE> ioControlOutput;
  bool pipeOpenFails = false;
  // Pipe reads answer with these in turn (none left: 0 bytes).
  std::deque<std::vector<BYTE>> pipeReads;
  // Bytes one pipe write moves (default: all it was given).
  std::optional<DWORD> writeMoves;

  std::vector<SeamCall> calls;

  std::vector<SeamCall> CallsOf(SeamCall::Kind kind) const {
    std::vector<SeamCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [kind](const SeamCall& c) { return c.kind == kind; });
    return out;
  }
  std::vector<SeamCall> IoControls(DWORD code) const {
    std::vector<SeamCall> out;
    for (const SeamCall& c : CallsOf(SeamCall::Kind::kIoControl))
      if (c.number == code) out.push_back(c);
    return out;
  }
  std::size_t OpenHandleCount() const { return open_.size(); }

  // The time the fake driver plays: it moves only by the requests' times.
  std::uint64_t nowMs = 0;
  std::uint64_t NowMs() override { return nowMs; }

  bool EnumerateMember(DWORD index, std::string& path) override {
    calls.push_back({SeamCall::Kind::kEnumerate, kInvalidHandle, index, {}, {}, 0});
    if (index >= devices.size()) return false;
    path = devices[index].path;
    return true;
  }

  Handle OpenDevice(const std::string& path) override {
    Handle h = kInvalidHandle;
    for (std::size_t i = 0; i < devices.size(); ++i) {
      if (devices[i].path != path) continue;
      if (!devices[i].openFails) h = Add(i);
      break;
    }
    calls.push_back({SeamCall::Kind::kOpenDevice, h, 0, path, {}, 0});
    return h;
  }

  bool IoControl(Handle handle, DWORD code, std::span<const BYTE> input, std::span<BYTE> output,
                 DWORD& returned) override {
    calls.push_back({SeamCall::Kind::kIoControl,
                     handle,
                     code,
                     {},
                     std::vector<BYTE>(input.begin(), input.end()),
                     output.size()});
    returned = 0;
    const auto it = open_.find(handle);
    if (it == open_.end()) return false;
    Device& d = devices[it->second];
    auto answer = [&](std::span<const BYTE> bytes) {
      returned = static_cast<DWORD>(std::min(bytes.size(), output.size()));
      std::copy_n(bytes.begin(), returned, output.begin());
      return true;
    };
    switch (code) {
      case kIoctlGetStatus: {
        if (d.statusFailures > 0) {
          --d.statusFailures;
          nowMs += d.statusFailureMs;
          return false;
        }
        const BYTE status[2] = {0, 0};
        return answer(status);
      }
      case kIoctlGetDescriptor:
        if (input.empty()) return false;
        if (input[0] == 1) return !d.descriptorFails && answer(d.descriptor);
        if (input[0] == 2) return answer(d.configuration);
        return false;
      case kIoctlCheck: {
        BYTE word[4];
        PutDword(word, d.checkWord);
        answer(word);
        return ioControlResult;
      }
      default:
        answer(ioControlOutput);
        return ioControlResult;
    }
  }

  Handle OpenPipe(const std::string& name) override {
    Handle h = kInvalidHandle;
    const auto parts = SplitPipeName(name);
    for (std::size_t i = 0; parts && !pipeOpenFails && i < devices.size(); ++i)
      if (devices[i].path == parts->devicePath) {
        h = Add(i);
        break;
      }
    calls.push_back({SeamCall::Kind::kOpenPipe, h, 0, name, {}, 0});
    return h;
  }

  bool ReadPipe(Handle pipe, std::span<BYTE> buffer, DWORD& moved) override {
    calls.push_back({SeamCall::Kind::kReadPipe, pipe, 0, {}, {}, buffer.size()});
    moved = 0;
    if (!open_.count(pipe)) return false;
    if (!pipeReads.empty()) {
      const std::vector<BYTE> next = pipeReads.front();
      pipeReads.pop_front();
      moved = static_cast<DWORD>(std::min(next.size(), buffer.size()));
      std::copy_n(next.begin(), moved, buffer.begin());
    }
    return true;
  }

  bool WritePipe(Handle pipe, std::span<const BYTE> data, DWORD& moved) override {
    calls.push_back(
        {SeamCall::Kind::kWritePipe, pipe, 0, {}, std::vector<BYTE>(data.begin(), data.end()), 0});
    moved = 0;
    if (!open_.count(pipe)) return false;
    moved = std::min<DWORD>(writeMoves.value_or(static_cast<DWORD>(data.size())),
                            static_cast<DWORD>(data.size()));
    return true;
  }

  bool Close(Handle handle) override {
    calls.push_back({SeamCall::Kind::kClose, handle, 0, {}, {}, 0});
    return open_.erase(handle) == 1;
  }

 private:
  Handle Add(std::size_t device) {
    const Handle h = next_++;
    open_[h] = device;
    return h;
  }

  std::map<Handle, std::size_t> open_;  // handle -> index of its device
  Handle next_ = 100;
};

}  // namespace usb
