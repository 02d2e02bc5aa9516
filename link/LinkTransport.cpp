// The link transport: frames and data phases over RS-232C or USB.
//
// The active interface is read from the device information on every call
// and picks the transport of the exchange (link/LinkTransport.h).
// RS-232C: frames go out in one write; replies come in one character at a
// time, each within the serial reply time-out. USB: every exchange opens
// the programmer's device and the exchange's last reply closes it; replies
// are 64-byte packets, data phases go through the pipes in 256-byte chunks.
//
// Every pipe transfer compares the bytes it asked for with the bytes moved:
// a short transfer is an error, never data taken as complete.
#include <algorithm>
#include <cstring>

#include "device/McuInfo.h"
#include "link/LogMessage.h"
#include "link/ProgrammerLink.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "usb/ProgrammerUsbId.h"

namespace {

constexpr char kReplyStart = '[';
constexpr char kReplyEnd = ']';
constexpr DWORD kUsbOpenMask = UUSBD_MATCH_VENDOR | UUSBD_MATCH_PRODUCT;  // 0x0C
constexpr BYTE kUsbInterface = 0;
constexpr BYTE kUsbWritePipe = 1;
constexpr BYTE kUsbReadPipe = 0;
constexpr char kUsbNotConnectedText[] = "USB: no KVZ-S2 is connected (or it cannot be opened).";
constexpr char kUsbNoAnswerText[] = "USB: the KVZ-S2 does not answer.";
constexpr DWORD kEndRamWriteTimeout = 5000;
constexpr DWORD kUsbPauseMs = 5;  // before the pipe read of ReadMemory
// The programmer's answer on a line opened again after a hang-up.
constexpr DWORD kLineCheckTimeoutMs = 2000;
// A text of hexadecimal pairs fills the send buffer up to this many bytes.
constexpr std::size_t kMaxHexDataBytes = CProgrammerLink::kSendBufferSize - 1;

}  // namespace

bool CProgrammerLink::IsUsbActive() const { return Info().interfaceType == InterfaceType::kUsb; }

ILinkTransport& CProgrammerLink::Transport() {
  if (IsUsbActive()) return m_usbTransport;
  return m_serialTransport;
}

bool CProgrammerLink::SetTimeouts(DWORD, DWORD, DWORD readConstant, DWORD, DWORD) {
  Transport().SetReplyTimeout(readConstant);
  return true;
}

void CSerialLinkTransport::SetReplyTimeout(DWORD milliseconds) {
  m_link.m_serialReplyTimeout = milliseconds;
}

void CUsbLinkTransport::SetReplyTimeout(DWORD milliseconds) {
  m_link.m_usbReplyTimeout = milliseconds;
}

// ---- Frames ----

bool CProgrammerLink::SendFrame(const std::string& frame, std::size_t length) {
  const std::size_t n = std::min(length, frame.size());
  auto failed = [&](DWORD status) {
    m_lastSentFrame.clear();
    m_status = status;
    return false;
  };
  SetLineFailureReason("");
  ILinkTransport& transport = Transport();
  if (!transport.OpenExchange()) return failed(m_status);
  if (!transport.SendFrame(frame.data(), n)) return failed(kStatusSendFailed);
  SetLastSentFrame(frame.substr(0, n));
  return true;
}

bool CProgrammerLink::ReceiveReply(std::string& reply, bool closeAfter) {
  ILinkTransport& transport = Transport();
  bool received = false;
  transport.ReceiveReply(reply, kReplyStart, kReplyEnd);
  if (closeAfter) transport.CloseExchange();
  if (!IsStatusSuccess(m_status)) {
    reply.clear();
    m_lastReply.clear();
  } else {
    SetLastReply(reply);
    received = CheckReply(reply);
  }
  // A reply that passed its checks answers a command: no data phase is open.
  if (received) m_dataPhaseOpen = false;
  // A failed reply ends the exchange: the device is kept open only for the
  // data phase of a good reply.
  if (!received) transport.CloseExchange();
  return received;
}

bool CSerialLinkTransport::OpenExchange() {
  if (!m_link.RestoreLine()) return false;
  m_link.LeaveDataPhase();  // else the programmer takes the frame as data
  return true;
}

