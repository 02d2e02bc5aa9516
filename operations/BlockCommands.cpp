// The block-wise flash commands of the document: the command values and
// access units of the selected device, the block list along its memory
// areas, and the walks of read, blank check, verify and program with their
// common preparation, power re-entries, sums, tail and counts; the
// explicit-algorithm forms of the script.
#include <cstddef>
#include <string>
#include <vector>

#include "link/LinkStatus.h"
#include "operations/DeviceOperations.h"
#include "operations/Offsets.h"
#include "operations/WinKVZDoc.h"
#include "platform/Clock.h"
#include "platform/Sound.h"
#include "platform/Strings.h"

namespace {

// Hi-Speed verify types of the device record.
constexpr BYTE kHiSpeedCrc = 2;
constexpr BYTE kHiSpeedComplement = 3;
constexpr BYTE kHiSpeedAllBlock = 4;
// Sum types of the programmer's RAM checksum.
constexpr BYTE kRamSumBytes = 0;
constexpr BYTE kRamSumCrc = 4;
constexpr DWORD kCrcStart = 0xFFFF;

// Erased flash cells, as the compounded sum counts the gaps between blocks.
constexpr DWORD kErasedByte = 0xFF;

// The second voltages sit beside their first ones in the argument order, not at the end. All four
// are plain ints, so a swapped pair would compile unnoticed.
CommandParameters Values(DWORD pins, int vdd, int vdd2, int vpp, int vpp2) {
  CommandParameters p;
  p.pins = pins;
  p.vdd = vdd;
  p.vdd2 = vdd2;
  p.vpp = vpp;
  p.vpp2 = vpp2;
  return p;
}

// All six pins low, no second voltages.
CommandParameters Fixed(int vdd, int vpp) { return Values(kDefaultPins, vdd, 0, vpp, 0); }

CommandParameters Group(const CMcuCommand& g) { return Values(g.pins, g.vdd, g.vdd2, g.vpp, g.vpp2); }

// The log's verify form for a NORMAL verify with "High speed Verify check" on.
DWORD HiSpeedVerifyCode(BYTE type) {
  // A type other than 2, 3 or 4 logs as 0x8221, in step with VerifyBlock_, whose default case is
  // the plain checksum compare.
  switch (type) {
    case kHiSpeedCrc: return 0x8222;
    case kHiSpeedComplement: return 0x8223;
    case kHiSpeedAllBlock: return 0x8224;
    default: return 0x8221;
  }
}

}  // namespace

// ---- Command values, access units and the block list ----

