// The exports of pipelink over the slot table and the driver seam.
#include "usb/pipelink.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "usb/DriverCodes.h"
#include "usb/DriverSeam.h"

namespace usb {
namespace {

constexpr int kSlotCount = 128;
// GET_STATUS calls a device gets to answer once before it is passed over,
// and the time they may take in all: a device that is there but answers
// nothing makes each call wait out its transfer time-out, and 1000 of those
// would hold the caller for many minutes.
constexpr int kStatusAttempts = 1000;
constexpr std::uint64_t kStatusWaitMs = 3000;
constexpr std::size_t kDeviceDescriptorSize = 18;

struct Slot {
  std::string path;  // empty when free
  Handle handle = kInvalidHandle;
  DriverSeam* seam = nullptr;  // the seam the handle belongs to
  bool InUse() const { return handle != kInvalidHandle; }
};

// What a call needs of an open slot, copied out under the lock.
struct OpenDevice {
  std::string path;
  Handle handle;
  DriverSeam* seam;
};

class Library {
 public:
  Library() : own_(CreateSeamFromEnvironment()) {}
  // Library unload: every slot in use is released.
  ~Library() { ReleaseAll(); }

  DriverSeam& Seam() {
    std::lock_guard guard(lock_);
    return installed_ ? *installed_ : *own_;
  }

  DriverSeam* Install(DriverSeam* seam) {
    ReleaseAll();
    std::lock_guard guard(lock_);
    DriverSeam* previous = installed_;
    installed_ = seam;
    return previous;
  }

  // Allocating a slot: the lowest free entry, or -1.
  int Allocate(const std::string& path, Handle handle, DriverSeam& seam) {
    if (handle == kInvalidHandle) return -1;
    std::lock_guard guard(lock_);
    for (int i = 0; i < kSlotCount; ++i) {
      if (!slots_[i].InUse()) {
        slots_[i] = Slot{path, handle, &seam};
        return i;
      }
    }
    return -1;
  }

  void Release(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    std::lock_guard guard(lock_);
    ReleaseLocked(slots_[slot]);
  }

  void ReleaseAll() {
    std::lock_guard guard(lock_);
    for (Slot& s : slots_) ReleaseLocked(s);
  }

  std::optional<OpenDevice> Find(int slot) {
    if (slot < 0 || slot >= kSlotCount) return std::nullopt;
    std::lock_guard guard(lock_);
    const Slot& s = slots_[slot];
    if (!s.InUse()) return std::nullopt;
    return OpenDevice{s.path, s.handle, s.seam};
  }

 private:
  static void ReleaseLocked(Slot& s) {
    if (s.InUse()) s.seam->Close(s.handle);
    s = Slot{};
  }