bool CSerialLinkTransport::SendFrame(const char* frame, std::size_t n) {
  return m_link.Write(frame, static_cast<DWORD>(n));
}

bool CSerialLinkTransport::ReceiveReply(std::string& reply, char start, char end) {
  return m_link.ReceiveReplySerial(reply, start, end);
}

bool CUsbLinkTransport::OpenExchange() {
  if (m_link.OpenUsb()) return true;
  m_link.m_status = kStatusSetupFailed;
  return false;
}

void CUsbLinkTransport::CloseExchange() { m_link.CloseUsb(); }

bool CUsbLinkTransport::SendFrame(const char* frame, std::size_t n) {
  if (n > 0xFFFF || Uusbd_SendData(m_link.m_usbSlot, static_cast<uint16_t>(n), frame) != 1) {
    m_link.CloseUsb();
    return false;
  }
  return true;
}

bool CUsbLinkTransport::ReceiveReply(std::string& reply, char start, char end) {
  return m_link.ReceiveReplyUsb(reply, start, end);
}

// ---- RS-232C ----

namespace {

// Waits until the input queue holds at least `least` bytes, within the
// serial reply time-out counted from the call, and reads what is queued up
// to `most` bytes. A line error is purged once; when it persists, 0xB300.
bool ReadQueued(CProgrammerLink& link, void* destination, DWORD least, DWORD most, DWORD& got) {
  got = 0;
  const std::uint32_t started = platform::TickCount();
  for (;;) {
    // Sleeps in the line until a byte is there (at once when one is) or
    // the time is up; then the error state and the queue decide.
    const std::uint32_t elapsed = platform::TicksSince(started);
    if (elapsed <= link.m_serialReplyTimeout) {
      const std::uint32_t left = link.m_serialReplyTimeout - elapsed;
      // Just past the time-out; the queue decides below.
      (void)link.WaitForInput(std::max(left, left + 1));
    }
    DWORD errors = 0;
    platform::LineStatus queue;
    if (!link.ClearError(&errors, &queue)) {
      link.m_status = kStatusReceiveFailed;
      return false;
    }
    if (errors != 0) {
      (void)link.Purge(CSerialPort::kPurgeRxClear);  // the error state is read again
      if (!link.ClearError(&errors, &queue) || errors != 0) {
        link.m_status = kStatusReceiveFailed;
        return false;
      }
    }
    if (queue.inQueue >= least) {
      const DWORD count = std::min<DWORD>(queue.inQueue, most);
      if (!link.Read(destination, count, &got) || got < least) {
        link.m_status = kStatusReceiveFailed;
        return false;
      }
      link.m_status = 0;
      return true;
    }
    if (platform::TicksSince(started) > link.m_serialReplyTimeout) {
      link.m_status = kStatusReplyTimeout;
      return false;
    }
  }
}

// The characters of one reply, one at a time, each within the time-out.
// What the line already holds is fetched in one read (never more than the
// reply may still have): those characters arrived in time, and whatever
// follows the reply is purged with the rest of the input when it ends.
class ReplyCharacters {
 public:
  explicit ReplyCharacters(CProgrammerLink& link) : link_(link) {}
  bool Next(char& c, std::size_t position) {
    if (next_ == have_) {
      DWORD got = 0;
      const DWORD room = static_cast<DWORD>(CProgrammerLink::kReplySize - position);
      if (!ReadQueued(link_, buffer_, 1, room, got)) return false;
      have_ = got;
      next_ = 0;
    }
    c = buffer_[next_++];
    return true;
  }

 private:
  CProgrammerLink& link_;
  char buffer_[CProgrammerLink::kReplySize];
  std::size_t have_ = 0, next_ = 0;
};

}  // namespace

bool CProgrammerLink::ReceiveReplySerial(std::string& reply, char start, char end) {
  reply.clear();
  m_status = kStatusBadData;
  auto fail = [&](bool setBadData) {
    (void)Purge(kPurgeRxClear);  // best effort: the reply has failed already
    reply.clear();
    if (setBadData) m_status = kStatusBadData;
    return false;
  };
  ReplyCharacters input(*this);
  for (std::size_t position = 0; position < kReplySize; ++position) {
    char c = 0;
    if (!input.Next(c, position)) return fail(false);  // 0xB100 or 0xB300 stands
    if (position == 0 && c != start) return fail(true);
    reply.push_back(c);
    if (c == end) {
      (void)Purge(kPurgeRxClear);  // best effort: nothing after a reply is read
      m_status = 0;
      return true;
    }
  }
  return fail(true);
}

