// Giving the programmer back when the program gives up on it: out of a
// data phase that broke off, back to 9600 baud, port closed.
#include "link/LinkStatus.h"
#include "operations/WinKVZDoc.h"

namespace {

constexpr DWORD kHandBackRate = 9600;

}  // namespace

void CWinKVZDoc::LeaveDataPhase() {
  if (!m_link.m_dataPhaseOpen) return;
  WaitCursorScope cursor(m_ui.waitCursor);
  m_link.LeaveDataPhase();
}

std::string CWinKVZDoc::WithPortError(const std::string& message) const {
  const std::string& detail = m_link.Port().PortErrorText();
  if (detail.empty() || message.find(detail) != std::string::npos) return message;
  return message + (!message.empty() && message.back() == '\n' ? " " : "\n ") + detail;
}

void CWinKVZDoc::HandBackPort() {
  const DWORD status = m_link.m_status;
  LeaveDataPhase();
  DWORD rate = 0;
  if (m_bPortOpen && m_mcuInfo.interfaceType == InterfaceType::kRs232c &&
      m_link.Port().GetState(&rate, nullptr, nullptr, nullptr) && rate != kHandBackRate)
    (void)ChangeBaudRate(kHandBackRate);  // the port is closed whatever the rate
  ClosePort();
  m_link.m_status = status;
}
