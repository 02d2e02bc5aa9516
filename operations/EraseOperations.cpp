// The erase of the document: one of seven variants, chosen by the erase
// type of the request and by the selected device ("F-Qz erase", the
// generic boot device part), run through the link and counted.
#include <string>
#include <vector>

#include "link/LinkHost.h"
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

// One erase of a request whose type is known: the selected device and the
// block list of the request's range, with one function for each variant.
struct CWinKVZDoc::EraseRun_ {
  CWinKVZDoc& doc;
  const CEraseBlock& request;
  const bool log;
  const int area;
  const std::string& name;
  const CMcuDevice& device;
  std::vector<BlockCommand> list;

  // The variant of the request's erase type for the selected device.
  bool Variant();
  // Zero-write erase: the zero-write block is programmed with zeros, then
  // the erase record is sent.
  bool ZeroWriteErase();
  // The generic boot device's erase of the record's type.
  bool GenericBootEraseByType();
  // All or one block by the request's address.
  bool EraseByAddress();
  // The blocks selected in the request's erase range.
  bool EraseSelectedBlocks();
  // Protected-list erase: the protect block is programmed and erased
  // first, then the QzROM-type walk over the erase blocks.
  bool ProtectedListErase();
  // The erase blocks of the request's range: the generic boot device's
  // walk, or the normal one.
  bool GenericBootEraseList();
  bool EraseList();

  // Variants that prepare the device need the first block of the list.
  bool FirstBlock(BlockCommand& block);
  bool Logged(bool ok);
  // The erase's result logged; after a success, the entry for the next
  // operation.
  bool LoggedThenEntry(bool ok);
};

bool CWinKVZDoc::Erase(const CEraseBlock& request, bool log) {
  const int area = request.area;
  const std::string& name = request.eraseTypeName;

  // Nothing to erase: only the report, never an erase command.
  if (platform::EqualsNoCase(platform::Trim(name), "NONE")) {
    if (m_link.m_status == 0) m_link.m_status = kStatusAddressNotCorrect;
    (void)m_link.Erase(request.address, request.kind, name, area);  // the refusal's text
    if (log) OutputLogMessage(true);
    return false;
  }

  const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);

  if (request.kind > kTypeRange) {
    m_link.m_status = kStatusArgumentUnjust;
    m_pLogMessage->FormatErase(m_link.m_status, m_mcuInfo, area, name, 0);
    if (log) OutputLogMessage(true);
    CountCommand(COUNT_ERASE, 0);
    return false;
  }

  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ranged = request.kind == kTypeRange;
  const DWORD first = ranged ? request.rangeStart : request.address;
  const DWORD last = ranged ? request.rangeEnd : request.address;
  EraseRun_ run{*this, request, log, area, name, device, {}};
  BuildBlockList(first, last, kOpErase, area, run.list);
  const bool result = run.Variant();

  CountCommand(COUNT_ERASE, result ? 1 : 0);
  return result;
}

bool CWinKVZDoc::EraseRun_::Variant() {
  const bool fqz = device.eraseNormal.fqzErase == 1 || device.eraseBoot.fqzErase == 1;
  const bool gbd = device.gbdPresent != 0;
  const bool byAddress = request.kind == kTypeAll || request.kind == kTypeBlock;
  if (byAddress && fqz) return ZeroWriteErase();
  if (byAddress && gbd) return GenericBootEraseByType();
  if (byAddress) return EraseByAddress();
  if (request.kind == kTypeSelected) return EraseSelectedBlocks();
  if (fqz) return ProtectedListErase();
  if (gbd) return GenericBootEraseList();
  return EraseList();
}

bool CWinKVZDoc::EraseRun_::FirstBlock(BlockCommand& block) {
  if (list.empty()) {
    doc.m_link.m_status = kStatusStartNotAllowed;
    doc.m_pLogMessage->FormatErase(doc.m_link.m_status, doc.m_mcuInfo, area, name, 0);
    if (log) doc.OutputLogMessage(true);
    return false;
  }
  block = list.front();
  return true;
}

