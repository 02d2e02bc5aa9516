// The thin link commands of the document and the offset setting. Each
// wrapper calls one link operation (which composes its result text), logs
// that text when asked, and tells the views when programmer RAM changed.
#include <cstdint>

#include "device/DeviceText.h"
#include "link/LinkStatus.h"
#include "operations/Offsets.h"
#include "operations/WinKVZDoc.h"
#include "platform/Format.h"

using platform::Format;

namespace {

// Cell kinds of the selected device ("Dump mode").
constexpr BYTE kKind9Bit = 3;
constexpr BYTE kKind10Bit = 4;

// The two RAM planes of 9-bit and 10-bit cells.
struct PlaneLayout {
  DWORD highOffset;
  DWORD lowMask;
  DWORD highMask;
  int shift;
};
constexpr PlaneLayout kPlanes9Bit{0x1000, 0xFF, 0x01, 8};
constexpr PlaneLayout kPlanes10Bit{0x4000, 0x1F, 0x1F, 5};

constexpr DWORD kMode9Bit = 0x1FF;
constexpr DWORD kMode10Bit = 0x3FF;
constexpr DWORD kModeWord = 0xFFFF;
constexpr DWORD kModeDword = 0xFFFFFFFF;

const PlaneLayout* PlanesOfMode(DWORD mode) {
  if (mode == kMode9Bit) return &kPlanes9Bit;
  if (mode == kMode10Bit) return &kPlanes10Bit;
  return nullptr;
}

}  // namespace

// ---- System commands and ID collation ----