void CWinKVZDoc::GetCommandParameters(CommandParameters& out, WORD command, int area) const {
  // Area 1 selects the BOOT values, any other area the NORMAL ones. A command that has no form for
  // the requested area gets zero voltages with the default pins rather than an error, so callers
  // cannot tell from the result that the pair was meaningless.
  const CMcuInfo& info = m_mcuInfo;
  const int d = info.selectedDevice;
  const CMcuDevice device = info.GetDevice(d);
  const bool boot = area == 1;
  switch (command) {
    case kOpErase: out = Group(boot ? device.eraseBoot : device.eraseNormal); break;
    case kOpProgram: out = Group(boot ? device.programBoot : device.programNormal); break;
    case kOpCustomProgram: out = boot ? Fixed(0, 0) : Group(device.programNormal); break;
    case kOpBlockSet: out = Group(boot ? device.blockSetBoot : device.blockSetNormal); break;
    case kOpBootRead:
      out = boot ? Fixed(info.GetBootReadVdd(d), info.GetBootReadVpp(d)) : Fixed(0, 0);
      break;
    case kOpBootVersion:
      out = boot ? Fixed(info.GetBootVersionVdd(d), info.GetBootVersionVpp(d)) : Fixed(0, 0);
      break;
    case kOpBootDownload:
      out = boot ? Fixed(info.GetBootDownloadVdd(d), info.GetBootDownloadVpp(d)) : Fixed(0, 0);
      break;
    case kOpCustomRead: out = boot ? Fixed(0, 0) : Group(device.readNormal); break;
    case kOpRead: out = Group(boot ? device.readBoot : device.readNormal); break;
    case kOpBpBitSet: out = Group(boot ? device.bpSetBoot : device.bpSetNormal); break;
    case kOpCrcSumRead:
      out = boot ? Fixed(0, 0) : Fixed(info.GetCrcSumReadVdd(d), info.GetCrcSumReadVpp(d));
      break;
    case kOpSumRead:
      out = boot ? Fixed(0, 0) : Fixed(info.GetBootSumReadVdd(d), info.GetBootSumReadVpp(d));
      break;
    case kOpBlank:
      // The BOOT area ignores both blank options. Elsewhere high-speed wins over all-block when
      // both are on, whereas SelectUnitAndAlgorithm leaves the caller's unit and algorithm alone
      // in that case.
      if (boot) out = Group(device.readBoot);
      else if (info.hiSpeedBlank) out = Fixed(info.GetBootBlankVdd(d), info.GetBootBlankVpp(d));
      else if (info.allBlockBlank)
        out = Fixed(info.GetAllBlockBlankVdd(d), info.GetAllBlockBlankVpp(d));
      else out = Group(device.readNormal);
      break;
    case kOpVerify:
      if (boot) out = Group(device.readBoot);
      else if (!info.hiSpeedVerify) out = Group(device.readNormal);
      else if (device.hiSpeedVerifyType == kHiSpeedCrc)
        out = Fixed(info.GetCrcSumReadVdd(d), info.GetCrcSumReadVpp(d));
      else if (device.hiSpeedVerifyType == kHiSpeedComplement)
        out = Fixed(info.GetOnesCompSumReadVdd(d), info.GetOnesCompSumReadVpp(d));
      else out = Fixed(info.GetBootSumReadVdd(d), info.GetBootSumReadVpp(d));
      break;
    default: out = Fixed(0, 0); break;
  }
  // The user's T_VDD output replaces the command's VDD.
  if (info.GetVddInOutType(d) != 0 && info.tVddType == 1) out.vdd = info.tVddVoltage;
}

// Picks the command group whose mode and algorithm go into params. The choice has to follow the
// same conditions as GetCommandParameters, or a command would go out with the voltages of one
// group and the algorithm of another. Commands without a case leave params untouched. The group
// pointer refers to the local device copy and must not outlive this call.
void CWinKVZDoc::SelectUnitAndAlgorithm(CommandParams& params, WORD command) const {
  const CMcuInfo& info = m_mcuInfo;
  const CMcuDevice device = info.GetDevice(info.selectedDevice);
  const bool boot = params.area == 1;
  const CMcuCommand* group = nullptr;
  switch (command) {
    case kOpProgram: group = boot ? &device.programBoot : &device.programNormal; break;
    case kOpRead: group = boot ? &device.readBoot : &device.readNormal; break;
    // This command has a single form for all areas and takes its algorithm through the getter, so
    // it fills params itself and skips the common end.
    case kOpSumRead:
      params.accessUnit = device.bootSumRead.mode;
      params.algorithm = static_cast<BYTE>(info.GetBootSumReadAlgorithm(info.selectedDevice));
      return;
    case kOpBlank:
      if (boot) group = &device.readBoot;
      else if (info.hiSpeedBlank && !info.allBlockBlank) group = &device.bootBlank;
      else if (!info.hiSpeedBlank && info.allBlockBlank) group = &device.allBlockBlank;
      else if (!info.hiSpeedBlank && !info.allBlockBlank) group = &device.readNormal;
      break;  // both on: the caller's values stay
    case kOpVerify:
      // BOOT verifies always use the read group, whatever high-speed type the device has;
      // VerifyBlock_ makes the same exception.
      if (boot || !info.hiSpeedVerify) group = boot ? &device.readBoot : &device.readNormal;
      else if (device.hiSpeedVerifyType == kHiSpeedCrc) group = &device.crcSumRead;
      else if (device.hiSpeedVerifyType == kHiSpeedComplement) group = &device.onesCompSumRead;
      else group = &device.bootSumRead;
      break;
    // The short forms have no BOOT variant, so the area plays no part.
    case kOpShortRead: group = &device.shortRead; break;
    case kOpShortProgram: group = &device.shortProgram; break;
    default: break;
  }
  if (!group) return;
  params.accessUnit = group->mode;
  params.algorithm = static_cast<BYTE>(group->algorithm);
}

