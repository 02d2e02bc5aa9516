// Lock bits (0x84) and B.P. bits (0x8D): the walks of the Block Set and
// B.P. protect set dialogs and the script's single-block forms. The block
// list is built once, for the first block concerned; every block repeats
// that block's power re-entry.
#include <string>
#include <vector>

#include "device/DeviceText.h"
#include "link/LinkStatus.h"
#include "operations/DeviceOperations.h"
#include "operations/WinKVZDoc.h"
#include "platform/Clock.h"
#include "platform/Strings.h"

namespace {

constexpr int kModeRead = 0;
constexpr int kModeWrite = 1;
// The most bit addresses a B.P. record carries.
constexpr int kBpAddresses = 4;

DWORD BpAddress(const CProtect4Bit& record, int k) {
  switch (k) {
    case 0: return record.address1;
    case 1: return record.address2;
    case 2: return record.address3;
    default: return record.address4;
  }
}

}  // namespace

bool CWinKVZDoc::StartLockWalk_(const CLockBlock& record, int area, BlockCommand& first) {
  std::vector<BlockCommand> blocks;
  if (!BlockList_(record.address, record.address, kOpBlockSet, area, blocks)) return false;
  first = blocks.front();
  return m_link.PrepareDevice(first, kOpBlockSet);
}

bool CWinKVZDoc::ReEnter_(const BlockCommand& first, WORD code, int area, bool running,
                          bool& blockReady) {
  blockReady = false;
  if (first.reentry) {
    if (running) running = m_link.EntryForOperation(code, area);
    platform::Sleep(CProgrammerLink::kReentryWaitMs);
    if (running) {
      running = m_link.PrepareDevice(first, code);
      if (running) blockReady = m_link.PrepareBlockCommand(first);
    }
  } else if (running) {
    blockReady = m_link.PrepareBlockCommand(first);
  }
  return running;
}

bool CWinKVZDoc::ReadLockBits(std::vector<CLockBlock>& list, int area) {
  WaitCursorScope cursor(m_ui.waitCursor);
  bool started = false;
  bool running = true;
  BlockCommand first;
  for (CLockBlock& record : list) {
    if (record.area != area) continue;
    if (!started) {
      if (!StartLockWalk_(record, area, first)) return false;
      started = true;
    }
    bool ready = false;
    running = ReEnter_(first, kOpBlockSet, area, running, ready);
    if (!m_link.BlockSet(record.address, kModeRead, record.name, area)) return false;
    record.lockState = record.fixed = m_link.m_lockStatus;
  }
  // No block of the area: nothing was sent.
  if (!started) return false;
  if (running) running = m_link.EntryForOperation(kOpBlockSet, area);
  return running;
}

bool CWinKVZDoc::WriteLockBits(std::vector<CLockBlock>& list, int area) {
  WaitCursorScope cursor(m_ui.waitCursor);
  bool started = false;
  bool running = true;
  BlockCommand first;
  for (CLockBlock& record : list) {
    if (record.area != area || record.lockState != 1) continue;
    if (!started) {
      if (!StartLockWalk_(record, area, first)) return false;
      started = true;
    }
    bool ready = false;
    running = ReEnter_(first, kOpBlockSet, area, running, ready);
    if (!m_link.BlockSet(record.address, kModeRead, record.name, area)) return false;
    if (m_link.m_lockStatus != 0) continue;  // locked already: left as it is
    if (!m_link.BlockSet(record.address, kModeWrite, record.name, area)) return false;
    record.fixed = record.lockState;
  }
  if (!started) return false;
  if (running) running = m_link.EntryForOperation(kOpBlockSet, area);
  return running;
}

