#include "ui/WinKVZApp.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QThread>
#include <QTimer>

#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "platform/Paths.h"
#include "platform/Sound.h"
#include "platform/Strings.h"
#include "settings/CurrentSettings.h"
#include "settings/ProfileSettings.h"
#include "ui/AboutDlg.h"
#include "ui/AppDocument.h"
#include "ui/AppDocumentUi.h"
#include "ui/BatchView.h"
#include "ui/ChildFrame.h"
#include "ui/CountView.h"
#include "ui/CommandIds.h"
#include "ui/LogView.h"
#include "ui/MainFrame.h"
#include "ui/MemoryView.h"
#include "ui/Messages.h"
#include "ui/ProgramIcon.h"
#include "ui/SetupDialogs.h"
#include "ui/StatusViews.h"

namespace {

CWinKVZApp* g_app = nullptr;

constexpr char kErrorCaption[] = "Error:";
constexpr char kNoSound[] = "NONE";
constexpr QSize kDefaultChildSize(560, 320);
constexpr int kCascadeStep = 26;
constexpr int kEndPollMs = 50;

void PlaySetting(const std::string& path, bool wait) {
  if (path.empty() || platform::EqualsNoCase(path, kNoSound)) return;
  platform::PlaySoundFile(path, wait);
}

// The lock file of the single-instance check could not be opened or made:
// which file, and the system's reason.
std::string LockFileErrorText(const platform::NamedMutex& mutex) {
  return "The lock file " + mutex.LockFilePath() + " cannot be opened or created.\n" +
         std::strerror(mutex.Error());
}

template <class Frame>
CChildFrame* MakeFrame() {
  return new Frame;
}

template <class View>
IAppView* MakeView(CWinKVZDoc& document) {
  return new View(document);
}

}  // namespace

bool IsScriptSwitch(const std::string& parameter) {
  std::string_view word = parameter;
  if (!word.empty() && (word.front() == '/' || word.front() == '-')) word.remove_prefix(1);
  return platform::EqualsNoCase(word, "SCRIPT");
}

WORD ParseStartFlags(const std::vector<std::string>& parameters) {
  WORD flags = 0;
  for (const std::string& p : parameters) {
    if (IsScriptSwitch(p)) flags |= kStartFlagScriptMode;
  }
  return flags;
}

ConnectStep ClassifyStartupStatus(DWORD status) {
  const DWORD statusClass = StatusClass(status);
  if (statusClass == 0x00 || statusClass == 0x41 || statusClass == 0x82 || statusClass == 0x83)
    return ConnectStep::kConnected;
  if (IsLineFailure(status)) return ConnectStep::kRetry;
  return ConnectStep::kEnd;
}

// ---- Construction ----

CWinKVZApp::CWinKVZApp() {
  g_app = this;
  m_previousSink = SetErrorTextSink(this);
  CChildFrame::OpenWindows().Clear();
  CLogView::ResetFirstLogView();
  RegisterHandlers_();
}

CWinKVZApp::~CWinKVZApp() {
  ui::SetUnattended(false);
  DestroyMainFrame_();
  if (m_document && ui::GetDocument() == m_document.get()) ui::SetDocument(nullptr);
  m_document.reset();
  SetErrorTextSink(m_previousSink);
  if (g_app == this) g_app = nullptr;
}

CWinKVZApp* CWinKVZApp::Get() { return g_app; }

const OpenWindowList& CWinKVZApp::GetOpenWindowList() const { return CChildFrame::OpenWindows(); }

// ---- Start-up ----

