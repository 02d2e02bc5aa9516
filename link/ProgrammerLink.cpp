// The programmer link object: command frames, reply checks, reply fields.
#include "link/ProgrammerLink.h"

#include <algorithm>

#include "device/McuInfo.h"
#include "platform/Format.h"
#include "platform/Strings.h"

namespace {

// Tests the characters from up to, but not including, to; an empty range passes. The index is not
// checked, so callers must first make sure that the text is long enough.
bool AllHex(const std::string& text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (!platform::IsHexDigit(text[i])) return false;
  return true;
}

std::string Limited(const std::string& text) {
  return text.substr(0, CProgrammerLink::kTextSize - 1);
}

}  // namespace

CProgrammerLink::CProgrammerLink(ILinkHost& host)
    : CProgrammerLink(host, platform::MakeSerialLine()) {}

CProgrammerLink::CProgrammerLink(ILinkHost& host, std::unique_ptr<platform::ISerialLine> line)
    : m_host(host),
      m_sendBuffer(std::make_unique<BYTE[]>(kSendBufferSize)),
      m_serialTransport(*this, std::move(line)) {}

CMcuDevice CProgrammerLink::Selected() const {
  const CMcuInfo& info = Info();
  return info.GetDevice(info.selectedDevice);
}

CProgrammerLink::~CProgrammerLink() = default;

// Command 0x33 with "01" gives length 2 / 2 + 2 = 3 and inner text "033301". Its bytes add up to
// 0x37, so the checksum is 0xC9, the frame "(033301C9)" and the expected echo 0x3301.
bool CProgrammerLink::BuildFrame(unsigned command, std::string& frame,
                                 const std::string& parameters) {
  frame.clear();
  if (command > 0xFF || parameters.size() > kMaxParameterChars || parameters.size() % 2 != 0 ||
      !AllHex(parameters, 0, parameters.size())) {
    m_status = kStatusEndBelowStart;
    return false;
  }
  const unsigned length = static_cast<unsigned>(parameters.size() / 2 + 2);
  const std::string inner = platform::Format("%02X%02X%s", {length, command, parameters});
  frame = platform::Format("%c%s%02X%c", {'(', inner, FrameChecksum(inner), ')'});
  m_expectedEcho = GetHexField(frame, 3, 4);
  return true;
}

BYTE CProgrammerLink::FrameChecksum(const std::string& text) {
  BYTE sum = 0;
  // Subtracting each byte from 0 yields the two's complement directly; the cast wraps it modulo
  // 256.
  for (std::size_t i = 0; i < text.size(); i += 2) sum = static_cast<BYTE>(sum - GetHexField(text, i, 2));
  return sum;
}

BYTE CProgrammerLink::ReplyChecksum(const std::string& reply) {
  if (reply.size() < 5) return 0;
  // The count size - 4 leaves out the opening bracket, the two checksum digits and the closing
  // bracket.
  return FrameChecksum(reply.substr(1, reply.size() - 4));
}

unsigned CProgrammerLink::GetHexField(const std::string& text, std::size_t offset,
                                      std::size_t count) {
  // substr throws when the offset lies beyond the end, hence this test; a count that runs past the
  // end is merely shortened.
  if (count == 0 || offset >= text.size()) return 0;
  return platform::ParseHex32(std::string_view(text).substr(offset, count));
}

// The checks build on each other: the minimum length makes the fixed positions readable, and the
// length digits must be hexadecimal before they are used. "[0533010000C7]" passes with 2 * 5 + 4 =
// 14 characters, echo 0x3301, status 0 and checksum 0xC7.
bool CProgrammerLink::CheckReply(const std::string& reply) {
  auto lengthFails = [&] {
    m_status = kStatusBadLength;
    m_host.ShowMessage(reply, true, "Error:");
    return false;
  };
  if (reply.size() < kMinReplyChars) return lengthFails();
  if (!AllHex(reply, 1, 3)) {
    m_status = kStatusBadData;
    return false;
  }
  if (reply.size() != 2 * GetHexField(reply, 1, 2) + 4) return lengthFails();
  if (!AllHex(reply, 3, reply.size() - 1)) {
    m_status = kStatusBadData;
    return false;
  }
  const unsigned echo = GetHexField(reply, 3, 4);
  const unsigned status = GetHexField(reply, 7, 4);
  const unsigned checksum = GetHexField(reply, reply.size() - 3, 2);

  // An empty last sent frame, as a failed send leaves it, ends here as a bad echo.
  if (m_lastSentFrame.size() < 7 || !AllHex(m_lastSentFrame, 3, 7) ||
      GetHexField(m_lastSentFrame, 3, 4) != echo) {
    m_status = kStatusBadEcho;
    return false;
  }
  if (ReplyChecksum(reply) != checksum) {
    m_status = kStatusBadChecksum;
    return false;
  }
  // Only a reply that passed the checks above gets its own status stored; an error status still
  // returns false.
  m_status = status;
  return IsStatusSuccess(m_status);
}

bool CProgrammerLink::HasReplyField(std::size_t position, std::size_t digits) const {
  // The checksum and "]" take the last three characters.
  return m_lastReply.size() >= 3 && position + digits <= m_lastReply.size() - 3;
}

bool CProgrammerLink::GetReplyField(std::size_t position, std::size_t digits, DWORD& value) {
  if (!HasReplyField(position, digits)) {
    value = 0;
    // In a 14-character reply a two-digit field at 11 would need 13 <= 11, so it reads as 0. An
    // error status already present is kept.
    if (IsStatusSuccess(m_status)) m_status = kStatusBadLength;
    return false;
  }
  value = GetHexField(m_lastReply, position, digits);
  return true;
}

int CProgrammerLink::SumHexTextBytes(const std::string& hexText) {
  int sum = 0;
  for (std::size_t i = 0; i + 1 < hexText.size(); i += 2)
    sum += static_cast<int>(HexPairAt(hexText, i));
  return sum;
}

unsigned CProgrammerLink::HexPairAt(const std::string& text, std::size_t offset) {
  // Two digits (the usual case) directly; anything else by the one reader.
  const int hi = platform::HexValue(text[offset]), lo = platform::HexValue(text[offset + 1]);
  if (hi >= 0 && lo >= 0) return static_cast<unsigned>(hi << 4 | lo);
  return GetHexField(text, offset, 2);
}

int CProgrammerLink::SumSendBufferBytes(int n) const {
  if (n <= 0 || !m_sendBuffer) return 0;
  // The limit keeps the loop inside the allocated buffer.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), kSendBufferSize);
  int sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += m_sendBuffer[i];
  return sum;
}

void CProgrammerLink::SetLastReply(const std::string& reply) { m_lastReply = Limited(reply); }

// BuildFrame makes at most 246 + 8 = 254 characters, so the 309-character limit does not cut its
// frames and CheckReply finds the echo intact.
void CProgrammerLink::SetLastSentFrame(const std::string& frame) {
  m_lastSentFrame = Limited(frame);
}
