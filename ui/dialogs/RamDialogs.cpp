#include "ui/dialogs/RamDialogs.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "operations/WinKVZDoc.h"
#include "ui/Messages.h"
#include "ui/dialogs/DialogForms.h"

using namespace ramctl;
using ui::FromQt;
using ui::ToQt;

namespace {

void SetId(QWidget* widget, int id) {
  if (id) widget->setProperty(ui::kControlIdProperty, id);
}

}  // namespace

// ---- CRamCommandDlg ----

CRamCommandDlg::CRamCommandDlg(int templateId, const char* caption, CWinKVZDoc& document,
                               QWidget* parent)
    : CCommandDlg(templateId, parent), m_document(document) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  m_grid = new QGridLayout;
  m_grid->setColumnStretch(1, 1);
  layout->addLayout(m_grid);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

CHexEdit* CRamCommandDlg::AddField(int id, const char* label, int maxLength, int labelId) {
  auto* text = new QLabel(label, this);
  SetId(text, labelId);
  auto* edit = new CHexEdit(this);
  SetId(edit, id);
  edit->setMaxLength(maxLength);
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(10, 'W')));
  text->setBuddy(edit);
  m_grid->addWidget(text, m_rows, 0);
  m_grid->addWidget(edit, m_rows, 1);
  ++m_rows;
  m_fields.push_back(id);
  return edit;
}

std::vector<QAbstractButton*> CRamCommandDlg::AddRadios(
    const std::vector<std::pair<int, const char*>>& radios) {
  auto* row = new QHBoxLayout;
  std::vector<QAbstractButton*> buttons;
  for (const auto& [id, text] : radios) {
    auto* radio = new QRadioButton(text, this);
    radio->setAutoExclusive(false);
    SetId(radio, id);
    row->addWidget(radio);
    buttons.push_back(radio);
  }
  row->addStretch(1);
  m_grid->addLayout(row, m_rows++, 0, 1, 2);
  return buttons;
}

QLabel* CRamCommandDlg::AddText(const std::string& text) {
  auto* label = new QLabel(ToQt(text), this);
  m_grid->addWidget(label, m_rows++, 0, 1, 2);
  return label;
}

void CRamCommandDlg::FinishForm() {
  static_cast<QVBoxLayout*>(layout())->addLayout(form::ButtonRow(this, false));
}

std::string CRamCommandDlg::Text(int id) const {
  auto* edit = ControlAs<QLineEdit>(id);
  return edit ? FromQt(edit->text()) : std::string();
}

void CRamCommandDlg::SetText(int id, const std::string& text) {
  if (auto* edit = ControlAs<QLineEdit>(id)) edit->setText(ToQt(text));
}

DWORD CRamCommandDlg::Value(int id) const {
  DWORD value = 0;
  (void)ReadHexField(Text(id), value);  // a field that is not hexadecimal reads as 0
  return value;
}

void CRamCommandDlg::Check(int id, bool checked) {
  if (auto* button = ControlAs<QAbstractButton>(id)) button->setChecked(checked);
}

void CRamCommandDlg::LimitField(int id, int limit) {
  auto* edit = ControlAs<QLineEdit>(id);
  if (!edit) return;
  bool known = false;
  for (auto& entry : m_limits) {
    if (entry.first == id) {
      entry.second = limit;
      known = true;
    }
  }
  if (!known) {
    m_limits.emplace_back(id, limit);
    connect(edit, &QLineEdit::textChanged, this, [this, id] { CutField(id); });
  }
  CutField(id);
}

void CRamCommandDlg::CutField(int id) {
  auto* edit = ControlAs<QLineEdit>(id);
  if (!edit) return;
  for (const auto& [field, limit] : m_limits) {
    if (field != id || edit->text().size() <= limit) continue;
    edit->setText(edit->text().left(limit));
    edit->setCursorPosition(limit);
    ui::Beep();
  }
}

CMcuInfo& CRamCommandDlg::Info() { return m_document.m_mcuInfo; }
int CRamCommandDlg::Device() { return m_document.m_mcuInfo.selectedDevice; }

bool CRamCommandDlg::CheckInput() {
  m_messageShown = false;
  for (int id : m_fields) {
    if (Checked(id) && Text(id).empty()) {
      FocusEdit(id);
      return false;
    }
  }
  for (int id : m_fields) {
    DWORD value = 0;
    if (Checked(id) && !ReadHexField(Text(id), value)) {
      RefuseNotHex(id);
      m_messageShown = true;
      return false;
    }
  }
  return true;
}

