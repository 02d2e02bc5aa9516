/*
 * Builds a grid of count labels, one row per command kind under four headings, with two buttons
 * below, and fills it from the document's m_mcuInfo. The constructor files every value label and
 * button in a map under its control id, and later access goes through that id. The first display,
 * a change hint and a reset all end in ShowCounts, which rereads the record, so the view holds no
 * counts of its own. The saved report is built from the same record, not from the label texts.
 */
#include "ui/CountView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "operations/DocumentUi.h"
#include "operations/WinKVZDoc.h"
#include "ui/CountReport.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/dialogs/CommandDlg.h"

namespace {

// Text and pattern in turn, each ended by '|'. QtNameFilter makes "Count Info Files (*.txt)" of
// it.
constexpr char kReportFilter[] = "Count Info Files (*.txt)|*.txt|";

}  // namespace

CCountView::CCountView(CWinKVZDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  auto* group = new QGroupBox(QStringLiteral("Com. Count info"), this);
  group->setProperty(ui::kControlIdProperty, countctl::GroupBox);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  const char* columns[] = {"Normal", "Error", "Execution", "Total"};
  for (int column = 0; column < 4; ++column) {
    auto* label = new QLabel(QString::fromLatin1(columns[column]), group);
    label->setAlignment(Qt::AlignCenter);
    // Row 0 and column 0 hold the headings, so the value of kind 2 in column 3 sits at cell (3,
    // 4).
    grid->addWidget(label, 0, column + 1);
  }
  for (int row = 0; row < COUNT_KINDS; ++row) {
    grid->addWidget(new QLabel(QString::fromLatin1(kCountRowNames[static_cast<std::size_t>(row)]), group),
                    row + 1, 0);
    const CountRowIds& ids = kCountRowIds[static_cast<std::size_t>(row)];
    // Must keep the order of columns[] above: ids and headings are paired by position alone.
    const int rowIds[] = {ids.normal, ids.error, ids.execution, ids.total};
    for (int column = 0; column < 4; ++column) {
      auto* field = new QLabel(QStringLiteral("0000000000"), group);
      field->setAlignment(Qt::AlignCenter);
      field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      // Ten digits plus 12 pixels as a minimum, so a shorter text does not narrow its column.
      field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
      field->setProperty(ui::kControlIdProperty, rowIds[column]);
      m_fields[rowIds[column]] = field;
      grid->addWidget(field, row + 1, column + 1);
    }
  }
  outer->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  const std::pair<int, const char*> texts[] = {{countctl::Reset, "Reset(&R)"},
                                               {countctl::Save, "Save(&V)"}};
  for (const auto& [id, text] : texts) {
    auto* button = new QPushButton(ui::ToQt(text), this);
    button->setProperty(ui::kControlIdProperty, id);
    m_buttons[id] = button;
    buttons->addWidget(button);
  }
  outer->addLayout(buttons);
  // Both connects must follow the loop above: operator[] on an id not yet in m_buttons would
  // insert a null button.
  connect(m_buttons[countctl::Reset], &QPushButton::clicked, this, [this] { OnReset(); });
  connect(m_buttons[countctl::Save], &QPushButton::clicked, this, [this] { OnSave(); });
}

void CCountView::OnUpdate(int hint) {
  if (hint == HINT_COUNT_CHANGED) ShowCounts();
}

void CCountView::ShowCounts() {
  for (const auto& [id, text] : CountFieldTexts(m_document.m_mcuInfo)) {
    const auto found = m_fields.find(id);
    // An id that has no label in this view is passed over.
    if (found != m_fields.end()) found->second->setText(ui::ToQt(text));
  }
  update();
}

void CCountView::OnReset() {
  // The record is reset first, because ShowCounts takes its texts from it.
  ResetCommandCounts(m_document.m_mcuInfo);
  ShowCounts();
}

void CCountView::OnSave() {
  ui::FileDialogRequest request;
  request.mode = ui::FileDialogMode::kSave;
  request.filter = kReportFilter;
  // No default extension is set in the request, so a name typed without one is used as it stands.
  // A cancelled dialog ends here, before any report is built.
  const std::optional<std::string> path = ui::ChooseFile(request);
  if (!path) return;
  std::string errorText;
  // The time is taken after the dialog has closed, so the report carries the moment of saving and
  // not that of the button press.
  if (!WriteCountReport(*path, CountReport(m_document.m_mcuInfo, platform::Now()), errorText))
    ui::ShowMessageBox(errorText, ui::kErrorCaption, MessageIcon::kError);
}

std::string CCountView::FieldText(int id) const {
  const auto found = m_fields.find(id);
  return found == m_fields.end() ? std::string() : ui::FromQt(found->second->text());
}

QPushButton* CCountView::Button(int id) const {
  // find() rather than operator[], which would add an empty entry for an unknown id and cannot be
  // used in a const method.
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}
