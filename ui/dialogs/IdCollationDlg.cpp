#include "ui/dialogs/IdCollationDlg.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>

#include "operations/WinKVZDoc.h"
#include "platform/Format.h"
#include "settings/CurrentSettings.h"
#include "ui/Messages.h"
#include "ui/dialogs/DeviceCommandDlgs.h"
#include "ui/dialogs/DialogForms.h"
#include "ui/dialogs/EnvSettingLogic.h"
#include "ui/dialogs/FlashDlgLogic.h"

using namespace idctl;
using ui::FromQt;
using ui::ToQt;

CIdCollationDlg::CIdCollationDlg(CWinKVZDoc& document, QWidget* parent)
    : CCommandDlg(216, parent), m_document(document) {
  setWindowTitle(QStringLiteral("ID Collation"));
  auto* grid = new QGridLayout(this);
  QLabel* addressLabel = form::Label(AddressLabel, "ID Address(&A):");
  grid->addWidget(addressLabel, 0, 0);
  grid->addWidget(form::Label(Address, "00000000h"), 0, 1, 1, 2);
  QLabel* formatLabel = form::Label(FormatLabel, "Input Format(&I):");
  grid->addWidget(formatLabel, 1, 0);
  QRadioButton* ascii = form::Radio(Ascii, "ASCII");
  QRadioButton* hex = form::Radio(Hex, "HEX");
  grid->addWidget(ascii, 1, 1);
  addressLabel->setBuddy(ascii);
  formatLabel->setBuddy(ascii);
  grid->addWidget(hex, 1, 2);
  QLabel* codeLabel = form::Label(CodeLabel, "ID Code(&C):");
  m_edit = form::Make<CCharFilterEdit>(Code);
  m_edit->setEchoMode(QLineEdit::Password);
  m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QString(24, QChar('0'))));
  codeLabel->setBuddy(m_edit);
  grid->addWidget(codeLabel, 2, 0);
  grid->addWidget(m_edit, 2, 1, 1, 2);
  QLabel* defaultLabel = form::Label(DefaultLabel, "Default ID Code(&U):");
  QRadioButton* all00 = form::Radio(All00, "All 00h");
  QRadioButton* allFF = form::Radio(AllFF, "All FFh");
  defaultLabel->setBuddy(all00);
  grid->addWidget(defaultLabel, 3, 0);
  grid->addWidget(all00, 3, 1);
  grid->addWidget(allFF, 3, 2);
  grid->addLayout(form::ButtonColumn(this, false), 0, 3, 4, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  for (QRadioButton* radio : {ascii, hex, all00, allFF}) radio->setAutoExclusive(false);
  connect(ascii, &QRadioButton::clicked, this, [this] { SetInputFormat(0); });
  connect(hex, &QRadioButton::clicked, this, [this] { SetInputFormat(1); });
  connect(all00, &QRadioButton::clicked, this, [this] { SetDefaultIdCode(0); });
  connect(allFF, &QRadioButton::clicked, this, [this] { SetDefaultIdCode(1); });
  connect(m_edit, &QLineEdit::textChanged, this, &CIdCollationDlg::CheckIdCode);

  const int ids[] = {AddressLabel, Address, FormatLabel, Ascii, Hex, DefaultLabel,
                     All00,        AllFF,   CodeLabel,   Code};
  for (int id : ids) Control(id)->setEnabled(false);

  CMcuInfo& info = m_document.m_mcuInfo;
  const int d = info.selectedDevice;
  if (!info.HasIdCode(d)) return;
  LoadIdSettings(info.GetMcuUnitName(), info.GetDeviceName(d));
  for (int id : ids) Control(id)->setEnabled(true);
  ControlAs<QLabel>(Address)->setText(
      ToQt(platform::Format("%08Xh", {info.GetIdCodeAddress(d)})));
  // ASCII (0) or HEX (1); 9-bit and 10-bit devices take HEX only.
  const bool hexOnly = IdCodeHexOnly(info);
  SetInputFormat(hexOnly || CurrentSettings.idInputFormat == 1 ? 1 : 0);
  if (hexOnly) EnableControls({Ascii, Hex}, false);
  SetDefaultIdCode(CurrentSettings.defaultIdCode != 0 ? 1 : 0);
  m_edit->setText(ToQt(CurrentSettings.idCode));
  CheckIdCode();
}

void CIdCollationDlg::SetInputFormat(int format) {
  m_document.m_mcuInfo.idInputFormat = format;
  ControlAs<QRadioButton>(Ascii)->setChecked(format == 0);
  ControlAs<QRadioButton>(Hex)->setChecked(format == 1);
  m_edit->SetCharTest(format == 1 ? &CHexEdit::IsHexChar : &CCharFilterEdit::IsAsciiChar);
  m_edit->clear();
}

void CIdCollationDlg::SetDefaultIdCode(int value) {
  m_document.m_mcuInfo.defaultIdCode = value;
  ControlAs<QRadioButton>(All00)->setChecked(value == 0);
  ControlAs<QRadioButton>(AllFF)->setChecked(value != 0);
}

void CIdCollationDlg::CheckIdCode() {
  if (m_checking) return;
  m_checking = true;
  CMcuInfo& info = m_document.m_mcuInfo;
  QString text = m_edit->text();
  const auto limit = static_cast<qsizetype>(
      IdCodeLimit(info, ControlAs<QRadioButton>(Hex)->isChecked()));
  if (text.size() > limit) {
    ui::Beep();
    text.truncate(limit);
    m_edit->setText(text);
    m_edit->setCursorPosition(static_cast<int>(limit));
  }
  const bool empty = text.isEmpty();
  if (info.HasIdCode(info.selectedDevice)) {
    for (int id : {DefaultLabel, All00, AllFF}) Control(id)->setEnabled(empty);
  }
  m_idCode = FromQt(text);
  info.idCode = m_idCode;
  m_checking = false;
}

void CIdCollationDlg::accept() {
  CMcuInfo& info = m_document.m_mcuInfo;
  const DWORD address = info.GetIdCodeAddress(info.selectedDevice);
  m_idCode = FromQt(m_edit->text());
  CurrentSettings.idStartAddr = AddressText(address);
  CurrentSettings.idInputFormat = info.idInputFormat;
  CurrentSettings.defaultIdCode = info.defaultIdCode;
  CurrentSettings.idCode = m_idCode;
  SaveIdSettings(GetEnvUnitName(), GetEnvDeviceName());
  if (!m_document.CollateId(address, m_idCode, true)) {
    ShowLastError();
    return;
  }
  CCommandDlg::accept();
}

void CIdCollationDlg::reject() {
  // The dialog closes either way: a failed entry off is told first.
  EndDeviceEntryFrom(*this, m_document);
  CCommandDlg::reject();
}