  std::mutex lock_;
  std::array<Slot, kSlotCount> slots_{};
  std::unique_ptr<DriverSeam> own_;
  DriverSeam* installed_ = nullptr;
};

Library& Lib() {
  static Library library;
  return library;
}
// Library load: the table exists, every entry free, before the first call.
[[maybe_unused]] const Library& kLoaded = Lib();

bool Io(const OpenDevice& d, DWORD code, std::span<const BYTE> input, std::span<BYTE> output) {
  DWORD returned = 0;
  return d.seam->IoControl(d.handle, code, input, output, returned);
}

bool GetStatus(const OpenDevice& d, WORD recipient, WORD index, WORD& status) {
  std::array<BYTE, 4> input{};
  PutWord(&input[0], recipient);
  PutWord(&input[2], index);
  std::array<BYTE, 2> output{};
  if (!Io(d, kIoctlGetStatus, input, output)) return false;
  status = GetWord(output.data());
  return true;
}

bool GetDescriptor(const OpenDevice& d, BYTE type, std::span<BYTE> buffer) {
  const std::array<BYTE, 4> input = {type, 0, 0, 0};  // type, index 0, language 0
  return Io(d, kIoctlGetDescriptor, input, buffer);
}

bool Matches(const std::array<BYTE, kDeviceDescriptorSize>& dd, DWORD mask, BYTE deviceClass,
             BYTE subclass, WORD vendorId, WORD productId, BYTE bcd) {
  if ((mask & UUSBD_MATCH_CLASS) && dd[4] != deviceClass) return false;
  if ((mask & UUSBD_MATCH_SUBCLASS) && dd[5] != subclass) return false;
  if ((mask & UUSBD_MATCH_VENDOR) && GetWord(&dd[8]) != vendorId) return false;
  if ((mask & UUSBD_MATCH_PRODUCT) && GetWord(&dd[10]) != productId) return false;
  if ((mask & UUSBD_MATCH_BCD) && GetWord(&dd[12]) != static_cast<WORD>(bcd)) return false;
  return true;
}

BOOL ControlTransfer(int slot, RequestKind kind, bool in, BYTE recipient, BYTE request, WORD value,
                     WORD index, WORD length, BYTE* buffer) {
  const auto d = Lib().Find(slot);
  if (!d) return 0;
  const auto urb = UrbFunctionFor(kind, recipient);
  if (!urb) return 0;
  if (length > 0 && buffer == nullptr) return 0;
  ControlRequestHeader header;
  header.urbFunction = *urb;
  header.transferFlags = in ? kTransferFlagsIn : kTransferFlagsOut;
  header.request = request;
  header.value = value;
  header.index = index;
  const ControlHeaderBytes head = header.Encode();
  if (in) return Io(*d, kIoctlControlIn, head, std::span<BYTE>(buffer, length));
  std::vector<BYTE> input(head.begin(), head.end());
  if (length > 0) input.insert(input.end(), buffer, buffer + length);
  return Io(*d, kIoctlControlOut, input, {});
}

}  // namespace

DriverSeam* InstallSeam(DriverSeam* seam) { return Lib().Install(seam); }

void ReleaseAllSlots() { Lib().ReleaseAll(); }

}  // namespace usb

using namespace usb;