// Clears what one command reported, so that the next log line starts from zero. Ranges, options
// and expected sums stay. Because dataSum is cleared too, Walk_ keeps its own total.
void CWinKVZDoc::ClearResultFields(CommandParams& params) {
  params.dataSum = 0;
  params.crcRead = 0;
  params.defectAddress = 0;
  params.defectFlashData = 0;
  params.defectRamData = 0;
  params.checksumRead = 0;
  params.complementSumRead = 0;
  params.elapsedSeconds = 0;
}

// Cuts a request at the borders of the memory areas. Voltages are the same for the whole list;
// pins and the power re-entry can differ by area. With areas 0x0000-0x1FFF, 0x2000-0x3FFF and
// 0x4000-0x7FFF, a request for 0x1800-0x4FFF gives 0x1800-0x1FFF, 0x2000-0x3FFF and 0x4000-0x4FFF.
void CWinKVZDoc::BuildBlockList(DWORD start, DWORD end, WORD command, int area,
                                std::vector<BlockCommand>& list) {
  list.clear();
  CommandParameters values;
  GetCommandParameters(values, command, area);
  const int mcuOffset = m_mcuInfo.mcuOffsetDiff1;
  auto add = [&](WORD kind, DWORD first, DWORD last, int reentry, DWORD ram, DWORD pins) {
    BlockCommand block;
    block.areaCode = kind;
    block.start = first;
    block.end = last;
    block.reentry = reentry;
    block.ramAddress = ram;
    block.pnc = pins;
    block.vdd = values.vdd;
    block.vpp = values.vpp;
    block.vdd2 = values.vdd2;
    block.vpp2 = values.vpp2;
    block.command = command;
    list.push_back(block);
  };

  std::vector<CMemArea> areas;
  m_mcuInfo.GetMemAreas(areas);
  const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);
  // Without areas, or for a blank check on a device with blankAddressPresent, the request stays
  // one uncut block with no re-entry.
  if (areas.empty() || (command == kOpBlank && device.blankAddressPresent)) {
    add(static_cast<WORD>(area), start, end, 0, McuToRam(start, mcuOffset), values.pins);
    return;
  }
  // A NORMAL request takes every area but BOOT, any other every area but
  // NORMAL; OSD areas serve both.
  auto skipped = [area](const CMemArea& a) {
    return area == 0 ? a.kind == MEMAREA_BOOT : a.kind == MEMAREA_NORMAL;
  };
  auto addArea = [&](const CMemArea& a, DWORD first, DWORD last) {
    add(a.kind, first, last, a.power, McuToRam(first, mcuOffset),
        a.pncGiven ? a.pncPins : values.pins);
  };
  std::size_t i = 0;
  // The start must lie inside an area that serves the request. If it falls in a gap, the search
  // runs off the end and the list stays empty, which BlockList_ reports as a start that is not
  // allowed.
  for (; i < areas.size(); ++i)
    if (!skipped(areas[i]) && areas[i].start <= start && start <= areas[i].end) break;
  if (i < areas.size()) {
    const CMemArea& first = areas[i];
    const bool ends = first.start <= end && end <= first.end;
    addArea(first, start, ends ? end : first.end);
    if (!ends) {
      // Relies on the areas being sorted by start address, since the first one beyond the end
      // stops the search. An end that falls in a gap is no error: the list then finishes with the
      // last area before it.
      for (++i; i < areas.size(); ++i) {
        const CMemArea& a = areas[i];
        if (skipped(a)) continue;
        if (a.start > end) break;
        const bool last = end <= a.end;
        addArea(a, a.start, last ? end : a.end);
        if (last) break;
      }
    }
  }
  // The custom commands go out even when no area holds the start address, as one block with RAM
  // address 0.
  if ((command == kOpCustomProgram || command == kOpCustomRead) && list.empty())
    add(static_cast<WORD>(area), start, end, 0, 0, values.pins);
}

bool CWinKVZDoc::BlockList_(DWORD start, DWORD end, WORD command, int area,
                            std::vector<BlockCommand>& list) {
  // An empty list is the one failure BuildBlockList can signal; here it becomes a status and a
  // message, so callers only need to log.
  BuildBlockList(start, end, command, area, list);
  if (!list.empty()) return true;
  m_link.m_status = kStatusStartNotAllowed;
  m_pLogMessage->FormatError(m_link.m_status);
  return false;
}

