// The MCU-unit table reader on arbitrary input: the head sections and device
// blocks, then the sub-tables of every device read back.
#include <cstddef>
#include <cstdint>

#include "device/McuInfo.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzfile::Write("FUZZ.TBL", data, size);
  CMcuInfo info;
  info.ramEnd = 0xFFFFF;
  info.ramSizeId = static_cast<BYTE>(size & 1);
  if (info.LoadTbl("FUZZ.TBL") != 0) return 0;
  const int count = info.GetDeviceCount();
  for (int i = 0; i < count && i < 8; ++i) {
    info.selectedDevice = i;
    info.LoadDeviceTables("FUZZ.TBL");
    info.LoadProtectAreas("FUZZ.TBL", info.GetDeviceName(i));
    info.SetRomProtectSelection(static_cast<DWORD>(size));
    std::vector<UnitPiece> pieces;
    info.SplitRangeByUnit(info.GetNormalStart(i), info.GetNormalEnd(i), 0x83, 0,
                          info.GetProgramNormalQzRomMode(i), pieces);
  }
  return 0;
}
