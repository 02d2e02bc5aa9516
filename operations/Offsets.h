#pragma once
// The one convention of the address offsets, used by every caller.
//
// RAM offset pair: (address as shown, RAM address used). Its difference is
// the RAM address minus the shown address, so that
//     RAM address = shown address + difference
// which is what the link's RAM commands, the download and the dump add in
// offset mode, and what the dump subtracts again to show an address.
//
// MCU offset pair: (RAM address, MCU address). Its difference is the RAM
// address minus the MCU address, so that
//     RAM address = MCU address + difference
// which is what the block lists add to an MCU address.
//
// All arithmetic is unsigned 32-bit and wraps; the differences are kept as
// int in the device information.
#include "platform/Types.h"

inline int RamOffsetDifference(DWORD shownAddress, DWORD ramAddress) {
  return static_cast<int>(ramAddress - shownAddress);
}
inline DWORD ShownToRam(DWORD shownAddress, int difference) {
  return shownAddress + static_cast<DWORD>(difference);
}
inline DWORD RamToShown(DWORD ramAddress, int difference) {
  return ramAddress - static_cast<DWORD>(difference);
}

inline int McuOffsetDifference(DWORD ramAddress, DWORD mcuAddress) {
  return static_cast<int>(ramAddress - mcuAddress);
}
inline DWORD McuToRam(DWORD mcuAddress, int difference) {
  return mcuAddress + static_cast<DWORD>(difference);
}
inline DWORD RamToMcu(DWORD ramAddress, int difference) {
  return ramAddress - static_cast<DWORD>(difference);
}