// ---- Shared steps ----

bool CWinKVZDoc::PrepareFirst_(const BlockCommand& first, DWORD operation) {
  // The block command is not prepared when the device preparation fails, so the status of the
  // first failure remains.
  return m_link.PrepareDevice(first, operation) && m_link.PrepareBlockCommand(first);
}

// Runs the closing entry after a failure without letting it replace the failure's status and log
// text. The strings have to be copies: message is a reference to the very object the entry may
// write to.
void CWinKVZDoc::EndEntryKeepingReport_(DWORD operation, int area) {
  const DWORD status = m_link.m_status;
  const CLogMessage& message = *m_pLogMessage;
  const std::string text = message.text, header = message.header, result = message.result,
                    error = message.error;
  (void)m_link.EntryForOperation(operation, area);  // the operation's report stands
  m_link.m_status = status;
  m_pLogMessage->text = text;
  m_pLogMessage->header = header;
  m_pLogMessage->result = result;
  m_pLogMessage->error = error;
}

void CWinKVZDoc::PlayCompletionSound_(const std::string& wav) {
  // "NONE" in any letter case, with or without surrounding blanks, means no sound.
  if (wav.empty() || platform::EqualsNoCase(platform::Trim(wav), "NONE")) return;
  platform::PlaySoundFile(wav, false);
}

void CWinKVZDoc::FormatWalk_(WalkKind_ kind, CommandParams& params, bool blockForm,
                             DWORD verifyCode) {
  // The status is taken at the moment of the call, so a walk has to format its line before it
  // sends anything further.
  const DWORD status = m_link.m_status;
  switch (kind) {
    case WalkKind_::kRead: m_pLogMessage->FormatRead(status, m_mcuInfo, params, blockForm); break;
    case WalkKind_::kBlank:
      m_pLogMessage->FormatBlankCheck(status, m_mcuInfo, params, blockForm);
      break;
    case WalkKind_::kVerify:
      m_pLogMessage->FormatVerify(status, m_mcuInfo, params, blockForm, verifyCode);
      break;
    case WalkKind_::kProgram:
      m_pLogMessage->FormatProgram(status, m_mcuInfo, params, blockForm);
      break;
  }
}

// ---- The walks ----

bool CWinKVZDoc::Read(CommandParams& params, bool log) {
  return Walk_(params, WalkKind_::kRead, true, log, 0);
}

bool CWinKVZDoc::Blank(CommandParams& params, bool prepare, bool log, BYTE blankType) {
  return Walk_(params, WalkKind_::kBlank, prepare, log, blankType);
}

bool CWinKVZDoc::Verify(CommandParams& params, bool prepare, bool log) {
  return Walk_(params, WalkKind_::kVerify, prepare, log, 0);
}

bool CWinKVZDoc::Program(CommandParams& params, bool prepare, bool log) {
  return Walk_(params, WalkKind_::kProgram, prepare, log, 0);
}

namespace {

// A blank type is one of the blank check's type bytes 0x10 to 0x1F; a small
// value (0 normal, 1 high-speed, 2 all-block, as the dialogs keep it) is
// taken as its offset, so that no blank check goes out as a read (type 0).
BYTE BlankTypeByte(BYTE blankType) {
  return blankType < kBlankTypeNormal ? static_cast<BYTE>(kBlankTypeNormal + blankType)
                                      : blankType;
}

}  // namespace

