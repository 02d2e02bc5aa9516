// Range checks before a command is sent: programmer-RAM ranges, the
// two-plane series limits, the room at a destination, and flash ranges
// against the write unit and the memory areas. Each reports its first
// failing test as a parameter error (class 0x20) and sends nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "link/LinkHost.h"
#include "link/ProgrammerLink.h"
#include "platform/Strings.h"

namespace {

constexpr WORD kShortRead = 0xB019;
constexpr WORD kShortProgram = 0xB01A;
constexpr WORD kBlankCheck = 0x8210;
// Compared with a 64-bit length, so that a range over the whole address space is still counted
// rightly.
constexpr std::uint64_t kShortLimit = 256;  // a short command moves fewer bytes
// One past the last low-plane address. It has to match the offset of k720Planes, as
// k4500AddressCap has to match that of k4500Planes.
constexpr DWORD k720AddressCap = 0x1000;
constexpr DWORD k4500AddressCap = 0x4000;

// Stores the status and returns false, so a check can report and leave in one statement.
bool Fail(CProgrammerLink& link, DWORD status) {
  link.m_status = status;
  return false;
}

// Steps 2 to 4 of the RAM range: order, then the usable RAM.
bool InUsableRam(CProgrammerLink& link, DWORD start, DWORD end) {
  const CMcuInfo& info = link.Info();
  // Order comes first: once it holds, testing start against the bottom and end against the top
  // bounds the whole range.
  if (end < start) return Fail(link, kStatusEndBelowStart);
  if (start < info.ramStart) return Fail(link, kStatusStartNotAllowed);
  if (end > info.ramDataEnd) return Fail(link, kStatusEndNotAllowed);
  return true;
}

// Alignment of a flash range by its write unit; any other unit asks none.
bool UnitAligned(CProgrammerLink& link, DWORD start, DWORD end, const std::string& unit) {
  using platform::EqualsNoCase;
  // The start is judged before the end, so a range with both ends wrong reports the start.
  auto test = [&](bool startOk, bool endOk) {
    if (!startOk) return Fail(link, kStatusStartNotAllowed);
    if (!endOk) return Fail(link, kStatusEndNotAllowed);
    return true;
  };
  // The end is the last address included, so it is odd: 0x1000 to 0x1003 is two words.
  if (EqualsNoCase(unit, "WORD")) return test(start % 2 == 0, end % 2 == 1);
  // A page is 256 bytes: 0x0100 to 0x01FF passes, 0x0100 to 0x0200 fails on its end.
  if (EqualsNoCase(unit, "PAGE")) return test((start & 0xFF) == 0x00, (end & 0xFF) == 0xFF);
  if (EqualsNoCase(unit, "8BYTE")) return test((start & 0x7) == 0, (end & 0x7) == 0x7);
  if (EqualsNoCase(unit, "4BYTE")) return test((start & 0x3) == 0, (end & 0x3) == 0x3);
  return true;
}

}  // namespace

bool CProgrammerLink::CheckRamRange(BYTE wordAccess, DWORD start, DWORD end) {
  // Callers hand their command type straight in. Only the value 1 adds the even and odd test;
  // other values go on to the usable RAM.
  if (wordAccess == 1) {
    if (start % 2 != 0) return Fail(*this, kStatusStartNotAllowed);
    if (end % 2 == 0) return Fail(*this, kStatusEndNotAllowed);
  }
  return InUsableRam(*this, start, end);
}

bool CProgrammerLink::CheckSeriesRamRange(BYTE sumType, DWORD start, DWORD end) {
  // The end alone is capped, at 0xFFF for type 2 and 0x3FFF for type 3. The start follows from the
  // order test in InUsableRam.
  if ((sumType == 2 && end >= k720AddressCap) || (sumType == 3 && end >= k4500AddressCap))
    return Fail(*this, kStatusEndNotAllowed);
  return InUsableRam(*this, start, end);
}

bool CProgrammerLink::CheckSeriesLimits(DWORD start, DWORD end, DWORD data) {
  const CMcuInfo& info = Info();
  DWORD addressLimit = 0, dataLimit = 0;
  // The limits follow the dump mode of the selected device, not an argument of the caller.
  switch (info.GetDumpMode(info.selectedDevice)) {
    // The data limit is the joined width of both planes, nine bits here and ten in mode 4.
    case 3: addressLimit = k720AddressCap - 1; dataLimit = 0x1FF; break;
    case 4: addressLimit = k4500AddressCap - 1; dataLimit = 0x3FF; break;
    // Other dump modes have no series limits, so addresses and data pass here untested.
    default: return true;
  }
  if (start > addressLimit) return Fail(*this, kStatusStartNotAllowed);
  if (end > addressLimit) return Fail(*this, kStatusEndNotAllowed);
  if (data > dataLimit) return Fail(*this, kStatusDataTooWide);
  return true;
}

bool CProgrammerLink::CheckRamRoom(DWORD length, DWORD destination) {
  const DWORD top = Info().ramDataEnd;
  // Counted in 64 bits: a top of 0xFFFFFFFF and destination 0 give 0x100000000, which would wrap
  // to 0 in a DWORD. With top 0x7FFF and destination 0x7F00 the room is 0x100. A destination above
  // the top has none.
  const std::uint64_t room = destination > top ? 0 : std::uint64_t{top} - destination + 1;
  return length <= room || Fail(*this, kStatusNoRoom);
}

bool CProgrammerLink::CheckWriteUnitRange(DWORD start, DWORD end, const std::string& writeUnit,
                                          WORD command, int area) {
  // Alignment is tested before the order, so a range wrong in both ways reports the address.
  if (!UnitAligned(*this, start, end, writeUnit)) return false;
  if (end < start) return Fail(*this, kStatusEndBelowStart);
  // 0x1000 to 0x10FE is 255 bytes and passes; 0x1000 to 0x10FF is 256 and is refused.
  if ((command == kShortRead || command == kShortProgram) &&
      std::uint64_t{end} - start + 1 >= kShortLimit)
    return Fail(*this, kStatusEndBelowStart);
  // Area 1 is the boot area and 0 everything else; other values skip the area test.
  if (area != 0 && area != 1) return true;

  const CMcuInfo& info = Info();
  const CMcuDevice device = info.GetDevice(info.selectedDevice);
  std::vector<CMemArea> areas;
  // For the blank check of a device with blank addresses, that one range replaces the whole area
  // list.
  if (device.blankAddressPresent && command == kBlankCheck) {
    CMemArea blank;
    const CMcuCommand& read = area == 1 ? device.readBoot : device.readNormal;
    blank.kind = area == 1 ? MEMAREA_BOOT : MEMAREA_NORMAL;
    blank.start = read.blankStart;
    blank.end = read.blankEnd;
    areas.push_back(blank);
  } else {
    info.GetMemAreas(areas);
  }
  // Both bounds of an area belong to it. Start and end are looked up separately, so they may lie
  // in different areas; with no matching area every address is refused.
  auto within = [&](DWORD address) {
    for (const CMemArea& a : areas) {
      const bool considered = area == 1 ? a.kind == MEMAREA_BOOT : a.kind != MEMAREA_BOOT;
      if (considered && a.start <= address && address <= a.end) return true;
    }
    return false;
  };
  if (!within(start)) return Fail(*this, kStatusStartNotAllowed);
  if (!within(end)) return Fail(*this, kStatusEndNotAllowed);
  return true;
}