void CRamCommandDlg::accept() {
  if (!CheckInput()) {
    if (!m_messageShown) ui::Beep();
    return;
  }
  StoreRemembered();
  if (RunCommand()) {
    CCommandDlg::accept();
    return;
  }
  ShowLastError();
}

// ---- Check Sum ----

CCheckSumDlg::CCheckSumDlg(CWinKVZDoc& document, QWidget* parent)
    : CRamCommandDlg(154, "Chcek Sum", document, parent) {
  AddField(Start, "Start address(&S):");
  AddField(End, "End address(&E):");
  AddRadios({{SumByte, "BYTE"}, {SumWord, "WORD"}, {SumCrc, "CRC"}});
  AddField(Data, "Initial value(&N):", 4, InitialLabel);
  FinishForm();
  for (auto [id, type] : {std::pair{SumByte, SUM_BYTE}, {SumWord, SUM_WORD}, {SumCrc, SUM_CRC}}) {
    connect(ControlAs<QAbstractButton>(id), &QAbstractButton::clicked, this,
            [this, type = type] { OnRadio(type); });
  }
  const RamChecksumValues& remembered = RememberedRamChecksumValues();
  SetText(Start, remembered.start);
  SetText(End, remembered.end);
  SetText(Data, remembered.initialValue);
  m_radio = remembered.radio;
  m_type = remembered.type;
  const CheckSumSetup setup = CheckSumSetupFor(Info().GetChecksumType(Device()), remembered);
  m_type = setup.type;
  if (setup.runHandler) OnRadio(setup.checkedRadio);
  else OnRadio(-1);
  for (int id : {SumByte, SumWord, SumCrc}) Control(id)->setEnabled(setup.radiosEnabled);
  FocusEdit(Start);
}

void CCheckSumDlg::SetDefaults(const std::string& start, const std::string& end, BYTE type,
                               const std::string& initial) {
  SetRamChecksumDefaults(start, end, type, initial);
}

void CCheckSumDlg::OnRadio(int type) {
  if (type >= 0) {
    m_radio = type;
    m_type = static_cast<BYTE>(type);
    RememberedRamChecksumValues().radio = type;
  }
  Check(SumByte, type == SUM_BYTE);
  Check(SumWord, type == SUM_WORD);
  Check(SumCrc, type == SUM_CRC);
  const bool crc = m_type == SUM_CRC;
  Control(InitialLabel)->setEnabled(crc);
  Control(Data)->setEnabled(crc);
}

bool CCheckSumDlg::Checked(int id) const { return id != Data || m_type == SUM_CRC; }

void CCheckSumDlg::StoreRemembered() {
  RamChecksumValues& values = RememberedRamChecksumValues();
  values.start = Text(Start);
  values.end = Text(End);
  values.initialValue = Text(Data);
  values.radio = m_radio;
  values.type = m_type;
}

bool CCheckSumDlg::RunCommand() {
  return Document().RamChecksum(Value(Start), Value(End), Value(Data), m_type, true);
}

// ---- RAM Copy, Move ----

CRangeDestinationDlg::CRangeDestinationDlg(int templateId, const char* caption,
                                           RamMoveValues& remembered,
                                           CWinKVZDoc& document, QWidget* parent)
    : CRamCommandDlg(templateId, caption, document, parent), m_remembered(remembered) {
  AddField(Start, "Start address(&S):");
  AddField(End, "End address(&E):");
  AddField(Destination, "Destination address(&D):");
  FinishForm();
  SetText(Start, remembered.start);
  SetText(End, remembered.end);
  SetText(Destination, remembered.destination);
  FocusEdit(Start);
}

void CRangeDestinationDlg::StoreRemembered() {
  m_remembered.start = Text(Start);
  m_remembered.end = Text(End);
  m_remembered.destination = Text(Destination);
}

CRamCopyDlg::CRamCopyDlg(CWinKVZDoc& document, QWidget* parent)
    : CRangeDestinationDlg(189, "RAM Copy", RememberedRamCopyValues(), document, parent) {}

void CRamCopyDlg::SetDefaults(const std::string& start, const std::string& end,
                              const std::string& destination) {
  SetRamCopyDefaults(start, end, destination);
}

