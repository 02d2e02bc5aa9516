#include "ui/dialogs/CommandDlgLogic.h"

#include "platform/Format.h"
#include "platform/Strings.h"

std::string AddressText(DWORD value) { return platform::Format("%08X", {value}); }

bool ReadHexField(const std::string& text, DWORD& value) {
  if (text.empty() || text.size() > 8) return false;
  for (char c : text) {
    if (!platform::IsHexDigit(c)) return false;
  }
  std::uint32_t parsed = 0;
  if (!platform::ParseHex32Strict(text, parsed)) return false;
  value = parsed;
  return true;
}

AreaSetup SelectAreaFor(const std::string& areaKind, int area) {
  if (platform::EqualsNoCase(areaKind, "BOOT")) return {AREA_BOOT, false};
  if (platform::EqualsNoCase(areaKind, "NORMAL")) return {AREA_NORMAL, false};
  if (area == AREA_BOTH) area = AREA_NORMAL;
  if (area == AREA_NORMAL || area == AREA_BOOT) return {area, true};
  return {-1, true};
}

void SetDeviceDefaultRange(const CMcuInfo& info, int area, AreaRanges& remembered) {
  const int device = info.selectedDevice;
  if (area != AREA_NORMAL) {
    remembered.bootStart = AddressText(info.GetBootStart(device));
    remembered.bootEnd = AddressText(info.GetBootEnd(device));
  } else {
    remembered.normalStart = AddressText(info.GetNormalStart(device));
    remembered.normalEnd = AddressText(info.GetNormalEnd(device));
  }
}

InputCheck CheckRangeInput(const std::string& start, const std::string& end) {
  const std::string* fields[2] = {&start, &end};
  for (int i = 0; i < 2; ++i) {
    if (fields[i]->empty()) return {InputCheck::kEmpty, i};
  }
  for (int i = 0; i < 2; ++i) {
    DWORD value = 0;
    if (!ReadHexField(*fields[i], value)) return {InputCheck::kNotHex, i};
  }
  return {};
}

InputCheck CheckAreaInput(const AreaRanges& ranges, int area, bool normalUsed) {
  if (normalUsed && (area == AREA_NORMAL || area == AREA_BOTH)) {
    if (InputCheck result = CheckRangeInput(ranges.normalStart, ranges.normalEnd); !result)
      return result;
  }
  if (area == AREA_BOOT || area == AREA_BOTH) {
    InputCheck result = CheckRangeInput(ranges.bootStart, ranges.bootEnd);
    if (!result) {
      result.field += 2;
      return result;
    }
  }
  return {};
}

void AreaRange(const AreaRanges& ranges, int area, DWORD& start, DWORD& end) {
  start = 0;
  end = 0;
  // A field that is not an address leaves its 0.
  if (area == AREA_BOOT) {
    (void)ReadHexField(ranges.bootStart, start);
    (void)ReadHexField(ranges.bootEnd, end);
  } else {
    (void)ReadHexField(ranges.normalStart, start);
    (void)ReadHexField(ranges.normalEnd, end);
  }
}

RangeSaver::RangeSaver(Plain saver) {
  if (saver) {
    m_save = [saver](const std::string& unit, const std::string& device, DWORD start, DWORD end,
                     BYTE bootArea, const SavedFlags&) { saver(unit, device, start, end, bootArea); };
  }
}

RangeSaver::RangeSaver(WithTReset saver) {
  if (saver) {
    m_save = [saver](const std::string& unit, const std::string& device, DWORD start, DWORD end,
                     BYTE bootArea, const SavedFlags& flags) {
      saver(unit, device, start, end, bootArea, flags.tResetOutput);
    };
  }
}

RangeSaver::RangeSaver(WithCounter saver) {
  if (saver) {
    m_save = [saver](const std::string& unit, const std::string& device, DWORD start, DWORD end,
                     BYTE bootArea, const SavedFlags& flags) {
      saver(unit, device, start, end, bootArea, flags.tResetOutput, flags.memoryCountUse);
    };
  }
}

void RangeSaver::operator()(const std::string& unitName, const std::string& deviceName,
                            DWORD start, DWORD end, BYTE bootArea, const SavedFlags& flags) const {
  if (m_save) m_save(unitName, deviceName, start, end, bootArea, flags);
}

void SaveRangeIfAlwaysSaved(const CMcuInfo& info, const AreaRanges& ranges, int area,
                            const RangeSaver& saver, const SavedFlags& flags) {
  if (!info.inputParamSave || !saver) return;
  if (!CheckAreaInput(ranges, area == AREA_BOOT ? AREA_BOOT : AREA_NORMAL)) return;
  DWORD start = 0;
  DWORD end = 0;
  AreaRange(ranges, area, start, end);
  saver(info.GetMcuUnitName(), info.GetDeviceName(info.selectedDevice), start, end,
        static_cast<BYTE>(area == AREA_BOOT ? 1 : 0), flags);
}

bool RunForAreas(int area, const std::function<bool(int area)>& run) {
  if (area == AREA_NORMAL || area == AREA_BOTH) {
    if (!run(AREA_NORMAL)) return false;
  }
  if (area == AREA_BOOT || area == AREA_BOTH) {
    if (!run(AREA_BOOT)) return false;
  }
  return true;
}
