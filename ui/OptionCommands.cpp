#include "ui/OptionCommands.h"

#include <string>

#include "device/McuInfo.h"
#include "settings/CurrentSettings.h"

namespace {

struct DeviceSection {
  std::string unit;
  std::string device;
};

DeviceSection SectionOf(const CMcuInfo& info) {
  return {info.GetMcuUnitName(), info.GetDeviceName(info.selectedDevice)};
}

void StoreBlankTypes(const CMcuInfo& info) {
  const DeviceSection s = SectionOf(info);
  CurrentSettings.highSpeedBlankCheck = info.hiSpeedBlank;
  CurrentSettings.allBlockBlankCheck = info.allBlockBlank;
  SaveHiSpeedBlankSettings(s.unit, s.device);
  SaveAllBlockBlankSettings(s.unit, s.device);
}

}  // namespace

void ToggleHighSpeedBlank(CMcuInfo& info) {
  const bool normal = info.CanReadBlankVerify(info.selectedDevice);
  info.hiSpeedBlank = normal && info.hiSpeedBlank != 0 ? 0 : 1;
  info.allBlockBlank = 0;
  StoreBlankTypes(info);
}

void ToggleAllBlockBlank(CMcuInfo& info) {
  const bool normal = info.CanReadBlankVerify(info.selectedDevice);
  info.allBlockBlank = normal && info.allBlockBlank != 0 ? 0 : 1;
  info.hiSpeedBlank = 0;
  StoreBlankTypes(info);
}

void ToggleHighSpeedVerify(CMcuInfo& info) {
  info.hiSpeedVerify = info.hiSpeedVerify != 0 ? 0 : 1;
  CurrentSettings.highSpeedVerifyCheck = info.hiSpeedVerify;
  const DeviceSection s = SectionOf(info);
  SaveHiSpeedVerifySettings(s.unit, s.device);
}

void ToggleChecksumsCompounded(CMcuInfo& info) {
  if (info.checksumCompound != 0) {
    info.checksumCompound = 0;
    info.sumVerifyPending = 0;
  } else {
    info.checksumCompound = 1;
  }
  CurrentSettings.checksumCompType = info.checksumCompound;
  const DeviceSection s = SectionOf(info);
  SaveChecksumCompTypeSettings(s.unit, s.device);
}

void ToggleInputParameterSave(CMcuInfo& info) {
  info.inputParamSave = info.inputParamSave != 0 ? 0 : 1;
  CurrentSettings.inputParameterSave = info.inputParamSave;
  SaveInputParameterSaveSettings();
}

void ToggleDwordChecksumView(CMcuInfo& info) {
  info.dwordChecksum = info.dwordChecksum != 0 ? 0 : 1;
  CurrentSettings.dwordCheckSum = info.dwordChecksum;
  const DeviceSection s = SectionOf(info);
  SaveDwordChecksumSettings(s.unit, s.device);
}

void AdjustOptionFlags(CMcuInfo& info) {
  const BYTE mode = info.GetDumpMode(info.selectedDevice);
  if (mode == 3 || mode == 4) info.dwordChecksum = 0;
}
