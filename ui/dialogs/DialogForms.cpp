/*
 * Makes the controls, range groups and button bars from which the command dialogs are put
 * together. The small functions turn a template id and a Latin-1 text into a widget through Make,
 * and RangeGroup and AddButtons combine those widgets. ButtonColumn and ButtonRow share AddButtons
 * and differ in where the stretch goes. The returned widgets and layouts have no parent yet, so
 * the caller has to place them in a dialog, which then owns them.
 */
#include "ui/dialogs/DialogForms.h"

#include <QFormLayout>

namespace form {

QLabel* Label(int id, const char* text) { return Make<QLabel>(id, QString::fromLatin1(text)); }

CHexEdit* HexField(int id) {
  auto* edit = Make<CHexEdit>(id);
  // Room for eight digits and a little more.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
  return edit;
}

QRadioButton* Radio(int id, const char* text) {
  return Make<QRadioButton>(id, QString::fromLatin1(text));
}

QPushButton* Button(int id, const char* text) {
  return Make<QPushButton>(id, QString::fromLatin1(text));
}

QGroupBox* RangeGroup(const RangeIds& ids, const char* title,
                      std::initializer_list<std::pair<QWidget*, QWidget*>> extra) {
  auto* group = Make<QGroupBox>(ids.group, QString::fromLatin1(title));
  auto* rows = new QFormLayout(group);
  QLabel* startLabel = Label(ids.startLabel, "MCU Start Addr.(&T):");
  QLabel* endLabel = Label(ids.endLabel, "MCU End Addr.(&B):");
  CHexEdit* start = HexField(ids.start);
  CHexEdit* end = HexField(ids.end);
  startLabel->setBuddy(start);
  endLabel->setBuddy(end);
  rows->addRow(startLabel, start);
  rows->addRow(endLabel, end);
  for (const auto& [label, field] : extra) {
    // The cast gives null for a left-hand widget that is not a QLabel; such a row is added without
    // a buddy.
    if (auto* text = qobject_cast<QLabel*>(label)) text->setBuddy(field);
    rows->addRow(label, field);
  }
  return group;
}

namespace {

void AddButtons(QBoxLayout* layout, QDialog* dialog, bool withDefault) {
  QPushButton* ok = Button(1, "OK");
  QPushButton* cancel = Button(2, "Cancel");
  ok->setDefault(true);
  ok->setAutoDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  layout->addWidget(ok);
  layout->addWidget(cancel);
  if (withDefault) layout->addWidget(Button(3, "Default"));
}

}  // namespace

QVBoxLayout* ButtonColumn(QDialog* dialog, bool withDefault) {
  auto* column = new QVBoxLayout;
  AddButtons(column, dialog, withDefault);
  // Space after the buttons holds them at the top of the column.
  column->addStretch(1);
  return column;
}

QHBoxLayout* ButtonRow(QDialog* dialog, bool withDefault) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  AddButtons(row, dialog, withDefault);
  return row;
}

}  // namespace form
