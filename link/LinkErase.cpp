// The erase walks (0x81): by record type and bracketed for a generic boot
// device, by a list of addresses, block by block over the device's erase
// blocks (plain, with a zero write first, QzROM type, bracketed), and the
// script's explicit erase. Each walk reports its own result text.
#include <cstdint>
#include <string>
#include <vector>

#include "device/DeviceText.h"
#include "device/McuInfo.h"
#include "link/LinkCommon.h"
#include "link/LinkHost.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "platform/Strings.h"

namespace {

using link_detail::Receive;
using link_detail::Stopwatch;

constexpr WORD kOpErase = 0x81;
constexpr WORD kOpProgram = 0x83;
constexpr BYTE kTypeAddress = 0x00;  // the block at one address
constexpr BYTE kTypeBlock = 0x01;    // block erase
constexpr BYTE kTypeQzRom = 0x11;    // QzROM-type block erase
constexpr BYTE kZeroWriteType = 0x80;
constexpr DWORD kGbdOpen = 0x800000FF;   // opening packet of a generic boot device
constexpr DWORD kGbdClose = 0x000000FF;  // closing packet

// The block-erase algorithm of the area (BOOT for 1, NORMAL otherwise).
DWORD BlockEraseAlgorithm(const CProgrammerLink& link, int area) {
  const CMcuInfo& info = link.Info();
  return area == 1 ? info.GetEraseBootBlockAlgorithm(info.selectedDevice)
                   : info.GetEraseNormalBlockAlgorithm(info.selectedDevice);
}

// The "Command algorithm" of [Program Comm.] of the area.
DWORD ProgramAlgorithm(const CProgrammerLink& link, int area) {
  const CMcuDevice device = link.Selected();
  return (area == 1 ? device.programBoot : device.programNormal).algorithm;
}

std::vector<CEraseBlock> EraseBlocksOfDevice(const CProgrammerLink& link) {
  std::vector<CEraseBlock> blocks;
  link.Info().GetEraseBlocks(blocks);
  return blocks;
}

bool IsBlockErase(const CEraseBlock& block, int area) {
  return block.area == area && block.kind == ERASEKIND_BLOCK;
}

// A detail that the programmer answers to a packet of the bracket becomes an
// error class (detail << 8); a class of its own (a transport failure, say)
// stands as it is.
DWORD DetailAsClass(DWORD status) { return status < kStatusFirstError ? status << 8 : status; }

// The opening packet of a generic boot device; TRUE when it answered status
// 0. Any other answer, a detail below 0x100 too, fails the walk: the status
// word carries it as a class, and no closing packet follows.
bool OpenBracket(CProgrammerLink& link, DWORD algorithm) {
  Receive(link, link.PacketErase(kTypeBlock, kGbdOpen, algorithm, 0));
  link.m_status = DetailAsClass(link.m_status);
  return link.m_status == 0;
}

// One erase packet and its reply under the erase time-out.
bool SendErase(CProgrammerLink& link, DWORD type, DWORD address, DWORD algorithm, DWORD length) {
  link.SetTimeouts(0, 0, CProgrammerLink::kTimeoutErase, 0, 0);
  return Receive(link, link.PacketErase(type, address, algorithm, length));
}

// The first record of the document's block list of one address; FALSE with
// the no-erase-block status when the address lies outside every memory area
// of the area, so that no walk reads a record of an empty list.
bool FirstBlock(CProgrammerLink& link, DWORD address, int area, BlockCommand& block) {
  std::vector<BlockCommand> list;
  link.m_host.BuildBlockList(address, address, kOpErase, area, list);
  if (list.empty()) {
    link.m_status = kStatusNoEraseBlock;
    return false;
  }
  block = list.front();
  return true;
}

// Before a block that asks for it: end the entry, wait, prepare again.
bool ReEnter(CProgrammerLink& link, BlockCommand& block, int area) {
  if (!block.reentry) return true;
  if (!link.EntryForOperation(kOpErase, area)) return false;
  platform::Sleep(CProgrammerLink::kReentryWaitMs);
  return link.PrepareDevice(block, kOpErase);
}

// The two report lists of a block walk, and the status of the first block
// that went to the error list.
struct BlockLists {
  std::string erased = "[Erase Block]\n";
  std::string failed = "[Erase Error Block]\n";
  DWORD firstError = 0;
  void Erased(const CEraseBlock& block) { erased += "  " + block.eraseTypeName + "\n"; }
  void Failed(const CEraseBlock& block, DWORD status) {
    failed += "  " + block.eraseTypeName + "\n";
    if (firstError == 0) firstError = status;
  }
};

// The erase text of a walk that stopped early.
bool Stopped(CProgrammerLink& link, int area, const std::string& description, int seconds) {
  link.ReportErase(area, description, seconds);
  return false;
}

// The report of a block walk: the erase text when it failed, else the text
// with both lists, of the status word as the last command left it. A walk
// with a block in its error list has not erased what it was asked to: it
// fails, with the status of the first such block.
bool Report(CProgrammerLink& link, bool failed, int area, const std::string& description,
            const BlockLists& lists, int seconds) {
  if (failed) {
    link.ReportErase(area, description, seconds);
    return false;
  }
  theLogMessage.FormatEraseBlocks(link.m_status, link.Info(), area, description, lists.erased,
                                  lists.failed, seconds);
  if (lists.firstError != 0) {
    link.m_status = lists.firstError;
    return false;
  }
  return IsStatusSuccess(link.m_status);
}

// The entry guard of every walk: a status word that is not 0 is reported
// and refuses the walk.
bool Refused(CProgrammerLink& link, int area, const std::string& description) {
  if (link.m_status == 0) return false;
  link.ReportErase(area, description, 0);
  return true;
}

}  // namespace