bool CWinKVZApp::InitInstance(const std::vector<std::string>& parameters) {
  platform::MakeStartupPathsAbsolute();
  QApplication::setWindowIcon(ProgramIcon());  // of the frames and the dialogs too
  // The document, with the user interface's parts.
  if (!m_document) {
    m_document = std::make_unique<CWinKVZDoc>();
    m_documentUi = std::make_unique<CAppDocumentUi>(*this);
    m_setupDialogs = std::make_unique<CSetupDialogs>(*m_document);
    DocumentUi parts;
    parts.log = m_documentUi.get();
    parts.messages = m_documentUi.get();
    parts.waitCursor = m_documentUi.get();
    parts.views = m_documentUi.get();
    parts.pump = m_documentUi.get();
    parts.jobs = m_documentUi.get();
    parts.dialogs = m_setupDialogs.get();
    m_document->SetUi(parts);
    ui::SetDocument(m_document.get());
  }
  CMcuInfo& info = m_document->m_mcuInfo;
  // Known first, so that an unattended run shows no box from its start on.
  m_startFlags = ParseStartFlags(parameters);
  ui::SetUnattended(IsScriptMode(), [this](const std::string& text) {
    if (m_document) m_document->ShowMessage(text, false, "");
  });

  if (!info.ReadSystemInf()) {
    ui::ShowMessageBox(m_errorText, kErrorCaption, MessageIcon::kError);
    return false;
  }
  if (info.mutexCheck != 0 && !m_mutex.TryLock()) {
    ui::ShowMessageBox(m_mutex.Error() != 0 ? LockFileErrorText(m_mutex) : kAnotherInstanceMessage,
                       kApplicationTitle, MessageIcon::kError);
    return false;
  }
  RegisterDocTemplates();

  if (IsScriptMode()) {
    if (!info.ReadScriptInf()) {
      ui::ShowMessageBox(m_errorText, kErrorCaption, MessageIcon::kError);
      return false;
    }
  } else {
    // Only a start in script mode runs the start-up script.
    info.ResetScriptName();
  }
  if (!StartupConnect(!IsScriptMode()) || m_endRequested) return false;

  PlaySetting(CurrentSettings.aplStartWav, false);

  m_mainFrame = std::make_unique<CMainFrame>(*this);
  if (!m_mainFrame->LoadFrame()) return false;
  m_mainFrame->ShowWithCommand(MainShowCommand(info.windowMode, m_nCmdShow));

  ResumeWindows();
  // The window commands are always enabled.
  (void)OnCommand(ID_LOG_WINDOW);
  if (IsScriptMode()) (void)OnCommand(ID_SCRIPT_WINDOW);
  return true;
}

bool CWinKVZApp::StartupConnect(bool interactive) {
  CWinKVZDoc& document = *m_document;
  CMcuInfo& info = document.m_mcuInfo;
  info.hasFirmFile = info.ReadFirmwareFileInfo() ? 1 : 0;
  LoadComIfSettings();
  const bool openInterface = !platform::EqualsNoCase(CurrentSettings.ifType, "NONE");
  const InterfaceType interfaceType =
      CurrentSettings.isRs232c ? InterfaceType::kRs232c : InterfaceType::kUsb;
  document.m_bPortOpen = false;
  // A port that does not open fails the initial setting's first exchange.
  if (openInterface) (void)document.OpenPort(interfaceType);

  int failures = 0;
  for (;;) {
    (void)document.InitialSetting(interactive);  // its status word is read next
    const DWORD status = document.GetStatus();
    // A firmware update, whatever its outcome, ends the run; so does an end
    // asked for while a dialog was in front.
    const ConnectStep step = document.m_firmwareUpdateTried || m_endRequested
                                 ? ConnectStep::kEnd
                                 : ClassifyStartupStatus(status);
    if (step == ConnectStep::kConnected) {
      document.UpdateAllViews(HINT_SETTING_CHANGED);
      return true;
    }
    if (step == ConnectStep::kRetry) {
      // The programmer goes back to 9600 baud before the port closes: the
      // next open reaches it there.
      document.HandBackPort();
      document.m_bPortOpen = false;
      if (interactive) continue;  // the initial setting asks for the interface again
      // Without dialogs nobody can choose another interface: the interface of
      // the profile is opened again, a few times, and then the run ends.
      if (++failures < kScriptModeConnectAttempts) {
        if (openInterface) (void)document.OpenPort(interfaceType);  // as above
        continue;
      }
    }
    // The initial setting shows nothing without dialogs: say why the run ends.
    if (!interactive && !m_endRequested && !HasStatusClass(status, kStatusCancelled)) {
      const std::string text =
          theLogMessage.error.empty() ? ErrorTextOfStatus(status) : theLogMessage.error;
      ui::ShowMessageBox(text, kErrorCaption, MessageIcon::kError);
    }
    return false;
  }
}

