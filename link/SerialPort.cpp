/*
 * Keeps one serial line behind a COM number, with enough recorded state to bring the line back
 * after its device goes away. Open stores the device path and settings; SetState, SetTimeouts and
 * EscapeFunction update that record only after the line has accepted a change, and ReopenLine
 * replays it. Failed reads, writes and status polls pass through CloseIfHungUp_, which closes a
 * dead line but leaves m_portNumber set; that pair of facts is the lost state. TakeLineReopened
 * then reports a recovery a single time.
 */
#include "link/SerialPort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Paths.h"
#include "platform/Profile.h"

CSerialPort::CSerialPort() : CSerialPort(platform::MakeSerialLine()) {}

CSerialPort::CSerialPort(std::unique_ptr<platform::ISerialLine> line) : m_line(std::move(line)) {}

CSerialPort::~CSerialPort() { (void)Close(); }  // nobody is left to tell

namespace {

// "<device>: <the system's reason>", for PortErrorText.
std::string OpenFailureText(const std::string& device, int error) {
  // An error of 0 means the line failed without setting errno, so there is no system text to
  // quote.
  return device + ": " + (error != 0 ? std::string(std::strerror(error)) : "cannot be opened");
}

}  // namespace

std::string CSerialPort::DevicePath(unsigned portNumber) {
  if (portNumber < 1 || portNumber > 9) return "";
  // The star holds the place of the digit; the range check above guarantees a single one. For 3
  // the name becomes "COM3", the variable WINKVZ2_COM3, and the fallback /dev/ttyS2.
  std::string name = "COM*";
  name[3] = static_cast<char>('0' + portNumber);
  // A variable that is set but empty counts as unset and falls through to the profile.
  if (const char* env = std::getenv(("WINKVZ2_" + name).c_str()); env && *env) return env;
  std::string mapped = platform::GetProfileString("Linux Serial Ports", name, "",
                                                  platform::ProfilePath());
  if (!mapped.empty()) return mapped;
  return "/dev/ttyS" + std::to_string(portNumber - 1);
}

bool CSerialPort::Open(unsigned portNumber) {
  if (portNumber < 1 || portNumber > 9 || !m_line) return false;
  if (IsOpen()) (void)Close();  // the open below decides
  const std::string device = DevicePath(portNumber);
  // Cleared first, so that a stale value from an earlier call is not reported as the reason.
  errno = 0;
  if (!m_line->Open(device)) {
    m_portError = OpenFailureText(device, errno);
    m_portNumber = 0;
    return false;
  }
  m_portError.clear();
  m_portNumber = portNumber;
  m_devicePath = device;
  // Unreadable settings do not fail the open; ReopenLine then skips replaying them.
  m_haveSettings = m_line->GetSettings(m_settings);
  m_timeouts = platform::kDefaultLineTimeouts;
  m_dtr = m_rts = false;
  m_lineLost = m_lineReopened = false;
  return true;
}

bool CSerialPort::Close() {
  m_lineReopened = false;
  // CloseIfHungUp_ has already closed this line, so only the record is dropped. A line marked lost
  // by MarkLineLost may still be open and takes the real close below.
  if (m_lineLost && !IsOpen()) {
    m_lineLost = false;
    m_portNumber = 0;
    return true;
  }
  m_lineLost = false;
  if (!IsOpen()) return false;
  bool ok = m_line->Close();
  // A failed close that leaves the line open keeps its number.
  if (!m_line->IsOpen()) m_portNumber = 0;
  return ok;
}

void CSerialPort::CloseIfHungUp_() {
  if (m_portNumber == 0 || !m_line || m_lineLost || !m_line->IsOpen() || !m_line->HungUp()) return;
  m_lineLost = true;
  m_lineReopened = false;
  m_line->Close();
}

bool CSerialPort::IsLineLost() const {
  return m_portNumber != 0 && m_line && (m_lineLost || m_line->HungUp());
}

bool CSerialPort::ReopenLine() {
  if (!IsLineLost()) return true;
  // Set before the close, so that the port still counts as lost if the open below fails.
  m_lineLost = true;
  m_lineReopened = false;
  if (m_line->IsOpen()) m_line->Close();
  errno = 0;
  if (!m_line->Open(m_devicePath)) {
    m_portError = OpenFailureText(m_devicePath, errno);
    return false;
  }
  using platform::LineEscape;
  // Only raised modem lines are replayed. After any refusal the line is closed with m_lineLost
  // still set, so a later call starts over.
  if ((m_haveSettings && !m_line->SetSettings(m_settings)) || !m_line->SetTimeouts(m_timeouts) ||
      (m_dtr && !m_line->Escape(LineEscape::kSetDtr)) ||
      (m_rts && !m_line->Escape(LineEscape::kSetRts))) {
    m_portError = m_devicePath + ": the line settings are refused";
    m_line->Close();
    return false;
  }
  m_portError.clear();
  m_lineLost = false;
  m_lineReopened = true;
  return true;
}

