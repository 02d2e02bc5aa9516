#pragma once
// The base of every command dialog and its two filtered edit controls.
//
// Controls keep the ids of the dialog templates: each widget of a form
// carries its id in the dynamic property "controlId", and the dialog finds a
// control by id (Control, FocusEdit), so that the dialogs' control-id tables can be
// followed line by line.
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/dialogs/CommandDlgLogic.h"

class QKeyEvent;

namespace ui {

// The property that holds a control's id.
inline constexpr char kControlIdProperty[] = "controlId";

// The control of `root` (or `root` itself) whose id is `id`; nullptr when
// there is none.
QWidget* FindControl(QWidget* root, int id);
int ControlId(const QWidget* widget);

// Conversions between the program's byte texts and Qt's texts.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// A line edit that accepts only the characters a test allows, however they
// arrive: typed characters outside the test, control characters (Ctrl+V,
// Ctrl+C and the like) and pasted or dropped text with any character outside
// the test are refused with a beep, and the text stays as it was.
// Backspace, the navigation keys and the dialog keys (Enter, Escape, Tab)
// keep their meaning.
class FilteredLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  using CharTest = int (*)(int);

  FilteredLineEdit(CharTest test, QWidget* parent);
  void SetCharTest(CharTest test);
  CharTest GetCharTest() const { return m_test; }
  [[nodiscard]] bool Allows(const QString& text) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CharTest m_test;
};

}  // namespace ui

// Hexadecimal digits only (0-9, a-f, A-F).
class CHexEdit : public ui::FilteredLineEdit {
  Q_OBJECT
 public:
  explicit CHexEdit(QWidget* parent = nullptr);
  static int IsHexChar(int c);
};

// The characters of a per-instance test, alphanumeric ones by default.
class CCharFilterEdit : public ui::FilteredLineEdit {
  Q_OBJECT
 public:
  explicit CCharFilterEdit(QWidget* parent = nullptr);
  static int IsAlnumChar(int c);
  static int IsDecimalChar(int c);
  // Printable ASCII, 0x20 to 0x7F.
  static int IsAsciiChar(int c);
};

// The modal base of every command dialog.
class CCommandDlg : public QDialog {
  Q_OBJECT
 public:
  CCommandDlg(int templateId, QWidget* parent);
  ~CCommandDlg() override;

  int TemplateId() const { return m_templateId; }

  // The control with the id; nullptr when the dialog has none.
  QWidget* Control(int id) const;
  template <class T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  // Enables or disables the controls with these ids (those the dialog has).
  void EnableControls(std::initializer_list<int> ids, bool enabled);

  // Puts the hexadecimal filter on edit `id` with a limit of 6 characters and
  // keeps it in the dialog's list. FALSE when the dialog has no hexadecimal
  // edit with that id.
  [[nodiscard]] bool AddHexEdit(int id);
  const std::vector<CHexEdit*>& HexEdits() const { return m_hexEdits; }

  // Focus on control `id` with all of its text selected; nothing when the
  // dialog has no such control.
  void FocusEdit(int id);
  // The error text of the last command (theLogMessage), "Other error" when
  // there is none, under "Error:"; then the focus is back on the dialog,
  // which stays open. Nothing when the application has no document.
  void ShowLastError();
  // The input check of the derived dialog's OK.
  [[nodiscard]] virtual bool CheckInput() { return false; }
  // A field whose text is not a hexadecimal number: the message under
  // "Error:", then the focus on the field.
  void RefuseNotHex(int id);
  // A refused field of an input check: empty, a beep; not a hexadecimal
  // number, the message; then the focus on field `id`.
  void RefuseField(const InputCheck& check, int id);

 private:
  int m_templateId;
  std::vector<CHexEdit*> m_hexEdits;  // children of the dialog, owned by it
};