// The common path of the four operations: select unit and algorithm, check the range, build the
// block list, prepare, send one command per block, then close the entry. With prepare false the
// caller has already prepared the device and also does the closing itself; such a call skips the
// tail and the completion sound. The result is false as soon as one step fails, and the remaining
// blocks are not sent.
bool CWinKVZDoc::Walk_(CommandParams& params, WalkKind_ kind, bool prepare, bool log,
                       BYTE blankType) {
  const bool programs = kind == WalkKind_::kProgram;
  const bool verifies = kind == WalkKind_::kVerify;
  WORD code = 0;       // access unit, algorithm and range check
  WORD listCode = 0;   // block list, preparation and entry
  CommandCountIndex counted = COUNT_READ;
  switch (kind) {
    case WalkKind_::kRead:
      // A short read has its own unit and algorithm but shares the block list, preparation and
      // entry of the plain read. Short program is split the same way below.
      code = params.command == kOpShortRead ? kOpShortRead : kOpRead;
      listCode = kOpRead;
      counted = COUNT_READ;
      break;
    case WalkKind_::kBlank:
      code = listCode = kOpBlank;
      counted = COUNT_BLANK;
      break;
    case WalkKind_::kVerify:
      code = listCode = kOpVerify;
      counted = COUNT_VERIFY;
      break;
    case WalkKind_::kProgram:
      code = params.command == kOpShortProgram ? kOpShortProgram : kOpProgram;
      listCode = kOpProgram;
      counted = COUNT_PROGRAM;
      break;
  }
  const int area = params.area;
  const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);
  const DWORD verifyCode = verifies && m_mcuInfo.hiSpeedVerify && area != 1
                               ? HiSpeedVerifyCode(device.hiSpeedVerifyType)
                               : kOpVerify;

  // Must come before the range check, which tests the addresses against params.accessUnit.
  SelectUnitAndAlgorithm(params, code);
  std::vector<BlockCommand> list;
  if (!m_link.CheckWriteUnitRange(params.rangeStart, params.rangeEnd, params.accessUnit, code,
                                  area) ||
      !BlockList_(params.rangeStart, params.rangeEnd, listCode, area, list)) {
    if (log) {
      FormatWalk_(kind, params, false, verifyCode);
      OutputLogMessage(true);
    }
    return false;
  }
  params.blockCount = static_cast<int>(list.size());

  WaitCursorScope cursor(m_ui.waitCursor);
  // A read prepares and closes its entry whatever the prepare argument says, which is why prepares
  // and prepare are kept apart.
  const bool prepares = kind == WalkKind_::kRead || prepare;
  // Without a preparation of its own the walk goes on from the state it is
  // given: after a failed preparation of the caller it sends nothing and
  // reports that failure.
  bool running = IsStatusSuccess(m_link.m_status);
  // The result of an own preparation replaces the check of the earlier status, so an old failure
  // alone does not stop this walk.
  if (prepares) running = m_link.PrepareDevice(list.front(), listCode);

  const bool compound = m_mcuInfo.checksumCompound != 0;
  const DWORD mapAddress = m_mcuInfo.GetMapRamAddress(m_mcuInfo.selectedDevice);
  // The sum of the whole operation, whatever the log lines clear.
  DWORD total = 0;
  // The link compares the expected sum of SUM VERIFY with the sum of each
  // command it sends; over several blocks only the whole operation can
  // meet it, so the walk holds the link's comparison back and compares the
  // whole sum itself below.
  const int sumVerifyPending = m_mcuInfo.sumVerifyPending;
  if (list.size() > 1) m_mcuInfo.sumVerifyPending = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const BlockCommand& block = list[i];
    params.blockStart = block.start;
    params.blockEnd = block.end;
    params.blockRamAddress = block.ramAddress;
    params.blockMapAddress = block.ramAddress + mapAddress;
    params.blockPosition = static_cast<int>(i);
    // Blocks still to come after this one: for a list of three it reads 2, 1, 0.
    --params.blockCount;

    bool ready = running;
    // An area with a power flag needs the entry closed and the device prepared again before its
    // command. The switch below runs even if ready is false, and its result replaces running.
    if (block.reentry) {
      if (running) running = m_link.EntryForOperation(listCode, area);
      platform::Sleep(CProgrammerLink::kReentryWaitMs);
      ready = running && m_link.PrepareDevice(block, listCode);
    }
    if (ready) (void)m_link.PrepareBlockCommand(block);  // a failure's status refuses the command

    params.writeUnit = m_mcuInfo.GetQzRomMode(listCode, area);
    // Write unit 0 selects the single-command forms of the link, any other value the block forms.
    // The blank type reaches only the single form.
    const bool single = params.writeUnit == 0;
    // dataSum may run on or have been cleared by the last log line, so only its growth counts. A
    // first block of 0x1200 and a second of 0x300 give a total of 0x1500 either way. The unsigned
    // difference stays right even if dataSum wraps.
    const DWORD before = params.dataSum;
    switch (kind) {
      case WalkKind_::kRead:
        running = single ? m_link.ReadDevice(params) : m_link.ReadDeviceBlocks(params);
        break;
      case WalkKind_::kBlank:
        running = single ? m_link.BlankCheck(params, BlankTypeByte(blankType))
                         : m_link.BlankCheckBlocks(params);
        break;
      case WalkKind_::kVerify: running = VerifyBlock_(params, list.front(), mapAddress); break;
      case WalkKind_::kProgram:
        running = single ? m_link.Program(params) : m_link.ProgramBlocks(params);
        break;
    }
    total += params.dataSum - before;

    const bool last = i + 1 == list.size();
    if (log) {
      // Without the compound option each block gets its own line and fresh result fields. With it,
      // one line is written after the last block or at the first failure, and the fields keep
      // accumulating until then.
      if (!compound) {
        FormatWalk_(kind, params, true, verifyCode);
        OutputLogMessage(true);
        ClearResultFields(params);
      } else if (!running || last) {
        FormatWalk_(kind, params, false, verifyCode);
        OutputLogMessage(true);
      }
    }
    if (!running) break;
    // Addresses between two blocks count as erased flash. After a block ending at 0x0FFF, a next
    // start of 0x1200 leaves 0x200 bytes, which add 0x1FE00. Adjacent blocks have no gap and fail
    // the test.
    if (compound && !last && list[i + 1].start > block.end + 1) {
      const DWORD gap = (list[i + 1].start - block.end - 1) * kErasedByte;
      params.dataSum += gap;
      total += gap;
    }
  }

  // The loop has no return inside, so both its normal end and its break reach this restore. The
  // comparison below needs the original flag back.
  m_mcuInfo.sumVerifyPending = sumVerifyPending;
  if (programs || verifies) {
    if (running && m_mcuInfo.sumVerifyPending) {
      // Without dwordChecksum only the low 16 bits are compared: a total of 0x12345 is checked as
      // 0x2345.
      const DWORD compared = m_mcuInfo.dwordChecksum ? total : total & 0xFFFF;
      if (compared != static_cast<DWORD>(m_mcuInfo.sumVerifyValue)) {
        m_link.m_status = kStatusSumMismatch;
        running = false;
        // Earlier log lines may have cleared dataSum, so the whole sum is put back for the
        // mismatch report. The report is formatted even when log is false; only its output is
        // optional.
        params.dataSum = total;
        FormatWalk_(kind, params, false, verifyCode);
        if (log) OutputLogMessage(true);
      }
    }
    // WalkTail_ hands this member to the checksum programming, so it has to be set first.
    m_operationSum_ = total;
    if (prepare) running = WalkTail_(params, listCode, running, log);
  } else if (prepares) {
    if (running) running = m_link.EntryForOperation(listCode, area);
    else EndEntryKeepingReport_(listCode, area);
  }

  // The count takes the outcome after the sum comparison and the tail. A request refused by the
  // range check or the block list returned earlier and is not counted.
  CountCommand(counted, running ? 1 : 0);
  // Restored by hand because the view update and the sounds below still run within the scope.
  cursor.Restore();
  if (kind == WalkKind_::kRead && running) UpdateAllViews(HINT_RAM_CHANGED);
  if (running && prepare && programs) PlayCompletionSound_(CurrentSettings.programEndWav);
  if (running && prepare && verifies) PlayCompletionSound_(CurrentSettings.verifyEndWav);
  return running;
}

