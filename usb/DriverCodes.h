#pragma once
// What pipelink and the programmer's driver agree on: the driver's class,
// its I/O control codes, the URB function codes of class and vendor requests
// and the 16-byte control request header. Every back end of the driver seam
// reads these exactly as a kernel driver would.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/Types.h"

namespace usb {

// Device-interface class of the driver, {31303033-5355-4750-4a50-4b4f5256414e},
// in memory order (reads as "3001USPGJPKORVAN"). The members a back end
// enumerates are the devices of this class.
inline constexpr std::array<BYTE, 16> kDeviceInterfaceClass = {
    0x33, 0x30, 0x30, 0x31, 0x55, 0x53, 0x50, 0x47, 0x4A, 0x50, 0x4B, 0x4F, 0x52, 0x56, 0x41, 0x4E};

// CTL_CODE(FILE_DEVICE_UNKNOWN, function, METHOD_BUFFERED, FILE_ANY_ACCESS).
constexpr DWORD DriverIoControlCode(DWORD function) {
  constexpr DWORD kFileDeviceUnknown = 0x22, kMethodBuffered = 0, kFileAnyAccess = 0;
  return kFileDeviceUnknown << 16 | kFileAnyAccess << 14 | function << 2 | kMethodBuffered;
}

inline constexpr DWORD kIoctlResetDevice = DriverIoControlCode(1);     // none / none
inline constexpr DWORD kIoctlResetPipe = DriverIoControlCode(2);       // on a pipe handle
inline constexpr DWORD kIoctlControlIn = DriverIoControlCode(3);       // header / data
inline constexpr DWORD kIoctlControlOut = DriverIoControlCode(4);      // header + data / none
inline constexpr DWORD kIoctlGetDescriptor = DriverIoControlCode(5);   // type, index, language
inline constexpr DWORD kIoctlCheck = DriverIoControlCode(6);           // none / 4-byte word
inline constexpr DWORD kIoctlGetStatus = DriverIoControlCode(8);       // recipient, index / 2 bytes
inline constexpr DWORD kIoctlReceiveTimeout = DriverIoControlCode(9);  // 4-byte milliseconds

// URB function codes of class and vendor requests, by recipient.
inline constexpr BYTE kUrbClassDevice = 0x1A, kUrbClassInterface = 0x1B, kUrbClassEndpoint = 0x1C,
                      kUrbClassOther = 0x1F;
inline constexpr BYTE kUrbVendorDevice = 0x17, kUrbVendorInterface = 0x18,
                      kUrbVendorEndpoint = 0x19, kUrbVendorOther = 0x20;

enum class RequestKind { kClass, kVendor };

// URB function code of a request kind and recipient (0 device, 1 interface,
// 2 endpoint, 3 other); nothing for any other recipient.
std::optional<BYTE> UrbFunctionFor(RequestKind kind, BYTE recipient);

// Transfer flags of the header.
inline constexpr DWORD kTransferFlagsIn = 2, kTransferFlagsOut = 0;

inline constexpr std::size_t kControlHeaderSize = 16;
using ControlHeaderBytes = std::array<BYTE, kControlHeaderSize>;

// The control request header as the driver reads it (little-endian):
// 0 WORD URB function, 2 WORD 0, 4 DWORD transfer flags, 8 BYTE 0,
// 9 BYTE bRequest, 10 WORD wValue, 12 WORD wIndex, 14 WORD 0.
struct ControlRequestHeader {
  WORD urbFunction = 0;
  DWORD transferFlags = 0;
  BYTE request = 0;
  WORD value = 0;
  WORD index = 0;

  ControlHeaderBytes Encode() const;
  // Reads the first 16 bytes; nothing when there are fewer.
  static std::optional<ControlRequestHeader> Decode(std::span<const BYTE> bytes);
};

// Little-endian helpers for the short driver inputs and outputs.
inline void PutWord(BYTE* p, WORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}
inline void PutDword(BYTE* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
inline WORD GetWord(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
inline DWORD GetDword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

// Device paths of this length or more are passed over when opening.
inline constexpr std::size_t kMaxDevicePath = 260;

// The pipe name: the device path followed by \ifNNNpipeNNN.
std::string PipeName(const std::string& devicePath, BYTE interfaceNumber, BYTE pipe);

struct PipeNameParts {
  std::string devicePath;
  BYTE interfaceNumber = 0;
  BYTE pipe = 0;
};
// The parts of a pipe name; nothing when the name does not end in
// \ifNNNpipeNNN with numbers of at most 255.
std::optional<PipeNameParts> SplitPipeName(const std::string& name);

// Receive time-out of a device whose caller never set one, and the stand-in
// for 0 (a back end never waits without end).
inline constexpr DWORD kDefaultReceiveTimeoutMs = 10000;

}  // namespace usb
