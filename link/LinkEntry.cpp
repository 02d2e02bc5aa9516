// Device entry on and off, the single erase, the entry-on sequences, the ID
// texts and the ID collation.
#include <string>

#include "device/McuInfo.h"
#include "link/LinkCommon.h"
#include "link/LinkHost.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Strings.h"
#include "settings/SettingsConstants.h"

namespace {

using link_detail::SecondsSince;

// Digits of the fixed fields of 0x85 around the ID text: ID type, address,
// byte count, algorithm and option.
constexpr std::size_t kIdFixedChars = 2 + 8 + 4 + 2 + 2;
static_assert(CProgrammerLink::kMaxIdTextChars + kIdFixedChars ==
              CProgrammerLink::kMaxParameterChars);

// A step of a sequence succeeded with a detail in the status word (entry on
// and ID collation answer 6, 0x16 or 0x26): its text is made, the sequence
// goes on from 0.
void SettleSuccessDetail(DWORD& status) {
  if (status != 0 && IsStatusSuccess(status)) status = 0;
}

// The entry VDD of the user's entry and of the ID collation's entry.
int EntryVdd(const CMcuDevice& device, const CMcuInfo& info) {
  if (device.vddInOutType == 0) return device.vddOutput & 0xFF;
  if (info.tVddType == 1) return info.tVddVoltage;
  return device.vddOutput;
}

DWORD WithEntryFlags(const CProgrammerLink& link, DWORD mode) {
  const CMcuInfo& info = link.Info();
  if (info.deviceCheckOff) mode |= CProgrammerLink::kEntryFlagNoDeviceCheck;
  if (info.CanDeviceEntry(info.selectedDevice)) mode |= CProgrammerLink::kEntryFlagManualEntry;
  return mode;
}

// Length of a block erase from its name "first-last" (hexadecimal).
DWORD BlockLengthFromName(const std::string& name) {
  const std::size_t dash = name.find('-');
  if (dash == std::string::npos) return 0;
  const DWORD first = platform::ParseHex32(std::string_view(name).substr(0, dash));
  const DWORD last = platform::ParseHex32(std::string_view(name).substr(dash + 1));
  return last - first + 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// 0x80 device entry and 0x81 erase

bool CProgrammerLink::DeviceEntry(DWORD entryAddress, DWORD algorithm, DWORD mode, bool log) {
  SetTimeouts(0, 0, kTimeoutDeviceEntry, 0, 0);
  const DWORD sent = WithEntryFlags(*this, mode);
  std::string reply;
  if (PacketDeviceEntry(sent, entryAddress, algorithm))
    (void)ReceiveReply(reply, true);  // the status word carries it
  if (log)
    theLogMessage.FormatDeviceEntry(m_status, Info(), static_cast<int>(sent), entryAddress,
                                    algorithm);
  else if (!IsStatusSuccess(m_status))
    theLogMessage.FormatError(m_status);
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::DeviceEntryOnOff(DWORD entryAddress, DWORD algorithm, DWORD mode,
                                       bool log) {
  SetTimeouts(0, 0, kTimeoutDeviceEntry, 0, 0);
  const DWORD sent = WithEntryFlags(*this, mode);
  std::string reply;
  if (PacketDeviceEntry(sent, entryAddress, algorithm))
    (void)ReceiveReply(reply, true);  // the status word carries it
  if (log)
    theLogMessage.FormatDeviceEntryOnOff(m_status, Info(), static_cast<int>(sent), entryAddress,
                                         algorithm);
  else if (!IsStatusSuccess(m_status))
    theLogMessage.FormatError(m_status);
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::Erase(DWORD eraseAddress, BYTE eraseType, const std::string& eraseTypeName,
                            int area) {
  if (m_status != 0) {
    ReportErase(area, eraseTypeName, 0);
    return false;
  }
  const CMcuDevice device = Selected();
  const bool boot = area == 1;
  const CMcuCommand& group = boot ? device.eraseBoot : device.eraseNormal;
  const DWORD algorithm = eraseType == 0 ? group.algorithm : group.blockAlgorithm;
  DWORD length = 0;
  if (eraseType == 0) {
    if (group.manualErase == 1)
      length = boot ? device.bootEnd - device.bootStart + 1
                    : device.normalEnd - device.normalStart + 1;
  } else if (!boot && group.fqzErase == 1) {
    length = BlockLengthFromName(eraseTypeName);
  }

  if ((group.vdd != 0 || group.vpp != 0) && !SetOutputVoltage(group.vdd, group.vpp, false))
    return false;

  SetTimeouts(0, 0, kTimeoutErase, 0, 0);
  const std::int64_t start = platform::Seconds();
  std::string reply;
  if (PacketErase(eraseType, eraseAddress, algorithm, length))
    (void)ReceiveReply(reply, true);  // as above
  ReportErase(area, eraseTypeName, SecondsSince(start));
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::EraseSilent(CommandParams& params) {
  SetTimeouts(0, 0, kTimeoutErase, 0, 0);
  const std::int64_t start = platform::Seconds();
  std::string reply;
  if (PacketErase(params.eraseType, params.eraseAddress, params.algorithm, params.eraseLength))
    (void)ReceiveReply(reply, true);  // as above
  params.elapsedSeconds += SecondsSince(start);
  if (!IsStatusSuccess(m_status)) theLogMessage.FormatError(m_status);
  return IsStatusSuccess(m_status);
}

// ---------------------------------------------------------------------------
// Entry-on sequences

namespace {

// Step 1 of every entry-on sequence: the programmer's unit must be the one
// the settings were made with.
bool CheckUnitCode(CProgrammerLink& link) {
  WORD code = 0;
  if (!link.ReadUnitCode(code)) return false;
  if (static_cast<int>(code) != link.Info().mcuUnitCode) {
    link.m_status = kStatusUnitMismatch;
    theLogMessage.FormatError(link.m_status);
    return false;
  }
  return true;
}

bool ReadAndKeepTargetVdd(CProgrammerLink& link) {
  double volts = 0.0;
  if (!link.ReadTargetVdd(volts)) return false;
  link.Info().measuredVdd = volts;
  return true;
}

bool SetVoltages(CProgrammerLink& link, int vdd, int vpp, int vdd2, int vpp2) {
  if (vdd2 != 0 || vpp2 != 0) return link.SetOutputVoltageExt(vdd, vpp, vdd2, vpp2, false);
  return link.SetOutputVoltage(vdd, vpp, false);
}

// The steps before the entry command that the full sequence and its
// reported twin share.
bool EntryOnSettings(CProgrammerLink& link, DWORD pnc, int vdd, int vpp, int vdd2, int vpp2) {
  CMcuInfo& info = link.Info();
  const CMcuDevice device = link.Selected();
  if (!CheckUnitCode(link)) return false;
  if (pnc != 0 && !info.unitTypeSerial && !link.SetPncOutput(pnc, false)) return false;
  if (info.tVddType != 0) {
    if (!SetVoltages(link, vdd, vpp, vdd2, vpp2)) return false;
  } else if (!ReadAndKeepTargetVdd(link)) {
    return false;
  }
  if (device.clockTiming && !link.SetClockTiming(info.clockTimingBps, info.clockTiming))
    return false;
  if (device.lockType && !link.SetLockType(info.lockType)) return false;
  if (device.mcuClock && !link.SetMcuClock(info.mcuClock)) return false;
  if (device.clockAtmMode && !link.SetClockTimingCode(info.uartBps, 0)) return false;
  if (device.autoExchange && !link.SetSystemParam07(1)) return false;
  return true;
}

}  // namespace

bool CProgrammerLink::DeviceEntryOnSequence(DWORD entryAddress, DWORD pnc, int vdd, int vpp,
                                            int vdd2, int vpp2, DWORD algorithm, bool withId,
                                            bool log) {
  if (!EntryOnSettings(*this, pnc, vdd, vpp, vdd2, vpp2)) return false;
  if (!DeviceEntry(entryAddress, algorithm, withId ? kEntryOnWithId : kEntryOn, log)) return false;
  SettleSuccessDetail(m_status);
  return true;
}

bool CProgrammerLink::DeviceEntryOnSequenceReported(DWORD entryAddress, DWORD pnc, int vdd,
                                                    int vpp, int vdd2, int vpp2, DWORD algorithm,
                                                    bool withId, bool log) {
  if (!EntryOnSettings(*this, pnc, vdd, vpp, vdd2, vpp2)) return false;
  if (!DeviceEntryOnOff(entryAddress, algorithm, withId ? kEntryOnWithId : kEntryOn, log))
    return false;
  SettleSuccessDetail(m_status);
  return true;
}

bool CProgrammerLink::DeviceEntryOnShort(const BlockCommand& block, DWORD entryAddress,
                                         DWORD algorithm, bool withId) {
  CMcuInfo& info = Info();
  const CMcuDevice device = Selected();
  if (!CheckUnitCode(*this)) return false;
  if (block.pnc != 0 && !info.unitTypeSerial && !SetPncOutput(block.pnc, false)) return false;
  if (info.tVddType == 0 && !ReadAndKeepTargetVdd(*this)) return false;
  if (!SetVoltages(*this, block.vdd, block.vpp, block.vdd2, block.vpp2)) return false;
  if (device.clockTiming) {
    if (!SetClockTiming(info.clockTimingBps, info.clockTiming)) return false;
  } else if (device.clockAtmMode) {
    if (!SetClockTimingCode(info.uartBps, 0)) return false;
  }
  if (device.lockType && !SetLockType(info.lockType)) return false;
  if (device.autoExchange && !SetSystemParam07(1)) return false;
  if (!DeviceEntry(entryAddress, algorithm, withId ? kEntryOnWithId : kEntryOn, false))
    return false;
  SettleSuccessDetail(m_status);
  return true;
}

bool CProgrammerLink::DeviceEntryOn(int, DWORD, const std::string&, int, bool doEntry, bool log) {
  if (doEntry) {
    const CMcuDevice device = Selected();
    if (!DeviceEntryOnSequenceReported(device.normalStart, device.id.pins,
                                       EntryVdd(device, Info()), device.vppOutput, 0, 0,
                                       device.entryAlgorithm1, true, log))
      return false;
  }
  return IsStatusSuccess(m_status);
}

// ---------------------------------------------------------------------------
// ID texts and the ID collation 0x85

std::string CProgrammerLink::BuildIdCodeText(const std::string& idText) {
  const CMcuInfo& info = Info();
  const CMcuDevice device = Selected();
  const std::size_t n = device.idCodeSize;
  const bool front = device.gbdPresent != 0;
  std::string text;
  if (idText.empty()) {
    for (std::size_t i = 0; i < n; ++i) text += info.defaultIdCode ? "FF" : "00";
    return text;
  }
  if (info.idInputFormat == 0) {
    for (const char c : idText) text += platform::Format("%02X", {static_cast<unsigned char>(c)});
  } else {
    text = idText;
    if (text.size() % 2 != 0) text = front ? "F" + text : text + "F";
  }
  if (text.size() / 2 < n && device.idType == 0) {
    const std::string fill(2 * (n - text.size() / 2), 'F');
    text = front ? fill + text : text + fill;
  }
  return platform::ToUpper(text);
}

std::string CProgrammerLink::BuildIdCodeTextSeries(const std::string& idText, BYTE dumpMode) {
  const CMcuInfo& info = Info();
  const std::size_t n = Selected().idCodeSize;
  std::string text;
  if (idText.empty()) {
    const char* unit = !info.defaultIdCode ? "0000" : dumpMode == 3 ? "01FF" : "03FF";
    for (std::size_t i = 0; i < n; ++i) text += unit;
    return text;
  }
  std::string digits = idText;
  if (digits.size() < 3 * n) digits.append(3 * n - digits.size(), '0');
  for (std::size_t i = 0; i < digits.size(); i += 3) text += "0" + digits.substr(i, 3);
  return platform::ToUpper(text);
}

namespace {

// Steps of the collation proper: the ID text, the time-out, the option
// byte, 0x85 and its reply. An ID text that one frame cannot carry is
// refused with a parameter error before anything is sent.
void SendIdCollation(CProgrammerLink& link, DWORD idAddress, const std::string& idText) {
  const CMcuDevice device = link.Selected();
  const std::string text = device.dumpMode == 3 || device.dumpMode == 4
                               ? link.BuildIdCodeTextSeries(idText, device.dumpMode)
                               : link.BuildIdCodeText(idText);
  if (text.size() > CProgrammerLink::kMaxIdTextChars) {
    link.m_status = kStatusEndBelowStart;
    return;
  }
  link.SetTimeouts(0, 0, CProgrammerLink::kTimeoutIdCollation, 0, 0);
  const DWORD option =
      device.idBusyTimeoutCheck && text == AllEraseIdCode ? CProgrammerLink::kIdOptionForcedErase : 0;
  std::string reply;
  if (link.PacketIdCollation(device.idType, idAddress, text, device.id.algorithm, option))
    (void)link.ReceiveReply(reply, true);  // the status word carries it
}

}  // namespace

bool CProgrammerLink::IdCollationSilent(DWORD idAddress, const std::string& idText,
                                        bool entryFirst, bool log) {
  const CMcuDevice device = Selected();
  if (entryFirst &&
      !DeviceEntryOnSequence(device.normalStart, device.id.pins, EntryVdd(device, Info()),
                             device.vppOutput, 0, 0, device.entryAlgorithm1, true, log))
    return false;
  if ((device.id.vdd != 0 || device.id.vpp != 0) &&
      !SetOutputVoltage(device.id.vdd, device.id.vpp, false))
    return false;
  SendIdCollation(*this, idAddress, idText);
  if (!IsStatusSuccess(m_status)) {
    theLogMessage.FormatError(m_status);
    return false;
  }
  SettleSuccessDetail(m_status);
  return true;
}

bool CProgrammerLink::IdCollation(DWORD idAddress, const std::string& idText, bool) {
  if (!IsStatusSuccess(m_status)) {
    theLogMessage.FormatError(m_status);
    return false;
  }
  const std::int64_t start = platform::Seconds();
  SendIdCollation(*this, idAddress, idText);
  theLogMessage.FormatIdCollation(m_status, Info(), SecondsSince(start));
  return IsStatusSuccess(m_status);
}