// Verifies one block, either by the link's ordinary verify or by sums. In the second form the
// programmer first sums its RAM, and that sum becomes the expected value for the device.
bool CWinKVZDoc::VerifyBlock_(CommandParams& params, const BlockCommand& first,
                              DWORD mapAddress) {
  const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);
  if (!m_mcuInfo.hiSpeedVerify || params.area == 1)
    return params.writeUnit == 0 ? m_link.Verify(params) : m_link.VerifyBlocks(params);

  // The programmer sums the RAM image, the device compares its own sum.
  // After a failed step nothing more goes out.
  if (m_link.m_status != 0) {
    m_pLogMessage->FormatError(m_link.m_status);
    return false;
  }
  const BYTE type = device.hiSpeedVerifyType;
  // The sum commands need range fields that match the compared block. Changing a copy leaves the
  // caller's range intact for the following blocks and for the tail.
  CommandParams compared = params;
  if (type == kHiSpeedAllBlock) {
    // This type covers the device's whole NORMAL area instead of the current block, with the RAM
    // address taken from the first list entry.
    compared.blockStart = device.normalStart;
    compared.blockEnd = device.normalEnd;
    compared.blockRamAddress = first.ramAddress;
    compared.blockMapAddress = first.ramAddress + mapAddress;
  }
  compared.rangeStart = compared.blockStart;
  compared.rangeEnd = compared.blockEnd;
  // Must precede the RAM range below, where the unsigned subtraction would wrap to a huge length.
  if (compared.blockEnd < compared.blockStart) {
    m_link.m_status = kStatusEndBelowStart;
    m_pLogMessage->FormatError(m_link.m_status);
    return false;
  }
  DWORD ramFirst = compared.blockRamAddress;
  // Both ends are inclusive: a block 0x1000-0x1FFF spans ramFirst to ramFirst + 0xFFF.
  DWORD ramLast = ramFirst + (compared.blockEnd - compared.blockStart);
  // The RAM checksum adds the shown-address offset itself in offset mode.
  if (m_mcuInfo.offsetDumpView == 1) {
    ramFirst = RamToShown(ramFirst, m_mcuInfo.ramOffsetDiff1);
    ramLast = RamToShown(ramLast, m_mcuInfo.ramOffsetDiff1);
  }
  const bool crc = type == kHiSpeedCrc;
  DWORD sum = 0;
  // Only the CRC type starts from 0xFFFF with the CRC sum type; the others add bytes from 0. The
  // casts below keep the low 16 bits for the CRC and complement forms, while the checksum forms
  // receive the full value.
  if (!m_link.RamChecksum(ramFirst, ramLast, crc ? kCrcStart : 0, crc ? kRamSumCrc : kRamSumBytes,
                          sum, false))
    return false;
  bool ok = false;
  switch (type) {
    case kHiSpeedCrc:
      compared.crcExpected = static_cast<WORD>(sum);
      ok = m_link.VerifyCrcSum(compared);
      break;
    case kHiSpeedComplement:
      compared.complementSumExpected = static_cast<WORD>(sum);
      ok = m_link.VerifyComplementSum(compared);
      break;
    case kHiSpeedAllBlock:
      compared.checksumExpected = sum;
      ok = m_link.VerifyAllBlockChecksum(compared);
      break;
    default:
      compared.checksumExpected = sum;
      ok = m_link.VerifyChecksum(compared);
      break;
  }
  // Copied back on failure as well, since the log line formatted from params shows the sums and
  // the defect address.
  params.crcRead = compared.crcRead;
  params.crcExpected = compared.crcExpected;
  params.checksumRead = compared.checksumRead;
  params.checksumExpected = compared.checksumExpected;
  params.complementSumRead = compared.complementSumRead;
  params.complementSumExpected = compared.complementSumExpected;
  params.defectAddress = compared.defectAddress;
  params.defectFlashData = compared.defectFlashData;
  params.defectRamData = compared.defectRamData;
  params.elapsedSeconds = compared.elapsedSeconds;
  return ok;
}