void CWinKVZApp::RegisterDocTemplates() {
  m_templates = {
      {ViewKind::kMcu, ID_DEVICE_STATUS_WINDOW, MakeFrame<CMCUFrame>, MakeView<CMCUView>},
      {ViewKind::kSerial, ID_COM_STATUS_WINDOW, MakeFrame<CSerialFrame>, MakeView<CSerialView>},
      {ViewKind::kLog, ID_LOG_WINDOW, MakeFrame<CLogFrame>, MakeView<CLogView>},
      {ViewKind::kMemory, ID_DUMP_WINDOW, MakeFrame<CMemoryFrame>, MakeView<CMemoryView>},
      {ViewKind::kBatch, ID_SCRIPT_WINDOW, MakeFrame<CBatchFrame>, MakeView<CBatchView>},
      {ViewKind::kCount, ID_COMMAND_COUNT_WINDOW, MakeFrame<CCountFrame>, MakeView<CCountView>},
  };
}

const CCommandDocTemplate* CWinKVZApp::TemplateOf(ViewKind kind) const {
  for (const CCommandDocTemplate& t : m_templates) {
    if (t.kind == kind) return &t;
  }
  return nullptr;
}

void CWinKVZApp::ResumeWindows() {
  std::vector<DWORD> ids;
  if (!LoadOpenWindowList(ids)) return;
  for (DWORD id : ids) (void)OnCommand(id);  // a disabled window command opens nothing
}

// ---- Shut-down ----

void CWinKVZApp::EndProcessing() {
  if (!m_document) return;
  m_document->LeaveDataPhase();  // else the programmer takes the next frame as data
  (void)m_document->ChangeBaudRate(9600);  // the port closes whatever the rate
  m_document->ClosePort();
}

int CWinKVZApp::ExitInstance() {
  DestroyMainFrame_();
  EndProcessing();
  if (m_document) {
    if (ui::GetDocument() == m_document.get()) ui::SetDocument(nullptr);
    m_document.reset();
    m_setupDialogs.reset();
    m_documentUi.reset();
  }
  CProfileSettings::Release();
  m_mutex.Release();
  PlaySetting(CurrentSettings.aplEndWav, true);
  return m_exitCode;
}

void CWinKVZApp::PostQuit(int exitCode) {
  m_exitCode = exitCode;
  // After the running command (the script run) has returned.
  QMetaObject::invokeMethod(
      qApp, [this] {
        if (!m_mainFrame) {
          QCoreApplication::exit(m_exitCode);
          return;
        }
        // Unsaved script text is asked about as the script window's Close
        // asks (nobody is there to answer in script mode); a save that
        // failed keeps the program open.
        IAppView* script = FindView(ViewKind::kBatch);
        if (!IsScriptMode() && script && !script->QueryClose(m_mainFrame.get())) return;
        EndDeviceEntry_();
        m_mainFrame->CloseForQuit();
      },
      Qt::QueuedConnection);
}

void CWinKVZApp::EndDeviceEntry_() {
  // Whatever the programmer answers (the result goes to the log): the run
  // ends, and the programmer is handed back at 9600 baud after this.
  if (m_document && m_document->m_mcuInfo.deviceEntryOn == 1) {
    (void)m_document->DeviceEntryOff(true);  // the program ends: a failure is logged, no more
    m_document->m_mcuInfo.deviceEntryOn = 0;
  }
}

void CWinKVZApp::DestroyMainFrame_() {
  if (!m_mainFrame) return;
  m_mainFrame->DestroyWindow();
  m_mainFrame.reset();
}

// ---- Messages ----

void CWinKVZApp::ShowMessage(const std::string& text, bool box, const std::string& caption) {
  if (m_document) {
    m_document->ShowMessage(text, box, caption);
    return;
  }
  if (box) ui::ShowMessageBox(text, caption, MessageIcon::kError);
}

