#pragma once
// Building blocks of the command dialogs' forms: controls that carry their
// template ids, the range group of an area (two labelled address fields),
// and the OK / Cancel / Default buttons. Every form is laid out by Qt
// layouts, so that no text is cut whatever the font.
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>
#include <utility>

#include "ui/dialogs/CommandDlg.h"

namespace form {

// A new widget with the control id (none for 0).
template <class W, class... Args>
W* Make(int id, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)...);
  if (id != 0) widget->setProperty(ui::kControlIdProperty, id);
  return widget;
}

QLabel* Label(int id, const char* text);
CHexEdit* HexField(int id);
QRadioButton* Radio(int id, const char* text);
QPushButton* Button(int id, const char* text);

// The ids of one area's range group.
struct RangeIds {
  int group;
  int startLabel;
  int endLabel;
  int start;
  int end;
};
// A group box holding "MCU Start Addr.(&T):" and "MCU End Addr.(&B):" with
// their fields; rows given in `extra` (label, field) follow them.
QGroupBox* RangeGroup(const RangeIds& ids, const char* title,
                      std::initializer_list<std::pair<QWidget*, QWidget*>> extra = {});

// The buttons of a command dialog in one column: OK (the default button),
// Cancel and, where the dialog has one, Default; each wired to the dialog's
// accept and reject (Default is wired by the dialog).
QVBoxLayout* ButtonColumn(QDialog* dialog, bool withDefault);
// The same in one row, right-aligned.
QHBoxLayout* ButtonRow(QDialog* dialog, bool withDefault);

}  // namespace form