bool CProgrammerLink::RestoreLine() {
  if (m_checkingLine) return true;  // the check's own frame
  const std::string port = platform::Format("COM%d", {static_cast<int>(m_portNumber)});
  if (IsLineLost() && !ReopenLine()) {
    m_status = kStatusSetupFailed;
    SetLineFailureReason(port + " hung up and cannot be opened again (" + m_portError + ").");
    return false;
  }
  if (!m_lineReopened) return true;
  m_lineReopened = false;
  LeaveDataPhase();
  // The frame being sent keeps its echo and its reply time-out.
  const DWORD echo = m_expectedEcho;
  const DWORD timeout = m_serialReplyTimeout;
  m_serialReplyTimeout = kLineCheckTimeoutMs;
  std::string reply;
  m_checkingLine = true;
  const bool sent = PacketReadSystemVersion();
  const bool answers = sent && (ReceiveReply(reply, true) || !IsLineFailure(m_status));
  m_checkingLine = false;
  m_expectedEcho = echo;
  m_serialReplyTimeout = timeout;
  if (answers) return true;
  m_lineLost = true;
  DWORD rate = 0;
  (void)GetState(&rate, nullptr, nullptr, nullptr);  // only for the text
  SetLineFailureReason(platform::Format(
      "%s hung up and was opened again, but the programmer does not answer at %d baud.",
      {port, static_cast<int>(rate)}));
  return false;
}

bool CProgrammerLink::ReadSerialBytes(void* destination, DWORD count, DWORD* countRead) {
  DWORD got = 0;
  const bool ok = ReadQueued(*this, destination, count, count, got);
  if (countRead) *countRead = got;
  return ok;
}

// ---- USB device ----

bool CProgrammerLink::OpenUsb() {
  // An exchange never leaves a slot behind: a device still open from an
  // earlier exchange is closed before the next open.
  CloseUsb();
  const int slot =
      Uusbd_Open_mask(kUsbOpenMask, 0, 0, kProgrammerUsbVendorId, Info().usbProductId, 0);
  if (slot < 0) {
    m_portError = kUsbNotConnectedText;
    return false;
  }
  m_usbSlot = slot;
  if (Uusbd_Check(slot) != UUSBD_CHECK_ANSWERS) {
    m_portError = kUsbNoAnswerText;
    CloseUsb();
    return false;
  }
  m_writeBuffer = std::make_unique<BYTE[]>(kUsbWriteBufferSize);
  m_readBuffer = std::make_unique<BYTE[]>(kUsbReadBufferSize);
  m_writePipe = Uusbd_OpenPipe(slot, kUsbInterface, kUsbWritePipe);
  m_readPipe = Uusbd_OpenPipe(slot, kUsbInterface, kUsbReadPipe);
  if (m_writePipe == UUSBD_INVALID_PIPE || m_readPipe == UUSBD_INVALID_PIPE) {
    m_portError = kUsbNoAnswerText;
    CloseUsb();
    return false;
  }
  m_portError.clear();
  return true;
}

void CProgrammerLink::CloseUsb() {
  if (m_writePipe != UUSBD_INVALID_PIPE) Uusbd_ClosePipe(m_writePipe);
  if (m_readPipe != UUSBD_INVALID_PIPE) Uusbd_ClosePipe(m_readPipe);
  m_writePipe = UUSBD_INVALID_PIPE;
  m_readPipe = UUSBD_INVALID_PIPE;
  if (m_usbSlot != -1) Uusbd_Close(m_usbSlot);
  m_usbSlot = -1;
  m_writeBuffer.reset();
  m_readBuffer.reset();
}

