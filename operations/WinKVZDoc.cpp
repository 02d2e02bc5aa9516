#include "operations/WinKVZDoc.h"

#include <cerrno>
#include <cstring>

#include "link/LinkStatus.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace {

// The system's text for the last file error.
std::string FileErrorText() {
  const int error = errno;
  return error != 0 ? std::string(std::strerror(error)) : std::string("File error.");
}

}  // namespace

CWinKVZDoc::CWinKVZDoc() : m_pLogMessage(&theLogMessage), m_link(*this) {
  m_mcuInfo.ResetSelection();
}

CWinKVZDoc::CWinKVZDoc(std::unique_ptr<platform::ISerialLine> line)
    : m_pLogMessage(&theLogMessage), m_link(*this, std::move(line)) {
  m_mcuInfo.ResetSelection();
}

CWinKVZDoc::~CWinKVZDoc() { m_logFile.Close(); }

// ---- Port ----

bool CWinKVZDoc::OpenPort(InterfaceType interfaceType) {
  m_bPortOpen = false;
  m_mcuInfo.interfaceType = interfaceType;
  if (interfaceType == InterfaceType::kRs232c) {
    const int port = CurrentSettings.comPort;
    CSerialPort& serial = m_link.Port();
    if (port < 1 || port > 9 || !serial.Open(static_cast<unsigned>(port))) return false;
    // The reply time-out is the link's; the line keeps its own time-outs.
    if (!serial.SetState(9600, 8, platform::kParityNone, platform::kStopBitsTwo) ||
        !m_link.SetTimeouts(0, 0, 7000, 0, 0) || !serial.EscapeFunction(CSerialPort::kSetDtr)) {
      (void)serial.Close();  // the failed setup is the result
      return false;
    }
    m_mcuInfo.comPort = static_cast<BYTE>(port);
  }
  m_bPortOpen = true;
  return true;
}

void CWinKVZDoc::ClosePort() {
  if (m_bPortOpen && m_mcuInfo.interfaceType == InterfaceType::kRs232c) {
    if (m_link.Port().Close()) m_bPortOpen = false;
    return;
  }
  m_bPortOpen = false;
}

bool CWinKVZDoc::GetCommState(DWORD* port, DWORD* baudRate, BYTE* byteSize, BYTE* parity,
                              BYTE* stopBits) {
  CSerialPort& serial = m_link.Port();
  if (port) *port = serial.IsOpen() ? serial.PortNumber() : 0;
  return serial.GetState(baudRate, byteSize, parity, stopBits);
}

// ---- Log ----

void CWinKVZDoc::OutputLog(const std::string& text, bool newline) {
  const std::string all = newline ? text + "\n" : text;
  if (m_logFile.IsOpen()) {
    errno = 0;
    if (m_logFile.Write(all) && m_logFile.Flush()) {
      m_logWriteFailed = false;
    } else {
      // The file stays open and the next line is tried again; the error is
      // reported once, until a write reaches the file again (marked first:
      // an unattended box goes to this log too).
      m_logFile.ClearError();
      if (!m_logWriteFailed) {
        m_logWriteFailed = true;
        ShowBox(FileErrorText(), "Error:", MessageIcon::kError);
      }
    }
  }
  ILogWindow* window = m_ui.log;
  if (!window) return;
  if (!window->IsLogWindowOpen() && !window->OpenLogWindow()) return;
  window->AppendLogText(text);
  if (newline) window->AppendLogText("\n");
}

void CWinKVZDoc::OutputLogMessage(bool newline) {
  const std::string text = m_pLogMessage->text;
  OutputLog(text, newline);
  m_link.m_status = 0;
}

bool CWinKVZDoc::StartLogFile(bool askUser, const std::string& path) {
  std::string chosen = path;
  if (askUser) {
    if (m_ui.log && m_ui.log->ChooseLogFile(chosen))
      (void)StartLogFile(false, chosen);  // a failure has shown its box
    return true;
  }
  (void)StopLogFile();      // none may be open
  SetCurrentDirToExeDir();  // a name without a folder is one in the program folder
  errno = 0;
  if (chosen.empty() || !m_logFile.Open(chosen)) {
    ShowBox(chosen.empty() ? std::string("No log file is named.") : FileErrorText(), "Error:",
            MessageIcon::kError);
    return false;
  }
  m_logPath = chosen;
  m_logWriteFailed = false;
  if (m_ui.log) m_ui.log->LogFileChanged(m_logPath);
  return true;
}

bool CWinKVZDoc::StopLogFile() {
  if (!m_logFile.IsOpen()) return false;
  errno = 0;
  if (!m_logFile.Close()) ShowBox(FileErrorText(), "Error:", MessageIcon::kError);
  m_logPath.clear();
  if (m_ui.log) m_ui.log->LogFileChanged(m_logPath);
  return true;
}

void CWinKVZDoc::ShowMessage(const std::string& text, bool box, const std::string& caption) {
  if (box) {
    ShowBox(text, caption, MessageIcon::kError);
    return;
  }
  OutputLog(text + "\n", true);
}

void CWinKVZDoc::ShowBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (m_ui.messages) m_ui.messages->ShowMessageBox(text, caption, icon);
}

bool CWinKVZDoc::CheckDeviceEntryOff(bool showError) {
  if (m_mcuInfo.deviceEntryOn != 1) return true;
  if (showError) ShowMessage(" Please do device entry off.", true, "Error:");
  return false;
}

void CWinKVZDoc::UpdateAllViews(int hint) {
  if (m_ui.views) m_ui.views->UpdateAllViews(hint);
}

std::string CWinKVZDoc::StatusMessage(DWORD status) { return ErrorTextOfStatus(status); }

void CWinKVZDoc::ReportError(const std::string& text) {
  m_pLogMessage->Clear();
  m_pLogMessage->error = text;
  m_pLogMessage->Compose();
  OutputLog(text, true);
}