extern "C" {

int Uusbd_Open_mask(uint32_t mask, uint8_t device_class, uint8_t device_subclass,
                    uint16_t vendor_id, uint16_t product_id, uint8_t bcd) {
  DriverSeam& seam = Lib().Seam();
  std::string path;
  for (DWORD member = 0; seam.EnumerateMember(member, path); ++member) {
    if (path.size() >= kMaxDevicePath) continue;
    const Handle handle = seam.OpenDevice(path);
    if (handle == kInvalidHandle) continue;
    const OpenDevice d{path, handle, &seam};

    bool answered = false;
    WORD status = 0;
    const std::uint64_t start = seam.NowMs();
    for (int attempt = 0; attempt < kStatusAttempts && !answered; ++attempt) {
      if (attempt > 0 && seam.NowMs() - start >= kStatusWaitMs) break;
      answered = GetStatus(d, UUSBD_RECIPIENT_DEVICE, 0, status);
    }
    std::array<BYTE, kDeviceDescriptorSize> descriptor{};
    if (!answered || !GetDescriptor(d, 1, descriptor) ||
        !Matches(descriptor, mask, device_class, device_subclass, vendor_id, product_id, bcd)) {
      seam.Close(handle);
      continue;
    }
    const int slot = Lib().Allocate(path, handle, seam);
    if (slot >= 0) return slot;
    seam.Close(handle);
  }
  return -1;
}

int Uusbd_Open(void) { return Uusbd_Open_mask(0, 0, 0, 0, 0, 0); }

void Uusbd_Close(int slot) { Lib().Release(slot); }

UUSBD_PIPE Uusbd_OpenPipe(int slot, uint8_t interface_number, uint8_t pipe) {
  const auto d = Lib().Find(slot);
  if (!d) return UUSBD_INVALID_PIPE;
  const Handle h = d->seam->OpenPipe(PipeName(d->path, interface_number, pipe));
  return h == kInvalidHandle ? UUSBD_INVALID_PIPE : static_cast<UUSBD_PIPE>(h);
}

BOOL Uusbd_ClassRequest(int slot, BOOL in, uint8_t recipient, uint8_t request, uint16_t value,
                        uint16_t index, uint16_t length, void* buffer) {
  return ControlTransfer(slot, RequestKind::kClass, in != 0, recipient, request, value, index,
                         length, static_cast<BYTE*>(buffer));
}

BOOL Uusbd_VendorRequest(int slot, BOOL in, uint8_t recipient, uint8_t request, uint16_t value,
                         uint16_t index, uint16_t length, void* buffer) {
  return ControlTransfer(slot, RequestKind::kVendor, in != 0, recipient, request, value, index,
                         length, static_cast<BYTE*>(buffer));
}

int Uusbd_Check(int slot) {
  const auto d = Lib().Find(slot);
  if (!d) return UUSBD_CHECK_NOT_OPEN;
  std::array<BYTE, 4> word{};
  if (Io(*d, kIoctlCheck, {}, word) && GetDword(word.data()) != 0) return UUSBD_CHECK_ANSWERS;
  return UUSBD_CHECK_NO_ANSWER;
}

BOOL Uusbd_ResetPipe(UUSBD_PIPE pipe) {
  if (pipe == UUSBD_INVALID_PIPE) return 0;
  DWORD returned = 0;
  return Lib().Seam().IoControl(static_cast<Handle>(pipe), kIoctlResetPipe, {}, {}, returned);
}

BOOL Uusbd_ResetDevice(int slot) {
  const auto d = Lib().Find(slot);
  return d && Io(*d, kIoctlResetDevice, {}, {});
}

BOOL Uusbd_GetDeviceDescriptor(int slot, void* buffer18) {
  const auto d = Lib().Find(slot);
  if (!d || buffer18 == nullptr) return 0;
  return GetDescriptor(*d, 1, std::span<BYTE>(static_cast<BYTE*>(buffer18), kDeviceDescriptorSize));
}

BOOL Uusbd_GetConfigurationDescriptor(int slot, void* buffer, uint16_t length) {
  const auto d = Lib().Find(slot);
  if (!d || (buffer == nullptr && length > 0)) return 0;
  return GetDescriptor(*d, 2, std::span<BYTE>(static_cast<BYTE*>(buffer), length));
}

BOOL Uusbd_GetStatusEndpoint(int slot, uint16_t endpoint, uint16_t* status) {
  const auto d = Lib().Find(slot);
  if (!d || status == nullptr) return 0;
  return GetStatus(*d, UUSBD_RECIPIENT_ENDPOINT, endpoint, *status);
}

BOOL Uusbd_SendData(int slot, uint16_t length, const void* buffer) {
  // An OUT transfer only reads the buffer.
  return ControlTransfer(slot, RequestKind::kVendor, false, UUSBD_RECIPIENT_INTERFACE, 0, 0, 0,
                         length, static_cast<BYTE*>(const_cast<void*>(buffer)));
}

BOOL Uusbd_ReceiveData(int slot, uint16_t length, void* buffer) {
  return ControlTransfer(slot, RequestKind::kVendor, true, UUSBD_RECIPIENT_INTERFACE, 0, 0, 0,
                         length, static_cast<BYTE*>(buffer));
}

BOOL Uusbd_ReceiveTimeOut(int slot, uint32_t milliseconds) {
  const auto d = Lib().Find(slot);
  if (!d) return 0;
  std::array<BYTE, 4> input{};
  PutDword(input.data(), milliseconds);
  return Io(*d, kIoctlReceiveTimeout, input, {});
}

BOOL Uusbd_ClosePipe(UUSBD_PIPE pipe) {
  if (pipe == UUSBD_INVALID_PIPE) return 0;
  return Lib().Seam().Close(static_cast<Handle>(pipe));
}

BOOL Uusbd_ReadPipe(UUSBD_PIPE pipe, void* buffer, uint32_t length, uint32_t* moved) {
  if (moved) *moved = 0;
  if (pipe == UUSBD_INVALID_PIPE || (buffer == nullptr && length > 0)) return 0;
  DWORD count = 0;
  const bool ok = Lib().Seam().ReadPipe(static_cast<Handle>(pipe),
                                        std::span<BYTE>(static_cast<BYTE*>(buffer), length), count);
  if (moved) *moved = count;
  return ok;
}

BOOL Uusbd_WritePipe(UUSBD_PIPE pipe, const void* data, uint32_t length, uint32_t* moved) {
  if (moved) *moved = 0;
  if (pipe == UUSBD_INVALID_PIPE || (data == nullptr && length > 0)) return 0;
  DWORD count = 0;
  const bool ok =
      Lib().Seam().WritePipe(static_cast<Handle>(pipe),
                             std::span<const BYTE>(static_cast<const BYTE*>(data), length), count);
  if (moved) *moved = count;
  return ok;
}

}  // extern "C"