bool CSerialPort::TakeLineReopened() {
  const bool reopened = m_lineReopened;
  m_lineReopened = false;
  return reopened;
}

bool CSerialPort::Write(const void* buffer, DWORD count, DWORD* written) {
  std::size_t done = 0;
  bool ok = m_line && (buffer || count == 0) && m_line->Write(buffer, count, done);
  if (!ok) CloseIfHungUp_();
  if (written) *written = static_cast<DWORD>(done);
  // A short write, say 3 of 5 bytes, is a failure even when the line reported success; Read
  // accepts a short count.
  return ok && done == count;
}

bool CSerialPort::Read(void* buffer, DWORD count, DWORD* read) {
  if (buffer && count > 0) static_cast<char*>(buffer)[0] = 0;
  std::size_t got = 0;
  bool ok = m_line && (buffer || count == 0) && m_line->Read(buffer, count, got);
  if (!ok) CloseIfHungUp_();
  if (read) *read = static_cast<DWORD>(got);
  return ok;
}

bool CSerialPort::GetState(DWORD* baudRate, BYTE* byteSize, BYTE* parity, BYTE* stopBits) {
  platform::LineSettings s;
  bool ok = m_line && m_line->GetSettings(s);
  // A lost line cannot answer, so the recorded settings stand in for it.
  if (!ok && m_haveSettings && IsLineLost()) {
    s = m_settings;
    ok = true;
  }
  if (!ok) s = platform::LineSettings{0, 0, 0, 0};
  if (baudRate) *baudRate = s.baudRate;
  if (byteSize) *byteSize = s.byteSize;
  if (parity) *parity = s.parity;
  if (stopBits) *stopBits = s.stopBits;
  return ok;
}

bool CSerialPort::SetState(DWORD baudRate, BYTE byteSize, BYTE parity, BYTE stopBits) {
  platform::LineSettings s;
  // Reading first preserves the fields of the line settings that this call does not replace.
  if (!m_line || !m_line->GetSettings(s)) return false;
  s.baudRate = baudRate;
  s.byteSize = byteSize;
  s.parity = parity;
  s.stopBits = stopBits;
  if (m_line->SetSettings(s)) {
    m_settings = s;
    m_haveSettings = true;
    return true;
  }
  (void)ClearError(nullptr, nullptr);  // the refusal is the result
  return false;
}

bool CSerialPort::SetTimeouts(DWORD readInterval, DWORD readMultiplier, DWORD readConstant,
                              DWORD writeMultiplier, DWORD writeConstant) {
  const platform::LineTimeouts timeouts{readInterval, readMultiplier, readConstant,
                                        writeMultiplier, writeConstant};
  if (!m_line || !m_line->SetTimeouts(timeouts)) return false;
  m_timeouts = timeouts;
  return true;
}

bool CSerialPort::EscapeFunction(int function) {
  if (!m_line) return false;
  const bool ok = Escape_(function);
  // The comparison yields the new level. XON/XOFF and break are not recorded, so ReopenLine does
  // not restore them.
  if (ok && (function == kSetDtr || function == kClearDtr)) m_dtr = function == kSetDtr;
  if (ok && (function == kSetRts || function == kClearRts)) m_rts = function == kSetRts;
  return ok;
}

// The caller must have checked m_line. An unlisted code, such as 7, is refused.
bool CSerialPort::Escape_(int function) {
  using platform::LineEscape;
  switch (function) {
    case kSetXoff: return m_line->Escape(LineEscape::kSetXoff);
    case kSetXon: return m_line->Escape(LineEscape::kSetXon);
    case kSetRts: return m_line->Escape(LineEscape::kSetRts);
    case kClearRts: return m_line->Escape(LineEscape::kClearRts);
    case kSetDtr: return m_line->Escape(LineEscape::kSetDtr);
    case kClearDtr: return m_line->Escape(LineEscape::kClearDtr);
    case kSetBreak: return m_line->Escape(LineEscape::kSetBreak);
    case kClearBreak: return m_line->Escape(LineEscape::kClearBreak);
    default: return false;
  }
}

bool CSerialPort::Purge(DWORD flags) {
  if (!IsOpen()) return false;
  return m_line->Purge((flags & kPurgeRxClear) != 0, (flags & kPurgeTxClear) != 0);
}

bool CSerialPort::ClearError(DWORD* errors, platform::LineStatus* status) {
  std::uint32_t bits = 0;
  platform::LineStatus st;
  bool ok = m_line && m_line->ReadStatus(bits, st);
  // A hang-up can also arrive as an error bit of a status read that succeeded.
  if (!ok || (bits & platform::kLineErrorHangUp)) CloseIfHungUp_();
  if (errors) *errors = bits;
  if (status) *status = st;
  return ok;
}

bool CSerialPort::WaitForInput(DWORD milliseconds) {
  return m_line && m_line->WaitForInput(milliseconds);
}
