#include "ui/AppDocumentUi.h"

#include <QApplication>
#include <QCursor>

#include "ui/CommandIds.h"
#include "ui/FileDialogs.h"
#include "ui/LogView.h"
#include "ui/Messages.h"
#include "ui/Questions.h"
#include "ui/WinKVZApp.h"

namespace {

CLogView* LogViewOf(CWinKVZApp& app) { return dynamic_cast<CLogView*>(app.FindView(ViewKind::kLog)); }

}  // namespace

bool CAppDocumentUi::IsLogWindowOpen() { return m_app.IsViewOpen(ViewKind::kLog); }

bool CAppDocumentUi::OpenLogWindow() {
  if (!m_app.GetMainFrame()) return false;
  m_app.OnCommand(ID_LOG_WINDOW);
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
