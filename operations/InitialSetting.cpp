// The initial setting: brings the programmer and the program into a known
// state for the selected device (port, firmware version, RAM size, MCU unit
// and its table, environment values, programmer initialisation, device
// set-up, sub-tables), and the firmware update it may offer.
#include "device/DeviceText.h"
#include "device/HexRecords.h"
#include "device/SRecordFileCheck.h"
#include "link/LinkStatus.h"
#include "operations/WinKVZDoc.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "settings/SettingsConstants.h"

using platform::Format;

namespace {

constexpr char kErrorCaption[] = "Error:";
constexpr char kInformationCaption[] = "Information:";

// Programmer RAM address of the firmware file's first byte (0xFC0000) is 0.
constexpr DWORD kFirmwareRamOffset = 0xFF040000;
constexpr DWORD kFirmwareLineRate = 115200;

bool IsCancelled(DWORD status) { return HasStatusClass(status, kStatusCancelled); }

// " %s was not found." with the file.
std::string NotFoundText(const std::string& file) {
  std::string format;
  GetErrorMessageFormat(format, StatusClass(kStatusFileMissing));
  return Format(format, {file});
}

}  // namespace

// ---- Initial setting ----

bool CWinKVZDoc::CheckMcuUnit(bool interactive) {
  WORD code = 0;
  if (!ReadUnitCode(code)) {
    if (interactive && m_ui.messages &&
        !m_ui.messages->AskYesNo(kCommunicationRetryQuestion, kErrorCaption))
      m_link.m_status = kStatusCancelled;
    return false;
  }
  m_mcuInfo.mcuUnitCode = code;
  m_mcuInfo.tblFileName = m_mcuInfo.GetTblFileName(code);
  if (m_mcuInfo.tblFileName.empty()) {
    m_link.m_status = kStatusNoTable;
    return false;
  }
  m_link.m_status = static_cast<DWORD>(m_mcuInfo.LoadTbl(m_mcuInfo.tblFileName)) << 8;
  return m_link.m_status == 0;
}

bool CWinKVZDoc::InitialSetting(bool interactive) {
  m_firmwareUpdateTried = false;
  std::string message;
  const bool passed = InitialSettingSteps_(interactive, message);
  if (!passed && !message.empty() && IsLineFailure(m_link.m_status)) message = WithPortError(message);
  if (!passed && !message.empty()) {
    // The text every later reader of the last error sees.
    m_pLogMessage->Clear();
    m_pLogMessage->error = message;
    m_pLogMessage->Compose();
    if (interactive && !IsCancelled(m_link.m_status)) ShowMessage(message, true, kErrorCaption);
  }
  return passed;
}

