// Programmer-RAM commands 0x30 to 0x36 and the firmware program 0x53.
//
// Common road: reply time-out; the RAM offset in offset mode; the range
// check (nothing is sent when it fails); the packet and its reply; the
// result text with the caller's own addresses. Elapsed times are whole
// seconds from before the packet to after the reply.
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

using link_detail::Failed;
using link_detail::Receive;
using link_detail::SecondsSince;

// RamClearRange sends the ordinary fill packet with this word; clearing a range has no packet of
// its own here.
constexpr DWORD kClearData = 0xFFFF;

// The high plane of a two-plane device and how a data word is split.
struct Planes {
  // Distance from a low-plane address to its partner in the high plane, added to start and end
  // alike.
  DWORD offset;
  DWORD lowMask;
  DWORD highMask;
  // Where the high plane's bits begin in the data word. It equals the width of lowMask, so the two
  // parts never overlap.
  unsigned shift;
};
// Nine data bits: 0x1A5 splits into 0xA5 in the low plane and 0x01 in the high plane.
constexpr Planes k720Planes{0x1000, 0xFF, 0x01, 8};
// Ten data bits, five in each plane: 0x2B3 splits into 0x13 low and 0x15 high.
constexpr Planes k4500Planes{0x4000, 0x1F, 0x1F, 5};
const Planes& PlanesOf(bool series720) { return series720 ? k720Planes : k4500Planes; }

// The RAM offset difference in offset mode, else 0 (added with wrap-around).
DWORD OffsetDiff(const CProgrammerLink& link) {
  const CMcuInfo& info = link.Info();
  // A negative difference works through the wrap: -0x1000 becomes 0xFFFFF000, and 0x3000 plus that
  // is 0x2000. RamFind subtracts the same value to get back to the caller's address.
  return info.offsetDumpView == 1 ? static_cast<DWORD>(info.ramOffsetDiff1) : 0;
}

// Both ends count, so 0x100 to 0x1FF gives 0x100. The order of the two has to hold already,
// because an end further below start wraps to a huge count.
DWORD LengthOf(DWORD start, DWORD end) { return end - start + 1; }

// 0x32/01 of n bytes at the (offset) start, the data phase into n + 1
// cells and the closing reply. Every failure after the frame went out
// leaves the USB device closed.
bool ReadPhase(CProgrammerLink& link, DWORD start, DWORD n, WORD* cells, bool usbPause) {
  ILinkTransport& transport = link.Transport();
  // Tested before the frame goes out, since a refusal later would leave the programmer in a data
  // phase nobody reads. USB is bounded by its pipe read buffer; RS-232C returns the largest DWORD
  // and so never refuses here.
  if (n > transport.MaxRamRead()) {
    link.m_status = kStatusEndBelowStart;  // more than one pipe read carries
    return false;
  }
  if (!link.PacketBeginRamRead(start, n)) return false;
  std::string reply;
  // The USB device must stay open after this reply, because the data phase runs over the pipes of
  // the same exchange.
  if (!link.ReceiveReply(reply, false)) {
    transport.CloseExchange();
    return false;
  }
  // Over RS-232C this writes the ACK byte; over USB nothing is sent and there is at most a short
  // pause.
  if (!transport.StartRamRead(usbPause)) return false;
  // The cell after the last one is set to 0, hence n + 1 cells. When the read fails, all n + 1 are
  // zeroed, so the caller finds no partial data.
  if (!transport.ReceiveRamData(cells, n)) {
    transport.CloseExchange();
    return false;
  }
  // Closes the USB device whether the reply is good or bad, and its status becomes the result of
  // the whole read.
  return link.ReceiveReply(reply, true);
}

}  // namespace

// ---- Sums ----

bool CProgrammerLink::RamChecksum(DWORD start, DWORD end, DWORD data, BYTE sumType, DWORD& sum,
                                  bool log) {
  SetTimeouts(0, 0, kTimeoutRamChecksum, 0, 0);
  // The shifted addresses serve the check and the packet; start and end stay as they are for the
  // result text.
  const DWORD diff = OffsetDiff(*this);
  const DWORD s = start + diff, e = end + diff;
  // Types 2 and 3 have an address cap of their own. The other types go to CheckRamRange as its
  // access type, so type 1 also demands an even start and an odd end.
  const bool inRange = (sumType == 2 || sumType == 3) ? CheckSeriesRamRange(sumType, s, e)
                                                      : CheckRamRange(sumType, s, e);
  int seconds = 0;
  if (inRange) {
    const std::int64_t started = platform::Seconds();
    DWORD low = 0, high = 0;
    // The data word goes out for type 4 alone, otherwise 0. The reply holds the low word at 11 and
    // the high word at 15: 5678 and then 1234 make 0x12345678. The caller's sum changes only when
    // both fields were read.
    if (Receive(*this, PacketRamChecksum(sumType, s, LengthOf(s, e), sumType == 4 ? data : 0)) &&
        GetReplyField(11, 4, low) && GetReplyField(15, 4, high))
      sum = high << 16 | low;
    seconds = SecondsSince(started);
  }
  if (log)
    theLogMessage.FormatChecksum(sumType, m_status, Info(), sum, start, end, seconds);
  else if (!IsStatusSuccess(m_status))
    Failed(*this);
  // The status word decides, as it covers a refused range as well as a failed exchange.
  return IsStatusSuccess(m_status);
}

