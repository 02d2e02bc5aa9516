#include "ui/dialogs/OffsetDlg.h"

#include <QLayout>
#include <QCheckBox>
#include <QPushButton>

#include "operations/WinKVZDoc.h"
#include "ui/Messages.h"
#include "ui_OffsetDlg.h"

using namespace offsetctl;
using ui::FromQt;
using ui::ToQt;

COffsetDlg::COffsetDlg(CWinKVZDoc& document, QWidget* parent)
    : CCommandDlg(191, parent),
      m_form(std::make_unique<Ui::COffsetDlg>()),
      m_logic(document.m_mcuInfo,
              OffsetServices{
                  [&document](const std::array<DWORD, 8>& a, int dumpView) {
                    return document.SetOffset(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                              dumpView, true);
                  },
                  [](const std::string& text) { ui::ShowMessageBox(text); }}) {
  m_form->setupUi(this);
  // The form's layout sizes the window to its texts in every font.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(m_form->defaultButton, &QPushButton::clicked, this, &COffsetDlg::OnDefault);
  connect(m_form->okButton, &QPushButton::clicked, this, &COffsetDlg::accept);
  connect(m_form->cancelButton, &QPushButton::clicked, this, &COffsetDlg::reject);
  m_logic.Init();
  ToControls();
}

COffsetDlg::~COffsetDlg() = default;

void COffsetDlg::ToControls() {
  const OffsetValues& values = m_logic.Values();
  for (int id = RamAddress1; id <= McuOffset2; ++id) {
    if (auto* edit = ControlAs<CHexEdit>(id)) edit->setText(ToQt(values.Text(id)));
  }
  m_form->dumpView->setChecked(values.dumpView != 0);
  const bool second = m_logic.SecondPairEnabled();
  for (int id : {RamAddress2, RamOffset2, McuAddress2, McuOffset2}) {
    if (QWidget* edit = Control(id)) edit->setEnabled(second);
  }
}

void COffsetDlg::FromControls() {
  OffsetValues& values = m_logic.Values();
  for (int id = RamAddress1; id <= McuOffset2; ++id) {
    if (auto* edit = ControlAs<CHexEdit>(id)) values.Text(id) = FromQt(edit->text());
  }
  values.dumpView = m_form->dumpView->isChecked() ? 1 : 0;
}

void COffsetDlg::OnDefault() {
  m_logic.Default();
  ToControls();
}

bool COffsetDlg::CheckInput() {
  FromControls();
  const OffsetCheck check = m_logic.CheckInput();
  if (check) return true;
  if (check.problem == OffsetCheck::kNotHex) RefuseNotHex(check.field);
  else FocusEdit(check.field);
  return false;
}

void COffsetDlg::accept() {
  if (!CheckInput()) {
    if (m_logic.CheckInput().problem != OffsetCheck::kNotHex) ui::Beep();
    return;
  }
  if (!m_logic.Ok()) return;  // the document has shown why
  CCommandDlg::accept();
}

void COffsetDlg::reject() {
  m_logic.Cancel();
  CCommandDlg::reject();
}
