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

ILinkTransport::ILinkTransport(CProgrammerLink& link)
    : m_link(link), m_replyTimeout(CProgrammerLink::kDefaultReplyTimeout) {}

CSerialLinkTransport::CSerialLinkTransport(CProgrammerLink& link,
                                           std::unique_ptr<platform::ISerialLine> line)
    : ILinkTransport(link), m_port(std::move(line)) {}

CUsbLinkTransport::CUsbLinkTransport(CProgrammerLink& link) : ILinkTransport(link) {}

CUsbLinkTransport::~CUsbLinkTransport() { CloseExchange(); }

bool CProgrammerLink::IsUsbActive() const { return Info().interfaceType == InterfaceType::kUsb; }

ILinkTransport& CProgrammerLink::Transport() {
  if (IsUsbActive()) return m_usbTransport;
  return m_serialTransport;
}

bool CProgrammerLink::SetTimeouts(DWORD, DWORD, DWORD readConstant, DWORD, DWORD) {
  Transport().SetReplyTimeout(readConstant);
  return true;
}

DWORD CProgrammerLink::ReplyTimeout(InterfaceType type) const {
  if (type == InterfaceType::kUsb) return m_usbTransport.ReplyTimeout();
  return m_serialTransport.ReplyTimeout();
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
  // A USB device still open after a switch to RS-232C belongs to no
  // exchange any more.
  if (!IsUsbActive() && m_usbTransport.IsDeviceOpen()) m_usbTransport.CloseExchange();
  ILinkTransport& transport = Transport();
  if (!transport.OpenExchange()) return failed(m_status);
  if (!transport.SendFrame(frame.data(), n)) return failed(kStatusSendFailed);
  SetLastSentFrame(frame.substr(0, n));
  return true;
}

bool CProgrammerLink::ReceiveReply(std::string& reply, bool closeAfter) {
  ILinkTransport& transport = Transport();
  bool received = false;
  (void)transport.ReceiveReply(reply, kReplyStart, kReplyEnd);  // the status word carries it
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
  if (!RestoreLine_()) return false;
  m_link.LeaveDataPhase();  // else the programmer takes the frame as data
  return true;
}

bool CSerialLinkTransport::SendFrame(const char* frame, std::size_t n) {
  return m_port.Write(frame, static_cast<DWORD>(n));
}

bool CUsbLinkTransport::OpenExchange() {
  if (Open_()) return true;
  m_link.m_status = kStatusSetupFailed;
  return false;
}

bool CUsbLinkTransport::SendFrame(const char* frame, std::size_t n) {
  if (n > 0xFFFF || Uusbd_SendData(m_slot, static_cast<uint16_t>(n), frame) != 1) {
    CloseExchange();
    return false;
  }
  return true;
}

// ---- RS-232C ----