bool CRamCopyDlg::RunCommand() {
  return Document().RamCopy(Value(Start), Value(End), Value(Destination), true);
}

CMoveDlg::CMoveDlg(CWinKVZDoc& document, QWidget* parent)
    : CRangeDestinationDlg(156, "Move", RememberedMoveValues(), document, parent) {}

void CMoveDlg::SetDefaults(const std::string& start, const std::string& end,
                           const std::string& destination) {
  SetMoveDefaults(start, end, destination);
}

bool CMoveDlg::RunCommand() {
  return Document().RamMove(Value(Start), Value(End), Value(Destination), true);
}

// ---- Exchange ----

CExchangeDlg::CExchangeDlg(CWinKVZDoc& document, QWidget* parent)
    : CRamCommandDlg(1005, "Exchange", document, parent) {
  AddField(Start, "Start address(&S):");
  AddField(End, "End address(&E):");
  FinishForm();
  SetText(Start, RememberedExchangeValues().start);
  SetText(End, RememberedExchangeValues().end);
  FocusEdit(Start);
}

void CExchangeDlg::SetDefaults(const std::string& start, const std::string& end) {
  SetExchangeDefaults(start, end);
}

void CExchangeDlg::StoreRemembered() { RememberedExchangeValues() = {Text(Start), Text(End)}; }

bool CExchangeDlg::RunCommand() { return Document().RamExchange(Value(Start), Value(End), true); }

// ---- Fill, RAM Find ----

CDataCommandDlg::CDataCommandDlg(int templateId, const char* caption, RamDataValues& remembered,
                                 int dataId, int byteId, int wordId, const char* dataLabel,
                                 CWinKVZDoc& document, QWidget* parent)
    : CRamCommandDlg(templateId, caption, document, parent),
      m_remembered(remembered),
      m_dataId(dataId),
      m_byteId(byteId),
      m_wordId(wordId) {
  AddField(Start, "Start address(&S):");
  AddField(End, "End address(&E):");
  AddField(dataId, dataLabel);
  AddRadios({{byteId, "BYTE"}, {wordId, "WORD"}});
  FinishForm();
  connect(ControlAs<QAbstractButton>(byteId), &QAbstractButton::clicked, this,
          &CDataCommandDlg::OnByte);
  connect(ControlAs<QAbstractButton>(wordId), &QAbstractButton::clicked, this,
          &CDataCommandDlg::OnWord);
  SetText(Start, remembered.start);
  SetText(End, remembered.end);
  m_format = static_cast<BYTE>(remembered.format);
}

void CDataCommandDlg::OnByte() {
  m_format = FORMAT_BYTE;
  Check(m_byteId, true);
  Check(m_wordId, false);
  LimitField(m_dataId, DataLimit());
}

void CDataCommandDlg::OnWord() {
  m_format = FORMAT_WORD;
  Check(m_byteId, false);
  Check(m_wordId, true);
  LimitField(m_dataId, DataLimit());
}

DWORD CDataCommandDlg::DeviceData() const {
  auto* self = const_cast<CDataCommandDlg*>(this);
  return DataForDevice(Value(m_dataId), m_format,
                       self->Info().GetEndianMode(self->Device()));
}

void CDataCommandDlg::StoreRemembered() {
  m_remembered.start = Text(Start);
  m_remembered.end = Text(End);
  m_remembered.data = Text(m_dataId);
  m_remembered.format = m_format;
}

CFillDlg::CFillDlg(CWinKVZDoc& document, QWidget* parent)
    : CDataCommandDlg(155, "Fill", RememberedFillValues(), Data, FillByte, FillWord, "Data(&D):",
                      document, parent) {
  const BYTE mode = Info().GetDumpMode(Device());
  LimitField(Data, DataLimit());
  SetText(Data, m_remembered.data);
  if (mode == DUMP_9BIT || mode == DUMP_10BIT) {
    m_format = FORMAT_BYTE;
    for (int id : {FillByte, FillWord}) {
      Check(id, false);
      Control(id)->setEnabled(false);
    }
    LimitField(Data, DataLimit());
  } else if (m_format == FORMAT_WORD) {
    OnWord();
  } else {
    OnByte();
  }
  FocusEdit(Start);
}

void CFillDlg::SetDefaults(const std::string& start, const std::string& end,
                           const std::string& data, BYTE format) {
  SetFillDefaults(start, end, data, format);
}

