// The device macro: erase, blank check, program and verify over one range
// inside one device entry, and the memory counter's advance after a run.
#include <string>
#include <vector>

#include "link/LinkStatus.h"
#include "operations/DeviceOperations.h"
#include "operations/WinKVZDoc.h"
#include "platform/Format.h"
#include "platform/Strings.h"

namespace {

constexpr DWORD kMethodDecimal = 10;
constexpr DWORD kMethodHex = 16;

// One counter byte counted up in the method's base; `carry` tells whether
// it went past its top.
BYTE CountUp(BYTE value, DWORD method, bool& carry) {
  if (method == kMethodDecimal) {
    // The byte holds two decimal digits: its hexadecimal text read as a
    // decimal number (stopping at the first character that is no digit).
    const std::string digits = platform::Format("%02X", {value});
    DWORD number = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') break;
      number = number * 10 + static_cast<DWORD>(c - '0');
    }
    const DWORD sum = (number + 1) & 0xFF;
    carry = sum >= 100;
    return static_cast<BYTE>(platform::ParseHex32(platform::Format("%02d", {sum})) & 0xFF);
  }
  const BYTE sum = static_cast<BYTE>(value + 1);
  carry = sum == 0;
  return sum;
}

}  // namespace

MemoryCountSettings AdvanceMemoryCount(MemoryCountSettings counter, bool counterUsed,
                                       DWORD macroSteps) {
  const bool counts = counterUsed && (counter.method == kMethodDecimal || counter.method == kMethodHex) &&
                      (macroSteps & kMacroStepProgram) && (macroSteps & kMacroStepVerify);
  if (!counts) return counter;
  BYTE* bytes[4] = {&counter.dataD7_0, &counter.dataD15_8, &counter.dataD23_16,
                    &counter.dataD31_24};
  for (int i = 0; i < 4; ++i) {
    if (i > 0 && counter.dataLength < 8 * (i + 1)) break;
    bool carry = false;
    *bytes[i] = CountUp(*bytes[i], counter.method, carry);
    if (!carry) break;
  }
  return counter;
}

bool CWinKVZDoc::KeepsMacroEntry_() const {
  // "Macro entry ctrl" DISABLE: the macro keeps the device entered between
  // its steps instead of ending and preparing the entry again.
  return !m_mcuInfo.HasMacroEntryCtrl(m_mcuInfo.selectedDevice);
}

bool CWinKVZDoc::DeviceMacro(CommandParams& params, bool log) {
  const DWORD start = params.rangeStart;
  const DWORD end = params.rangeEnd;
  const int area = params.area;
  if (!m_link.CheckWriteUnitRange(start, end, params.accessUnit, kOpProgram, area)) {
    m_link.ReportDeviceMacro(start, end, area, 0);
    if (log) OutputLogMessage(true);
    return false;
  }
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool erases = (params.options & kMacroStepErase) != 0;
  if (erases && !MacroErase(start, end, area, true, log)) {
    EndEntryKeepingReport_(kOpDeviceMacro, area);
    return false;
  }
  if (!MacroSteps(params, !erases, log)) {
    EndEntryKeepingReport_(kOpDeviceMacro, area);
    return false;
  }
  bool result = m_link.EntryForOperation(kOpDeviceMacro, area);
  if (result && (params.options & kOptionTResetHiZ)) {
    result = m_link.SetTResetHiZ();
    if (log) OutputLogMessage(true);
  }
  return result;
}

bool CWinKVZDoc::MacroErase(DWORD start, DWORD end, int area, bool prepare, bool log) {
  auto fail = [&](DWORD status) {
    m_link.m_status = status;
    m_link.ReportDeviceMacro(start, end, area, 0);
    if (log) OutputLogMessage(true);
    return false;
  };
  std::vector<CEraseBlock> blocks;
  m_mcuInfo.GetEraseBlocks(blocks);
  if (blocks.empty()) return fail(kStatusNoEraseBlock);

  const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);
  const bool gbd = device.gbdPresent != 0;
  const bool fqz = device.eraseNormal.fqzErase == 1 || device.eraseBoot.fqzErase == 1;
  const bool keepEntry = KeepsMacroEntry_();

  // A block erase of the area makes it a list erase over the blocks that
  // hold start and end; else the area's all erase.
  bool listErase = false;
  bool startFound = false, endFound = false;
  DWORD listStart = start, listEnd = end;
  std::string name;
  for (const CEraseBlock& b : blocks) {
    if (b.area != area || b.kind != ERASEKIND_BLOCK) continue;
    if (!listErase) name = b.eraseTypeName;
    listErase = true;
    if (!startFound && b.start <= start && start <= b.end) {
      listStart = gbd ? b.address : b.start;
      name = b.eraseTypeName;
      startFound = true;
    }
    if (!endFound && b.start <= end && end <= b.end) {
      listEnd = gbd ? b.address : b.end;
      endFound = true;
    }
    if (startFound && endFound) break;
  }
  const CEraseBlock* single = nullptr;
  if (!listErase) {
    for (const CEraseBlock& b : blocks) {
      if (b.area == area && b.kind == ERASEKIND_ALL) {
        single = &b;
        break;
      }
    }
    if (!single) return fail(kStatusNoEraseBlock);
  }

  std::vector<BlockCommand> list;
  BuildBlockList(start, end, kOpErase, area, list);
  if (list.empty()) return fail(kStatusStartNotAllowed);
  const BlockCommand& first = list.front();
  bool prepared = true;
  if (!keepEntry || prepare) prepared = m_link.PrepareDevice(first, kOpErase);

  bool result;
  if (listErase && fqz) {
    if (prepared) (void)m_link.PrepareBlockCommand(first);  // a failure's status refuses the erase
    result = m_link.EraseBlockListBoot(start, end, name, area);
  } else if (listErase && gbd) {
    result = m_link.EraseBlockListAll(listStart, listEnd, name, area);
  } else if (listErase) {
    result = m_link.EraseBlockListNormal(listStart, listEnd, name, area);
  } else {
    if (prepared) (void)m_link.PrepareBlockCommand(first);  // a failure's status refuses the erase
    result = m_link.Erase(single->address, single->kind, single->eraseTypeName, area);
  }
  if (log) OutputLogMessage(true);
  if (!keepEntry && result) result = m_link.EntryForOperation(kOpErase, area);
  return result;
}