bool CWinKVZDoc::InitialSettingSteps_(bool interactive, std::string& message) {
  CMcuInfo& info = m_mcuInfo;
  auto failed = [this] { return !IsStatusSuccess(m_link.m_status); };

  // 1. A port, chosen by the user, when none is open.
  while (interactive && !m_bPortOpen) {
    CMcuInfo working(info);
    if (!m_ui.dialogs || !m_ui.dialogs->EditEnvironment(working)) {
      SaveComIfSettings();
      // The settings layer writes only "RS-232C" or "USB"; "NONE" marks that
      // no interface was chosen.
      platform::WriteProfileString("COM I/F", "I/F Type", "NONE", platform::ProfilePath());
      CurrentSettings.ifType = "NONE";
      m_link.m_status = kStatusCancelled;
      return false;
    }
    if (!OpenPort(CurrentSettings.isRs232c ? InterfaceType::kRs232c : InterfaceType::kUsb)) {
      m_link.m_status = kStatusSetupFailed;
      ShowMessage(WithPortError(StatusMessage(kStatusSetupFailed)), true, kErrorCaption);
    }
  }

  // 2. Monitor version.
  if (!ReadMonitorVersion()) {
    message = StatusMessage(m_link.m_status);
    return false;
  }

  // 3. Firmware update, or the supported range.
  if (interactive && info.hasFirmFile && info.IsFirmwareUpdatable() && m_ui.dialogs &&
      m_ui.dialogs->RunFirmwareUpdate(*this)) {
    // Whatever the outcome, the programmer's firmware state is no longer
    // known: the run ends, and the programmer wants a restart.
    m_firmwareUpdateTried = true;
    const DWORD outcome = m_link.m_status;
    // Only a completed update asks for the restart; a failed or refused one
    // has shown its own error, and its status stays.
    if (outcome == 0) {
      CurrentSettings.fwFileMTime = static_cast<int>(info.firmFileTime);
      SaveFirmwareFileTimeSettings();
      ShowBox("WinKVZ2 is ended. Please reboot KVZ-S2 and application.", kInformationCaption,
              MessageIcon::kInformation);
    }
    m_link.m_status = outcome == 0                  ? kStatusFirmwareUpdated
                      : IsStatusSuccess(outcome) ? kStatusNotExecuted
                                                  : outcome;
    return false;
  }
  if (!info.IsFirmwareSupported()) {
    m_link.m_status = kStatusFirmwareOutsideRange;
    message = StatusMessage(m_link.m_status) +
              Format("\n The version to which WinKVZ2 can operate is from Ver.%s to Ver.%s.",
                     {info.GetMinFirmVersion(), info.GetMaxFirmVersion()}) +
              Format("\n The monitor program version of KVZ-S2 was Ver.%s.",
                     {info.GetMonitorVersion()});
  }
  info.CheckFirmwareFeatures();
  if (failed()) return false;

  // 4. RAM size.
  BYTE ramSizeId = 0;
  if (!ReadRamSizeId(ramSizeId)) {
    message = StatusMessage(m_link.m_status);
    return false;
  }
  if (!info.SelectRamSize(ramSizeId)) {
    m_link.m_status = kStatusUnknownRamSize;
    message = StatusMessage(m_link.m_status);
    return false;
  }

  // 5. MCU unit and its table.
  if (!CheckMcuUnit(interactive)) {
    if (m_link.m_status == kStatusFileMissing) message = NotFoundText(info.tblFileName);
    else if (!IsCancelled(m_link.m_status)) message = StatusMessage(m_link.m_status) + info.tblRefusal;
    return false;
  }

  // 6. Device entry must be off.
  if (!CheckDeviceEntryOff(interactive)) {
    message = " Please do device entry off.";
    m_link.m_status = kStatusNotExecuted;
    if (!interactive) return false;
    // The box has been shown.
    m_pLogMessage->Clear();
    m_pLogMessage->error = message;
    m_pLogMessage->Compose();
    message.clear();
    return false;
  }

  // 7. Environment values.
  if (interactive) {
    const InterfaceType previousType = info.interfaceType;
    CMcuInfo working(info);
    if (m_ui.dialogs && m_ui.dialogs->EditEnvironment(working)) {
      info.CopyFrom(working);
      const InterfaceType newType = info.interfaceType;
      if (newType != previousType) {
        info.interfaceType = previousType;
        ClosePort();
        (void)OpenPort(newType);  // the next pass asks again when it is not open
      }
    } else {
      m_link.m_status = kStatusCancelled;
    }
  } else {
    const std::string unitName = info.GetMcuUnitName();
    if (!platform::EqualsNoCase(CurrentSettings.unitName, unitName)) {
      // The settings in force belong to no unit yet (a start-up without the
      // dialog): the unit's device and its settings come from the profile.
      LoadUseDeviceSettings(unitName);
      const int found = info.FindDevice(CurrentSettings.deviceType);
      const std::string name = info.GetDeviceName(found < 0 ? 0 : found);
      LoadTVddSettings(unitName, name);
      LoadClockTimingSettings(unitName, name);
      LoadIdSettings(unitName, name);
      LoadOffsetSettings(unitName, name);
      LoadGbdSettings(unitName, name);
    }
    CurrentSettings.unitName = unitName;
    ApplyEnvironmentFileSettings();
  }

  // 8. Command counts of the device.
  const std::string unit = info.GetMcuUnitName();
  const std::string deviceName = info.GetDeviceName(info.selectedDevice);
  LoadCommandCountSettings(unit, deviceName);
  info.commandCounts[COUNT_ERASE] = CurrentSettings.eraseCounts;
  info.commandCounts[COUNT_READ] = CurrentSettings.readCounts;
  info.commandCounts[COUNT_BLANK] = CurrentSettings.blankCounts;
  info.commandCounts[COUNT_PROGRAM] = CurrentSettings.programCounts;
  info.commandCounts[COUNT_VERIFY] = CurrentSettings.verifyCounts;

  // 9. Programmer initialisation.
  if (!failed() && !InitClear()) message = StatusMessage(m_link.m_status);
  if (!failed() && info.interfaceType == InterfaceType::kRs232c &&
      !ChangeBaudRate(static_cast<DWORD>(CurrentSettings.baudRate)))
    message = StatusMessage(m_link.m_status);
  if (!failed()) SaveComIfSettings();

  // 10. RAM limits of the device.
  const CMcuDevice device = info.GetDevice(info.selectedDevice);
  info.ramDataEnd = device.mapFilePresent ? device.mapRamAddress - 1 : info.ramEnd;
  info.ramViewStart = info.ramStart;
  info.ramViewEnd = device.dumpMode == 3 ? 0xFFF : device.dumpMode == 4 ? 0x3FFF : info.ramDataEnd;

  // 11. Device set-up.
  DeviceSetUp_(message);

  // 12. Sub-tables and the end.
  if (!failed()) {
    m_link.m_status = static_cast<DWORD>(info.LoadDeviceTables(info.tblFileName)) << 8;
    if (m_link.m_status == kStatusFileMissing) message = NotFoundText(info.tblFileName);
    else if (failed()) message = StatusMessage(m_link.m_status);
  }
  const DWORD status = m_link.m_status;
  if (IsStatusSuccess(status)) {
    info.settingDone = 1;
    LoadDeviceAuxOptions();
    if (m_ui.dialogs) m_ui.dialogs->SetDialogDefaults();
    if (interactive && m_ui.dialogs) m_ui.dialogs->EditOffsets();
    m_pLogMessage->FormatEnvironment(m_link.m_status, info);
    if (interactive) OutputLogMessage(true);
    return true;
  }
  if (IsCancelled(status)) return false;

  info.settingDone = 0;
  if (message.empty()) message = StatusMessage(status);
  if (IsLineFailure(status)) message = WithPortError(message);
  if (interactive) ShowMessage(message, true, kErrorCaption);
  m_pLogMessage->FormatEnvironment(status, info);
  m_pLogMessage->error = message;
  m_pLogMessage->Compose();
  if (interactive) {
    OutputLogMessage(true);
    m_link.m_status = status;  // the caller reads why the run failed
  }
  message.clear();  // shown and logged already
  return false;
}

