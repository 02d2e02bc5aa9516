// The device operations that send one command or a short fixed chain: boot
// area read, version and download, checksum, CRC and sum reads, the
// checksum program, custom words, the protect bit, device entry, and the
// script's system commands. None of them is counted.
#include <string>
#include <vector>

#include "device/DeviceText.h"
#include "device/HexFileInfo.h"
#include "link/LinkStatus.h"
#include "operations/DeviceOperations.h"
#include "operations/WinKVZDoc.h"

namespace {

constexpr int kNormal = 0;
constexpr int kBoot = 1;
constexpr BYTE kDumpMode9Bit = 3;
constexpr BYTE kDumpMode10Bit = 4;
constexpr BYTE kDumpModeByte = 0;

}  // namespace

// ---- Boot area, CRC and sums ----

bool CWinKVZDoc::BootRead(DWORD first, DWORD last, bool log) {
  const std::string unit = m_mcuInfo.GetBootReadMode(m_mcuInfo.selectedDevice);
  bool result = false;
  std::vector<BlockCommand> list;
  if (!m_link.CheckWriteUnitRange(first, last, unit, kOpBootRead, kBoot) ||
      !BlockList_(first, last, kOpBootRead, kBoot, list)) {
    (void)m_link.BootRead(first, last, 0);  // the failure's text; nothing is sent
  } else {
    WaitCursorScope cursor(m_ui.waitCursor);
    const BlockCommand& block = list.front();
    if (m_link.PrepareDevice(block, kOpRead))
      (void)m_link.PrepareBlockCommand(block);  // a failure's status refuses the read
    result = m_link.BootRead(block.start, block.end, block.ramAddress);
    if (result) result = m_link.EntryForOperation(kOpBootRead, kBoot);
  }
  if (log) OutputLogMessage(true);
  if (result) UpdateAllViews(HINT_RAM_CHANGED);
  return result;
}