// Finishes a program or verify that prepared the device itself: optional checksum, optional read
// protection, the closing entry, then optionally T_RESET to Hi-Z. Each step needs the success of
// the one before, and the entry is attempted on every path.
bool CWinKVZDoc::WalkTail_(CommandParams& params, WORD code, bool result, bool log) {
  const int area = params.area;
  bool entryEnded = false;
  if (result && (params.options & kOptionChecksumProgram)) {
    const CMcuDevice device = m_mcuInfo.GetDevice(m_mcuInfo.selectedDevice);
    result = m_link.ChecksumProgram(device.checkSumProgramAddress, params.rangeStart,
                                    params.rangeEnd, m_operationSum_, area);
    if (log) OutputLogMessage(true);
  }
  if (result && (params.options & kOptionReadProtectWrite)) result = WriteReadProtect(log);
  if (result) {
    // entryEnded records that the close succeeded. If SetTResetHiZ then fails, the entry is not
    // closed a second time; if the entry itself failed, it is tried once more below with the first
    // report kept.
    result = entryEnded = m_link.EntryForOperation(code, area);
    if (result && (params.options & kOptionTResetHiZ)) {
      result = m_link.SetTResetHiZ();
      if (log) OutputLogMessage(true);
    }
  }
  if (!result && !entryEnded) EndEntryKeepingReport_(code, area);
  return result;
}

