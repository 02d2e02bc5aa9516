#pragma once
// The one rule of the address offsets, used by every caller.
//
// Both kinds of pair are (first, second), first minus second being the
// difference: the first address is the programmer-RAM side of the pair, the
// second the address that files, the dump window and the user work with.
//
// RAM offset pair ("Ram Base Addr" first, "Ram Offset Addr" second):
//     difference  = first - second
//     RAM address = caller's address + difference
// The download always adds it; the link's RAM commands, the device dump, the
// upload and Set RAM Data add it in offset dump view; the dump window, the
// Dump Address dialog, a found address and the hi-speed verify subtract it
// again to show an address.
//
// MCU offset pair ("Mcu Base Addr" first, "Mcu Offset Addr" second):
//     difference  = first - second
//     RAM address = MCU address + difference
// which is what the block lists add to an MCU address.
//
// A pair's text "NONE" (never saved) counts as 0. All arithmetic is unsigned
// 32-bit and wraps; the differences are kept as int in the device
// information. Offset dump view is on only when its flag is exactly 1.
#include "platform/Types.h"

inline int RamOffsetDifference(DWORD ramAddress, DWORD shownAddress) {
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
