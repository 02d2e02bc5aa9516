/*
 * Shows the log as read-only text and passes the Logon and Logoff commands to the document, which
 * owns the log file. AppendText adds at the end and leaves the caret there. The show and resize
 * handlers take that caret position as the sign to keep the newest line in sight. A file-wide
 * flag, shared by all views, lets only the first one print the start-up text.
 */
#include "ui/LogView.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>

#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/dialogs/CommandDlg.h"

namespace {
bool g_firstLogView = true;
}

CLogView::CLogView(CWinKVZDoc& document, QWidget* parent)
    : QPlainTextEdit(parent), m_document(document) {}

void CLogView::ResetFirstLogView() { g_firstLogView = true; }

void CLogView::OnInitialUpdate() {
  setReadOnly(true);
  // Otherwise each appended text would also be recorded in the undo history.
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  if (g_firstLogView) {
    AppendText(theLogMessage.text + "\n");
    g_firstLogView = false;
  }
}

void CLogView::OnDestroyView() {
  if (m_document.IsLogFileOpen()) (void)m_document.StopLogFile();  // a failure has shown its box
}

void CLogView::AppendText(const std::string& text) {
  if (text.empty()) return;
  // A cursor of its own inserts at the end wherever the user's caret or selection is, and
  // read-only mode does not stop it.
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(ui::ToQt(text));
  setTextCursor(cursor);
  ensureCursorVisible();
}

void CLogView::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  if (textCursor().atEnd()) ensureCursorVisible();
}

void CLogView::resizeEvent(QResizeEvent* event) {
  const bool atEnd = textCursor().atEnd();
  QPlainTextEdit::resizeEvent(event);
  // Scrolls after the base class has handled the event, when the viewport has its new size. A
  // caret the user has moved away from the end is left alone.
  if (atEnd) ensureCursorVisible();
}

bool CLogView::event(QEvent* event) {
  // When the first call returns true, the editor never sees the event.
  return LeaveKeyToTheMainWindow(event) || QPlainTextEdit::event(event);
}

std::string CLogView::Text() const { return ui::FromQt(toPlainText()); }

void CLogView::SetLogTitle(const std::string& path) {
  // Climbs to the nearest CChildFrame, which need not be the direct parent. A view outside any
  // frame changes no title.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CChildFrame*>(w)) {
      frame->SetTitleText(kLogTitleSeparator + path);
      frame->RefreshToolBar();
      break;
    }
  }
}

bool CLogView::OnViewCommand(DWORD id) {
  if (id == ID_LOGON) {
    (void)m_document.StartLogFile(true, "");  // a failure has shown its box
    // True means that the command belongs to this view, even when starting the log failed.
    return true;
  }
  if (id == ID_LOGOFF) {
    (void)m_document.StopLogFile();  // as above
    return true;
  }
  return false;
}

CommandUiState CLogView::ViewCommandState(DWORD id) const {
  if (id == ID_LOGON) return {true, false};
  if (id == ID_LOGOFF) return {m_document.IsLogFileOpen(), false};
  return {};
}