bool CWinKVZDoc::MacroSteps(CommandParams& params, bool prepare, bool log) {
  const DWORD steps = params.options & kMacroStepMask;
  const int area = params.area;
  const bool blanks = (steps & kMacroStepBlank) != 0;
  const bool programs = (steps & kMacroStepProgram) != 0;
  const bool verifies = (steps & kMacroStepVerify) != 0;
  if (!blanks && !programs && !verifies) return true;
  const WORD firstCode = blanks ? kOpBlank : programs ? kOpProgram : kOpVerify;

  auto fail = [&](DWORD status) {
    if (status != 0) m_link.m_status = status;
    m_link.ReportDeviceMacro(params.rangeStart, params.rangeEnd, area, 0);
    if (log) OutputLogMessage(true);
    return false;
  };
  std::vector<BlockCommand> programList, firstList;
  BuildBlockList(params.rangeStart, params.rangeEnd, kOpProgram, area, programList);
  BuildBlockList(params.rangeStart, params.rangeEnd, firstCode, area, firstList);
  if (firstList.empty() || ((programs || verifies) && programList.empty()))
    return fail(kStatusStartNotAllowed);

  const bool keepEntry = KeepsMacroEntry_();
  bool result = true;
  if (!keepEntry || prepare) result = m_link.PrepareDevice(firstList.front(), firstCode);

  // Before program and verify: the entry of the step before ends and the
  // device is prepared again. A failure there is the step's: its walker
  // starts from the failed status, sends nothing and reports it.
  auto prepareAgain = [&](WORD code) {
    if (keepEntry || !result) return;
    if (m_link.EntryForOperation(firstCode, area) &&
        m_link.PrepareDevice(programList.front(), code))
      (void)m_link.PrepareBlockCommand(programList.front());  // a failure is the step's
  };

  if (blanks) {
    const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);
    const bool hiSpeed = m_mcuInfo.hiSpeedBlank != 0;
    const bool allBlock = m_mcuInfo.allBlockBlank != 0;
    WORD type = kOpBlank;
    if (hiSpeed && !allBlock && device.bootBlankExt) type = kOpBlankHiSpeed;
    else if (allBlock && !hiSpeed && device.allBlockBlankExt) type = kOpBlankAllBlock;
    const BYTE typeByte = static_cast<BYTE>(type & 0xFF);
    const bool ok = (hiSpeed || !allBlock)
                        ? Blank(params, false, log, typeByte)
                        : BlankAllBlocks(params, device.normalStart, device.normalEnd, false, log,
                                         typeByte);
    if (!ok) return false;
  }
  if (programs) {
    prepareAgain(kOpProgram);
    params.command = kOpProgram;
    if (!Program(params, false, log)) return false;
  }
  if (verifies) {
    prepareAgain(kOpVerify);
    if (!Verify(params, false, log)) return false;
  }
  if (!result) return false;

  if (params.options & kOptionChecksumProgram) {
    // The sum of this macro's program or verify; without either there is
    // no sum to write.
    if (programs || verifies) {
      const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);
      result = m_link.ChecksumProgram(device.checkSumProgramAddress, params.rangeStart,
                                      params.rangeEnd, m_operationSum_, area);
      if (log) OutputLogMessage(true);
      if (!result) return false;
    }
  }
  if (params.options & kOptionReadProtectWrite) {
    result = WriteReadProtect(log);
    if (!result) return false;
  }
  if (verifies) PlayCompletionSound_(CurrentSettings.verifyEndWav);
  else if (programs) PlayCompletionSound_(CurrentSettings.programEndWav);
  return result;
}