void CProgrammerLink::ReportErase(int area, const std::string& description, int seconds) {
  theLogMessage.FormatErase(m_status, Info(), area, description, seconds);
  CorrectEraseStatus(m_host, m_status);
}

bool CProgrammerLink::EraseByRecordType(DWORD eraseAddress, BYTE, const std::string& description,
                                        int area) {
  if (Refused(*this, area, description)) return false;
  const DWORD algorithm = BlockEraseAlgorithm(*this, area);
  const Stopwatch watch;
  // The packets go out under the reply time-out in force.
  if (OpenBracket(*this, algorithm)) {
    Receive(*this, PacketErase(kTypeBlock, eraseAddress, algorithm, 0));
    const DWORD erase = m_status;
    Receive(*this, PacketErase(kTypeBlock, kGbdClose, algorithm, 0));
    if (erase != 0) m_status = DetailAsClass(erase);
  }
  ReportErase(area, description, watch.Seconds());
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::DebugErase(DebugEraseParams& params) {
  if (m_status != 0) {
    theLogMessage.FormatDebugErase(m_status, Info(), params);
    return false;
  }
  const Stopwatch watch;
  SendErase(*this, params.eraseType, params.address, params.algorithm, 0);
  params.elapsedSeconds = watch.Seconds();
  theLogMessage.FormatDebugErase(m_status, Info(), params);
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::EraseBlocks(const std::string& addressList, const std::string& description,
                                  int area) {
  if (Refused(*this, area, description)) return false;
  // Hexadecimal addresses separated by ">"; an empty token (a ">" at the
  // end, or two in a row) names no block.
  std::vector<DWORD> addresses;
  if (addressList.find('>') != std::string::npos) {
    int position = 0;
    std::string token;
    bool more = true;
    while (more) {
      more = NextToken(token, addressList, '>', position);
      if (!token.empty()) addresses.push_back(platform::ParseHex32(token));
    }
  }
  if (addresses.empty()) {
    m_status = kStatusNoEraseBlock;
    return Stopped(*this, area, description, 0);
  }
  const DWORD algorithm = BlockEraseAlgorithm(*this, area);
  const Stopwatch watch;
  for (const DWORD address : addresses) {
    BlockCommand block;
    if (!FirstBlock(*this, address, area, block) || !ReEnter(*this, block, area) ||
        !PrepareBlockCommand(block))
      return Stopped(*this, area, description, 0);
    if (!SendErase(*this, kTypeAddress, address, algorithm, 0))
      return Stopped(*this, area, description, 0);
  }
  ReportErase(area, description, watch.Seconds());
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::EraseBlockListNormal(DWORD start, DWORD end, const std::string& description,
                                           int area) {
  if (Refused(*this, area, description)) return false;
  const DWORD algorithm = BlockEraseAlgorithm(*this, area);
  BlockLists lists;
  bool failed = false;
  // The status an erase error block leaves (when preparing again sent
  // nothing): it must not refuse the next block's preparation, and the
  // report shows it when no block follows.
  DWORD carried = 0;
  const Stopwatch watch;
  for (const CEraseBlock& entry : EraseBlocksOfDevice(*this)) {
    if (!IsBlockErase(entry, area) || entry.address < start || entry.address > end) continue;
    carried = 0;
    BlockCommand block;
    if (!FirstBlock(*this, entry.address, area, block) || !ReEnter(*this, block, area) ||
        !PrepareBlockCommand(block))
      return Stopped(*this, area, description, 0);
    if (SendErase(*this, entry.kind, entry.address, algorithm, 0)) {
      lists.Erased(entry);
    } else if (HasStatusClass(m_status, kStatusEraseError)) {
      lists.Failed(entry, m_status);
      (void)PrepareDevice(block, kOpErase);  // its result is not the walk's
      carried = m_status;
      m_status = 0;
    } else {
      failed = true;
      break;
    }
  }
  if (carried) m_status = carried;
  return Report(*this, failed, area, description, lists, watch.Seconds());
}

bool CProgrammerLink::EraseBlockListBoot(DWORD start, DWORD end, const std::string& description,
                                         int area) {
  if (Refused(*this, area, description)) return false;
  const DWORD algorithm = BlockEraseAlgorithm(*this, area);
  BlockLists lists;
  bool failed = false;
  const Stopwatch watch;
  for (const CEraseBlock& entry : EraseBlocksOfDevice(*this)) {
    const DWORD zeroFirst = entry.zeroWriteStart;
    const DWORD zeroLast = entry.zeroWriteStart + entry.zeroWriteSize - 1;
    const bool within = (zeroFirst >= start && zeroFirst <= end) ||
                        (zeroLast >= start && zeroLast <= end);
    if (!IsBlockErase(entry, area) || !within) continue;
    // The zero write of the block, by the document's program.
    CommandParams zeroWrite;
    zeroWrite.command = kOpProgram;
    zeroWrite.rangeStart = zeroFirst;
    zeroWrite.rangeEnd = zeroLast;
    zeroWrite.area = 0;
    zeroWrite.zeroWrite = 1;
    if (!m_host.ZeroWriteProgram(zeroWrite)) {
      failed = true;
      break;
    }
    BlockCommand block;
    if (!FirstBlock(*this, entry.start, entry.area, block) || !PrepareBlockCommand(block))
      return Stopped(*this, area, description, 0);
    if (!SendErase(*this, entry.kind, entry.address, algorithm, entry.size)) {
      failed = true;
      break;
    }
    lists.Erased(entry);
  }
  return Report(*this, failed, area, description, lists, watch.Seconds());
}

bool CProgrammerLink::EraseBlockListWithProgram(DWORD, DWORD, const std::string& description,
                                                int area) {
  if (Refused(*this, area, description)) return false;
  const DWORD algorithm = BlockEraseAlgorithm(*this, area);
  const DWORD programAlgorithm = ProgramAlgorithm(*this, area);
  BlockLists lists;
  bool failed = false;
  const Stopwatch watch;
  for (const CEraseBlock& entry : EraseBlocksOfDevice(*this)) {
    if (!IsBlockErase(entry, area)) continue;
    BlockCommand block;
    if (!FirstBlock(*this, entry.address, entry.area, block))
      return Stopped(*this, area, description, 0);
    if (SendErase(*this, kTypeQzRom, entry.address, algorithm, entry.size)) {
      lists.Erased(entry);
    } else if (HasStatusClass(m_status, kStatusEraseError)) {
      // Zero-write the block and erase it once more.
      (void)PrepareDevice(block, kOpErase);  // the second erase's reply decides
      SetTimeouts(0, 0, kTimeoutProgram, 0, 0);
      Receive(*this, PacketProgram(kZeroWriteType, entry.zeroWriteStart, 0, entry.zeroWriteSize,
                                   programAlgorithm, 0));
      if (SendErase(*this, kTypeBlock, entry.address, algorithm, entry.size))
        lists.Erased(entry);
      else
        lists.Failed(entry, m_status);
    } else {
      failed = true;
      break;
    }
  }
  return Report(*this, failed, area, description, lists, watch.Seconds());
}

bool CProgrammerLink::EraseBlockListAll(DWORD start, DWORD end, const std::string& description,
                                        int area) {
  if (Refused(*this, area, description)) return false;
  const DWORD algorithm = BlockEraseAlgorithm(*this, area);
  BlockLists lists;
  const Stopwatch watch;
  // The opening and closing packets go out under the time-out set last.
  const bool opened = OpenBracket(*this, algorithm);
  bool failed = !opened;
  DWORD failure = 0;
  if (opened) {
    for (const CEraseBlock& entry : EraseBlocksOfDevice(*this)) {
      if (!IsBlockErase(entry, area) || entry.address < start || entry.address > end) continue;
      if (SendErase(*this, entry.kind, entry.address, algorithm, 0)) {
        lists.Erased(entry);
      } else if (m_status == kStatusBootEraseError) {
        lists.Failed(entry, m_status);
      } else {
        failed = true;
        failure = m_status;
        break;
      }
    }
  }
  if (opened) {
    Receive(*this, PacketErase(kTypeBlock, kGbdClose, algorithm, 0));
    if (failure != 0) m_status = failure;
  }
  return Report(*this, failed, area, description, lists, watch.Seconds());
}