void CWinKVZDoc::DeviceSetUp_(std::string& message) {
  CMcuInfo& info = m_mcuInfo;
  const CMcuDevice device = info.GetDevice(info.selectedDevice);
  auto failed = [this] { return !IsStatusSuccess(m_link.m_status); };
  auto compose = [&] {
    if (failed()) message = StatusMessage(m_link.m_status);
  };

  // Map file into programmer RAM.
  if (!failed() && device.mapFilePresent) {
    const std::string path = MakeMapFilePath(device.mapFileName);
    if (!platform::FileExists(path)) {
      m_link.m_status = kStatusFileMissing;
      message = NotFoundText(path);
    } else {
      std::unique_ptr<ITransferProgress> window =
          m_ui.dialogs ? m_ui.dialogs->OpenMapFileDownload() : nullptr;
      if (window) window->SetStatusText("Map file Download.");
      if (m_ui.pump) m_ui.pump->PumpWaitingMessages();
      ITransferProgress* bar = window.get();
      if (bar) bar->SetProgress(0);
      const bool ok = DownloadSRecordFile(path, device.mapRamAddress, [bar](int step) {
        if (bar) bar->SetProgress(step);
      });
      window.reset();
      if (ok) UpdateAllViews(HINT_RAM_CHANGED);
      compose();
    }
  }

  // Output voltages.
  if (!failed()) {
    int vdd = device.vddOutput;
    if (device.vddInOutType != 0 && CurrentSettings.tvddInOutputType == 1)
      vdd = CurrentSettings.tvddVoltage;
    (void)SetOutputVoltage(vdd, device.vppOutput, false);  // failed() reads the status word
    compose();
  }
  // Clock timing, lock type.
  if (!failed() && device.clockTiming) {
    (void)SetClockTiming(info.clockTimingBps, static_cast<DWORD>(info.clockTiming));  // as above
    compose();
  }
  if (!failed() && (device.lockType || device.gbdPresent)) {
    (void)SetLockType(device.lockType ? static_cast<DWORD>(info.lockType) : 0xFF);  // as above
    compose();
  }
  // Boot program files: marks, not failures.
  if (!failed()) {
    const bool fileThere =
        !device.downloadFile.empty() && platform::FileExists(MakeFullPath(device.downloadFile));
    info.bootDownloadReady = device.bootDownloadPresent && fileThere ? 1 : 0;
    info.bootSetupReady = device.bootSetupPresent && fileThere ? 1 : 0;
  }
  // Generic boot device.
  if (!failed() && device.gbdPresent) {
    if (m_link.SetGbdParam11(device.gbdDeviceCode) && m_link.SetGbdParam12(info.gbdClockMode))
      (void)m_link.SetGbdParam13(static_cast<DWORD>(info.gbdInputClock), info.gbdClockType,
                                 info.gbdUartBps, info.gbdMultiplierNumber, info.gbdMainMultiplier,
                                 info.gbdPeripheralMultiplier);  // as above
    compose();
  }
  // Automatic ID collation.
  if (!failed() && device.idPresent && (device.idAutoCheck || info.idAutoCheck) &&
      !device.gbdPresent && !device.deviceManualEntry) {
    (void)CollateIdAndEnter(device.idCodeAddress, info.GetIdCode());  // as above
    compose();
  }
}

