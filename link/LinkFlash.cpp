// Read, sum read, blank check, verify, program and block set: one flash
// command (0x82, 0x83, 0x84, 0x8E) for the document's current block, with
// the data sums, the defect details and the expected-sum comparisons. The
// document walks the blocks, prepares the device and logs the results.
#include <cstdint>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "link/LinkCommon.h"
#include "link/LinkHost.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"

namespace {

using link_detail::Finish;
using link_detail::Receive;
using link_detail::Stopwatch;

constexpr BYTE kReadType = 0x00;
constexpr BYTE kSumType = 0x01;
constexpr BYTE kBlankType = 0x10;
constexpr BYTE kVerifyType = 0x20;
constexpr BYTE kProgramType = 0x00;
constexpr BYTE kZeroWriteType = 0x80;

constexpr WORD kOpRead = 0x8200;
constexpr WORD kOpBlank = 0x8210;
constexpr WORD kOpVerify = 0x8220;
constexpr WORD kOpProgram = 0x83;

// Reply fields (character position, digits).
constexpr std::size_t kDefectAddressAt = 11;  // 8
constexpr std::size_t kDefectRamAt = 19;      // 4
constexpr std::size_t kDefectFlashAt = 23;    // 4
constexpr std::size_t kSumLowAt = 27;         // 4
constexpr std::size_t kSumHighAt = 31;        // 4
constexpr std::size_t kCrcAt = 11;            // 4
constexpr std::size_t kLockStatusAt = 11;     // 2

// The common entry guard: a status word that is not 0 refuses the command.
bool Refused(CProgrammerLink& link) {
  if (link.m_status == 0) return false;
  theLogMessage.FormatError(link.m_status);
  return true;
}

// end - start + 1; a range ending below its start is a parameter error.
bool RangeLength(CProgrammerLink& link, DWORD start, DWORD end, DWORD& length) {
  if (end < start) {
    link.m_status = kStatusEndBelowStart;
    return false;
  }
  length = end - start + 1;
  return true;
}

// The 32-bit data sum of a good reply: low word at 27, high word at 31.
bool ReadDataSum(CProgrammerLink& link, DWORD& sum, DWORD* lowWord = nullptr) {
  DWORD low = 0, high = 0;
  if (!link.GetReplyField(kSumLowAt, 4, low) || !link.GetReplyField(kSumHighAt, 4, high))
    return false;
  sum = high << 16 | low;
  if (lowWord) *lowWord = low;
  return true;
}

// A field of the last reply into `out`, left alone when the reply lacks it.
template <class T>
void TakeField(CProgrammerLink& link, std::size_t position, std::size_t digits, T& out) {
  DWORD value = 0;
  if (link.HasReplyField(position, digits) && link.GetReplyField(position, digits, value))
    out = static_cast<T>(value);
}

// The defect details of a failed reply: address and flash data, and the RAM
// data when the caller keeps it.
template <class Record>
void TakeDefect(CProgrammerLink& link, Record& record, bool withRam) {
  TakeField(link, kDefectAddressAt, 8, record.defectAddress);
  if (withRam) TakeField(link, kDefectRamAt, 4, record.defectRamData);
  TakeField(link, kDefectFlashAt, 4, record.defectFlashData);
}

// The expected-sum check of the script's SUM VERIFY: 0x5E00 when `sum`
// differs from the expected value, whatever the status word held.
void CompareExpectedSum(CProgrammerLink& link, DWORD sum) {
  const CMcuInfo& info = link.Info();
  if (info.sumVerifyPending && sum != static_cast<DWORD>(info.sumVerifyValue))
    link.m_status = kStatusSumMismatch;
}

// What one flash command kind sends and keeps.
struct FlashKind {
  bool program;      // 0x83, else 0x82
  BYTE type;         // type byte of 0x82 (0x83 chooses by the zero-write flag)
  WORD operation;    // code of the per-command device values
  bool sums;         // the reply carries a data sum
  DWORD defectStatus;  // a status of the class whose reply carries defect details (0 none)
  bool defectRam;    // ... with the RAM data
};

constexpr FlashKind kRead{false, kReadType, kOpRead, true, 0, false};
constexpr FlashKind kBlank{false, kBlankType, kOpBlank, false, kStatusBlankDefect, false};
constexpr FlashKind kVerify{false, kVerifyType, kOpVerify, true, kStatusVerifyDefect, true};
constexpr FlashKind kProgram{true, kProgramType, kOpProgram, true, kStatusProgramDefect, true};

bool SendFlashPacket(CProgrammerLink& link, const FlashKind& kind, const CommandParams& params,
                     DWORD start, DWORD length, DWORD algorithm) {
  if (kind.program) {
    const BYTE type = params.zeroWrite == 1 ? kZeroWriteType : kProgramType;
    return link.PacketProgram(type, start, params.blockRamAddress, length, algorithm,
                              params.blockMapAddress);
  }
  return link.PacketFlashRead(kind.type, start, params.blockRamAddress, length, algorithm,
                              params.blockMapAddress);
}

// The block forms: one packet per piece of the current block split by the
// write unit; the RAM and map addresses move on by every piece done.
bool SendPieces(CProgrammerLink& link, CommandParams& params, const FlashKind& kind) {
  if (Refused(link)) return false;
  DWORD length = 0;
  if (!RangeLength(link, params.blockStart, params.blockEnd, length)) return Finish(link);
  std::vector<UnitPiece> pieces;
  link.Info().SplitRangeByUnit(params.blockStart, params.blockEnd, kind.operation, params.area,
                               params.writeUnit, pieces);
  if (pieces.empty()) {
    link.m_status = kStatusEndBelowStart;
    return Finish(link);
  }
  link.SetTimeouts(0, 0, kind.program ? CProgrammerLink::kTimeoutProgram
                                      : CProgrammerLink::kTimeoutFlashRead, 0, 0);
  const Stopwatch watch;
  for (const UnitPiece& piece : pieces) {
    const DWORD pieceLength = piece.end - piece.start + 1;
    if (!Receive(link, SendFlashPacket(link, kind, params, piece.start, pieceLength,
                                       piece.algorithm & 0xFF))) {
      if (kind.defectStatus && HasStatusClass(link.m_status, kind.defectStatus))
        TakeDefect(link, params, kind.defectRam);
      break;
    }
    if (kind.sums) {
      DWORD sum = 0;
      if (!ReadDataSum(link, sum)) break;
      params.dataSum += sum;
      link.m_lastResult = params.dataSum;
    }
    params.blockRamAddress += pieceLength;
    params.blockMapAddress += pieceLength;
  }
  params.elapsedSeconds += watch.Seconds();
  return Finish(link);
}

// The explicit-algorithm forms: one command of the kind over the record's
// range with the record's own RAM and map addresses and algorithm. The data
// sum of a good reply, or the defect details of a failed one, go into the
// record; the program form also checks the expected sum of SUM VERIFY. The
// result text is composed whatever happened.
bool SendDebugFlash(CProgrammerLink& link, const FlashKind& kind, DebugCommandParams& params,
                    void (CLogMessage::*format)(DWORD, const CMcuInfo&, DebugCommandParams&)) {
  DWORD length = 0;
  const bool sends = link.m_status == 0 && RangeLength(link, params.start, params.end, length);
  if (sends) {
    link.SetTimeouts(0, 0, kind.program ? CProgrammerLink::kTimeoutProgram
                                        : CProgrammerLink::kTimeoutFlashRead, 0, 0);
    const Stopwatch watch;
    const bool sent =
        kind.program ? link.PacketProgram(kProgramType, params.start, params.ramAddress, length,
                                          params.algorithm, params.mapAddress)
                     : link.PacketFlashRead(kind.type, params.start, params.ramAddress, length,
                                            params.algorithm, params.mapAddress);
    DWORD sum = 0, replyLowWord = 0;  // 0 without a good reply
    if (Receive(link, sent)) {
      if (kind.sums && ReadDataSum(link, sum, &replyLowWord)) {
        params.dataSum = sum;
        link.m_lastResult = sum;
      }
    } else if (kind.defectStatus && HasStatusClass(link.m_status, kind.defectStatus)) {
      TakeDefect(link, params, kind.defectRam);
    }
    params.elapsedSeconds = watch.Seconds();
    if (kind.program) CompareExpectedSum(link, replyLowWord);
  }
  (theLogMessage.*format)(link.m_status, link.Info(), params);
  return sends && IsStatusSuccess(link.m_status);
}

}  // namespace

