// The application's commands: the handler map, the enable state of every
// menu item and toolbar button, and the handlers of the application's own
// commands (options, windows, Environment and Offset setting, About, Exit).

#include <QMdiArea>
#include <QMdiSubWindow>

#include "link/LinkStatus.h"
#include "operations/WinKVZDoc.h"
#include "platform/Strings.h"
#include "settings/CurrentSettings.h"
#include "ui/AboutDlg.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/OptionCommands.h"
#include "ui/SetupDialogs.h"
#include "ui/WinKVZApp.h"
#include "ui/dialogs/DialogDefaults.h"
#include "ui/dialogs/OffsetDlg.h"

namespace {

// A handler on the device information of the document.
CommandHandler OnInfo(void (*toggle)(CMcuInfo&)) {
  return [toggle](const CommandContext& c) { toggle(c.document.m_mcuInfo); };
}

// An offset text of the settings in force as a number (hexadecimal, read as
// far as it goes).
DWORD HexOf(const std::string& text) { return platform::ParseHex32(text); }

}  // namespace

void CWinKVZApp::RegisterHandlers_() {
  CommandHandlerMap& h = m_handlers;
  h.Add(ID_DEVICE_STATUS_WINDOW, [this](const CommandContext&) { OnWindowCommand_(ViewKind::kMcu); });
  h.Add(ID_COM_STATUS_WINDOW, [this](const CommandContext&) { OnWindowCommand_(ViewKind::kSerial); });
  h.Add(ID_LOG_WINDOW, [this](const CommandContext&) { OnWindowCommand_(ViewKind::kLog); });
  h.Add(ID_SCRIPT_WINDOW, [this](const CommandContext&) { OnWindowCommand_(ViewKind::kBatch); });
  h.Add(ID_COMMAND_COUNT_WINDOW, [this](const CommandContext&) { OnWindowCommand_(ViewKind::kCount); });
  h.Add(ID_DUMP_WINDOW, [this](const CommandContext&) { OnDumpWindow_(); });
  h.Add(ID_ENVIRONMENT, [this](const CommandContext&) { OnEnvironment_(); });
  h.Add(ID_OFFSET, [this](const CommandContext& c) { OnOffset_(c); });
  h.Add(ID_HIGH_SPEED_BLANK, OnInfo(ToggleHighSpeedBlank));
  h.Add(ID_ALL_BLOCK_BLANK, OnInfo(ToggleAllBlockBlank));
  h.Add(ID_HIGH_SPEED_VERIFY, OnInfo(ToggleHighSpeedVerify));
  h.Add(ID_CHECKSUMS_COMPOUNDED, OnInfo(ToggleChecksumsCompounded));
  h.Add(ID_INPUT_PARAMETER_SAVE, OnInfo(ToggleInputParameterSave));
  h.Add(ID_DWORD_CHECKSUM_VIEW, OnInfo(ToggleDwordChecksumView));
  h.Add(ID_APP_ABOUT, [this](const CommandContext&) { OnAbout_(); });
  h.Add(ID_APP_EXIT, [this](const CommandContext&) { OnExit_(); });
  RegisterFlashDialogCommands(h);
  RegisterRamDialogCommands(h);
}

bool CWinKVZApp::HasHandler(DWORD id) const { return m_handlers.Has(HandlerIdOf(id)); }

CommandState CWinKVZApp::RuleState() const {
  CommandState state;
  if (m_document) {
    state.info = &m_document->m_mcuInfo;
    state.portOpen = m_document->IsPortOpen();
  }
  state.dumpWindowOpen = IsViewOpen(ViewKind::kMemory);
  return state;
}

IAppView* CWinKVZApp::ActiveView() const {
  if (!m_mainFrame || !m_mainFrame->MdiArea()) return nullptr;
  auto* frame = qobject_cast<CChildFrame*>(m_mainFrame->MdiArea()->currentSubWindow());
  return frame && !frame->IsDestroying() ? frame->View() : nullptr;
}

CommandUiState CWinKVZApp::GetCommandState(DWORD id) const {
  if (IsViewOwnedCommand(id)) {
    // Disabled here; the active view that owns the command enables it.
    const IAppView* view = ActiveView();
    return view ? view->ViewCommandState(id) : CommandUiState{};
  }
  CommandUiState state = EvaluateCommand(id, RuleState());
  if (!HasHandler(id)) state.enabled = false;
  return state;
}

