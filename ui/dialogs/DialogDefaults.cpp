#include "ui/dialogs/DialogDefaults.h"

#include <cctype>

#include "ui/dialogs/OffsetLogic.h"

// ---- The remembered sets ----

#define REMEMBERED(Type, Name) \
  Type& Name() {               \
    static Type values;        \
    return values;             \
  }

REMEMBERED(AreaRanges, RememberedBlankValues)
REMEMBERED(AreaRanges, RememberedReadValues)
REMEMBERED(FlashOptionValues, RememberedVerifyValues)
REMEMBERED(FlashOptionValues, RememberedProgramValues)
REMEMBERED(RangeValues, RememberedBootReadValues)
REMEMBERED(RangeValues, RememberedChecksumProgramValues)
REMEMBERED(RangeValues, RememberedCrcSumReadValues)
REMEMBERED(MacroValues, RememberedMacroValues)
REMEMBERED(RamChecksumValues, RememberedRamChecksumValues)
REMEMBERED(RamDataValues, RememberedFillValues)
REMEMBERED(RamDataValues, RememberedRamFindValues)
REMEMBERED(RamMoveValues, RememberedMoveValues)
REMEMBERED(RamMoveValues, RememberedRamCopyValues)
REMEMBERED(RangeValues, RememberedExchangeValues)

#undef REMEMBERED

// ---- Setters ----

void SetBlankDefaults(const AreaRanges& ranges) { RememberedBlankValues() = ranges; }
void SetReadDefaults(const AreaRanges& ranges) { RememberedReadValues() = ranges; }

void SetVerifyDefaults(const AreaRanges& ranges, int tReset, int protect, int checksum) {
  RememberedVerifyValues() = {ranges, tReset, protect, checksum};
}

void SetProgramDefaults(const AreaRanges& ranges, int tReset, int protect, int checksum) {
  RememberedProgramValues() = {ranges, tReset, protect, checksum};
}

void SetBootReadDefaults(const std::string& start, const std::string& end) {
  RememberedBootReadValues() = {start, end};
}

void SetChecksumProgramDefaults(const std::string& start, const std::string& end) {
  RememberedChecksumProgramValues() = {start, end};
}

void SetCrcSumReadDefaults(const std::string& start, const std::string& end) {
  RememberedCrcSumReadValues() = {start, end};
}

void SetMacroDefaults(const AreaRanges& ranges, int tReset, int protect, int checksum,
                      int memoryCountUse, const MemoryCountSettings& counter, DWORD dataEmpty) {
  MacroValues& m = RememberedMacroValues();
  m.ranges = ranges;
  m.tReset = tReset;
  m.protect = protect;
  m.checksum = checksum;
  m.memoryCountUse = memoryCountUse;
  const int workFlag = m.counter.workFlag;  // the dialog's own, not a default
  m.counter = counter;
  m.counter.workFlag = workFlag;
  m.dataEmpty = dataEmpty;
  m.steps = 15;
  m.page = 0;
}

void SetRamChecksumDefaults(const std::string& start, const std::string& end, int type,
                            const std::string& initialValue) {
  RamChecksumValues& v = RememberedRamChecksumValues();
  v.start = start;
  v.end = end;
  v.type = type;
  v.initialValue = initialValue;
}

void SetFillDefaults(const std::string& start, const std::string& end, const std::string& data,
                     int format) {
  RememberedFillValues() = {start, end, data, format};
}

void SetRamFindDefaults(const std::string& start, const std::string& end,
                        const std::string& data, int format) {
  RememberedRamFindValues() = {start, end, data, format};
}

void SetMoveDefaults(const std::string& start, const std::string& end,
                     const std::string& destination) {
  RememberedMoveValues() = {start, end, destination};
}

void SetRamCopyDefaults(const std::string& start, const std::string& end,
                        const std::string& destination) {
  RememberedRamCopyValues() = {start, end, destination};
}

void SetExchangeDefaults(const std::string& start, const std::string& end) {
  RememberedExchangeValues() = {start, end};
}

// ---- Device defaults ----

std::string FillDataOfDumpMode(BYTE dumpMode) {
  switch (dumpMode) {
    case 0: return "FF";
    case 1: return "FFFF";
    case 3: return "1FF";
    case 4: return "3FF";
    default: return "0000";
  }
}

int DataWidthOfDumpMode(BYTE dumpMode) { return dumpMode == 1 ? 1 : 0; }

RangeValues NormalDefaultRange(const CMcuInfo& info) {
  const int d = info.selectedDevice;
  const std::string romType = info.GetRomType(d);
  if (romType.find("OSD") != std::string::npos)
    return {AddressText(info.GetNormalOsdStart(d)), AddressText(info.GetNormalOsdEnd(d))};
  if (romType.find("NORMAL2") != std::string::npos)
    return {AddressText(info.GetNormalAreaStart(d)), AddressText(info.GetNormalAreaEnd(d))};
  return {AddressText(info.GetNormalStart(d)), AddressText(info.GetNormalEnd(d))};
}