// ---- Single forms ----

bool CProgrammerLink::ReadDevice(CommandParams& params) {
  if (Refused(*this)) return false;
  DWORD length = 0;
  if (!RangeLength(*this, params.blockStart, params.blockEnd, length)) return Finish(*this);
  SetTimeouts(0, 0, kTimeoutFlashRead, 0, 0);
  const Stopwatch watch;
  if (Receive(*this, SendFlashPacket(*this, kRead, params, params.blockStart, length,
                                     params.algorithm))) {
    DWORD sum = 0;
    if (ReadDataSum(*this, sum)) {
      params.dataSum += sum;
      m_lastResult = params.dataSum;
    }
  }
  params.elapsedSeconds += watch.Seconds();
  return Finish(*this);
}

bool CProgrammerLink::SumRead(CommandParams& params) {
  if (m_status != 0) {
    theLogMessage.FormatSumRead(m_status, Info(), 0, 0);
    return false;
  }
  DWORD length = 0;
  DWORD sum = 0;
  int seconds = 0;
  if (RangeLength(*this, params.blockStart, params.blockEnd, length)) {
    SetTimeouts(0, 0, kTimeoutFlashRead, 0, 0);
    const Stopwatch watch;
    if (Receive(*this, PacketFlashRead(kSumType, params.blockStart, params.blockRamAddress,
                                       length, params.algorithm, params.blockMapAddress)) &&
        ReadDataSum(*this, sum))
      m_lastResult = sum;
    seconds = watch.Seconds();
  }
  theLogMessage.FormatSumRead(m_status, Info(), sum, seconds);
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::BlankCheck(CommandParams& params, BYTE blankType) {
  if (Refused(*this)) return false;
  DWORD length = 0;
  if (!RangeLength(*this, params.blockStart, params.blockEnd, length)) return Finish(*this);
  SetTimeouts(0, 0, kTimeoutFlashRead, 0, 0);
  const Stopwatch watch;
  if (!Receive(*this, PacketFlashRead(blankType, params.blockStart, params.blockRamAddress, length,
                                      params.algorithm, params.blockMapAddress)) &&
      HasStatusClass(m_status, kStatusBlankDefect))
    TakeDefect(*this, params, false);
  params.elapsedSeconds += watch.Seconds();
  return Finish(*this);
}

bool CProgrammerLink::Verify(CommandParams& params) {
  if (Refused(*this)) return false;
  DWORD length = 0;
  if (!RangeLength(*this, params.blockStart, params.blockEnd, length)) return Finish(*this);
  SetTimeouts(0, 0, kTimeoutFlashRead, 0, 0);
  const Stopwatch watch;
  if (Receive(*this, SendFlashPacket(*this, kVerify, params, params.blockStart, length,
                                     params.algorithm))) {
    DWORD sum = 0;
    if (ReadDataSum(*this, sum)) {
      params.dataSum += sum;
      m_lastResult = params.dataSum;
    }
  } else if (HasStatusClass(m_status, kStatusVerifyDefect)) {
    TakeDefect(*this, params, true);
  }
  params.elapsedSeconds += watch.Seconds();
  const bool allBits = Info().dwordChecksum == 1;
  CompareExpectedSum(*this, allBits ? params.dataSum : params.dataSum & 0xFFFF);
  return Finish(*this);
}

bool CProgrammerLink::Program(CommandParams& params) {
  if (Refused(*this)) return false;
  DWORD length = 0;
  if (!RangeLength(*this, params.blockStart, params.blockEnd, length)) return Finish(*this);
  SetTimeouts(0, 0, kTimeoutProgram, 0, 0);
  const Stopwatch watch;
  DWORD replyLowWord = 0;  // 0 without a good reply
  if (Receive(*this, SendFlashPacket(*this, kProgram, params, params.blockStart, length,
                                     params.algorithm))) {
    DWORD sum = 0;
    if (ReadDataSum(*this, sum, &replyLowWord)) {
      params.dataSum += sum;
      m_lastResult = params.dataSum;
    }
  } else if (HasStatusClass(m_status, kStatusProgramDefect) ||
             HasStatusClass(m_status, kStatusGenericBootError)) {
    TakeDefect(*this, params, true);
  }
  params.elapsedSeconds += watch.Seconds();
  CompareExpectedSum(*this, replyLowWord);
  return Finish(*this);
}

// ---- Block forms ----

bool CProgrammerLink::ReadDeviceBlocks(CommandParams& params) {
  return SendPieces(*this, params, kRead);
}

bool CProgrammerLink::BlankCheckBlocks(CommandParams& params) {
  return SendPieces(*this, params, kBlank);
}

bool CProgrammerLink::VerifyBlocks(CommandParams& params) {
  return SendPieces(*this, params, kVerify);
}

bool CProgrammerLink::ProgramBlocks(CommandParams& params) {
  return SendPieces(*this, params, kProgram);
}

// ---- Explicit-algorithm forms ----

bool CProgrammerLink::DebugRead(DebugCommandParams& params) {
  return SendDebugFlash(*this, kRead, params, &CLogMessage::FormatDebugRead);
}

bool CProgrammerLink::DebugBlankCheck(DebugCommandParams& params) {
  return SendDebugFlash(*this, kBlank, params, &CLogMessage::FormatDebugBlankCheck);
}

bool CProgrammerLink::DebugVerify(DebugCommandParams& params) {
  return SendDebugFlash(*this, kVerify, params, &CLogMessage::FormatDebugVerify);
}

bool CProgrammerLink::DebugProgram(DebugCommandParams& params) {
  return SendDebugFlash(*this, kProgram, params, &CLogMessage::FormatDebugProgram);
}

// ---- Device-side sums ----

bool CProgrammerLink::VerifyCrcSum(CommandParams& params) {
  if (Refused(*this)) return false;
  DWORD length = 0;
  if (!RangeLength(*this, params.rangeStart, params.rangeEnd, length)) return Finish(*this);
  SetTimeouts(0, 0, kTimeoutCrcVerify, 0, 0);
  const Stopwatch watch;
  DWORD crc = 0;
  if (Receive(*this, PacketCrcSumRead(params.rangeStart, length, params.algorithm)) &&
      GetReplyField(kCrcAt, 4, crc)) {
    params.crcRead = static_cast<WORD>(crc);
    if (params.crcRead != params.crcExpected) m_status = kStatusCrcMismatch;
  }
  params.elapsedSeconds += watch.Seconds();
  return Finish(*this);
}

bool CProgrammerLink::VerifyChecksum(CommandParams& params) {
  if (Refused(*this)) return false;
  DWORD length = 0;
  if (!RangeLength(*this, params.rangeStart, params.rangeEnd, length)) return Finish(*this);
  SetTimeouts(0, 0, kTimeoutFlashRead, 0, 0);
  const Stopwatch watch;
  DWORD sum = 0;
  if (Receive(*this, PacketFlashRead(kSumType, params.rangeStart, params.blockRamAddress, length,
                                     params.algorithm, params.blockMapAddress)) &&
      ReadDataSum(*this, sum)) {
    params.checksumRead = sum;
    if (params.checksumRead != params.checksumExpected) m_status = kStatusChecksumMismatch;
  }
  params.elapsedSeconds += watch.Seconds();
  return Finish(*this);
}

bool CProgrammerLink::VerifyAllBlockChecksum(CommandParams& params) {
  return VerifyChecksum(params);
}

bool CProgrammerLink::VerifyComplementSum(CommandParams& params) {
  if (Refused(*this)) return false;
  DWORD length = 0;
  if (!RangeLength(*this, params.blockStart, params.blockEnd, length)) return Finish(*this);
  SetTimeouts(0, 0, kTimeoutFlashRead, 0, 0);
  const Stopwatch watch;
  DWORD sum = 0, low = 0;
  if (Receive(*this, PacketFlashRead(kVerifyType, params.blockStart, params.blockRamAddress,
                                     length, params.algorithm, params.blockMapAddress))) {
    if (ReadDataSum(*this, sum, &low)) {
      params.complementSumRead = static_cast<WORD>(low);
      if (params.complementSumRead != params.complementSumExpected)
        m_status = kStatusComplementSumMismatch;
    }
  } else if (HasStatusClass(m_status, kStatusVerifyDefect)) {
    TakeDefect(*this, params, true);
  }
  params.elapsedSeconds += watch.Seconds();
  return Finish(*this);
}

bool CProgrammerLink::SumReadRange(DWORD first, DWORD last, int area, DWORD) {
  if (Refused(*this)) return false;
  DWORD length = 0;
  if (!RangeLength(*this, first, last, length)) return Finish(*this);
  const CMcuDevice device = Selected();
  const CMcuCommand& read = area == 1 ? device.readBoot : device.readNormal;
  if ((read.vdd != 0 || read.vpp != 0) && !SetOutputVoltage(read.vdd, read.vpp, false))
    return Finish(*this);
  SetTimeouts(0, 0, kTimeoutFlashRead, 0, 0);
  DWORD sum = 0;
  if (Receive(*this, PacketFlashRead(kSumType, first, 0, length, read.algorithm, 0)) &&
      ReadDataSum(*this, sum))
    m_lastResult = sum;
  return Finish(*this);
}

// ---- Lock bits ----

bool CProgrammerLink::BlockSet(DWORD blockAddress, int mode, const std::string& description,
                               int area) {
  if (m_status != 0) {
    theLogMessage.FormatBlockSet(m_status, Info(), area, mode, description, 0, 0);
    return false;
  }
  const CMcuInfo& info = Info();
  const DWORD algorithm = area == 1 ? info.GetBlockSetBootAlgorithm(info.selectedDevice)
                                    : info.GetBlockSetNormalAlgorithm(info.selectedDevice);
  SetTimeouts(0, 0, kTimeoutBlockSet, 0, 0);
  const Stopwatch watch;
  DWORD lock = 0;
  if (Receive(*this, PacketBlockSet(static_cast<DWORD>(mode), blockAddress, algorithm)) &&
      GetReplyField(kLockStatusAt, 2, lock))
    m_lockStatus = static_cast<int>(lock);
  theLogMessage.FormatBlockSet(m_status, Info(), area, mode, description,
                               static_cast<DWORD>(m_lockStatus), watch.Seconds());
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::ReportDeviceMacro(DWORD start, DWORD end, int area, int seconds) {
  theLogMessage.FormatDeviceMacro(m_status, start, end, area, seconds);
  return IsStatusSuccess(m_status);
}
