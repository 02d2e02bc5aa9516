// Device queries: firmware versions, RAM size, table file and device look-
// ups, area kinds, the write-unit split of a range and the ROM-protect
// selection.
#include <cstdint>

#include "device/DeviceText.h"
#include "device/McuInfo.h"
#include "platform/Strings.h"

namespace {

constexpr DWORD kNewerFirmware = 0x10016;  // 1.00.16

bool IsReadCommand(WORD command) { return command == 0x8200 || command == 0x8210 || command == 0x8220; }

}  // namespace

std::string CMcuInfo::GetMinFirmVersion() const { return minFirmVersion; }
std::string CMcuInfo::GetMaxFirmVersion() const { return maxFirmVersion; }

bool CMcuInfo::IsFirmwareSupported() const {
  DWORD monitor = VersionToNumber(monitorVersion);
  return VersionToNumber(minFirmVersion) <= monitor && monitor <= VersionToNumber(maxFirmVersion);
}

bool CMcuInfo::IsFirmwareUpdatable() const {
  DWORD file = VersionToNumber(firmFileVersion);
  return VersionToNumber(minFirmVersion) <= file && file <= VersionToNumber(maxFirmVersion) &&
         file > VersionToNumber(monitorVersion);
}

void CMcuInfo::CheckFirmwareFeatures() {
  if (VersionToNumber(monitorVersion) >= kNewerFirmware) newerFirmware = 1;
}

bool CMcuInfo::SelectRamSize(int ramSizeIdentifier) {
  for (const CRamSizeEntry& e : ramSizeTable) {
    if (e.id == ramSizeIdentifier) {
      ramStart = e.start;
      ramEnd = e.end;
      ramSizeId = e.id;
      return true;
    }
  }
  ramStart = 0;
  ramEnd = 0;
  return false;
}

std::string CMcuInfo::GetTblFileName(int unitCode) const {
  for (const CTblFileEntry& e : tblFileList)
    if (e.unitCode == unitCode) return e.fileName;
  return {};
}

int CMcuInfo::FindDevice(const std::string& name) const {
  for (std::size_t i = 0; i < devices.size(); ++i)
    if (platform::EqualsNoCase(devices[i].deviceName, name)) return static_cast<int>(i);
  return -1;
}

std::string CMcuInfo::AreaKindFromRomType(const std::string& romTypeText) {
  bool normal = romTypeText.find("NORMAL") != std::string::npos;
  bool boot = romTypeText.find("BOOT") != std::string::npos;
  if (normal && !boot) return "NORMAL";
  if (boot && !normal) return "BOOT";
  return "NORMAL+BOOT";
}

BYTE CMcuInfo::GetQzRomMode(WORD command, int area) const {
  const int d = selectedDevice;
  if (command == 0x83) {
    if (area == 0) return GetProgramNormalQzRomMode(d);
    if (area == 1) return GetProgramBootQzRomMode(d);
  } else if (IsReadCommand(command)) {
    if (area == 0) return GetReadNormalQzRomMode(d);
    if (area == 1) return GetReadBootQzRomMode(d);
  }
  return 0;
}

BYTE CMcuInfo::GetUnitAlgorithm(WORD command, int area, BYTE unit) const {
  const int d = selectedDevice;
  const bool program = command == 0x83;
  if (!program && !IsReadCommand(command)) return 0;
  if (area == 0) {
    switch (unit) {
      case 1: return program ? GetProgramNormalUnit1Algorithm(d) : GetReadNormalUnit1Algorithm(d);
      case 4: return program ? GetProgramNormalUnit4Algorithm(d) : GetReadNormalUnit4Algorithm(d);
      case 8: return program ? GetProgramNormalUnit8Algorithm(d) : GetReadNormalUnit8Algorithm(d);
      default: return 0;
    }
  }
  if (area == 1) {
    switch (unit) {
      case 1: return program ? GetProgramBootUnit1Algorithm(d) : GetReadBootUnit1Algorithm(d);
      case 4: return program ? GetProgramBootUnit4Algorithm(d) : GetReadBootUnit4Algorithm(d);
      case 8: return program ? GetProgramBootUnit8Algorithm(d) : GetReadBootUnit8Algorithm(d);
      default: return 0;
    }
  }
  return 0;
}

void CMcuInfo::SplitRangeByUnit(DWORD start, DWORD end, WORD command, int area, BYTE unit,
                                std::vector<UnitPiece>& pieces) const {
  pieces.clear();
  if (start > end) return;
  const DWORD a1 = GetUnitAlgorithm(command, area, 1);
  const DWORD aUnit = GetUnitAlgorithm(command, area, unit);
  // 64-bit positions: a range may reach 0xFFFFFFFF.
  std::uint64_t at = start;
  std::uint64_t length = static_cast<std::uint64_t>(end) - start + 1;
  auto piece = [&pieces](DWORD algorithm, std::uint64_t first, std::uint64_t count) {
    pieces.push_back({algorithm, static_cast<DWORD>(first), static_cast<DWORD>(first + count - 1)});
  };
  // Only whole units of 4 or 8 bytes have an algorithm of their own.
  if ((unit != 4 && unit != 8) || length < unit) {
    piece(a1, at, length);
    return;
  }
  // Head, byte by byte up to the next multiple of 8, never past the range.
  std::uint64_t head = (8 - (at & 7)) & 7;
  if (head > length) head = length;
  if (head) {
    piece(a1, at, head);
    at += head;
    length -= head;
  }
  // Body in whole units; one piece holds at most 65535 units.
  constexpr std::uint64_t kMaxUnitsPerPiece = 0xFFFF;
  std::uint64_t units = length / unit;
  while (units) {
    std::uint64_t n = units < kMaxUnitsPerPiece ? units : kMaxUnitsPerPiece;
    piece(aUnit, at, n * unit);
    at += n * unit;
    units -= n;
  }
  // Tail, byte by byte.
  std::uint64_t tail = length % unit;
  if (tail) piece(a1, at, tail);
}

void CMcuInfo::SetRomProtectSelection(DWORD status) {
  romProtectSelected = 0;
  const std::vector<CProtectArea> areas = protectAreas;
  WORD bits = 0;
  bool chosen = false;
  if ((status & 1) == 0) {
    // The whole ROM: the "All" entry.
    for (const CProtectArea& a : areas) {
      if (platform::EqualsNoCase(a.areaText, "All")) {
        bits = a.protectBit;
        chosen = true;
        break;
      }
    }
  } else if ((status & ~1u) != 0) {
    // Chosen areas: bit i of the status picks area i (bit 0, the type,
    // picks the first area too).
    for (std::size_t i = 0; i < areas.size(); ++i) {
      if (platform::EqualsNoCase(areas[i].areaText, "All")) continue;
      if (status & (1u << (i % 32))) {
        bits = static_cast<WORD>(bits | areas[i].protectBit);
        chosen = true;
      }
    }
  }
  // Without a chosen area nothing is protected: no bits of an earlier
  // selection (another device's) stay behind.
  romProtectSelected = chosen ? 1 : 0;
  romProtectBits = chosen ? bits : 0;
}