bool CWinKVZDoc::CollateIdAndEnter(DWORD idAddress, const std::string& idCode) {
  if (!m_link.IdCollationSilent(idAddress, idCode, true, false)) return false;
  return m_link.EntryForOperation(0x85, 0);
}

void CWinKVZDoc::LoadDeviceAuxOptions() {
  const std::string unit = m_mcuInfo.GetMcuUnitName();
  const std::string device = m_mcuInfo.GetDeviceName(m_mcuInfo.selectedDevice);
  LoadInputParameterSaveSettings();
  LoadDwordChecksumSettings(unit, device);
  LoadChecksumCompTypeSettings(unit, device);
  LoadHiSpeedBlankSettings(unit, device);
  LoadHiSpeedVerifySettings(unit, device);
  LoadAllBlockBlankSettings(unit, device);
  m_mcuInfo.inputParamSave = CurrentSettings.inputParameterSave;
  m_mcuInfo.dwordChecksum = CurrentSettings.dwordCheckSum;
  m_mcuInfo.checksumCompound = CurrentSettings.checksumCompType;
  m_mcuInfo.hiSpeedBlank = CurrentSettings.highSpeedBlankCheck;
  m_mcuInfo.hiSpeedVerify = CurrentSettings.highSpeedVerifyCheck;
  m_mcuInfo.allBlockBlank = CurrentSettings.allBlockBlankCheck;
}

// ---- Firmware update and S-record download ----