// ---- Copy and move ----

namespace {

// The one body of RamCopy and RamMove, which differ in the packet and the result text. A refused
// request still gets its text, with 0 seconds.
bool CopyOrMove(CProgrammerLink& link, bool move, DWORD sourceStart, DWORD sourceEnd,
                DWORD destination) {
  link.SetTimeouts(0, 0, CProgrammerLink::kTimeoutRamCopy, 0, 0);
  const DWORD diff = OffsetDiff(link);
  const DWORD s = sourceStart + diff, e = sourceEnd + diff, d = destination + diff;
  const DWORD lastUsable = link.Info().ramDataEnd;
  int seconds = 0;
  // Access type 0 asks for no even or odd address, so a single cell may be copied.
  bool ok = link.CheckRamRange(0, s, e);
  // The last usable address itself is refused as a destination too, before the room is counted.
  if (ok && d >= lastUsable) {
    link.m_status = kStatusEndBelowStart;
    ok = false;
  }
  // Runs after the range check, because the length is meaningful only for an ordered source range.
  if (ok) ok = link.CheckRamRoom(LengthOf(s, e), d);
  if (ok) {
    const std::int64_t started = platform::Seconds();
    const DWORD n = LengthOf(s, e);
    // The result is not kept: the outcome is in link.m_status, which both the text and the return
    // value read.
    Receive(link, move ? link.PacketRamMove(s, d, n) : link.PacketRamCopy(s, d, n));
    seconds = SecondsSince(started);
  }
  if (move)
    theLogMessage.FormatRamMove(link.m_status, link.Info(), sourceStart, sourceEnd, destination,
                                seconds);
  else
    theLogMessage.FormatRamCopy(link.m_status, link.Info(), sourceStart, sourceEnd, destination,
                                seconds);
  return IsStatusSuccess(link.m_status);
}

}  // namespace

bool CProgrammerLink::RamCopy(DWORD sourceStart, DWORD sourceEnd, DWORD destination) {
  return CopyOrMove(*this, false, sourceStart, sourceEnd, destination);
}

bool CProgrammerLink::RamMove(DWORD sourceStart, DWORD sourceEnd, DWORD destination) {
  return CopyOrMove(*this, true, sourceStart, sourceEnd, destination);
}

// ---- Bulk transfers ----

bool CProgrammerLink::BeginRamWrite(DWORD start, DWORD length, bool check) {
  // A length of 0 does not pass this check: at start 0x100 the end becomes 0xFF, which is below
  // the start. Addresses are used as given, without the offset difference.
  if (check && !CheckRamRange(0, start, start + length - 1)) return Failed(*this);
  SetTimeouts(0, 0, kTimeoutRamTransfer, 0, 0);
  if (!PacketBeginRamWrite(start, length)) {
    // After a line failure the programmer may have taken the command and be waiting for data. The
    // mark makes the next RS-232C frame wait until that phase has run out; without it the frame
    // could be swallowed as data.
    if (IsLineFailure(m_status)) MarkDataPhaseOpen();
    return Failed(*this);
  }
  std::string reply;
  if (!ReceiveReply(reply, false)) {
    // A status outside classes 0xB0 to 0xB7 is the programmer's own answer, so no data phase is
    // marked open for it.
    if (IsLineFailure(m_status)) MarkDataPhaseOpen();
    Transport().CloseExchange();
    return Failed(*this);
  }
  return true;  // the caller's data phase follows; USB stays open
}

