#pragma once
// The pure part of the libusb back end: how the driver's codes and names map
// onto USB requests and endpoints. Kept apart so that it can be checked
// without a device.
//
// Pipe mapping: pipe 2k of an interface is its (k+1)-th bulk IN endpoint and
// pipe 2k+1 its (k+1)-th bulk OUT endpoint, in the order of the endpoint
// descriptors of the interface's first alternate setting. So pipe 0 is the
// first bulk IN endpoint (the link's read pipe) and pipe 1 the first bulk
// OUT endpoint (its write pipe), whatever order the device lists them in.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/Types.h"

namespace usb {

// bmRequestType of a class or vendor request given by its URB function code
// (type class or vendor, recipient device, interface, endpoint or other,
// direction bit for IN); nothing for any other code.
std::optional<BYTE> RequestTypeForUrb(WORD urbFunction, bool in);

// bmRequestType of a standard request to recipient 0 to 3; nothing otherwise.
std::optional<BYTE> StandardRequestType(WORD recipient, bool in);

// Device path of a USB device: "usb:BUS-PORT.PORT..." (bus and port numbers
// from the root); "usb:BUS" for a root hub.
std::string DevicePathFromPorts(BYTE bus, std::span<const BYTE> ports);

struct EndpointInfo {
  BYTE address = 0;     // bEndpointAddress
  BYTE attributes = 0;  // bmAttributes
};

// Endpoint address that pipe `pipe` stands for (see above); nothing when
// the interface has no such endpoint.
std::optional<BYTE> EndpointForPipe(std::span<const EndpointInfo> endpoints, BYTE pipe);

}  // namespace usb
