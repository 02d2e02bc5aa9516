// Which back end plays the driver in this process.
#include <cstdlib>

#include "usb/DriverSeam.h"
#include "usb/EmulatorSeam.h"
#include "usb/EmulatorWire.h"
#include "usb/LibusbSeam.h"

namespace usb {

std::unique_ptr<DriverSeam> CreateSeamFromEnvironment() {
  const char* socketPath = std::getenv(wire::kSocketEnv);
  if (socketPath != nullptr && socketPath[0] != '\0')
    return std::make_unique<EmulatorSeam>(socketPath);
  return std::make_unique<LibusbSeam>();
}

}  // namespace usb