RangeValues BootDefaultRange(const CMcuInfo& info) {
  const int d = info.selectedDevice;
  return {AddressText(info.GetBootStart(d)), AddressText(info.GetBootEnd(d))};
}

namespace {

bool IsHexAddress(const std::string& text, std::size_t from) {
  for (std::size_t i = from; i < from + 8; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

AreaRanges Ranges(const RangeValues& normal, const RangeValues& boot) {
  return {normal.start, normal.end, boot.start, boot.end};
}

}  // namespace

RangeValues SavedRangeOr(const std::string& saved, const RangeValues& fallback) {
  if (saved.size() != 17 || saved[8] != '-' || !IsHexAddress(saved, 0) || !IsHexAddress(saved, 9))
    return fallback;  // "NONE", or a text of another form
  return {Upper(saved.substr(0, 8)), Upper(saved.substr(9, 8))};
}

void SetRamDialogDefaults(CMcuInfo& info) {
  const BYTE dumpMode = info.GetDumpMode(info.selectedDevice);
  const std::string fillData = FillDataOfDumpMode(dumpMode);
  const int width = DataWidthOfDumpMode(dumpMode);
  const std::string zero = kInitialAddressText;

  SetOffsetDefaultsFor(info);
  SetDeviceDialogDefaults(info);

  SetRamChecksumDefaults(zero, zero, width, "FFFF");
  SetFillDefaults(zero, zero, fillData, width);
  SetMoveDefaults(zero, zero, zero);
  SetRamCopyDefaults(zero, zero, zero);
  SetRamFindDefaults(zero, zero, fillData, width);
  SetExchangeDefaults(zero, zero);
}

void SetDeviceDialogDefaults(CMcuInfo& info) {
  const int d = info.selectedDevice;
  const RangeValues normal = NormalDefaultRange(info);
  const RangeValues boot = BootDefaultRange(info);

  if (info.inputParamSave == 0) {
    const AreaRanges ranges = Ranges(normal, boot);
    SetBlankDefaults(ranges);
    SetReadDefaults(ranges);
    SetVerifyDefaults(ranges, 0, 0, 0);
    SetProgramDefaults(ranges, 0, 0, 0);
    MemoryCountSettings counter;
    counter.dataLength = kDefaultMemoryCountDataLength;
    counter.method = kDefaultMemoryCountMethod;
    counter.addressD31_24 = info.GetMemoryCountAddressD31_24(d);
    counter.addressD23_16 = info.GetMemoryCountAddressD23_16(d);
    counter.addressD15_8 = info.GetMemoryCountAddressD15_8(d);
    counter.addressD7_0 = info.GetMemoryCountAddressD7_0(d);
    SetMacroDefaults(ranges, 0, 0, 0, 0, counter, 1);
    SetBootReadDefaults(boot.start, boot.end);
    SetChecksumProgramDefaults(normal.start, normal.end);
    SetCrcSumReadDefaults(normal.start, normal.end);
    return;
  }

  info.dialogStateFlag = 0;
  const std::string unit = info.GetMcuUnitName();
  const std::string device = info.GetDeviceName(d);
  LoadCommandAddressSettings(unit, device);
  LoadMemoryCountSettings(unit, device);
  const CurrentSettingsRecord& s = CurrentSettings;
  auto saved = [&](const std::string& normalText, const std::string& bootText) {
    return Ranges(SavedRangeOr(normalText, normal), SavedRangeOr(bootText, boot));
  };
  SetBlankDefaults(saved(s.normalBlankAddr, s.bootBlankAddr));
  SetReadDefaults(saved(s.normalReadAddr, s.bootReadAddr));
  SetVerifyDefaults(saved(s.normalVerifyAddr, s.bootVerifyAddr), s.verifyTResetOutput, 0, 0);
  SetProgramDefaults(saved(s.normalProgramAddr, s.bootProgramAddr), s.programTResetOutput, 0,
                     0);
  SetMacroDefaults(saved(s.normalMacroAddr, s.bootMacroAddr), s.macroTResetOutput, 0, 0,
                   s.macroMemoryCountUse, s.memoryCount, 0);
  const RangeValues bootRead = SavedRangeOr(s.bootReadComAddr, boot);
  SetBootReadDefaults(bootRead.start, bootRead.end);
  const RangeValues checksumProgram = SavedRangeOr(s.checksumProgramAddr, normal);
  SetChecksumProgramDefaults(checksumProgram.start, checksumProgram.end);
  // The CRC sum read range is not saved: the device's NORMAL range.
  SetCrcSumReadDefaults(normal.start, normal.end);
}