bool CProgrammerLink::ReceiveReplyUsb(std::string& reply, char start, char end) {
  reply.clear();
  m_status = 0;
  const std::uint32_t started = platform::TickCount();
  for (;;) {
    if (platform::TicksSince(started) > m_usbReplyTimeout) {
      m_status = kStatusReplyTimeout;
      return false;
    }
    BYTE packet[kUsbReplyPacket] = {};
    if (m_usbSlot < 0 || !Uusbd_ReceiveData(m_usbSlot, kUsbReplyPacket, packet)) {
      m_status = kStatusBadData;
      return false;
    }
    // The packet's text ends at its first NUL or at its 64th byte.
    const auto* text = reinterpret_cast<const char*>(packet);
    const std::string candidate(text, strnlen(text, kUsbReplyPacket));
    if (candidate.empty() || packet[0] == kAck || candidate.front() != start ||
        candidate.back() != end || GetHexField(candidate, 3, 4) != m_expectedEcho)
      continue;
    reply = candidate;
    return true;
  }
}

bool CProgrammerLink::WritePipe(const BYTE* bytes, DWORD count) {
  if (m_writePipe == UUSBD_INVALID_PIPE || (count > 0 && !bytes)) return false;
  uint32_t moved = 0;
  return Uusbd_WritePipe(m_writePipe, bytes, count, &moved) && moved == count;
}

bool CProgrammerLink::WriteZeroLengthPacket() { return WritePipe(nullptr, 0); }

bool CProgrammerLink::ReadPipe(WORD* cells, DWORD count) {
  if (m_readPipe == UUSBD_INVALID_PIPE || !m_readBuffer || !cells || count > kUsbReadBufferSize)
    return false;
  uint32_t moved = 0;
  if (!Uusbd_ReadPipe(m_readPipe, m_readBuffer.get(), count, &moved) || moved != count)
    return false;
  for (DWORD i = 0; i < count; ++i) cells[i] = m_readBuffer[i];
  cells[count] = 0;
  return true;
}

// ---- Data phases ----

void CProgrammerLink::MarkDataPhaseOpen() {
  m_dataPhaseOpen = true;
  m_dataPhaseBrokeAt = platform::TickCount();
}

void CProgrammerLink::LeaveDataPhase() {
  if (!m_dataPhaseOpen) return;
  Transport().LeaveDataPhase();
}

void CUsbLinkTransport::LeaveDataPhase() { m_link.m_dataPhaseOpen = false; }

void CSerialLinkTransport::LeaveDataPhase() {
  CProgrammerLink& link = m_link;
  if (link.IsLineLost() && !link.ReopenLine()) return;  // the next frame tries again
  link.m_dataPhaseOpen = false;
  if (!link.IsOpen()) return;
  // The programmer's phase ends its data time-out after the last byte it
  // took, which was no later than the break. A byte it sent meanwhile (a
  // reply that came late) shows it went into the phase only then: the
  // silence is waited once more, in all at most twice.
  constexpr std::uint32_t kMarginMs = 500;
  const std::uint32_t quiet = link.m_programmerDataTimeout + kMarginMs;
  const std::uint32_t silent = platform::TicksSince(link.m_dataPhaseBrokeAt);
  platform::Sleep(silent < quiet ? quiet - silent : 0);
  platform::LineStatus queue;
  if (link.ClearError(nullptr, &queue) && queue.inQueue > 0) {
    (void)link.Purge(CSerialPort::kPurgeRxClear);  // best effort: the phase is left either way
    platform::Sleep(quiet);
  }
  (void)link.Purge(CSerialPort::kPurgeRxClear | CSerialPort::kPurgeTxClear);  // as above
}

namespace {

// The chunks of a USB data phase of n bytes: 256-byte chunks, then the
// remainder; a zero-length write ends a phase whose last chunk is shorter
// than 256 bytes and a multiple of 64.
template <typename WriteChunk, typename WriteZlp>
bool SendUsbChunks(const BYTE* data, std::size_t n, WriteChunk writeChunk, WriteZlp writeZlp) {
  constexpr std::size_t kChunk = CProgrammerLink::kUsbChunk;
  std::size_t offset = 0;
  for (; n - offset >= kChunk; offset += kChunk)
    if (!writeChunk(data + offset, kChunk)) return false;
  const std::size_t rest = n - offset;
  if (rest == 0) return true;
  if (!writeChunk(data + offset, rest)) return false;
  return rest % CProgrammerLink::kUsbReplyPacket != 0 || writeZlp();
}

}  // namespace

