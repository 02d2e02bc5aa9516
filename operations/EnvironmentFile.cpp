#include "operations/EnvironmentFile.h"

#include <cerrno>
#include <cstring>

#include "link/LinkStatus.h"
#include "operations/Offsets.h"
#include "operations/WinKVZDoc.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "settings/CurrentSettings.h"

using platform::Format;

namespace {

std::string SystemErrorText() {
  const int error = errno;
  return error != 0 ? std::string(std::strerror(error)) : std::string("File error.");
}

// Writes `text` (LF line ends, written as CR LF) to the file, or after its
// present bytes. The file is replaced whole: a write that fails half-way
// (a full disk) leaves the file as it was. A new file gets `newFileMode`.
bool WriteText(const std::string& path, const std::string& text, bool append,
               std::string& errorText, unsigned newFileMode = 0666) {
  errorText.clear();
  errno = 0;
  if (platform::WriteCrLfTextAtomic(path, text, append, newFileMode)) return true;
  errorText = SystemErrorText();
  return false;
}

DWORD Hex(const std::string& text) { return platform::ParseHex32(text); }

}  // namespace

// ---- Writer ----

std::string FormatEnvironmentBlocks(const CMcuInfo& info) {
  const int device = info.selectedDevice;
  std::string text;
  // Block 1: the unit, the device and its serial speeds.
  text += std::string(kEnvFileHeader) + "\n";
  text += Format("Mcu Unit Code=%04X\n", {info.mcuUnitCode});
  text += Format("Device Name=%s\n", {info.GetDeviceName(device)});
  text += Format("Clock Timing Bps=%X\n", {info.clockTimingBps});
  text += Format("Clock Timing=%X\n", {info.clockTiming});
  text += Format("Uart Bps=%X\n", {info.uartBps});
  text += Format("Lock Type=%X\n", {info.lockType});
  text += Format("Mcu Clock=%X\n", {info.mcuClock});
  // Block 2: the ID code.
  text += Format("Secret Address=%08X\n", {info.GetIdCodeAddress(device)});
  text += Format("Secret Input Type=%X\n", {info.idInputFormat});
  text += Format("Secret Code=%s\n", {info.GetIdCode()});
  text += Format("Secret Default ID Code Type=%X\n", {info.defaultIdCode});
  text += Format("Auto ID check=%X\n", {info.idAutoCheck});
  // Block 3: T_VDD.
  text += Format("T_VDD Output Type=%X\n", {info.tVddType});
  text += Format("T_VDD Output Voltage=%04X\n", {info.tVddVoltage});
  // Block 4: the generic boot device, whatever the device is.
  text += Format("GBD Device Code=%08X\n", {info.GetGbdDeviceCode(device)});
  text += Format("GBD Clock Mode=%X\n", {info.gbdClockMode});
  text += Format("GBD Uart Bps=%04X\n", {info.gbdUartBps});
  text += Format("GBD Clock Type=%X\n", {info.gbdClockType});
  text += Format("GBD Input Clock=%05d\n", {info.gbdInputClock});
  text += Format("GBD Multiplier Number=%X\n", {info.gbdMultiplierNumber});
  text += Format("GBD Main Multiplier=%X\n", {info.gbdMainMultiplier});
  text += Format("GBD Peripheral Multiplier=%X\n", {info.gbdPeripheralMultiplier});
  return text;
}

std::string FormatOffsetBlock(const EnvOffsetBlock& block) {
  return Format(
      "RAM addr1=%s\nRAM offset1=%s\nRAM addr2=%s\nRAM offset2=%s\nMCU addr1=%s\nMCU "
      "offset1=%s\nMCU addr2=%s\nMCU offset2=%s\nOffset Dump Vew=%d\n",
      {block.ramAddress1, block.ramOffset1, block.ramAddress2, block.ramOffset2,
       block.mcuAddress1, block.mcuOffset1, block.mcuAddress2, block.mcuOffset2,
       block.dumpView});
}

bool WriteEnvironmentFile(CMcuInfo& info, const std::string& path, std::string& errorText) {
  errorText.clear();
  if (path.empty()) return false;
  // The file holds the ID code as it is: a new file with a code is for its
  // owner's eyes only (a file that existed keeps its permissions).
  const unsigned mode = info.GetIdCode().empty() ? 0666 : 0600;
  if (!WriteText(path, FormatEnvironmentBlocks(info), false, errorText, mode)) return false;
  info.envFilePath = path;
  info.offsetBlockPending = 1;
  return true;
}

bool AppendOffsetBlock(CMcuInfo& info, const std::string& path, const EnvOffsetBlock& block,
                       std::string& errorText) {
  info.offsetBlockPending = 0;
  errorText.clear();
  if (path.empty()) return false;
  return WriteText(path, FormatOffsetBlock(block), true, errorText);
}

// ---- Key look-up ----

bool EnvironmentFileText::HasHeader() const {
  return !lines_.empty() && platform::EqualsNoCase(platform::Trim(lines_.front()), kEnvFileHeader);
}