bool CWinKVZDoc::BlockSet(DWORD blockAddress, int write, int area) {
  const int mode = write == 1 ? kModeWrite : kModeRead;
  std::vector<CLockBlock> blocks;
  m_mcuInfo.GetLockBlocks(blocks);
  // The block whose text begins with the address followed by "H".
  const CLockBlock* found = nullptr;
  for (const CLockBlock& block : blocks) {
    if (block.area != area) continue;
    std::string token;
    int position = 0;
    if (!NextToken(token, block.name, 'H', position)) continue;
    if (platform::ParseHex32(token) == blockAddress) {
      found = &block;
      break;
    }
  }
  if (!found) {
    m_link.m_status = kStatusAddressNotCorrect;
    m_pLogMessage->FormatBlockSet(m_link.m_status, m_mcuInfo, area, mode, "NONE", 0, 0);
    OutputLogMessage(true);
    return false;
  }
  const std::string name = found->name;

  WaitCursorScope cursor(m_ui.waitCursor);
  std::vector<BlockCommand> list;
  if (!BlockList_(found->address, found->address, kOpBlockSet, area, list)) {
    m_pLogMessage->FormatBlockSet(m_link.m_status, m_mcuInfo, area, mode, name, 0, 0);
    OutputLogMessage(true);
    return false;
  }
  bool running = m_link.PrepareDevice(list.front(), kOpBlockSet);
  bool ready = false;
  (void)ReEnter_(list.front(), kOpBlockSet, area, running, ready);  // `running` and `ready` tell

  bool result = m_link.BlockSet(blockAddress, kModeRead, name, area);
  if (!result) {
    if (mode == kModeWrite)
      m_pLogMessage->FormatBlockSet(m_link.m_status, m_mcuInfo, area, kModeWrite, name, 0, 0);
    OutputLogMessage(true);
    return false;
  }
  if (mode == kModeWrite) {
    if (m_link.m_lockStatus != 0) {
      m_pLogMessage->FormatBlockSet(0, m_mcuInfo, area, kModeWrite, name, 0, 0);
    } else if (!m_link.BlockSet(blockAddress, kModeWrite, name, area)) {
      OutputLogMessage(true);
      return false;
    }
  }
  result = m_link.EntryForOperation(kOpBlockSet, area);
  OutputLogMessage(true);
  return result;
}

bool CWinKVZDoc::BpProtectSet(const std::vector<CProtect4Bit>& list, int area, bool log) {
  const std::int64_t started = platform::Seconds();
  WaitCursorScope cursor(m_ui.waitCursor);
  bool running = false;
  bool first = true;
  BlockCommand firstBlock;
  auto walk = [&]() {
    for (const CProtect4Bit& record : list) {
      if (record.area != area) continue;
      if (first) {
        std::vector<BlockCommand> blocks;
        if (!BlockList_(record.address1, record.address1, kOpBpBitSet, area, blocks)) return false;
        firstBlock = blocks.front();
        if (!m_link.PrepareDevice(firstBlock, kOpBpBitSet)) return false;
        running = true;
        first = false;
      }
      bool ready = false;
      running = ReEnter_(firstBlock, kOpBpBitSet, area, running, ready);
      running = ready;
      const int count = record.count;
      for (int k = 0; k < count && k < kBpAddresses; ++k) {
        running = m_link.BpBitSet(BpAddress(record, k), kModeWrite, area);
        if (!running) return false;
      }
      if (!running) return false;
    }
    if (running) running = m_link.EntryForOperation(kOpBpBitSet, area);
    return running;
  };
  running = walk();
  if (log) {
    m_pLogMessage->FormatBpProtectSet(m_link.m_status, m_mcuInfo,
                                      static_cast<int>(platform::Seconds() - started));
    OutputLogMessage(true);
  }
  return running;
}

bool CWinKVZDoc::BpSet(DWORD address, int write, int area) {
  const DWORD mode = write == 1 ? kModeWrite : kModeRead;
  if (!m_link.CheckWriteUnitRange(address, address, "BYTE", kOpBpBitSet, area)) {
    (void)m_link.BpBitSet(address, mode, area);  // the parameter error's text; nothing is sent
    OutputLogMessage(true);
    return false;
  }
  WaitCursorScope cursor(m_ui.waitCursor);
  std::vector<BlockCommand> list;
  bool result = BlockList_(address, address, kOpBpBitSet, area, list) &&
                PrepareFirst_(list.front(), kOpBpBitSet);
  if (result) {
    result = m_link.BpBitSet(address, mode, area);
    if (result) result = m_link.EntryForOperation(kOpBpBitSet, area);
  } else if (m_link.m_status != 0) {
    (void)m_link.BpBitSet(address, mode, area);  // the failure's status in the B.P.-bit text
  }
  OutputLogMessage(true);
  return result;
}