// ---- Child windows ----

CChildFrame* CWinKVZApp::FindFrame(ViewKind kind) const {
  if (!m_mainFrame) return nullptr;
  for (CChildFrame* frame : m_mainFrame->ChildFrames()) {
    if (frame->View() && frame->View()->Kind() == kind) return frame;
  }
  return nullptr;
}

IAppView* CWinKVZApp::FindView(ViewKind kind) const {
  CChildFrame* frame = FindFrame(kind);
  return frame ? frame->View() : nullptr;
}

bool CWinKVZApp::IsViewOpen(ViewKind kind) const { return FindFrame(kind) != nullptr; }

bool CWinKVZApp::ActivateViewWindow(ViewKind kind) {
  CChildFrame* frame = FindFrame(kind);
  if (!frame) return false;
  if (frame->isMinimized()) frame->showNormal();
  m_mainFrame->MdiArea()->setActiveSubWindow(frame);
  return true;
}

bool CWinKVZApp::CloseViewWindow(ViewKind kind) {
  CChildFrame* frame = FindFrame(kind);
  if (!frame) return false;
  frame->close();
  return true;
}

bool CWinKVZApp::OpenViewWindow(const CCommandDocTemplate& docTemplate, bool acceptFiles) {
  if (!m_mainFrame || !m_document) return false;
  CChildFrame* frame = docTemplate.createFrame();
  if (!frame) return false;
  IAppView* view = docTemplate.createView(*m_document);
  m_mainFrame->AddChildFrame(frame);
  if (!frame->Traits().fixedSize) frame->resize(kDefaultChildSize.width(), kDefaultChildSize.height());
  const bool placed = frame->Create(view);
  frame->setAcceptDrops(acceptFiles);
  view->OnInitialUpdate();
  frame->FitToView();
  if (!placed) {
    // Without a saved placement the windows cascade from the top left.
    const int step = static_cast<int>(m_mainFrame->ChildFrames().size() - 1) % 8;
    frame->move(step * kCascadeStep, step * kCascadeStep);
  }
  frame->show();
  frame->m_windowCommandId = docTemplate.commandId;
  CChildFrame::AddOpenWindow(docTemplate.commandId);
  frame->RefreshToolBar();
  return true;
}

void CWinKVZApp::UpdateAllViews(int hint) {
  if (!m_mainFrame) return;
  for (CChildFrame* frame : m_mainFrame->ChildFrames()) {
    if (frame->View()) frame->View()->OnUpdate(hint);
  }
  m_mainFrame->RefreshCommands();
}

// ---- End asked for from outside ----

void CWinKVZApp::RequestEnd() {
  m_endRequested = true;
  if (!m_endTimer) {
    m_endTimer = std::make_unique<QTimer>();
    m_endTimer->setInterval(kEndPollMs);
    QObject::connect(m_endTimer.get(), &QTimer::timeout, [this] { ContinueEnd_(); });
  }
  m_endTimer->start();
  ContinueEnd_();
}

// Until the end is done: a running script is stopped after its line and
// every dialog in front is rejected (the key wait of PAUSE, a command's
// dialog, a start-up dialog), so that whatever runs returns. During start-up
// the start-up then ends the run; once the program runs and nothing is in
// progress, a device still in entry is switched off (nobody is asked) and
// the main window closes as by Exit.
void CWinKVZApp::ContinueEnd_() {
  bool busy = false;
  if (auto* script = dynamic_cast<CBatchView*>(FindView(ViewKind::kBatch)); script && script->IsRunning()) {
    script->OnStop();
    busy = true;
  }
  if (CancelModalWindow()) busy = true;
  if (!m_mainFrame || busy || m_commandsRunning > 0 || QThread::currentThread()->loopLevel() > 1)
    return;
  m_endTimer->stop();
  EndDeviceEntry_();
  OnExit_();
}

bool CWinKVZApp::CancelModalWindow() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  else modal->close();
  return true;
}
