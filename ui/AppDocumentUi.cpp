#include "ui/AppDocumentUi.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QPointer>

#include "ui/CommandIds.h"
#include "ui/FileDialogs.h"
#include "ui/LogView.h"
#include "ui/Messages.h"
#include "ui/Questions.h"
#include "ui/WinKVZApp.h"
#include "ui/dialogs/JobWindows.h"
#include "ui/MainFrame.h"

namespace {

CLogView* LogViewOf(CWinKVZApp& app) { return dynamic_cast<CLogView*>(app.FindView(ViewKind::kLog)); }

}  // namespace

bool CAppDocumentUi::IsLogWindowOpen() { return m_app.IsViewOpen(ViewKind::kLog); }

bool CAppDocumentUi::OpenLogWindow() {
  if (!m_app.GetMainFrame()) return false;
  (void)m_app.OnCommand(ID_LOG_WINDOW);  // whether it opened is asked next
  return m_app.IsViewOpen(ViewKind::kLog);
}

void CAppDocumentUi::AppendLogText(const std::string& text) {
  if (CLogView* view = LogViewOf(m_app)) view->AppendText(text);
}

void CAppDocumentUi::LogFileChanged(const std::string& path) {
  if (CLogView* view = LogViewOf(m_app)) view->SetLogTitle(path);
}

bool CAppDocumentUi::ChooseLogFile(std::string& path) {
  ui::FileDialogRequest request;
  request.mode = ui::FileDialogMode::kOpen;
  request.mustExist = false;  // a new name may be typed
  request.filter = kLogFileFilter;
  request.title = kLogFileDialogTitle;
  request.defaultExtension = kLogFileExtension;
  const std::optional<std::string> chosen = ui::ChooseFile(request);
  if (!chosen) return false;
  path = *chosen;
  return true;
}

void CAppDocumentUi::ShowMessageBox(const std::string& text, const std::string& caption,
                                    MessageIcon icon) {
  ui::ShowMessageBox(text, caption, icon);
}

bool CAppDocumentUi::AskYesNo(const std::string& text, const std::string& caption) {
  return ui::AskYesNo(text, caption);
}

void CAppDocumentUi::BeginWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void CAppDocumentUi::RestoreWaitCursor() {
  if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

void CAppDocumentUi::EndWaitCursor() {
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void CAppDocumentUi::UpdateAllViews(int hint) { m_app.UpdateAllViews(hint); }

void CAppDocumentUi::PumpWaitingMessages() { QCoreApplication::processEvents(); }

// ---- Job windows ----

namespace {

// Job windows held by their jobs.
int g_jobWindowsHeld = 0;

// A job window as the job sees it: the window may be gone (the user's
// Cancel deletes it), so it is held weakly; the cancel flag is this
// object's.
class JobWindow : public IJobWindow {
 public:
  template <class Open>
  explicit JobWindow(Open open) {
    ++g_jobWindowsHeld;
    m_window = open(&m_cancelFlag);
  }
  ~JobWindow() override {
    Close();
    --g_jobWindowsHeld;
  }
  bool IsOpen() const { return !m_window.isNull(); }

  void SetProgress(int percent) override {
    if (auto* progress = qobject_cast<CProgressDlg*>(m_window.data())) progress->SetProgress(percent);
  }
  // Painting, input and timers run; the notifiers of sockets (the ending
  // signals among them) wait until the job has ended, so that the program
  // is not shut down from inside a transfer.
  void ProcessEvents() override {
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  }
  bool CancelRequested() override { return m_cancelFlag == 1 && !m_closedByJob; }
  void Close() override {
    if (m_cancelFlag == 1 || m_closedByJob) return;  // closed already: not a second time
    m_closedByJob = true;
    if (m_window) m_window->OnCancel();
  }
  CJobWindowDlg* Window() const { return m_window.data(); }

 private:
  int m_cancelFlag = 0;
  bool m_closedByJob = false;
  QPointer<CJobWindowDlg> m_window;
};

}  // namespace

bool CAppDocumentUi::JobRunning() { return g_jobWindowsHeld > 0; }

std::unique_ptr<IJobWindow> CAppDocumentUi::OpenProgressWindow(const std::string& message,
                                                               const std::string& caption) {
  QWidget* parent = QApplication::activeWindow();
  if (!parent) parent = m_app.GetMainFrame();
  auto window = std::make_unique<JobWindow>([&](int* flag) -> CJobWindowDlg* {
    CProgressDlg* dialog = CProgressDlg::Show(flag, parent);
    if (dialog) dialog->Setup(ui::ToQt(message), ui::ToQt(caption), 0);
    return dialog;
  });
  if (!window->IsOpen()) return nullptr;
  return window;
}

std::unique_ptr<IJobWindow> CAppDocumentUi::OpenCancelWindow(const std::string& caption) {
  QWidget* parent = m_app.GetMainFrame();
  auto window = std::make_unique<JobWindow>([&](int* flag) -> CJobWindowDlg* {
    CCommandCancelDlg* dialog = CCommandCancelDlg::Create(flag, parent);
    if (dialog) dialog->setWindowTitle(ui::ToQt(caption));
    return dialog;
  });
  if (!window->IsOpen()) return nullptr;
  return window;
}
