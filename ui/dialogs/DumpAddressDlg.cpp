/*
 * Asks for the address at which the dump starts and turns the typed hex text into a RAM address.
 * ReadAddress does the checking and converting, and both CheckInput and accept go through it, so
 * m_result is set only from a text that passed. The accepted text is kept for the next opening.
 */
#include "ui/dialogs/DumpAddressDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/McuInfo.h"
#include "operations/Offsets.h"
#include "platform/Strings.h"
#include "ui/Messages.h"

using namespace dumpaddrctl;

std::string& CDumpAddressDlg::RememberedText() {
  static std::string text = "00000000";
  return text;
}

CDumpAddressDlg::CDumpAddressDlg(const CMcuInfo& info, QWidget* parent)
    : CCommandDlg(1002, parent), m_info(info) {
  setWindowTitle("Dump Address Setting");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel("Start Address(&T):", this);
  label->setProperty(ui::kControlIdProperty, StartAddressLabel);
  m_edit = new CHexEdit(this);
  m_edit->setProperty(ui::kControlIdProperty, StartAddress);
  m_edit->setMaxLength(8);
  m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QString(10, 'W')));
  label->setBuddy(m_edit);
  row->addWidget(label);
  row->addWidget(m_edit, 1);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton("OK", this);
  ok->setProperty(ui::kControlIdProperty, IDOK);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setProperty(ui::kControlIdProperty, IDCANCEL);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // The window follows the layout's size and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok, &QPushButton::clicked, this, &CDumpAddressDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CDumpAddressDlg::reject);
  m_edit->setText(ui::ToQt(RememberedText()));
  FocusEdit(StartAddress);
}

// Leaves address untouched on failure, so a caller may pass a member directly.
bool CDumpAddressDlg::ReadAddress(DWORD& address) const {
  const std::string text = ui::FromQt(m_edit->text());
  // Eight hex digits are the most a 32-bit address can hold; an empty text is refused, not read as
  // 0.
  if (text.empty() || text.size() > 8) return false;
  for (char c : text)
    if (!CHexEdit::IsHexChar(static_cast<unsigned char>(c))) return false;
  DWORD value = platform::ParseHex32(text);
  // A shown address is converted before the range check, because ramViewEnd is a RAM address.
  if (m_info.offsetDumpView == 1) value = ShownToRam(value, m_info.ramOffsetDiff1);
  if (value > m_info.ramViewEnd) return false;  // the top of the RAM the views show
  address = value;
  return true;
}

bool CDumpAddressDlg::CheckInput() {
  DWORD address = 0;
  if (ReadAddress(address)) return true;
  FocusEdit(StartAddress);
  return false;
}

void CDumpAddressDlg::accept() {
  if (!CheckInput()) {
    ui::Beep();
    return;
  }
  (void)ReadAddress(m_result);  // CheckInput has read it
  // With the offset view on, this keeps the shown address as typed, not the RAM address in
  // m_result.
  RememberedText() = ui::FromQt(m_edit->text());
  CCommandDlg::accept();
}