namespace {

// Waits until the input queue holds at least `least` bytes, within
// `timeout` ms counted from the call, and reads what is queued up to `most`
// bytes; `status` becomes the status word. A line error is purged once;
// when it persists, 0xB300.
bool ReadQueued(CSerialPort& port, DWORD timeout, DWORD& status, void* destination, DWORD least,
                DWORD most, DWORD& got) {
  got = 0;
  const std::uint32_t started = platform::TickCount();
  for (;;) {
    // Sleeps in the line until a byte is there (at once when one is) or
    // the time is up; then the error state and the queue decide.
    const std::uint32_t elapsed = platform::TicksSince(started);
    if (elapsed <= timeout) {
      const std::uint32_t left = timeout - elapsed;
      // Just past the time-out; the queue decides below.
      (void)port.WaitForInput(std::max(left, left + 1));
    }
    DWORD errors = 0;
    platform::LineStatus queue;
    if (!port.ClearError(&errors, &queue)) {
      status = kStatusReceiveFailed;
      return false;
    }
    if (errors != 0) {
      (void)port.Purge(CSerialPort::kPurgeRxClear);  // the error state is read again
      if (!port.ClearError(&errors, &queue) || errors != 0) {
        status = kStatusReceiveFailed;
        return false;
      }
    }
    if (queue.inQueue >= least) {
      const DWORD count = std::min<DWORD>(queue.inQueue, most);
      if (!port.Read(destination, count, &got) || got < least) {
        status = kStatusReceiveFailed;
        return false;
      }
      status = 0;
      return true;
    }
    if (platform::TicksSince(started) > timeout) {
      status = kStatusReplyTimeout;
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
  ReplyCharacters(CSerialPort& port, DWORD timeout, DWORD& status)
      : port_(port), timeout_(timeout), status_(status) {}
  bool Next(char& c, std::size_t position) {
    if (next_ == have_) {
      DWORD got = 0;
      const DWORD room = static_cast<DWORD>(CProgrammerLink::kReplySize - position);
      if (!ReadQueued(port_, timeout_, status_, buffer_, 1, room, got)) return false;
      have_ = got;
      next_ = 0;
    }
    c = buffer_[next_++];
    return true;
  }

 private:
  CSerialPort& port_;
  DWORD timeout_;
  DWORD& status_;
  char buffer_[CProgrammerLink::kReplySize];
  std::size_t have_ = 0, next_ = 0;
};

}  // namespace

bool CSerialLinkTransport::ReceiveReply(std::string& reply, char start, char end) {
  DWORD& status = m_link.m_status;
  reply.clear();
  status = kStatusBadData;
  auto fail = [&](bool setBadData) {
    (void)m_port.Purge(CSerialPort::kPurgeRxClear);  // best effort: the reply has failed already
    reply.clear();
    if (setBadData) status = kStatusBadData;
    return false;
  };
  ReplyCharacters input(m_port, ReplyTimeout(), status);
  for (std::size_t position = 0; position < CProgrammerLink::kReplySize; ++position) {
    char c = 0;
    if (!input.Next(c, position)) return fail(false);  // 0xB100 or 0xB300 stands
    if (position == 0 && c != start) return fail(true);
    reply.push_back(c);
    if (c == end) {
      (void)m_port.Purge(CSerialPort::kPurgeRxClear);  // best effort: nothing after a reply is read
      status = 0;
      return true;
    }
  }
  return fail(true);
}

bool CSerialLinkTransport::RestoreLine_() {
  if (m_checkingLine) return true;  // the check's own frame
  const std::string port = platform::Format("COM%d", {static_cast<int>(m_port.PortNumber())});
  if (m_port.IsLineLost() && !m_port.ReopenLine()) {
    m_link.m_status = kStatusSetupFailed;
    SetLineFailureReason(port + " hung up and cannot be opened again (" + m_port.PortErrorText() +
                         ").");
    return false;
  }
  if (!m_port.TakeLineReopened()) return true;
  m_link.LeaveDataPhase();
  // The frame being sent keeps its echo and its reply time-out.
  const DWORD echo = m_link.m_expectedEcho;
  const DWORD timeout = ReplyTimeout();
  SetReplyTimeout(kLineCheckTimeoutMs);
  std::string reply;
  m_checkingLine = true;
  const bool sent = m_link.PacketReadSystemVersion();
  const bool answers =
      sent && (m_link.ReceiveReply(reply, true) || !IsLineFailure(m_link.m_status));
  m_checkingLine = false;
  m_link.m_expectedEcho = echo;
  SetReplyTimeout(timeout);
  if (answers) return true;
  m_port.MarkLineLost();
  DWORD rate = 0;
  (void)m_port.GetState(&rate, nullptr, nullptr, nullptr);  // only for the text
  SetLineFailureReason(platform::Format(
      "%s hung up and was opened again, but the programmer does not answer at %d baud.",
      {port, static_cast<int>(rate)}));
  return false;
}

bool CSerialLinkTransport::ReadBytes_(void* destination, DWORD count) {
  DWORD got = 0;
  return ReadQueued(m_port, ReplyTimeout(), m_link.m_status, destination, count, count, got);
}

// ---- USB device ----

bool CUsbLinkTransport::Open_() {
  // An exchange never leaves a slot behind: a device still open from an
  // earlier exchange is closed before the next open.
  CloseExchange();
  CSerialPort& port = m_link.Port();
  const int slot =
      Uusbd_Open_mask(kUsbOpenMask, 0, 0, kProgrammerUsbVendorId, m_link.Info().usbProductId, 0);
  if (slot < 0) {
    port.SetPortErrorText(kUsbNotConnectedText);
    return false;
  }
  m_slot = slot;
  if (Uusbd_Check(slot) != UUSBD_CHECK_ANSWERS) {
    port.SetPortErrorText(kUsbNoAnswerText);
    CloseExchange();
    return false;
  }
  m_writeBuffer = std::make_unique<BYTE[]>(CProgrammerLink::kUsbWriteBufferSize);
  m_readBuffer = std::make_unique<BYTE[]>(CProgrammerLink::kUsbReadBufferSize);
  m_writePipe = Uusbd_OpenPipe(slot, kUsbInterface, kUsbWritePipe);
  m_readPipe = Uusbd_OpenPipe(slot, kUsbInterface, kUsbReadPipe);
  if (m_writePipe == UUSBD_INVALID_PIPE || m_readPipe == UUSBD_INVALID_PIPE) {
    port.SetPortErrorText(kUsbNoAnswerText);
    CloseExchange();
    return false;
  }
  port.SetPortErrorText("");
  return true;
}

void CUsbLinkTransport::CloseExchange() {
  if (m_writePipe != UUSBD_INVALID_PIPE) Uusbd_ClosePipe(m_writePipe);
  if (m_readPipe != UUSBD_INVALID_PIPE) Uusbd_ClosePipe(m_readPipe);
  m_writePipe = UUSBD_INVALID_PIPE;
  m_readPipe = UUSBD_INVALID_PIPE;
  if (m_slot != -1) Uusbd_Close(m_slot);
  m_slot = -1;
  m_writeBuffer.reset();
  m_readBuffer.reset();
}

bool CUsbLinkTransport::ReceiveReply(std::string& reply, char start, char end) {
  constexpr std::size_t kPacket = CProgrammerLink::kUsbReplyPacket;
  DWORD& status = m_link.m_status;
  reply.clear();
  status = 0;
  const std::uint32_t started = platform::TickCount();
  for (;;) {
    if (platform::TicksSince(started) > ReplyTimeout()) {
      status = kStatusReplyTimeout;
      return false;
    }
    BYTE packet[kPacket] = {};
    if (m_slot < 0 || !Uusbd_ReceiveData(m_slot, kPacket, packet)) {
      status = kStatusBadData;
      return false;
    }
    // The packet's text ends at its first NUL or at its 64th byte.
    const auto* text = reinterpret_cast<const char*>(packet);
    const std::string candidate(text, strnlen(text, kPacket));
    if (candidate.empty() || packet[0] == CProgrammerLink::kAck || candidate.front() != start ||
        candidate.back() != end ||
        CProgrammerLink::GetHexField(candidate, 3, 4) != m_link.m_expectedEcho)
      continue;
    reply = candidate;
    return true;
  }
}

bool CUsbLinkTransport::WritePipe_(const BYTE* bytes, DWORD count) {
  if (m_writePipe == UUSBD_INVALID_PIPE || (count > 0 && !bytes)) return false;
  uint32_t moved = 0;
  return Uusbd_WritePipe(m_writePipe, bytes, count, &moved) && moved == count;
}

bool CUsbLinkTransport::ReadPipe_(WORD* cells, DWORD count) {
  if (m_readPipe == UUSBD_INVALID_PIPE || !m_readBuffer || !cells ||
      count > CProgrammerLink::kUsbReadBufferSize)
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
  if (m_port.IsLineLost() && !m_port.ReopenLine()) return;  // the next frame tries again
  link.m_dataPhaseOpen = false;
  if (!m_port.IsOpen()) return;
  // The programmer's phase ends its data time-out after the last byte it
  // took, which was no later than the break. A byte it sent meanwhile (a
  // reply that came late) shows it went into the phase only then: the
  // silence is waited once more, in all at most twice.
  constexpr std::uint32_t kMarginMs = 500;
  const std::uint32_t quiet = link.m_programmerDataTimeout + kMarginMs;
  const std::uint32_t silent = platform::TicksSince(link.m_dataPhaseBrokeAt);
  platform::Sleep(silent < quiet ? quiet - silent : 0);
  platform::LineStatus queue;
  if (m_port.ClearError(nullptr, &queue) && queue.inQueue > 0) {
    (void)m_port.Purge(CSerialPort::kPurgeRxClear);  // best effort: the phase is left either way
    platform::Sleep(quiet);
  }
  (void)m_port.Purge(CSerialPort::kPurgeRxClear | CSerialPort::kPurgeTxClear);  // as above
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
  if (!m_port.Write(data, count)) {
    m_link.m_status = kStatusSendFailed;
    m_link.MarkDataPhaseOpen();
    return false;
  }
  m_link.m_status = 0;
  return true;
}

bool CUsbLinkTransport::SendRamData(const BYTE* data, DWORD count) {
  const bool sent = SendUsbChunks(
      data, count,
      [this](const BYTE* chunk, std::size_t size) {
        if (!m_writeBuffer) return false;
        std::memcpy(m_writeBuffer.get(), chunk, size);
        return WritePipe_(m_writeBuffer.get(), static_cast<DWORD>(size));
      },
      [this] { return WritePipe_(nullptr, 0); });  // the zero-length packet
  if (!sent) {
    CloseExchange();  // a failed data phase ends the exchange
    m_link.m_status = kStatusSendFailed;
    return false;
  }
  return true;
}

bool CSerialLinkTransport::ReceiveRamData(WORD* cells, DWORD count) {
  DWORD& status = m_link.m_status;
  if (!cells) {
    status = kStatusBadData;
    return false;
  }
  for (DWORD i = 0; i < count; ++i) {
    BYTE b = 0;
    if (!ReadBytes_(&b, 1)) {
      (void)m_port.Purge(CSerialPort::kPurgeRxClear);  // best effort: the read has failed already
      std::fill(cells, cells + count + 1, WORD{0});
      status = kStatusBadData;
      return false;
    }
    cells[i] = b;
  }
  cells[count] = 0;
  status = 0;
  return true;
}

bool CUsbLinkTransport::ReceiveRamData(WORD* cells, DWORD count) {
  m_link.m_status = 0;
  if (!ReadPipe_(cells, count)) {
    if (cells) std::fill(cells, cells + count + 1, WORD{0});
    CloseExchange();  // a failed data phase ends the exchange
    m_link.m_status = kStatusBadData;
    return false;
  }
  return true;
}

DWORD CSerialLinkTransport::MaxRamRead() const { return ~DWORD{0}; }

bool CSerialLinkTransport::StartRamRead(bool) {
  const BYTE ack = CProgrammerLink::kAck;
  if (!m_port.Write(&ack, 1)) {
    m_link.m_status = kStatusSendFailed;
    return false;
  }
  return true;
}

DWORD CUsbLinkTransport::MaxRamRead() const { return CProgrammerLink::kUsbReadBufferSize; }

bool CUsbLinkTransport::StartRamRead(bool pause) {
  if (pause) platform::Sleep(kUsbPauseMs);
  return true;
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
