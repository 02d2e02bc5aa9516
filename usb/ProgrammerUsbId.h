#pragma once
// The USB vendor id of the KVZ-S2 programmer. The link opens the programmer
// by this id and its product id; pipelink's libusb back end counts the USB
// devices of this vendor as the members of the programmer's driver class.
// 60-kvzs2.rules beside this file grants access to the same id.
#include <cstdint>

inline constexpr std::uint16_t kProgrammerUsbVendorId = 0x0F5E;