void CWinKVZApp::PrepareCommandRefresh() {
  if (m_document) AdjustOptionFlags(m_document->m_mcuInfo);
}

bool CWinKVZApp::OnCommand(DWORD id) {
  if (!m_document) return false;
  PrepareCommandRefresh();
  if (!GetCommandState(id).enabled) return false;
  struct Running {
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    ~Running() { --count; }
  } running(m_commandsRunning);
  if (IsViewOwnedCommand(id)) {
    IAppView* view = ActiveView();
    if (!view || !view->OnViewCommand(id)) return false;
  } else {
    const CommandHandler* handler = m_handlers.Find(HandlerIdOf(id));
    (*handler)(CommandContext{*this, *m_document, m_mainFrame.get()});
  }
  if (m_mainFrame) m_mainFrame->RefreshCommands();
  return true;
}

void CWinKVZApp::OnWindowCommand_(ViewKind kind) {
  if (ActivateViewWindow(kind)) return;
  if (const CCommandDocTemplate* t = TemplateOf(kind))
    (void)OpenViewWindow(*t, false);  // a window that cannot open leaves the others as they are
}

void CWinKVZApp::OnDumpWindow_() {
  // The script's dump window commands may ask that this command only close.
  if (IsViewOpen(ViewKind::kMemory) || m_document->m_mcuInfo.closeDumpRequest == 1) {
    (void)CloseViewWindow(ViewKind::kMemory);  // none open: nothing to close
    return;
  }
  if (const CCommandDocTemplate* t = TemplateOf(ViewKind::kMemory))
    (void)OpenViewWindow(*t, true);  // as above
}

EnvironmentStep ClassifyEnvironmentStatus(DWORD status) {
  const DWORD statusClass = StatusClass(status);
  if (statusClass == 0x3000 || statusClass == 0xF000 || statusClass == 0xF003)
    return EnvironmentStep::kAgain;
  if (HasStatusClass(status, kStatusCancelled)) return EnvironmentStep::kCancelled;
  return EnvironmentStep::kDone;
}

void CWinKVZApp::OnEnvironment_() {
  EnvironmentStep step = EnvironmentStep::kAgain;
  while (step == EnvironmentStep::kAgain) {
    (void)m_document->InitialSetting(true);  // the status word decides below
    if (m_document->m_firmwareUpdateTried) break;
    step = ClassifyEnvironmentStatus(m_document->GetStatus());
  }
  // After a firmware update, whatever its outcome, the programmer wants a
  // restart and the box has said that the program ends: it does, by Exit.
  if (m_document->m_firmwareUpdateTried) {
    OnExit_();
    return;
  }
  if (step == EnvironmentStep::kCancelled) return;
  m_document->UpdateAllViews(HINT_SETTING_CHANGED);
  SetRamDialogDefaults(m_document->m_mcuInfo);
}

void CWinKVZApp::OnOffset_(const CommandContext& c) {
  COffsetDlg dialog(c.document, c.parent);
  if (dialog.exec() != QDialog::Accepted) return;
  const CurrentSettingsRecord& s = CurrentSettings;
  c.document.LogOffsetSetting(0x100, HexOf(s.ramBaseAddr1), HexOf(s.ramOffsetAddr1),
                              HexOf(s.ramBaseAddr2), HexOf(s.ramOffsetAddr2),
                              HexOf(s.mcuBaseAddr1), HexOf(s.mcuOffsetAddr1),
                              HexOf(s.mcuBaseAddr2), HexOf(s.mcuOffsetAddr2), s.offsetDumpView);
  c.document.OutputLogMessage(true);
}

void CWinKVZApp::SetRamDialogDefaults(CMcuInfo& info) { ::SetRamDialogDefaults(info); }

void CWinKVZApp::SetDeviceDialogDefaults(CMcuInfo& info) { ::SetDeviceDialogDefaults(info); }

void CWinKVZApp::OnAbout_() {
  CAboutDlg dialog(*m_document, m_mainFrame.get());
  dialog.exec();
}

void CWinKVZApp::OnExit_() {
  if (m_mainFrame) m_mainFrame->close();
}