bool CWinKVZDoc::EraseRun_::Logged(bool ok) {
  if (log) doc.OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::EraseRun_::LoggedThenEntry(bool ok) {
  return Logged(ok) && doc.m_link.EntryForOperation(kOpErase, area);
}

bool CWinKVZDoc::EraseRun_::ZeroWriteErase() {
  BlockCommand block;
  if (!FirstBlock(block)) return false;
  int seconds = 0;
  bool result = doc.PrepareFirst_(block, kOpErase);
  if (result) {
    CommandParams zeroWrite;
    zeroWrite.command = kOpProgram;
    zeroWrite.rangeStart = request.zeroWriteStart;
    zeroWrite.rangeEnd = request.zeroWriteStart + request.zeroWriteSize - 1;
    zeroWrite.area = 0;
    zeroWrite.zeroWrite = 1;
    result = doc.Program(zeroWrite, false, false);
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
    result = doc.m_link.EraseSilent(erase);
    seconds += erase.elapsedSeconds;
  }
  doc.m_pLogMessage->FormatErase(doc.m_link.m_status, doc.m_mcuInfo, area, name, seconds);
  CorrectEraseStatus(doc, doc.m_link.m_status);
  if (log) doc.OutputLogMessage(true);
  doc.EndEntryKeepingReport_(kOpErase, area);
  return result;
}

bool CWinKVZDoc::EraseRun_::GenericBootEraseByType() {
  return Logged(doc.m_link.EraseByRecordType(request.address, request.kind, name, area));
}

bool CWinKVZDoc::EraseRun_::EraseByAddress() {
  BlockCommand block;
  if (!FirstBlock(block)) return false;
  (void)doc.PrepareFirst_(block, kOpErase);  // a failed preparation leaves its status to the erase
  return LoggedThenEntry(doc.m_link.Erase(request.address, request.kind, name, area));
}

bool CWinKVZDoc::EraseRun_::EraseSelectedBlocks() {
  BlockCommand block;
  if (!FirstBlock(block)) return false;
  // A failed preparation leaves its status to the erase.
  (void)doc.m_link.PrepareDevice(block, kOpErase);
  return LoggedThenEntry(doc.m_link.EraseBlocks(request.allEraseRange, name, area));
}

bool CWinKVZDoc::EraseRun_::ProtectedListErase() {
  BlockCommand block;
  if (!FirstBlock(block)) return false;
  CProgrammerLink& link = doc.m_link;
  // A failed preparation leaves its status to the program or the erase.
  (void)link.PrepareDevice(block, kOpErase);
  CommandParams protect;
  protect.command = kOpProgram;
  protect.area = 0;
  protect.rangeStart = protect.blockStart = device.eraseNormal.fqzProtectBlockStart;
  protect.rangeEnd = protect.blockEnd = device.eraseNormal.fqzProtectBlockEnd;
  protect.algorithm = static_cast<BYTE>(device.programNormal.algorithm);
  if (link.Program(protect)) {
    const std::string protectName = platform::Format(
        "%08X-%08X", {device.eraseNormal.fqzProtectBlockStart,
                      device.eraseNormal.fqzProtectBlockEnd});
    if (link.Erase(device.eraseNormal.fqzProtectEraseCode, kTypeBlock, protectName, 0) &&
        link.EntryForOperation(kOpErase, area)) {
      platform::Sleep(kProtectEraseWaitMs);
      (void)link.PrepareDevice(block, kOpErase);  // as above, to the erase
    }
  }
  return LoggedThenEntry(
      link.EraseBlockListWithProgram(request.rangeStart, request.rangeEnd, name, area));
}

bool CWinKVZDoc::EraseRun_::GenericBootEraseList() {
  return Logged(doc.m_link.EraseBlockListAll(request.rangeStart, request.rangeEnd, name, area));
}

bool CWinKVZDoc::EraseRun_::EraseList() {
  BlockCommand block;
  if (!FirstBlock(block)) return false;
  (void)doc.m_link.PrepareDevice(block, kOpErase);  // as above
  return LoggedThenEntry(
      doc.m_link.EraseBlockListNormal(request.rangeStart, request.rangeEnd, name, area));
}

bool CWinKVZDoc::DebugErase(DebugEraseParams& params, bool) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.DebugErase(params);
  OutputLogMessage(true);
  return ok;
}