bool CProgrammerLink::BeginRamRead(DWORD start, DWORD length, bool streamed) {
  SetTimeouts(0, 0, kTimeoutRamTransfer, 0, 0);
  if (streamed) {
    // The data follows the frame at once, without a reply.
    if (!PacketStreamRamRead(start, length)) {
      m_status = kStatusSetupFailed;
      return Failed(*this);
    }
    // No reply comes here to set the status word, so a value left from an earlier command has to
    // be cleared.
    m_status = 0;
    return true;
  }
  if (!PacketBeginRamRead(start, length)) return Failed(*this);
  std::string reply;
  if (!ReceiveReply(reply, false)) {
    Transport().CloseExchange();
    return Failed(*this);
  }
  // The device is still open: the caller takes the cells and then the closing reply.
  return true;
}

bool CProgrammerLink::ReadRamData(DWORD start, DWORD end, WORD* cells) {
  SetTimeouts(0, 0, kTimeoutRamTransfer, 0, 0);
  // Tests and sends the addresses as they come; the offset difference is applied in ReadMemory,
  // not here.
  if (!CheckRamRange(0, start, end)) return Failed(*this);
  // The caller's buffer needs one cell more than the range has, for the closing 0.
  return ReadPhase(*this, start, LengthOf(start, end), cells, false) || Failed(*this);
}

bool CProgrammerLink::ReadRamDataTwoPlanes(DWORD start, DWORD end, WORD* words, bool series720) {
  const Planes& planes = PlanesOf(series720);
  // The range first: it bounds the plane buffers.
  if (!CheckRamRange(0, start, end)) return Failed(*this);
  const DWORD n = LengthOf(start, end);
  // One cell more than the range, as ReadPhase writes a 0 behind the data. Widening n first keeps
  // the addition from wrapping.
  std::vector<WORD> low(std::size_t{n} + 1), high(std::size_t{n} + 1);
  // ReadRamData has already reported its failure, so nothing is added here. The caller's words
  // stay untouched until both planes are in.
  if (!ReadRamData(start, end, low.data())) return false;
  if (!ReadRamData(start + planes.offset, end + planes.offset, high.data())) return false;
  // Fills exactly n words, without a closing 0. Bits of a cell outside its plane's mask are
  // dropped before the parts are joined.
  for (DWORD i = 0; i < n; ++i)
    words[i] = static_cast<WORD>((low[i] & planes.lowMask) |
                                 (high[i] & planes.highMask) << planes.shift);
  return true;
}

bool CProgrammerLink::ReadMemory(DWORD start, DWORD end, WORD* cells, BYTE type) {
  SetTimeouts(0, 0, kTimeoutReadMemory, 0, 0);
  const DWORD diff = OffsetDiff(*this);
  const DWORD s = start + diff, e = end + diff;
  if (!CheckRamRange(type, s, e)) return Failed(*this);
  // Asks for the pause before the USB pipe read, which ReadRamData does not.
  return ReadPhase(*this, s, LengthOf(s, e), cells, true) || Failed(*this);
}

// ---- Clear, find, fill, exchange, memory write ----

