// The entry around a flash operation and the preparation before its blocks.
#include <string>

#include "device/DeviceText.h"
#include "device/McuInfo.h"
#include "link/LinkCommon.h"
#include "link/LinkHost.h"
#include "link/ProgrammerLink.h"

namespace {

constexpr BYTE kInitClearSub = 0x7F;
constexpr DWORD kOpIdCollation = 0x85;
constexpr DWORD kOpBootDownload = 0x88;

// Whether the entry for an operation applies the output voltages afterwards:
// by the operation's own voltage pair (not both 0), or always, or never.
bool AppliesVoltages(const CMcuDevice& d, DWORD operation, int area) {
  const bool boot = area == 1;
  auto pair = [](const CMcuCommand& g) { return g.vdd != 0 || g.vpp != 0; };
  switch (operation) {
    case 0x81: return pair(boot ? d.eraseBoot : d.eraseNormal);
    case 0x83:
    case 0x8B: return pair(boot ? d.programBoot : d.programNormal);
    case 0x84: return pair(boot ? d.blockSetBoot : d.blockSetNormal);
    case 0x85: return boot || pair(d.id);
    case 0x86: return !boot;
    case 0x87:
    case 0x88:
    case 0xFFFF: return boot;
    case 0x8C:
    case 0x8200:
    case 0x8210:
    case 0x8220: return pair(boot ? d.readBoot : d.readNormal);
    default: return true;
  }
}

bool EntryOff(CProgrammerLink& link, DWORD operation, int area, bool reported, bool log) {
  const CMcuDevice device = link.Selected();
  const DWORD address = area == 1 ? device.bootStart : device.normalStart;
  const bool ended =
      reported ? link.DeviceEntryOnOff(address, device.entryAlgorithm2, CProgrammerLink::kEntryOff, log)
               : link.DeviceEntry(address, device.entryAlgorithm2, CProgrammerLink::kEntryOff, false);
  if (!ended) return false;
  if (AppliesVoltages(device, operation, area) &&
      !link.SetOutputVoltage(device.vddOutput, device.vppOutput, false))
    return false;
  return IsStatusSuccess(link.m_status);
}

}  // namespace

bool CProgrammerLink::EntryForOperation(DWORD operation, int area) {
  // A device entered by hand stays as the user left it: nothing is sent and
  // the step succeeds.
  if (Info().CanDeviceEntry(Info().selectedDevice)) return true;
  return EntryOff(*this, operation, area, false, false);
}

bool CProgrammerLink::EntryForOperationReported(DWORD operation, int area, bool log) {
  return EntryOff(*this, operation, area, true, log);
}

bool CProgrammerLink::PrepareDevice(const BlockCommand& block, DWORD operation) {
  CMcuInfo& info = Info();
  const CMcuDevice device = Selected();
  // A device entered by hand is not prepared: nothing is sent and the step
  // succeeds.
  if (info.CanDeviceEntry(info.selectedDevice)) return true;
  const bool serial = info.unitTypeSerial != 0;
  const bool autoId = info.idAutoCheck != 0;

  if (!serial && !InitClear(kInitClearSub)) return false;
  if (!serial && info.hasPinContact && !CheckPinContact(false)) return false;
  if (autoId && !serial) {
    if (!IdCollationSilent(device.idCodeAddress, info.GetIdCode(), true, false)) return false;
    if (!EntryForOperation(kOpIdCollation, 0)) return false;
    if (!InitClear(kInitClearSub)) return false;
  }
  if (!DeviceEntryOnShort(block, block.start, device.entryAlgorithm1, autoId)) return false;
  if (info.bootDownloadReady && operation != kOpBootDownload &&
      !BootDownload(MakeFullPath(device.downloadFile), device.downloadAddress, true))
    return false;
  if (autoId && serial && !IdCollationSilent(device.idCodeAddress, info.GetIdCode(), false, false))
    return false;
  if (device.protect4BitCheck &&
      !CheckBlockReadProtect(device.protect4BitAddress, block.start))
    return false;
  if (device.protect4BitCheck2 &&
      (!CheckBlockReadProtect(device.protect4BitAddress, block.start) ||
       !CheckBlockReadProtect(device.protect4BitAddress2, block.start)))
    return false;
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::PrepareBlockCommand(const BlockCommand& block) {
  const CMcuInfo& info = Info();
  if (info.hasOsdArea) {
    const DWORD value = block.areaCode == 3 ? 2 : block.areaCode == 4 ? 3 : 1;
    if (!SetSystemParam09(value)) return false;
  }
  if (info.hasProtectRange &&
      !CheckReadProtect(block.start, block.end, Selected().readProtectAddress))
    return false;
  return IsStatusSuccess(m_status);
}
