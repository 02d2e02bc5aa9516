#include "ui/StatusViews.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "operations/DocumentUi.h"
#include "operations/WinKVZDoc.h"
#include "ui/StatusTexts.h"
#include "ui/dialogs/CommandDlg.h"

CStatusForm::CStatusForm(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(6);
}

void CStatusForm::AddRow(const char* label, int valueId, int labelId) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* name = new QLabel(ui::ToQt(label), this);
  if (labelId != 0) {
    name->setProperty(ui::kControlIdProperty, labelId);
    m_controls[labelId] = name;
  }
  auto* value = new QLabel(this);
  value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  value->setMinimumWidth(230);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  value->setProperty(ui::kControlIdProperty, valueId);
  m_controls[valueId] = value;
  grid->addWidget(name, m_rows, 0);
  grid->addWidget(value, m_rows, 1);
  ++m_rows;
}

void CStatusForm::SetControlText(int id, const std::string& text) {
  const auto found = m_controls.find(id);
  if (found != m_controls.end()) found->second->setText(ui::ToQt(text));
}

std::string CStatusForm::ControlText(int id) const {
  const auto found = m_controls.find(id);
  return found == m_controls.end() ? std::string() : ui::FromQt(found->second->text());
}

CMCUView::CMCUView(CWinKVZDoc& document, QWidget* parent)
    : CStatusForm(parent), m_document(document) {
  using namespace mcuview;
  AddRow("MCU Unit Name", UnitName);
  AddRow("Device Type", DeviceType);
  AddRow("Normal Address", FirstArea, FirstAreaLabel);
  AddRow("Normal Address", SecondArea, SecondAreaLabel);
  AddRow("Boot Address", BootArea);
  AddRow("Clock timing", ClockTiming);
  AddRow("Uart Bps", UartBps);
  AddRow("Lock Type", LockType);
  AddRow("Mcu Clock", McuClock);
  AddRow("VCC Voltage", Vcc);
  AddRow("VPP Voltage", Vpp);
}

void CMCUView::OnUpdate(int hint) {
  if (hint == HINT_SETTING_CHANGED) Fill();
}

void CMCUView::Fill() {
  using namespace mcuview;
  const McuStatusTexts texts = BuildMcuStatus(m_document.m_mcuInfo);
  for (int id : {UnitName, DeviceType, FirstAreaLabel, FirstArea, SecondAreaLabel, SecondArea,
                 BootArea, ClockTiming, UartBps, LockType, McuClock, Vcc, Vpp})
    SetControlText(id, texts.Text(id));
}

CSerialView::CSerialView(CWinKVZDoc& document, QWidget* parent)
    : CStatusForm(parent), m_document(document) {
  using namespace serialview;
  AddRow("COM Type", ComType);
  AddRow("COM Port", ComPort);
  AddRow("Baudrate", Baudrate);
  AddRow("Byte Size", ByteSize);
  AddRow("Parity", Parity);
  AddRow("Stop Bits", StopBits);
}

void CSerialView::Fill() {
  using namespace serialview;
  DWORD port = 0, rate = 0;
  const bool rs232c = m_document.m_mcuInfo.interfaceType == InterfaceType::kRs232c;
  const bool open = rs232c && m_document.IsPortOpen() &&
                    m_document.GetCommState(&port, &rate, nullptr, nullptr, nullptr);
  const SerialStatusTexts texts = BuildSerialStatus(rs232c, open, port, rate);
  for (int id : {ComType, ComPort, Baudrate, ByteSize, Parity, StopBits})
    SetControlText(id, texts.Text(id));
}