bool CFillDlg::CheckInput() {
  if (!CRamCommandDlg::CheckInput()) return false;
  // The data goes into the cells: a value wider than they are is refused.
  const DWORD mask = FillDataMask(Info().GetDumpMode(Device()), m_format);
  if (Value(m_dataId) <= mask) return true;
  ui::ShowMessageBox(kDataTooWideMessage, ui::kErrorCaption, MessageIcon::kError);
  m_messageShown = true;
  FocusEdit(m_dataId);
  return false;
}

int CFillDlg::DataLimit() const {
  auto* self = const_cast<CFillDlg*>(this);
  return FillDataLimit(self->Info().GetDumpMode(self->Device()), m_format);
}

bool CFillDlg::RunCommand() {
  return Document().RamFill(m_format, Value(Start), Value(End), DeviceData(), true);
}

CRamFindDlg::CRamFindDlg(CWinKVZDoc& document, QWidget* parent)
    : CDataCommandDlg(190, "RAM Find", RememberedRamFindValues(), FindData, FindByte, FindWord,
                      "Find data(&D):", document, parent) {
  LimitField(FindData, DataLimit());
  SetText(FindData, m_remembered.data);
  if (m_format == FORMAT_WORD) OnWord();
  else OnByte();
  FocusEdit(Start);
}

void CRamFindDlg::SetDefaults(const std::string& start, const std::string& end,
                              const std::string& data, BYTE format) {
  SetRamFindDefaults(start, end, data, format);
}

int CRamFindDlg::DataLimit() const { return FindDataLimit(m_format); }

bool CRamFindDlg::RunCommand() {
  return Document().RamFind(m_format, Value(Start), Value(End), DeviceData(), true);
}

// ---- RAM Clear ----

CRamClearDlg::CRamClearDlg(CWinKVZDoc& document, QWidget* parent)
    : CCommandDlg(161, parent), m_document(document) {
  setWindowTitle("RAM Clear");
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  const CMcuInfo& info = document.m_mcuInfo;
  layout->addWidget(new QLabel(info.HasMapFile(info.selectedDevice)
                                   ? "The RAM range of the device is cleared."
                                   : "The whole programmer RAM is cleared.",
                               this));
  layout->addLayout(form::ButtonRow(this, false));
}

void CRamClearDlg::accept() {
  const CMcuInfo& info = m_document.m_mcuInfo;
  const bool done = info.HasMapFile(info.selectedDevice) ? m_document.RamClearRange(true)
                                                         : m_document.RamClear(true);
  if (done) CCommandDlg::accept();
  else ShowLastError();
}

// ---- Set RAM Data ----

CSetRamDataDlg::CSetRamDataDlg(CWinKVZDoc& document, QWidget* parent)
    : CRamCommandDlg(1003, "Set RAM Data", document, parent) {
  AddField(SetAddress, "Address(&A):");
  AddField(SetData, "Data(&D):");
  FinishForm();
  Setup(0, 8);
}

void CSetRamDataDlg::Setup(DWORD address, int widthBits, int focusId) {
  m_width = widthBits;
  m_focusId = focusId == SetData ? SetData : SetAddress;
  SetText(SetAddress, AddressText(ShownCellAddress(Info(), address)));
  SetText(SetData, "");
  LimitField(SetData, CellDataLimit(widthBits));
  FocusEdit(m_focusId);
}

void CSetRamDataDlg::showEvent(QShowEvent* event) {
  CRamCommandDlg::showEvent(event);
  FocusEdit(m_focusId);
}

bool CSetRamDataDlg::CheckInput() {
  m_messageShown = false;
  if (Text(SetAddress).empty() || Text(SetData).empty()) return false;
  if (!CRamCommandDlg::CheckInput()) return false;
  // A 9-bit or 10-bit value beyond the cell: the beep of OK, and the focus
  // stays where it is.
  return Value(SetData) <= CellDataMask(m_width);
}

bool CSetRamDataDlg::RunCommand() {
  // The address as shown: while the offset dump view is on, the link's RAM
  // writes add the RAM offset difference again, so the chosen cell is
  // written.
  const DWORD address = Value(SetAddress);
  for (const RamFillStep& step :
       SetRamDataSteps(address, m_width, Value(SetData), Info().GetEndianMode(Device()))) {
    if (!Document().RamFill(step.format, step.start, step.end, step.data, false)) return false;
  }
  return true;
}