bool CWinKVZDoc::UpdateFirmware(ITransferProgress* progress) {
  WaitCursorScope cursor(m_ui.waitCursor);
  int low = 0;
  int high = 10;
  // The bar's position: `percent` of the current phase's share.
  auto setProgress = [&](int percent) {
    if (progress) progress->SetProgress(static_cast<int>((high - low) * 0.01 * percent + low));
    if (m_ui.pump) m_ui.pump->PumpWaitingMessages();
  };
  auto status = [&](const char* text) {
    if (progress) progress->SetStatusText(text);
  };
  auto failure = [&](const char* text) {
    DWORD kept = m_link.m_status;
    if (IsStatusSuccess(kept)) kept = kStatusNotExecuted;
    ShowMessage(text, true, kErrorCaption);
    m_link.m_status = kept;
    return false;
  };

  status("Transmission speed is set up.");
  if (!ChangeBaudRate(kFirmwareLineRate)) return failure("RS-232C setting is failed.");
  setProgress(100);
  cursor.Restore();

  low = 11;
  high = 20;
  status("The contents of RAM are initialized.");
  if (!RamClear(false)) return failure("RAM clear command is failed.");
  setProgress(100);

  low = 21;
  high = 80;
  status("The firmware data is downloading.");
  if (!DownloadSRecordFile(MakeFirmwareFilePath(), kFirmwareRamOffset, setProgress))
    return failure("Download command is failed.");
  setProgress(100);

  low = 81;
  high = 100;
  setProgress(50);
  status("Firmware data is written in.");
  if (!FirmwareProgram(false, 0)) {
    // The firmware was not written: its status and text stand.
    const DWORD kept = IsStatusSuccess(m_link.m_status) ? kStatusNotExecuted : m_link.m_status;
    ShowMessage(StatusMessage(kept), true, kErrorCaption);
    m_link.m_status = kept;
    return false;
  }
  m_link.m_status = 0;
  setProgress(100);
  ShowBox(Format("Update of firmware was completed. \nThe version of firmware was set to Ver.%s. ",
                 {m_mcuInfo.GetFirmFileVersion()}),
          kInformationCaption, MessageIcon::kInformation);
  return true;
}

bool CWinKVZDoc::DownloadSRecordFile(const std::string& path, DWORD offset,
                                     const std::function<void(int)>& progressStep) {
  WaitCursorScope cursor(m_ui.waitCursor);
  std::vector<std::string> lines;
  if (!platform::ReadTextLines(path, lines)) {
    m_link.m_status = kStatusFileOpenFailed;
    return false;
  }
  // A damaged file is refused whole: nothing of it is sent.
  if (!hexrec::CheckSRecordLines(lines)) {
    m_link.m_status = kStatusHexFormatError;
    return false;
  }
  const std::size_t stepLines = lines.size() / 100;
  std::string data;  // hexadecimal digit pairs of one contiguous chunk
  DWORD expected = 0xFFFFFFFF;
  std::size_t lineCount = 0;
  int steps = 0;

  auto flush = [&]() {
    if (data.empty()) return true;
    const DWORD count = static_cast<DWORD>(data.size() / 2);
    // A reply lost or damaged on the line leaves the programmer taking
    // bytes as data: the link marks it (m_dataPhaseOpen).
    // The closing reply's sum must be the chunk's: firmware that did not
    // arrive as sent is never written.
    if (!m_link.BeginRamWrite(expected - count + offset, count, false) ||
        !m_link.SendRamDataHex(data) ||
        !m_link.EndRamWriteChecked(static_cast<DWORD>(CProgrammerLink::SumHexTextBytes(data)))) {
      if (IsStatusSuccess(m_link.m_status)) m_link.m_status = kStatusBadData;
      return false;
    }
    data.clear();
    return true;
  };

  for (const std::string& line : lines) {
    ++lineCount;
    hexrec::SRecordLine record;
    if (!hexrec::ParseSRecordLine(line, record)) continue;  // not S1, S2 or S3
    if ((expected != 0xFFFFFFFF && expected != record.address) || data.size() >= 4096) {
      if (!flush()) return false;
    }
    data += record.data;
    expected = record.address + record.dataBytes;

    if (lineCount == stepLines) {
      ++steps;
      if (progressStep) progressStep(steps);
      lineCount = 0;
    }
  }
  return flush();
}