// Sends a single blank check from start to end, unlike Walk_, which sends one per block. The block
// list still decides whether the start is allowed, and its first entry supplies the pins, voltages
// and RAM address for the whole range.
bool CWinKVZDoc::BlankAllBlocks(CommandParams& params, DWORD start, DWORD end, bool prepare,
                                bool log, BYTE blankType) {
  const int area = params.area;
  SelectUnitAndAlgorithm(params, kOpBlank);
  std::vector<BlockCommand> list;
  if (!m_link.CheckWriteUnitRange(start, end, params.accessUnit, kOpBlank, area) ||
      !BlockList_(start, end, kOpBlank, area, list)) {
    if (log) {
      m_pLogMessage->FormatBlankCheck(m_link.m_status, m_mcuInfo, params, false);
      OutputLogMessage(true);
    }
    return false;
  }
  params.blockCount = static_cast<int>(list.size());

  WaitCursorScope cursor(m_ui.waitCursor);
  bool running = IsStatusSuccess(m_link.m_status);  // as the walk above
  if (prepare) running = m_link.PrepareDevice(list.front(), kOpBlank);
  const BlockCommand& first = list.front();
  params.blockStart = start;
  params.blockEnd = end;
  params.blockRamAddress = first.ramAddress;
  params.blockMapAddress = first.ramAddress + m_mcuInfo.GetMapRamAddress(m_mcuInfo.selectedDevice);
  params.blockPosition = 0;
  // One command covers everything, so nothing is left to come, however many areas the list holds.
  params.blockCount = 0;
  params.writeUnit = 0;
  // Each step is skipped after a failure, so the status that the log line formats below is that of
  // the step that failed.
  if (running) running = m_link.PrepareBlockCommand(first);
  if (running) running = m_link.BlankCheck(params, BlankTypeByte(blankType));
  if (log) {
    m_pLogMessage->FormatBlankCheck(m_link.m_status, m_mcuInfo, params, true);
    OutputLogMessage(true);
    ClearResultFields(params);
  }
  // Without prepare the entry stays as it is for the caller to close.
  if (prepare) {
    if (running) running = m_link.EntryForOperation(kOpBlank, area);
    else EndEntryKeepingReport_(kOpBlank, area);
  }
  CountCommand(COUNT_BLANK, running ? 1 : 0);
  return running;
}

// ---- Explicit-algorithm forms ----

bool CWinKVZDoc::DebugRead(DebugCommandParams& params, bool) {
  // The explicit forms pass the caller's values straight to the link: no SelectUnitAndAlgorithm,
  // no block list, no operation count. The log line is written for success and failure alike.
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.DebugRead(params);
  OutputLogMessage(true);
  // Only a successful read refreshes the views, which show the RAM image it filled.
  if (ok) UpdateAllViews(HINT_RAM_CHANGED);
  return ok;
}

bool CWinKVZDoc::DebugBlank(DebugCommandParams& params, bool) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.DebugBlankCheck(params);
  OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::DebugVerify(DebugCommandParams& params, bool) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.DebugVerify(params);
  OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::DebugProgram(DebugCommandParams& params, bool) {
  // No completion sound and no tail follow here, in contrast to Program.
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.DebugProgram(params);
  OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::DebugBlockSet(DebugBitSetParams& params, bool) {
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.DebugBlockSet(params);
  OutputLogMessage(true);
  return ok;
}

bool CWinKVZDoc::DebugBpSet(DebugBitSetParams& params, bool) {
  // As with the other explicit forms except the read, a failure shows only in the log line and the
  // result; no view is refreshed.
  WaitCursorScope cursor(m_ui.waitCursor);
  const bool ok = m_link.DebugBpBitSet(params);
  OutputLogMessage(true);
  return ok;
}