bool CProgrammerLink::RamClear(DWORD mode) {
  SetTimeouts(0, 0, kTimeoutRamClear, 0, 0);
  int seconds = 0;
  // The mode has to fit one byte. A wider one is not sent, yet the result text is still written
  // with 0 seconds.
  if (mode > 0xFF) {
    m_status = kStatusDataTooWide;
  } else {
    const std::int64_t started = platform::Seconds();
    Receive(*this, PacketRamClear(mode));
    seconds = SecondsSince(started);
  }
  theLogMessage.FormatRamClear(m_status, Info(), seconds);
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::RamClearRange(DWORD start, DWORD end, BYTE type) {
  SetTimeouts(0, 0, kTimeoutRamClearRange, 0, 0);
  const std::int64_t started = platform::Seconds();
  // The range goes out as given, so the caller has to pass ordered addresses that are valid for
  // the programmer.
  Receive(*this, PacketRamFill(type, start, LengthOf(start, end), kClearData));
  theLogMessage.FormatRamClear(m_status, Info(), SecondsSince(started));
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::RamFind(DWORD start, DWORD end, DWORD data, BYTE type, DWORD* found) {
  SetTimeouts(0, 0, kTimeoutRamFind, 0, 0);
  const DWORD diff = OffsetDiff(*this);
  const DWORD s = start + diff, e = end + diff;
  // Stays 0 for the result text when the range is refused or no address comes back.
  DWORD address = 0;
  int seconds = 0;
  if (CheckRamRange(type, s, e)) {
    const std::int64_t started = platform::Seconds();
    DWORD at = 0;
    // The search word is cut to 16 bits for the packet, while the text shows the data as the
    // caller gave it.
    if (Receive(*this, PacketRamFind(type, s, LengthOf(s, e), data & 0xFFFF)) &&
        GetReplyField(11, 8, at)) {
      // Back to the caller's view: with a difference of 0x1000, a hit reported at 0x3010 is
      // address 0x2010.
      address = at - diff;
      // A caller that wants only the status may pass null; without a hit the target keeps its old
      // value.
      if (found) *found = address;
    }
    seconds = SecondsSince(started);
  }
  theLogMessage.FormatRamFind(type, m_status, Info(), start, end, data, address, seconds);
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::RamFill(DWORD start, DWORD end, DWORD data, BYTE type) {
  SetTimeouts(0, 0, kTimeoutRamFill, 0, 0);
  const DWORD diff = OffsetDiff(*this);
  const DWORD s = start + diff, e = end + diff;
  int seconds = 0;
  if (CheckRamRange(type, s, e)) {
    const std::int64_t started = platform::Seconds();
    // Data above 16 bits is cut, where WriteMemory refuses it.
    Receive(*this, PacketRamFill(type, s, LengthOf(s, e), data & 0xFFFF));
    seconds = SecondsSince(started);
  }
  theLogMessage.FormatRamFill(type, m_status, Info(), start, end, data, seconds);
  return IsStatusSuccess(m_status);
}

// Splits one word over two fills. With the 720 planes, 0x1A5 over 0x100 to 0x1FF puts 0xA5 there
// and 0x01 at 0x1100 to 0x11FF.
bool CProgrammerLink::RamFillTwoPlanes(DWORD start, DWORD end, DWORD data, BYTE type,
                                       bool series720) {
  const Planes& planes = PlanesOf(series720);
  const DWORD diff = OffsetDiff(*this);
  // Needs the shifted addresses, as RamFill will use them, while RamFill itself gets the caller's
  // and adds the difference. Adding it here as well would shift the range twice.
  if (!CheckSeriesLimits(start + diff, end + diff, data)) {
    theLogMessage.FormatRamFill(type, m_status, Info(), start, end, data, 0);
    return false;
  }
  // Taken before the first fill, so the text gives the time of both together.
  const std::int64_t started = platform::Seconds();
  // The status word carries the result of either fill.
  if (RamFill(start, end, data & planes.lowMask, type))
    (void)RamFill(start + planes.offset, end + planes.offset,
                  (data >> planes.shift) & planes.highMask, type);
  // One text for the whole fill, in place of those of the two single fills.
  theLogMessage.FormatRamFill(type, m_status, Info(), start, end, data, SecondsSince(started));
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::RamExchange(DWORD start, DWORD end) {
  SetTimeouts(0, 0, kTimeoutRamExchange, 0, 0);
  const DWORD diff = OffsetDiff(*this);
  const DWORD s = start + diff, e = end + diff;
  int seconds = 0;
  // Access type 1: the range has to consist of whole words, from an even start to an odd end.
  if (CheckRamRange(1, s, e)) {
    const std::int64_t started = platform::Seconds();
    Receive(*this, PacketRamExchange(s, LengthOf(s, e)));
    seconds = SecondsSince(started);
  }
  theLogMessage.FormatRamExchange(m_status, Info(), start, end, seconds);
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::WriteMemory(DWORD start, DWORD end, DWORD data, BYTE type) {
  SetTimeouts(0, 0, kTimeoutRamFill, 0, 0);
  // Refused rather than cut as in RamFill, so a wide value never reaches memory in part.
  if (data > 0xFFFF) {
    m_status = kStatusDataTooWide;
    return Failed(*this);
  }
  const DWORD diff = OffsetDiff(*this);
  const DWORD s = start + diff, e = end + diff;
  if (!CheckRamRange(type, s, e)) return Failed(*this);
  // Sends the same packet as RamFill but writes no result text; a failure goes through Failed.
  return Receive(*this, PacketRamFill(type, s, LengthOf(s, e), data)) || Failed(*this);
}

// ---- Firmware ----

bool CProgrammerLink::FirmwareProgram(DWORD mode) {
  SetTimeouts(0, 0, kTimeoutFirmwareProgram, 0, 0);
  int seconds = 0;
  // A mode wider than one byte sends no frame, but the exchange is still closed and the text
  // written below.
  if (mode > 0xFF) {
    m_status = kStatusDataTooWide;
  } else {
    const std::int64_t started = platform::Seconds();
    Receive(*this, PacketFirmwareProgram(mode));
    seconds = SecondsSince(started);
  }
  Transport().CloseExchange();  // also after a frame that could not be sent
  theLogMessage.FormatFirmwareProgram(m_status, Info(), static_cast<int>(mode), seconds);
  return IsStatusSuccess(m_status);
}