bool CWinKVZDoc::CrcSumRead(DWORD start, DWORD end, bool log) {
  const std::string unit = m_mcuInfo.GetCrcSumReadMode(m_mcuInfo.selectedDevice);
  bool result = false;
  std::vector<BlockCommand> list;
  if (!m_link.CheckWriteUnitRange(start, end, unit, kOpCrcSumRead, kNormal) ||
      !BlockList_(start, end, kOpCrcSumRead, kNormal, list)) {
    (void)m_link.CrcSumRead(start, end);  // the failure's text; nothing is sent
  } else {
    WaitCursorScope cursor(m_ui.waitCursor);
    const BlockCommand& block = list.front();
    if (m_link.PrepareDevice(block, kOpCrcSumRead))
      (void)m_link.PrepareBlockCommand(block);  // as above
    result = m_link.CrcSumRead(block.start, block.end);
    if (result) result = m_link.EntryForOperation(kOpCrcSumRead, kNormal);
  }
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::ChecksumRead(bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const DWORD address = m_mcuInfo.GetCheckSumReadAddress(m_mcuInfo.selectedDevice);
  std::vector<BlockCommand> list;
  bool result = BlockList_(address, address, kOpCustomRead, kNormal, list) &&
                PrepareFirst_(list.front(), kOpCustomRead);
  if (result) {
    result = m_link.ChecksumRead(address, kNormal);
    if (result) result = m_link.EntryForOperation(kOpCustomRead, kNormal);
  } else if (m_link.m_status != 0) {
    (void)m_link.ChecksumRead(address, kNormal);  // the failure's text; nothing is sent
  }
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::ChecksumProgram(DWORD start, DWORD end, bool log) {
  const int d = m_mcuInfo.selectedDevice;
  const std::string unit = m_mcuInfo.GetReadNormalMode(d);
  const DWORD address = m_mcuInfo.GetCheckSumProgramAddress(d);
  if (!m_link.CheckWriteUnitRange(start, end, unit, kOpCustomProgram, kNormal)) {
    (void)m_link.ChecksumProgram(address, start, end, 0, kNormal);  // text only
    if (log) OutputLogMessage(true);
    return false;
  }
  WaitCursorScope cursor(m_ui.waitCursor);
  // The device's own sum of the range ...
  std::vector<BlockCommand> list;
  bool result = BlockList_(start, end, kOpRead, kNormal, list) &&
                PrepareFirst_(list.front(), kOpRead) &&
                m_link.SumReadRange(start, end, kNormal, 0);
  const DWORD sum = m_link.m_lastResult;
  if (result) result = m_link.EntryForOperation(kOpRead, kNormal);
  // ... written at the checksum address; no checksum after a failed sum.
  if (result) {
    result = BlockList_(address, address, kOpCustomProgram, kNormal, list) &&
             PrepareFirst_(list.front(), kOpCustomProgram);
    if (result) {
      result = m_link.ChecksumProgram(address, start, end, sum, kNormal);
      if (result) result = m_link.EntryForOperation(kOpCustomProgram, kNormal);
    } else if (m_link.m_status != 0) {
      (void)m_link.ChecksumProgram(address, start, end, sum, kNormal);  // text only
    }
  } else if (m_link.m_status != 0) {
    (void)m_link.ChecksumProgram(address, start, end, 0, kNormal);  // text only
  }
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::SumRead(CommandParams& params, bool log) {
  const int area = params.area;
  SelectUnitAndAlgorithm(params, kOpSumRead);
  std::vector<BlockCommand> list;
  if (!BlockList_(params.rangeStart, params.rangeEnd, kOpRead, area, list)) {
    (void)m_link.SumRead(params);  // the failure's text; nothing is sent
    if (log) OutputLogMessage(true);
    ClearResultFields(params);
    return false;
  }
  WaitCursorScope cursor(m_ui.waitCursor);
  const BlockCommand& block = list.front();
  params.blockCount = static_cast<int>(list.size()) - 1;
  params.blockPosition = 0;
  params.blockStart = block.start;
  params.blockEnd = block.end;
  params.blockRamAddress = block.ramAddress;
  params.blockMapAddress = block.ramAddress + m_mcuInfo.GetMapRamAddress(m_mcuInfo.selectedDevice);
  // A failed preparation stops: the sum read below only reports it.
  (void)PrepareFirst_(block, kOpSumRead);
  bool result = m_link.SumRead(params);
  if (result) result = m_link.EntryForOperation(kOpRead, area);
  else EndEntryKeepingReport_(kOpRead, area);
  if (log) OutputLogMessage(true);
  ClearResultFields(params);
  return result;
}

// ---- Custom words and the protect bit ----

bool CWinKVZDoc::CustomProgram(DWORD address, DWORD data, int area, bool log) {
  std::vector<BlockCommand> list;
  bool result = false;
  if (!BlockList_(address, address, kOpCustomProgram, area, list)) {
    (void)m_link.CustomProgram(address, data, area);  // the failure's text; nothing is sent
  } else {
    if (m_link.PrepareDevice(list.front(), kOpCustomProgram))
      (void)m_link.PrepareBlockCommand(list.front());  // as above
    result = m_link.CustomProgram(address, data, area);
    if (result) result = m_link.EntryForOperation(kOpCustomProgram, area);
  }
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::CustomRead(DWORD address, int area, bool log) {
  std::vector<BlockCommand> list;
  bool result = false;
  if (!BlockList_(address, address, kOpCustomRead, area, list)) {
    (void)m_link.CustomRead(address, area);  // the failure's text; nothing is sent
  } else {
    if (m_link.PrepareDevice(list.front(), kOpCustomRead))
      (void)m_link.PrepareBlockCommand(list.front());  // as above
    result = m_link.CustomRead(address, area);
    if (result) result = m_link.EntryForOperation(kOpCustomRead, area);
  }
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::ReadProtectWrite(bool log) {
  const int d = m_mcuInfo.selectedDevice;
  std::vector<BlockCommand> list;
  bool result = false;
  if (!BlockList_(m_mcuInfo.GetNormalStart(d), m_mcuInfo.GetNormalEnd(d), kOpProgram, kNormal,
                  list)) {
    if (log) OutputLogMessage(true);
    return false;
  }
  // After a failed preparation nothing is written and the operation fails,
  // even when there is no bit to write.
  const bool prepared = PrepareFirst_(list.front(), kOpProgram);
  result = prepared && WriteReadProtect(log);
  if (!prepared && log) OutputLogMessage(true);
  EndEntryKeepingReport_(kOpProgram, kNormal);
  return result;
}

bool CWinKVZDoc::WriteReadProtect(bool log) {
  const int d = m_mcuInfo.selectedDevice;
  const BYTE dumpMode = m_mcuInfo.GetDumpMode(d);
  DWORD value;
  if (m_mcuInfo.HasProtectBitWrite(d)) {
    value = m_mcuInfo.GetReadProtectBit(d);
    if (dumpMode == kDumpMode9Bit) value += 0x100;
    else if (dumpMode == kDumpMode10Bit) value += 0x200;
  } else {
    if (m_mcuInfo.romProtectSelected == 0) return true;
    value = (CurrentSettings.romProtectStatus & 0xFFFF0000u) | m_mcuInfo.romProtectBits;
  }
  value = ~value;
  if (dumpMode == kDumpMode9Bit) value &= 0x1FF;
  else if (dumpMode == kDumpMode10Bit) value &= 0x3FF;
  else if (dumpMode == kDumpModeByte) value &= 0xFF;
  const bool result = m_link.ProtectBitWrite(m_mcuInfo.GetReadProtectAddress(d), value);
  if (log) OutputLogMessage(true);
  return result;
}

// ---- Boot version and download ----

bool CWinKVZDoc::BootVersion(bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const int d = m_mcuInfo.selectedDevice;
  BlockCommand record;
  record.areaCode = kBoot;
  record.start = m_mcuInfo.GetBootStart(d);
  record.end = m_mcuInfo.GetBootEnd(d);
  record.pnc = 0;
  record.command = kOpBootVersion;
  if (m_link.PrepareDevice(record, kOpBootVersion))
    (void)m_link.PrepareBlockCommand(record);  // a failure's status refuses the version read
  bool result = m_link.BootVersion();
  if (result) result = m_link.EntryForOperation(kOpBootVersion, kNormal);
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::BootDownload(const std::string& file, DWORD ramAddress, bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const std::string path = MakeFullPath(file);
  const bool result = BootDownload_(path, ramAddress);
  if (log) OutputLogMessage(true);
  UpdateAllViews(HINT_RAM_CHANGED);
  return result;
}

bool CWinKVZDoc::BootDownload_(const std::string& path, DWORD ramAddress) {
  CHexFileInfo scan;
  m_link.m_status = static_cast<DWORD>(scan.Scan(path)) << 8;
  bool result = m_link.m_status == 0;
  if (result) {
    const int d = m_mcuInfo.selectedDevice;
    BlockCommand record;
    record.areaCode = kBoot;
    record.start = m_mcuInfo.GetBootStart(d);
    record.end = m_mcuInfo.GetBootEnd(d);
    record.ramAddress = ramAddress;
    record.command = kOpBootDownload;
    CommandParameters values;
    GetCommandParameters(values, kOpBootDownload, kBoot);
    record.pnc = values.pins;
    record.vdd = values.vdd;
    record.vpp = values.vpp;
    record.vdd2 = values.vdd2;
    record.vpp2 = values.vpp2;
    result = m_link.PrepareDevice(record, kOpBootDownload);
    if (result) result = m_link.BootDownload(path, ramAddress, false);
  }
  m_pLogMessage->FormatBootDownload(m_link.m_status, m_mcuInfo, path, ramAddress, 0);
  if (result) result = m_link.EntryForOperation(kOpBootDownload, kNormal);
  return result;
}

// ---- Device entry ----

bool CWinKVZDoc::DeviceEntryOn(int hasIdCode, DWORD idAddress, const std::string& idCode,
                               int genericBoot, bool log) {
  const bool result = m_link.DeviceEntryOn(hasIdCode, idAddress, idCode, genericBoot, true, true);
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::DeviceEntryOff(bool log) {
  const bool result = m_link.EntryForOperationReported(kOpIdCollation, kNormal, log);
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::DeviceEntry(DWORD address, DWORD algorithm, DWORD mode, bool log) {
  const bool result = m_link.DeviceEntry(address, algorithm, mode, log);
  if (log) OutputLogMessage(true);
  return result;
}

// ---- System commands of the script ----

bool CWinKVZDoc::SetPncOutput(DWORD outputWord, bool log) {
  const bool result = m_link.SetPncOutput(outputWord, log);
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::SetTResetHiZ(bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool result = m_link.SetTResetHiZ();
  if (log) OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::StatusRead(bool log) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool result = m_link.StatusRead();
  if (log) OutputLogMessage(true);
  return result;
}
