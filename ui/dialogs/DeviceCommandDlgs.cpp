#include "ui/dialogs/DeviceCommandDlgs.h"

#include <QFormLayout>
#include <QGridLayout>

#include "operations/DeviceOperations.h"
#include "operations/WinKVZDoc.h"
#include "settings/CurrentSettings.h"
#include "ui/Messages.h"
#include "ui/dialogs/DialogForms.h"
#include "ui/dialogs/IdCollationDlg.h"

using namespace rangectl;
using ui::FromQt;
using ui::ToQt;

// ---- One-range dialogs ----

CRangeCommandDlg::CRangeCommandDlg(int templateId, const char* caption, CWinKVZDoc& document,
                                   RangeValues& remembered, DefaultRange defaultRange,
                                   QWidget* parent)
    : CCommandDlg(templateId, parent),
      m_document(document),
      m_remembered(remembered),
      m_defaultRange(defaultRange) {
  setWindowTitle(QString::fromLatin1(caption));
  auto* grid = new QGridLayout(this);
  auto* rows = new QFormLayout;
  QLabel* startLabel = form::Label(StartLabel, "MCU Start Addr.(&T):");
  QLabel* endLabel = form::Label(EndLabel, "MCU End Addr.(&B):");
  CHexEdit* start = form::HexField(StartField);
  CHexEdit* end = form::HexField(EndField);
  startLabel->setBuddy(start);
  endLabel->setBuddy(end);
  rows->addRow(startLabel, start);
  rows->addRow(endLabel, end);
  grid->addLayout(rows, 0, 0);
  grid->addLayout(form::ButtonColumn(this, true), 0, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  if (auto* button = ControlAs<QPushButton>(Default)) {
    connect(button, &QPushButton::clicked, this, &CRangeCommandDlg::OnDefault);
  }
  LoadRemembered();
  ToControls();
}

void CRangeCommandDlg::ToControls() {
  if (auto* e = ControlAs<QLineEdit>(StartField)) e->setText(ToQt(m_values.start));
  if (auto* e = ControlAs<QLineEdit>(EndField)) e->setText(ToQt(m_values.end));
}

void CRangeCommandDlg::FromControls() {
  if (auto* e = ControlAs<QLineEdit>(StartField)) m_values.start = FromQt(e->text());
  if (auto* e = ControlAs<QLineEdit>(EndField)) m_values.end = FromQt(e->text());
}

void CRangeCommandDlg::LoadRemembered() { m_values = m_remembered; }

void CRangeCommandDlg::StoreRemembered() {
  m_remembered = m_values;
  if (!m_document.m_mcuInfo.inputParamSave) return;
  DWORD start = 0;
  DWORD end = 0;
  (void)ReadHexField(m_values.start, start);  // a field that is not an address leaves its 0
  (void)ReadHexField(m_values.end, end);
  SaveRange(start, end);
}

void CRangeCommandDlg::OnDefault() {
  FromControls();
  const CMcuInfo& info = m_document.m_mcuInfo;
  const int d = info.selectedDevice;
  const bool boot = m_defaultRange == DefaultRange::kBoot;
  m_remembered.start = AddressText(boot ? info.GetBootStart(d) : info.GetNormalStart(d));
  m_remembered.end = AddressText(boot ? info.GetBootEnd(d) : info.GetNormalEnd(d));
  LoadRemembered();
  ToControls();
}

bool CRangeCommandDlg::CheckInput() {
  FromControls();
  const InputCheck check = CheckRangeInput(m_values.start, m_values.end);
  if (check) return true;
  RefuseField(check, check.field == 0 ? StartField : EndField);
  return false;
}

void CRangeCommandDlg::accept() {
  if (!CheckInput()) return;
  StoreRemembered();
  DWORD start = 0;
  DWORD end = 0;
  (void)ReadHexField(m_values.start, start);  // checked above
  (void)ReadHexField(m_values.end, end);
  if (!RunCommand(start, end)) {
    ShowLastError();
    return;
  }
  CCommandDlg::accept();
}

namespace {

std::string UnitName(const CWinKVZDoc& document) { return document.m_mcuInfo.GetMcuUnitName(); }
std::string DeviceName(const CWinKVZDoc& document) {
  return document.m_mcuInfo.GetDeviceName(document.m_mcuInfo.selectedDevice);
}

}  // namespace

CBootReadDlg::CBootReadDlg(CWinKVZDoc& document, QWidget* parent)
    : CRangeCommandDlg(1006, "Boot Read", document, RememberedBootReadValues(), DefaultRange::kBoot,
                       parent) {}

void CBootReadDlg::SetDefaults(const std::string& start, const std::string& end) {
  SetBootReadDefaults(start, end);
}

void CBootReadDlg::SaveRange(DWORD start, DWORD end) {
  SaveBootReadComAddressSettings(UnitName(m_document), DeviceName(m_document), start, end);
}

bool CBootReadDlg::RunCommand(DWORD start, DWORD end) {
  return m_document.BootRead(start, end, true);
}

CCheckSumProgramDlg::CCheckSumProgramDlg(CWinKVZDoc& document, QWidget* parent)
    : CRangeCommandDlg(200, "Check sum Program", document, RememberedChecksumProgramValues(),
                       DefaultRange::kNormal, parent) {}

void CCheckSumProgramDlg::SetDefaults(const std::string& start, const std::string& end) {
  SetChecksumProgramDefaults(start, end);
}

void CCheckSumProgramDlg::SaveRange(DWORD start, DWORD end) {
  SaveChecksumProgramAddressSettings(UnitName(m_document), DeviceName(m_document), start, end);
}

bool CCheckSumProgramDlg::RunCommand(DWORD start, DWORD end) {
  return m_document.ChecksumProgram(start, end, true);
}

CCrcSumReadDlg::CCrcSumReadDlg(CWinKVZDoc& document, QWidget* parent)
    : CRangeCommandDlg(201, "CRC sum Read", document, RememberedCrcSumReadValues(),
                       DefaultRange::kNormal, parent) {}

void CCrcSumReadDlg::SetDefaults(const std::string& start, const std::string& end) {
  SetCrcSumReadDefaults(start, end);
}

bool CCrcSumReadDlg::RunCommand(DWORD start, DWORD end) {
  return m_document.CrcSumRead(start, end, true);
}

// ---- Confirmations ----

CConfirmCommandDlg::CConfirmCommandDlg(int templateId, const char* caption, const char* text,
                                       int textId, CWinKVZDoc& document, QWidget* parent)
    : CCommandDlg(templateId, parent), m_document(document) {
  setWindowTitle(QString::fromLatin1(caption));
  auto* column = new QVBoxLayout(this);
  if (text) {
    QLabel* label = form::Label(textId, text);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
  }
  column->addLayout(form::ButtonRow(this, false));
  column->setSizeConstraint(QLayout::SetFixedSize);
  // A caption as wide as the window's title bar needs.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
}

void CConfirmCommandDlg::accept() {
  if (!RunCommand()) {
    ShowLastError();
    return;
  }
  CCommandDlg::accept();
}

CCheckSumReadDlg::CCheckSumReadDlg(CWinKVZDoc& document, QWidget* parent)
    : CConfirmCommandDlg(199, "Check sum Read", nullptr, 0, document, parent) {}

bool CCheckSumReadDlg::RunCommand() { return m_document.ChecksumRead(true); }

CSumReadDlg::CSumReadDlg(CWinKVZDoc& document, QWidget* parent)
    : CConfirmCommandDlg(213, "Sum Read", nullptr, 0, document, parent) {}

bool CSumReadDlg::RunCommand() {
  const CMcuInfo& info = m_document.m_mcuInfo;
  const int d = info.selectedDevice;
  CommandParams block =
      FlashCommandBlock(kOpSumRead, info.GetNormalStart(d), info.GetNormalEnd(d), AREA_NORMAL);
  return m_document.SumRead(block, true);
}

CBpProtectSetDlg::CBpProtectSetDlg(CWinKVZDoc& document, QWidget* parent)
    : CConfirmCommandDlg(211, "Bp Protect Set", nullptr, 0, document, parent) {}

bool CBpProtectSetDlg::RunCommand() {
  std::vector<CProtect4Bit> list;
  m_document.m_mcuInfo.GetProtect4Bit(list);
  return m_document.BpProtectSet(list, AREA_NORMAL, true);
}

CDeviceEntryOnDlg::CDeviceEntryOnDlg(CWinKVZDoc& document, QWidget* parent)
    : CConfirmCommandDlg(214, "Device Entry On", "Entry on to a device?", EntryOnText, document,
                         parent) {}

void CDeviceEntryOnDlg::accept() {
  CMcuInfo& info = m_document.m_mcuInfo;
  if (info.deviceEntryOn != 0) {
    CCommandDlg::accept();
    return;
  }
  const int d = info.selectedDevice;
  const CMcuDevice device = info.GetDevice(d);
  const int hasIdCode = info.HasIdCode(d) ? 1 : 0;
  const bool entered = m_document.DeviceEntryOn(hasIdCode, device.idCodeAddress, info.GetIdCode(),
                                                device.gbdPresent, true);
  // The error is shown while the dialog is still there; it closes anyway.
  if (!entered) ShowLastError();
  CCommandDlg::accept();
  if (!entered) return;
  info.deviceEntryOn = 1;
  if (hasIdCode == 1 && info.idCheckNeeded != 0) {
    CIdCollationDlg collation(m_document, nullptr);
    collation.exec();
  }
}

CDeviceEntryOffDlg::CDeviceEntryOffDlg(CWinKVZDoc& document, QWidget* parent)
    : CConfirmCommandDlg(215, "Device Entry Off", "Entry off to a device?", EntryOffText,
                         document, parent) {}

void EndDeviceEntryFrom(CCommandDlg& dialog, CWinKVZDoc& document) {
  CMcuInfo& info = document.m_mcuInfo;
  if (info.deviceEntryOn != 1) return;
  if (document.DeviceEntryOff(true)) info.deviceEntryOn = 0;
  else dialog.ShowLastError();
}

void CDeviceEntryOffDlg::accept() {
  EndDeviceEntryFrom(*this, m_document);
  CCommandDlg::accept();
}