bool CWinKVZDoc::CollateId(DWORD address, const std::string& idCode, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.IdCollation(address, idCode, true);
  if (log) OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::SetLockType(DWORD lockType) { return m_link.SetLockType(lockType); }

bool CWinKVZDoc::SetOutputVoltage(int vdd, int vpp, bool log) {
  const bool ok = m_link.SetOutputVoltage(vdd, vpp, log);
  if (log) OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::ReadTargetVdd(double* volts, bool log) {
  double value = 0.0;
  const bool ok = m_link.ReadTargetVdd(value);
  if (ok && volts) *volts = value;
  if (log) OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::CheckPinContact(bool log) {
  const bool ok = m_link.CheckPinContact(log);
  if (log) OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::ReadMonitorVersion() { return m_link.ReadMonitorVersion(); }

bool CWinKVZDoc::ReadSystemVersion() { return m_link.ReadSystemVersion(); }

bool CWinKVZDoc::ReadRamSizeId(BYTE& id) { return m_link.ReadRamSizeId(id); }

bool CWinKVZDoc::ReadUnitCode(WORD& code) { return m_link.ReadUnitCode(code); }

bool CWinKVZDoc::InitClear() {
  return m_link.InitClear(m_mcuInfo.unitTypeSerial ? CProgrammerLink::kSubInitClear7E
                                                   : CProgrammerLink::kSubInitClear7F);
}

bool CWinKVZDoc::ChangeBaudRate(DWORD rate) {
  if (m_mcuInfo.interfaceType != InterfaceType::kRs232c) return true;
  if (!m_link.ChangeBaudRate(rate)) return false;
  m_mcuInfo.baudRate = static_cast<int>(rate);
  return true;
}

bool CWinKVZDoc::SetClockTiming(DWORD index, DWORD value) {
  return m_link.SetClockTiming(index, value);
}

bool CWinKVZDoc::FirmwareProgram(bool log, BYTE mode) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.FirmwareProgram(mode);
  if (log) OutputLogMessage(true);
  return ok;
}

// ---- Programmer-RAM commands ----

bool CWinKVZDoc::RamChecksum(DWORD start, DWORD end, DWORD data, BYTE sumType, bool log,
                             DWORD* sum) {
  WaitCursorScope cursor(m_ui.waitCursor);
  DWORD value = 0;
  const bool ok = m_link.RamChecksum(start, end, data, sumType, value, true);
  if (ok && sum) *sum = value;
  if (log) OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::RamCopy(DWORD start, DWORD end, DWORD destination, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.RamCopy(start, end, destination);
  if (log) OutputLogMessage(true);
  if (ok) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

bool CWinKVZDoc::RamMove(DWORD start, DWORD end, DWORD destination, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.RamMove(start, end, destination);
  if (log) OutputLogMessage(true);
  if (ok) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

bool CWinKVZDoc::ReadRamData(DWORD start, DWORD end, WORD* cells, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const BYTE kind = m_mcuInfo.GetDumpMode(m_mcuInfo.selectedDevice);
  bool ok;
  if (kind == kKind9Bit || kind == kKind10Bit)
    ok = m_link.ReadRamDataTwoPlanes(start, end, cells, kind == kKind9Bit);
  else
    ok = m_link.ReadRamData(start, end, cells);
  if (log) OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::RamClear(bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.RamClear(1);
  if (log) OutputLogMessage(true);
  if (ok) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

bool CWinKVZDoc::RamClearRange(bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.RamClearRange(m_mcuInfo.ramStart, m_mcuInfo.ramDataEnd, 1);
  if (log) OutputLogMessage(true);
  if (ok) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

bool CWinKVZDoc::RamFind(BYTE type, DWORD start, DWORD end, DWORD data, bool log, DWORD* found) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.RamFind(start, end, data, type, found);
  if (log) OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::RamFill(BYTE type, DWORD start, DWORD end, DWORD data, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const BYTE kind = m_mcuInfo.GetDumpMode(m_mcuInfo.selectedDevice);
  bool ok;
  if (kind == kKind9Bit || kind == kKind10Bit)
    ok = m_link.RamFillTwoPlanes(start, end, data, type, kind == kKind9Bit);
  else
    ok = m_link.RamFill(start, end, data, type);
  if (log) OutputLogMessage(true);
  if (ok) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

bool CWinKVZDoc::RamExchange(DWORD start, DWORD end, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.RamExchange(start, end);
  if (log) OutputLogMessage(true);
  if (ok) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

// ---- One-value memory read and write ----

bool CWinKVZDoc::ReadTwoPlaneCell_(DWORD address, DWORD mode, DWORD& value) {
  const PlaneLayout& planes = *PlanesOfMode(mode);
  if (!m_link.CheckSeriesLimits(address, address, 0)) return false;
  WORD low[2] = {0, 0};
  WORD high[2] = {0, 0};
  if (!m_link.ReadMemory(address, address, low, 0)) return false;
  if (!m_link.ReadMemory(address + planes.highOffset, address + planes.highOffset, high, 0))
    return false;
  // The same combination as the link's two-plane read: each plane keeps
  // only its own bits.
  value = (low[0] & planes.lowMask) | ((high[0] & planes.highMask) << planes.shift);
  return true;
}

bool CWinKVZDoc::MemoryRead(DWORD address, DWORD mode, std::string& out, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  std::string logText = "-";
  bool ok = false;
  if (PlanesOfMode(mode)) {
    DWORD value = 0;
    ok = ReadTwoPlaneCell_(address, mode, value);
    if (ok) {
      logText = Format("%03XH", {value});
      out = Format("%03X", {value});
    }
  } else if (mode == kModeWord || mode == kModeDword) {
    const DWORD last = address + (mode == kModeWord ? 1 : 3);
    WORD cells[5] = {0, 0, 0, 0, 0};
    ok = m_link.ReadMemory(address, last, cells, 1);
    if (ok && mode == kModeWord) {
      logText = Format("%02X%02XH", {cells[1], cells[0]});
      out = Format("%02X%02X", {cells[1], cells[0]});
    } else if (ok) {
      logText = Format("%02X%02X%02X%02XH", {cells[3], cells[2], cells[1], cells[0]});
      out = Format("%02X%02X%02X%02X", {cells[3], cells[2], cells[1], cells[0]});
    }
  } else {
    WORD cells[2] = {0, 0};
    ok = m_link.ReadMemory(address, address, cells, 0);
    if (ok) {
      logText = Format("%02XH", {cells[0]});
      out = Format("%02X", {cells[0]});
    }
  }
  if (log) {
    m_pLogMessage->FormatMemoryRead(m_link.m_status, m_mcuInfo, address, logText, mode);
    OutputLogMessage(true);
  }
  return ok;
}

bool CWinKVZDoc::WriteTwoPlaneCell_(DWORD address, DWORD value, DWORD mode) {
  const PlaneLayout& planes = *PlanesOfMode(mode);
  if (!m_link.CheckSeriesLimits(address, address, value)) return false;
  const DWORD high = address + planes.highOffset;
  if (!m_link.WriteMemory(high, high, (value >> planes.shift) & planes.highMask, 0)) return false;
  return m_link.WriteMemory(address, address, value & planes.lowMask, 0);
}

bool CWinKVZDoc::MemoryWrite(DWORD address, DWORD data, DWORD mode, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const DWORD value = data & mode;
  bool ok;
  if (PlanesOfMode(mode)) {
    ok = WriteTwoPlaneCell_(address, value, mode);
  } else if (mode == kModeWord) {
    WORD word = static_cast<WORD>(value);
    if (m_mcuInfo.GetEndianMode(m_mcuInfo.selectedDevice) == 1) word = SwapBytes16(word);
    ok = m_link.WriteMemory(address, address + 1, word, 1);
  } else if (mode == kModeDword) {
    ok = m_link.WriteMemory(address, address + 1, value & 0xFFFF, 1) &&
         m_link.WriteMemory(address + 2, address + 3, value >> 16, 1);
  } else {
    ok = m_link.WriteMemory(address, address, value & 0xFF, 0);
  }
  if (log) {
    m_pLogMessage->FormatMemoryWrite(m_link.m_status, m_mcuInfo, address, data, mode);
    OutputLogMessage(true);
  }
  if (ok) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

bool CWinKVZDoc::WriteMemoryCount(MemoryCountSettings counter, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const BYTE kind = m_mcuInfo.GetDumpMode(m_mcuInfo.selectedDevice);
  const DWORD mode = kind == kKind9Bit ? kMode9Bit : kind == kKind10Bit ? kMode10Bit : 0xFF;
  struct Write {
    int fromLength;
    DWORD address;
    BYTE data;
  };
  const Write writes[] = {{8, counter.addressD7_0, counter.dataD7_0},
                          {16, counter.addressD15_8, counter.dataD15_8},
                          {24, counter.addressD23_16, counter.dataD23_16},
                          {32, counter.addressD31_24, counter.dataD31_24}};
  bool ok = true;
  for (const Write& write : writes) {
    if (counter.dataLength < write.fromLength) break;
    if (!MemoryWrite(write.address, write.data, mode, false)) {
      ok = false;
      break;
    }
  }
  if (log) {
    m_pLogMessage->FormatMemoryCountSetting(m_link.m_status, counter);
    OutputLogMessage(true);
  }
  UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

// ---- Offsets ----

bool CWinKVZDoc::CheckOffsets(DWORD ramAddress1, DWORD ramOffset1, DWORD, DWORD,
                              DWORD mcuAddress1, DWORD mcuOffset1, DWORD, DWORD) {
  const std::uint64_t ramEnd = m_mcuInfo.ramDataEnd;
  // The first address of a pair lies in programmer RAM; callers reach the
  // RAM through addresses moved by (second - first), whose top must stay
  // within 32 bits.
  auto movesPastTop = [ramEnd](DWORD first, DWORD second) {
    return static_cast<std::uint64_t>(static_cast<DWORD>(second - first)) + ramEnd > 0xFFFFFFFFull;
  };
  DWORD status = 0;
  if (ramAddress1 > ramEnd)
    status = kStatusOffsetRamAddress;
  else if (movesPastTop(ramAddress1, ramOffset1))
    status = kStatusOffsetRamOffset;
  else if (mcuAddress1 > ramEnd)
    status = kStatusOffsetMcuAddress;
  else if (movesPastTop(mcuAddress1, mcuOffset1))
    status = kStatusOffsetMcuOffset;
  m_link.m_status = status;
  if (status == 0) return true;
  ShowMessage(StatusMessage(status), true, "Error:");
  return false;
}

bool CWinKVZDoc::SetOffset(DWORD ramAddress1, DWORD ramOffset1, DWORD ramAddress2,
                           DWORD ramOffset2, DWORD mcuAddress1, DWORD mcuOffset1,
                           DWORD mcuAddress2, DWORD mcuOffset2, int dumpView, bool) {
  if (!CheckOffsets(ramAddress1, ramOffset1, ramAddress2, ramOffset2, mcuAddress1, mcuOffset1,
                    mcuAddress2, mcuOffset2))
    return false;
  m_mcuInfo.ramOffsetDiff1 = RamOffsetDifference(ramAddress1, ramOffset1);
  m_mcuInfo.ramOffsetDiff2 = RamOffsetDifference(ramAddress2, ramOffset2);
  m_mcuInfo.mcuOffsetDiff1 = McuOffsetDifference(mcuAddress1, mcuOffset1);
  m_mcuInfo.mcuOffsetDiff2 = McuOffsetDifference(mcuAddress2, mcuOffset2);
  m_mcuInfo.offsetDumpView = dumpView;

  CurrentSettings.ramBaseAddr1 = Format("%08X", {ramAddress1});
  CurrentSettings.ramOffsetAddr1 = Format("%08X", {ramOffset1});
  CurrentSettings.ramBaseAddr2 = Format("%08X", {ramAddress2});
  CurrentSettings.ramOffsetAddr2 = Format("%08X", {ramOffset2});
  CurrentSettings.mcuBaseAddr1 = Format("%08X", {mcuAddress1});
  CurrentSettings.mcuOffsetAddr1 = Format("%08X", {mcuOffset1});
  CurrentSettings.mcuBaseAddr2 = Format("%08X", {mcuAddress2});
  CurrentSettings.mcuOffsetAddr2 = Format("%08X", {mcuOffset2});
  CurrentSettings.offsetDumpView = dumpView;
  SaveOffsetSettings(m_mcuInfo.GetMcuUnitName(), m_mcuInfo.GetDeviceName(m_mcuInfo.selectedDevice));
  UpdateAllViews(HINT_RAM_CHANGED);
  return true;
}

void CWinKVZDoc::LogOffsetSetting(DWORD code, DWORD ramAddress1, DWORD ramOffset1,
                                  DWORD ramAddress2, DWORD ramOffset2, DWORD mcuAddress1,
                                  DWORD mcuOffset1, DWORD mcuAddress2, DWORD mcuOffset2,
                                  int dumpView) {
  m_pLogMessage->FormatOffsetSetting(code, m_link.m_status, ramAddress1, ramOffset1, ramAddress2,
                                     ramOffset2, mcuAddress1, mcuOffset1, mcuAddress2,
                                     mcuOffset2, dumpView);
}
