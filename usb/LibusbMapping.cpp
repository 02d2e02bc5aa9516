#include "usb/LibusbMapping.h"

#include "usb/DriverCodes.h"

namespace usb {
namespace {

constexpr BYTE kDirectionIn = 0x80;
constexpr BYTE kTypeStandard = 0x00, kTypeClass = 0x20, kTypeVendor = 0x40;
constexpr BYTE kTransferTypeMask = 0x03, kTransferBulk = 0x02;

}  // namespace

std::optional<BYTE> RequestTypeForUrb(WORD urbFunction, bool in) {
  struct Entry {
    BYTE urb, type, recipient;
  };
  static constexpr Entry kTable[] = {
      {kUrbClassDevice, kTypeClass, 0},     {kUrbClassInterface, kTypeClass, 1},
      {kUrbClassEndpoint, kTypeClass, 2},   {kUrbClassOther, kTypeClass, 3},
      {kUrbVendorDevice, kTypeVendor, 0},   {kUrbVendorInterface, kTypeVendor, 1},
      {kUrbVendorEndpoint, kTypeVendor, 2}, {kUrbVendorOther, kTypeVendor, 3},
  };
  for (const Entry& e : kTable)
    if (e.urb == urbFunction)
      return static_cast<BYTE>((in ? kDirectionIn : 0) | e.type | e.recipient);
  return std::nullopt;
}

std::optional<BYTE> StandardRequestType(WORD recipient, bool in) {
  if (recipient > 3) return std::nullopt;
  return static_cast<BYTE>((in ? kDirectionIn : 0) | kTypeStandard | recipient);
}

std::string DevicePathFromPorts(BYTE bus, std::span<const BYTE> ports) {
  std::string path = "usb:" + std::to_string(bus);
  for (std::size_t i = 0; i < ports.size(); ++i) {
    path += i == 0 ? '-' : '.';
    path += std::to_string(ports[i]);
  }
  return path;
}

std::optional<BYTE> EndpointForPipe(std::span<const EndpointInfo> endpoints, BYTE pipe) {
  const bool wantIn = pipe % 2 == 0;
  int skip = pipe / 2;
  for (const EndpointInfo& e : endpoints) {
    if ((e.attributes & kTransferTypeMask) != kTransferBulk) continue;
    if (((e.address & kDirectionIn) != 0) != wantIn) continue;
    if (skip-- == 0) return e.address;
  }
  return std::nullopt;
}

}  // namespace usb