bool EnvironmentFileText::Find_(std::string_view key, std::string& raw) const {
  for (const std::string& line : lines_) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (!platform::EqualsNoCase(platform::Trim(std::string_view(line).substr(0, equals)), key))
      continue;
    raw = line.substr(equals + 1);
    return true;
  }
  return false;
}

std::string EnvironmentFileText::Value(std::string_view key) const {
  std::string raw;
  if (!Find_(key, raw)) return "NONE";
  return platform::Trim(std::string_view(raw).substr(0, raw.find('=')));
}

std::string EnvironmentFileText::RawValue(std::string_view key) const {
  std::string raw;
  return Find_(key, raw) ? raw : std::string("NONE");
}

// ---- Reader of the document ----

bool CWinKVZDoc::LoadEnvironmentFile(const std::string& path) {
  // 1. The file must exist.
  if (!platform::FileExists(path)) {
    m_link.m_status = kStatusFileMissing;
    std::string format;
    GetErrorMessageFormat(format, StatusClass(kStatusFileMissing));
    ReportError(Format(format, {path}));
    return false;
  }
  // 2. It must open.
  std::vector<std::string> lines;
  if (!platform::ReadTextLines(path, lines)) {
    m_link.m_status = kStatusFileOpenFailed;
    ReportError(StatusMessage(kStatusFileOpenFailed));
    return false;
  }
  const EnvironmentFileText file(std::move(lines));

  // Failures report the text of their class and leave that class in the
  // status word, so that a failed load never looks like a success.
  auto fail = [this](DWORD status) {
    m_link.m_status = status;
    ReportError(StatusMessage(status));
    return false;
  };

  // 3. Header.
  if (!file.HasHeader()) return fail(kStatusBadEnvironmentFile);

  // 4. The unit must be the programmer's.
  const std::string unitCode = file.Value("Mcu Unit Code");
  if (platform::EqualsNoCase(unitCode, "NONE")) return fail(kStatusBadEnvironmentFile);
  WORD programmerUnit = 0;
  if (!ReadUnitCode(programmerUnit)) return fail(m_link.m_status);
  if (Hex(unitCode) != programmerUnit) {
    // The text is logged here; the status word stays as the unit-code read
    // left it, since the mismatch code 0xC000 would read as a script error
    // and have the script window log the text a second time.
    ReportError(StatusMessage(kStatusUnitMismatch));
    return false;
  }

  // 5. The device must be in the list.
  const std::string deviceName = file.Value("Device Name");
  if (platform::EqualsNoCase(deviceName, "NONE")) return fail(kStatusBadEnvironmentFile);
  const int device = m_mcuInfo.FindDevice(deviceName);
  if (device < 0) return fail(kStatusNoTable);
  CurrentSettings.unitName = m_mcuInfo.GetMcuUnitName();
  CurrentSettings.deviceType = deviceName;

  // 6. The other keys, stored at once.
  BYTE clockTimingBps = static_cast<BYTE>(Hex(file.Value("Clock Timing Bps")));
  const BYTE maxClock = m_mcuInfo.GetMaxClockSpeed(device);
  if (clockTimingBps > maxClock) clockTimingBps = maxClock;
  CurrentSettings.clockTimingBps = clockTimingBps;
  CurrentSettings.clockTiming = static_cast<int>(Hex(file.Value("Clock Timing")));
  CurrentSettings.uartBps = static_cast<BYTE>(Hex(file.Value("Uart Bps")));
  CurrentSettings.lockType = static_cast<int>(Hex(file.Value("Lock Type")));
  CurrentSettings.mcuClock = static_cast<int>(Hex(file.Value("Mcu Clock")));
  CurrentSettings.idStartAddr = file.Value("Secret Address");
  CurrentSettings.idInputFormat = static_cast<int>(Hex(file.Value("Secret Input Type")));
  // An ASCII code runs to the line end, "=" and blanks included (it may
  // hold both); a hexadecimal code is read as every other value.
  CurrentSettings.idCode = CurrentSettings.idInputFormat == 1 ? file.Value("Secret Code")
                                                              : file.RawValue("Secret Code");
  CurrentSettings.defaultIdCode = static_cast<int>(Hex(file.Value("Secret Default ID Code Type")));
  CurrentSettings.idAutoCheck = static_cast<int>(Hex(file.Value("Auto ID check")));
  CurrentSettings.tvddInOutputType = static_cast<int>(Hex(file.Value("T_VDD Output Type")));
  CurrentSettings.tvddVoltage = static_cast<BYTE>(Hex(file.Value("T_VDD Output Voltage")));
  CurrentSettings.ramBaseAddr1 = file.Value("RAM addr1");
  CurrentSettings.ramOffsetAddr1 = file.Value("RAM offset1");
  CurrentSettings.ramBaseAddr2 = file.Value("RAM addr2");
  CurrentSettings.ramOffsetAddr2 = file.Value("RAM offset2");
  CurrentSettings.mcuBaseAddr1 = file.Value("MCU addr1");
  CurrentSettings.mcuOffsetAddr1 = file.Value("MCU offset1");
  CurrentSettings.mcuBaseAddr2 = file.Value("MCU addr2");
  CurrentSettings.mcuOffsetAddr2 = file.Value("MCU offset2");
  CurrentSettings.offsetDumpView = static_cast<int>(Hex(file.Value("Offset Dump Vew")));
  CurrentSettings.dwordCheckSum = static_cast<int>(Hex(file.Value("Dword Check Sum")));
  CurrentSettings.gbdClockMode = static_cast<BYTE>(Hex(file.Value("GBD Clock Mode")));
  CurrentSettings.gbdUartBps = static_cast<WORD>(Hex(file.Value("GBD Uart Bps")));
  CurrentSettings.gbdClockType = static_cast<int>(Hex(file.Value("GBD Clock Type")));
  CurrentSettings.gbdInputClock =
      static_cast<int>(platform::ParseDec32(file.Value("GBD Input Clock")));
  CurrentSettings.gbdMultiplierNumber = static_cast<BYTE>(Hex(file.Value("GBD Multiplier Number")));
  CurrentSettings.gbdMainMultiplier = static_cast<BYTE>(Hex(file.Value("GBD Main Multiplier")));
  CurrentSettings.gbdPeripheralMultiplier =
      static_cast<BYTE>(Hex(file.Value("GBD Peripheral Multiplier")));

  // 7. The initial setting with these values; 8. the saves run in any case.
  // The initial setting reloads the device's option flags from the profile;
  // the file's "Dword Check Sum" stands over the profile's.
  const int dwordCheckSum = CurrentSettings.dwordCheckSum;
  (void)InitialSetting(false);  // its status word is the caller's result
  CurrentSettings.dwordCheckSum = dwordCheckSum;
  m_mcuInfo.dwordChecksum = dwordCheckSum;
  SaveUseDeviceSettings();
  const std::string unit = m_mcuInfo.GetMcuUnitName();
  const std::string name = m_mcuInfo.GetDeviceName(m_mcuInfo.selectedDevice);
  SaveTVddSettings(unit, name);
  SaveClockTimingSettings(unit, name);
  SaveIdSettings(unit, name);
  SaveOffsetSettings(unit, name);
  SaveDwordChecksumSettings(unit, name);

  // 9. The views; 10. the result text of the initial setting.
  UpdateAllViews(HINT_SETTING_CHANGED);
  const DWORD status = m_link.m_status;
  OutputLogMessage(true);
  return IsStatusSuccess(status);
}

