#include "ui/dialogs/CommandDlg.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QValidator>
#include <QVariant>
#include <cctype>

#include "link/LogMessage.h"
#include "ui/AppDocument.h"
#include "ui/Messages.h"
#include "ui/dialogs/CommandDlgLogic.h"

namespace ui {
namespace {

// Whole-text check behind FilteredLineEdit: what is typed, pasted or
// dropped passes only when every character passes the edit's test.
class CharTestValidator : public QValidator {
 public:
  explicit CharTestValidator(const FilteredLineEdit* edit)
      : QValidator(const_cast<FilteredLineEdit*>(edit)), m_edit(edit) {}
  State validate(QString& input, int&) const override {
    return m_edit->Allows(input) ? Acceptable : Invalid;
  }

 private:
  const FilteredLineEdit* m_edit;
};

}  // namespace

QWidget* FindControl(QWidget* root, int id) {
  if (!root) return nullptr;
  if (ControlId(root) == id) return root;
  const auto children = root->findChildren<QWidget*>();
  for (QWidget* child : children) {
    if (ControlId(child) == id) return child;
  }
  return nullptr;
}

int ControlId(const QWidget* widget) {
  if (!widget) return 0;
  const QVariant value = widget->property(kControlIdProperty);
  return value.isValid() ? value.toInt() : 0;
}

QString ToQt(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

FilteredLineEdit::FilteredLineEdit(CharTest test, QWidget* parent)
    : QLineEdit(parent), m_test(test) {
  setValidator(new CharTestValidator(this));
  connect(this, &QLineEdit::inputRejected, this, [] { Beep(); });
}

void FilteredLineEdit::SetCharTest(CharTest test) { m_test = test; }

bool FilteredLineEdit::Allows(const QString& text) const {
  for (QChar c : text) {
    const char16_t code = c.unicode();
    if (code > 0xFF || !m_test || !m_test(code)) return false;
  }
  return true;
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
      QLineEdit::keyPressEvent(event);
      return;
    default:
      break;
  }
  // Clipboard and editing shortcuts arrive as control characters: refused.
  const bool shortcut = event->matches(QKeySequence::Paste) ||
                        event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
                        event->matches(QKeySequence::Undo) ||
                        event->matches(QKeySequence::Redo) ||
                        event->matches(QKeySequence::SelectAll);
  const QString text = event->text();
  if (!shortcut && text.isEmpty()) {  // navigation and Delete
    QLineEdit::keyPressEvent(event);
    return;
  }
  const bool control = (event->modifiers() & Qt::ControlModifier) ||
                       (!text.isEmpty() && text.at(0).unicode() < 0x20);
  if (!shortcut && !control && Allows(text)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  Beep();
  event->accept();
}

}  // namespace ui

CHexEdit::CHexEdit(QWidget* parent) : ui::FilteredLineEdit(&CHexEdit::IsHexChar, parent) {
  setMaxLength(8);
}

int CHexEdit::IsHexChar(int c) { return std::isxdigit(c) && c < 0x80 ? 1 : 0; }

CCharFilterEdit::CCharFilterEdit(QWidget* parent)
    : ui::FilteredLineEdit(&CCharFilterEdit::IsAlnumChar, parent) {}

int CCharFilterEdit::IsAlnumChar(int c) { return c < 0x80 && std::isalnum(c) ? 1 : 0; }
int CCharFilterEdit::IsDecimalChar(int c) { return c >= '0' && c <= '9' ? 1 : 0; }
int CCharFilterEdit::IsAsciiChar(int c) { return c >= 0x20 && c <= 0x7F ? 1 : 0; }

CCommandDlg::CCommandDlg(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId) {
  setProperty("templateId", templateId);
}

CCommandDlg::~CCommandDlg() = default;

QWidget* CCommandDlg::Control(int id) const {
  return ui::FindControl(const_cast<CCommandDlg*>(this), id);
}

void CCommandDlg::EnableControls(std::initializer_list<int> ids, bool enabled) {
  for (int id : ids) {
    if (QWidget* control = Control(id)) control->setEnabled(enabled);
  }
}

bool CCommandDlg::AddHexEdit(int id) {
  auto* edit = ControlAs<CHexEdit>(id);
  if (!edit) return false;
  edit->setMaxLength(6);
  m_hexEdits.push_back(edit);
  return true;
}

void CCommandDlg::FocusEdit(int id) {
  QWidget* control = Control(id);
  if (!control) return;
  control->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->selectAll();
  }
}

void CCommandDlg::ShowLastError() {
  if (!ui::GetDocument()) return;
  std::string text = theLogMessage.error;
  if (text.empty()) text = "Other error";
  ui::ShowMessageBox(text, ui::kErrorCaption, MessageIcon::kError);
  activateWindow();
  setFocus(Qt::OtherFocusReason);
}

void CCommandDlg::RefuseNotHex(int id) {
  ui::ShowMessageBox(kNotHexNumberMessage, ui::kErrorCaption, MessageIcon::kError);
  FocusEdit(id);
}

void CCommandDlg::RefuseField(const InputCheck& check, int id) {
  switch (check.problem) {
    case InputCheck::kOk:
      return;
    case InputCheck::kEmpty:
      FocusEdit(id);
      ui::Beep();
      return;
    case InputCheck::kNotHex:
      RefuseNotHex(id);
      return;
  }
}
