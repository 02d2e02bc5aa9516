// The erase of the document: one of seven variants, chosen by the erase
// type of the request and by the selected device ("F-Qz erase", the
// generic boot device part), run through the link and counted.
#include <string>
#include <vector>

#include "link/LinkStatus.h"
#include "operations/DeviceOperations.h"
#include "operations/WinKVZDoc.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Strings.h"

namespace {

// The erase types of a request (CEraseBlock::kind).
constexpr BYTE kTypeAll = 0;
constexpr BYTE kTypeBlock = 1;
constexpr BYTE kTypeSelected = 2;
constexpr BYTE kTypeRange = 3;

// The wait after the protect block of a protected-list erase was erased.
constexpr DWORD kProtectEraseWaitMs = 1000;

}  // namespace

bool CWinKVZDoc::Erase(const CEraseBlock& request, bool log) {
  const int area = request.area;
  const std::string& name = request.eraseTypeName;

  // Nothing to erase: only the report, never an erase command.
  if (platform::EqualsNoCase(platform::Trim(name), "NONE")) {
    if (m_link.m_status == 0) m_link.m_status = kStatusAddressNotCorrect;
    m_link.Erase(request.address, request.kind, name, area);
    if (log) OutputLogMessage(true);
    return false;
  }

  const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);
  const bool fqz = device.eraseNormal.fqzErase == 1 || device.eraseBoot.fqzErase == 1;
  const bool gbd = device.gbdPresent != 0;
  bool result = false;

  if (request.kind > kTypeRange) {
    m_link.m_status = kStatusArgumentUnjust;
    m_pLogMessage->FormatErase(m_link.m_status, area, name, 0);
    if (log) OutputLogMessage(true);
    CountCommand(COUNT_ERASE, 0);
    return false;
  }

  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ranged = request.kind == kTypeRange;
  const DWORD first = ranged ? request.rangeStart : request.address;
  const DWORD last = ranged ? request.rangeEnd : request.address;
  std::vector<BlockCommand> list;
  BuildBlockList(first, last, kOpErase, area, list);
  // Variants that prepare the device need the first block of the list.
  auto firstBlock = [&](BlockCommand& block) {
    if (list.empty()) {
      m_link.m_status = kStatusStartNotAllowed;
      m_pLogMessage->FormatErase(m_link.m_status, area, name, 0);
      if (log) OutputLogMessage(true);
      return false;
    }
    block = list.front();
    return true;
  };
  auto logged = [&](bool ok) {
    if (log) OutputLogMessage(true);
    return ok;
  };

  BlockCommand block;
  const bool byAddress = request.kind == kTypeAll || request.kind == kTypeBlock;
  if (byAddress && fqz) {
    // Zero-write erase: the zero-write block is programmed with zeros, then
    // the erase record is sent.
    if (firstBlock(block)) {
      int seconds = 0;
      result = PrepareFirst_(block, kOpErase);
      if (result) {
        CommandParams zeroWrite;
        zeroWrite.command = kOpProgram;
        zeroWrite.rangeStart = request.zeroWriteStart;
        zeroWrite.rangeEnd = request.zeroWriteStart + request.zeroWriteSize - 1;
        zeroWrite.area = 0;
        zeroWrite.zeroWrite = 1;
        result = Program(zeroWrite, false, false);
        seconds += zeroWrite.elapsedSeconds;
      }
      if (result) {
        const CMcuCommand& group = area == 1 ? device.eraseBoot : device.eraseNormal;
        CommandParams erase;
        erase.eraseType = request.kind;
        erase.eraseLength = request.size;
        erase.eraseAddress = request.address;
        erase.area = area;
        erase.algorithm =
            static_cast<BYTE>(request.kind == kTypeAll ? group.algorithm : group.blockAlgorithm);
        result = m_link.EraseSilent(erase);
        seconds += erase.elapsedSeconds;
      }
      m_pLogMessage->FormatErase(m_link.m_status, area, name, seconds);
      if (log) OutputLogMessage(true);
      EndEntryKeepingReport_(kOpErase, area);
    }
  } else if (byAddress && gbd) {
    result = logged(m_link.EraseByRecordType(request.address, request.kind, name, area));
  } else if (byAddress) {
    if (firstBlock(block)) {
      (void)PrepareFirst_(block, kOpErase);  // a failed preparation leaves its status to the erase
      result = logged(m_link.Erase(request.address, request.kind, name, area));
      if (result) result = m_link.EntryForOperation(kOpErase, area);
    }
  } else if (request.kind == kTypeSelected) {
    if (firstBlock(block)) {
      m_link.PrepareDevice(block, kOpErase);
      result = logged(m_link.EraseBlocks(request.allEraseRange, name, area));
      if (result) result = m_link.EntryForOperation(kOpErase, area);
    }
  } else if (fqz) {
    // Protected-list erase: the protect block is programmed and erased
    // first, then the QzROM-type walk over the erase blocks.
    if (firstBlock(block)) {
      m_link.PrepareDevice(block, kOpErase);
      CommandParams protect;
      protect.command = kOpProgram;
      protect.area = 0;
      protect.rangeStart = protect.blockStart = device.eraseNormal.fqzProtectBlockStart;
      protect.rangeEnd = protect.blockEnd = device.eraseNormal.fqzProtectBlockEnd;
      protect.algorithm = static_cast<BYTE>(device.programNormal.algorithm);
      if (m_link.Program(protect)) {
        const std::string protectName = platform::Format(
            "%08X-%08X", {device.eraseNormal.fqzProtectBlockStart,
                          device.eraseNormal.fqzProtectBlockEnd});
        if (m_link.Erase(device.eraseNormal.fqzProtectEraseCode, kTypeBlock, protectName, 0) &&
            m_link.EntryForOperation(kOpErase, area)) {
          platform::Sleep(kProtectEraseWaitMs);
          m_link.PrepareDevice(block, kOpErase);
        }
      }
      result = logged(
          m_link.EraseBlockListWithProgram(request.rangeStart, request.rangeEnd, name, area));
      if (result) result = m_link.EntryForOperation(kOpErase, area);
    }
  } else if (gbd) {
    result = logged(m_link.EraseBlockListAll(request.rangeStart, request.rangeEnd, name, area));
  } else {
    if (firstBlock(block)) {
      m_link.PrepareDevice(block, kOpErase);
      result = logged(
          m_link.EraseBlockListNormal(request.rangeStart, request.rangeEnd, name, area));
      if (result) result = m_link.EntryForOperation(kOpErase, area);
    }
  }

  CountCommand(COUNT_ERASE, result ? 1 : 0);
  return result;
}

bool CWinKVZDoc::DebugErase(DebugEraseParams& params, bool) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.DebugErase(params);
  OutputLogMessage(true);
  return ok;
}