bool CProgrammerLink::SendRamDataHex(const std::string& hexText) {
  const std::size_t n = hexText.size() / 2;
  if (n > kMaxHexDataBytes) {
    m_status = kStatusEndBelowStart;  // too long for the buffer it fills
    return false;
  }
  for (std::size_t i = 0; i < n; ++i)
    m_sendBuffer[i] = static_cast<BYTE>(HexPairAt(hexText, 2 * i));
  return SendRamDataBinary(static_cast<DWORD>(n));
}

bool CProgrammerLink::SendRamDataBinary(DWORD count) {
  if (count > kSendBufferSize) {
    m_status = kStatusEndBelowStart;
    return false;
  }
  return Transport().SendRamData(m_sendBuffer.get(), count);
}

bool CSerialLinkTransport::SendRamData(const BYTE* data, DWORD count) {
  if (!m_link.Write(data, count)) {
    m_link.m_status = kStatusSendFailed;
    m_link.MarkDataPhaseOpen();
    return false;
  }
  m_link.m_status = 0;
  return true;
}

bool CUsbLinkTransport::SendRamData(const BYTE* data, DWORD count) {
  CProgrammerLink& link = m_link;
  const bool sent = SendUsbChunks(
      data, count,
      [&link](const BYTE* chunk, std::size_t size) {
        if (!link.m_writeBuffer) return false;
        std::memcpy(link.m_writeBuffer.get(), chunk, size);
        return link.WritePipe(link.m_writeBuffer.get(), static_cast<DWORD>(size));
      },
      [&link] { return link.WriteZeroLengthPacket(); });
  if (!sent) {
    link.CloseUsb();  // a failed data phase ends the exchange
    link.m_status = kStatusSendFailed;
    return false;
  }
  return true;
}

bool CProgrammerLink::ReceiveRamDataSerial(WORD* cells, DWORD count) {
  if (!cells) {
    m_status = kStatusBadData;
    return false;
  }
  for (DWORD i = 0; i < count; ++i) {
    BYTE b = 0;
    if (!ReadSerialBytes(&b, 1)) {
      (void)Purge(kPurgeRxClear);  // best effort: the read has failed already
      std::fill(cells, cells + count + 1, WORD{0});
      m_status = kStatusBadData;
      return false;
    }
    cells[i] = b;
  }
  cells[count] = 0;
  m_status = 0;
  return true;
}

bool CProgrammerLink::ReceiveRamDataUsb(WORD* cells, DWORD count) {
  m_status = 0;
  if (!ReadPipe(cells, count)) {
    if (cells) std::fill(cells, cells + count + 1, WORD{0});
    CloseUsb();  // a failed data phase ends the exchange
    m_status = kStatusBadData;
    return false;
  }
  return true;
}

DWORD CSerialLinkTransport::MaxRamRead() const { return ~DWORD{0}; }

bool CSerialLinkTransport::StartRamRead(bool) {
  const BYTE ack = CProgrammerLink::kAck;
  if (!m_link.Write(&ack, 1)) {
    m_link.m_status = kStatusSendFailed;
    return false;
  }
  return true;
}

bool CSerialLinkTransport::ReceiveRamData(WORD* cells, DWORD count) {
  return m_link.ReceiveRamDataSerial(cells, count);
}

DWORD CUsbLinkTransport::MaxRamRead() const { return CProgrammerLink::kUsbReadBufferSize; }

bool CUsbLinkTransport::StartRamRead(bool pause) {
  if (pause) platform::Sleep(kUsbPauseMs);
  return true;
}

bool CUsbLinkTransport::ReceiveRamData(WORD* cells, DWORD count) {
  return m_link.ReceiveRamDataUsb(cells, count);
}

bool CProgrammerLink::EndRamWrite() {
  SetTimeouts(0, 0, kEndRamWriteTimeout, 0, 0);
  std::string reply;
  const bool received = ReceiveReply(reply, true);
  // No closing reply in time: data may still be missing.
  if (!received && StatusClass(m_status) == StatusClass(kStatusReplyTimeout)) MarkDataPhaseOpen();
  return received;
}

bool CProgrammerLink::EndRamWriteChecked(DWORD expectedSum) {
  if (!EndRamWrite()) return false;
  DWORD low = 0, high = 0;
  if (!GetReplyField(11, 4, low) || !GetReplyField(15, 4, high)) return false;
  return (high << 16 | low) == expectedSum;
}