void CWinKVZDoc::ApplyEnvironmentFileSettings() {
  CMcuInfo& info = m_mcuInfo;
  info.unitName = CurrentSettings.unitName;
  const int device = info.FindDevice(CurrentSettings.deviceType);
  info.selectedDevice = device < 0 ? 0 : device;

  info.clockTiming = CurrentSettings.clockTiming;
  info.clockTimingBps = CurrentSettings.clockTimingBps;
  info.uartBps = CurrentSettings.uartBps;
  info.lockType = CurrentSettings.lockType;
  info.mcuClock = CurrentSettings.mcuClock;
  info.idInputFormat = CurrentSettings.idInputFormat;
  info.idCode = CurrentSettings.idCode;
  info.defaultIdCode = CurrentSettings.defaultIdCode;
  info.idAutoCheck = CurrentSettings.idAutoCheck;

  if (info.GetVddInOutType(info.selectedDevice) != 0) {
    info.tVddType = CurrentSettings.tvddInOutputType;
    info.tVddVoltage = CurrentSettings.tvddVoltage;
  } else {
    info.tVddType = info.HasVddInput(info.selectedDevice) ? 0 : 1;
  }

  // "NONE" texts read as 0.
  info.ramOffsetDiff1 = RamOffsetDifference(Hex(CurrentSettings.ramBaseAddr1),
                                            Hex(CurrentSettings.ramOffsetAddr1));
  info.ramOffsetDiff2 = RamOffsetDifference(Hex(CurrentSettings.ramBaseAddr2),
                                            Hex(CurrentSettings.ramOffsetAddr2));
  info.mcuOffsetDiff1 = McuOffsetDifference(Hex(CurrentSettings.mcuBaseAddr1),
                                            Hex(CurrentSettings.mcuOffsetAddr1));
  info.mcuOffsetDiff2 = McuOffsetDifference(Hex(CurrentSettings.mcuBaseAddr2),
                                            Hex(CurrentSettings.mcuOffsetAddr2));
  info.offsetDumpView = CurrentSettings.offsetDumpView;

  // The ROM protect choice is the device's own, kept in the profile by the
  // Environment Setting dialog; a device without protect areas has none.
  const std::string deviceName = info.GetDeviceName(info.selectedDevice);
  if (info.LoadProtectAreas(info.GetTableFileName(), deviceName)) {
    LoadRomProtectSettings(info.unitName, deviceName);
    info.romProtectType = CurrentSettings.romProtectType;
    info.SetRomProtectSelection(CurrentSettings.romProtectStatus);
  } else {
    info.romProtectType = 0;
    info.romProtectSelected = 0;
  }
}
