#include "ui/dialogs/DeviceMacroDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "operations/DeviceOperations.h"
#include "operations/WinKVZDoc.h"
#include "platform/Format.h"
#include "platform/Strings.h"
#include "settings/CurrentSettings.h"
#include "ui/Messages.h"

using namespace macroctl;
using ui::FromQt;
using ui::ToQt;

namespace {

const char* const kPageTitles[4] = {"Address setting", "Protect setting", "Option setting",
                                    "Memory count setting"};
const int kAddressIds[4] = {AddressD31_24, AddressD23_16, AddressD15_8, AddressD7_0};
const int kDataIds[4] = {DataD31_24, DataD23_16, DataD15_8, DataD7_0};
const int kPairLabelIds[4] = {LabelD31_24, LabelD23_16, LabelD15_8, LabelD7_0};
const char* const kPairTexts[4] = {"D31-24:", "D23-16:", "D15-8:", "D7-0:"};
const int kStepIds[4] = {Erase, Blank, Program, Verify};

template <class T>
T* Make(QWidget* parent, int id) {
  T* widget = new T(parent);
  widget->setProperty(ui::kControlIdProperty, id);
  return widget;
}
template <class T>
T* Make(QWidget* parent, int id, const char* text) {
  T* widget = new T(text, parent);
  widget->setProperty(ui::kControlIdProperty, id);
  return widget;
}

CHexEdit* MakeEdit(QWidget* parent, int id, int maxLength) {
  auto* edit = new CHexEdit(parent);
  edit->setProperty(ui::kControlIdProperty, id);
  edit->setMaxLength(maxLength);
  const int chars = maxLength < 4 ? 4 : 10;
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(chars, 'W')));
  return edit;
}

BYTE ByteOf(const std::string& text) {
  return static_cast<BYTE>(platform::ParseHex32(text) & 0xFF);
}

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CDeviceMacroDlg::CDeviceMacroDlg(CWinKVZDoc& document, QWidget* parent)
    : CCommandDlg(1004, parent), m_document(document), m_info(document.m_mcuInfo) {
  setWindowTitle("Device Macro");
  BuildForm();
  const int d = m_info.selectedDevice;
  MacroValues& remembered = RememberedMacroValues();

  LoadRemembered();
  ShowPage(m_page);

  // T_RESET output.
  if (m_info.HasTResetOutput(d)) {
    SetTReset(m_tReset);
  } else {
    for (int id : {TResetNote, TResetLabel, TResetLowAfter, TResetHizAfter})
      Control(id)->setEnabled(false);
  }
  // Protect and checksum writing.
  if (m_info.HasProtectBitWrite(d) || m_info.romProtectType != 0) {
    ControlAs<QCheckBox>(Protect)->setChecked(m_protect != 0);
  } else {
    m_protect = 0;
    Control(Protect)->setEnabled(false);
  }
  if (m_info.CanChecksumProgram(d)) {
    ControlAs<QCheckBox>(Checksum)->setChecked(m_checksum != 0);
  } else {
    m_checksum = 0;
    Control(Checksum)->setEnabled(false);
  }
  // Steps the device has.
  const bool has[4] = {m_info.CanErase(d), m_info.CanReadBlankVerify(d), m_info.CanProgram(d),
                       m_info.CanReadBlankVerify(d)};
  for (int bit = 0; bit < 4; ++bit) {
    if (!has[bit]) {
      remembered.steps = static_cast<BYTE>(remembered.steps & ~(1u << bit));
      Control(kStepIds[bit])->setEnabled(false);
    }
    ControlAs<QCheckBox>(kStepIds[bit])->setChecked((remembered.steps >> bit) & 1);
  }
  // Area.
  const AreaSetup setup = SelectAreaFor(m_info.GetAreaKind(d), m_info.selectedArea);
  if (setup.area == AREA_BOOT) OnBoot();
  else OnNormal();
  for (int id : {Normal, Boot}) Control(id)->setEnabled(setup.radiosEnabled);
  // Memory counter.
  SelectCombos();
  if (m_info.HasMemoryCount(d)) {
    ControlAs<QCheckBox>(CounterUsed)->setChecked(m_counterUsed != 0);
  } else {
    m_counterUsed = 0;
    ControlAs<QCheckBox>(CounterUsed)->setChecked(false);
    Control(CounterUsed)->setEnabled(false);
  }
  EnableCounter();
  ToControls();
}

void CDeviceMacroDlg::BuildForm() {
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_tabs = Make<QTabWidget>(this, PageTabs);
  m_tabs->setUsesScrollButtons(false);  // every tab readable
  layout->addWidget(m_tabs);

  // Page 0: the areas and their ranges.
  auto* address = new QWidget;
  auto* grid = new QGridLayout(address);
  grid->setColumnMinimumWidth(0, 16);
  auto row = [&](int r, int labelId, const char* text, int editId) {
    auto* label = Make<QLabel>(address, labelId, text);
    auto* edit = MakeEdit(address, editId, 8);
    label->setBuddy(edit);
    grid->addWidget(label, r, 1);
    grid->addWidget(edit, r, 2);
  };
  auto* normal = Make<QRadioButton>(address, Normal, "NORMAL");
  grid->addWidget(normal, 0, 0, 1, 3);
  row(1, NormalStartLabel, "Start address(&S):", NormalStart);
  row(2, NormalEndLabel, "End address(&E):", NormalEnd);
  auto* boot = Make<QRadioButton>(address, Boot, "BOOT");
  grid->addWidget(boot, 3, 0, 1, 3);
  row(4, BootStartLabel, "Start address(&T):", BootStart);
  row(5, BootEndLabel, "End address(&D):", BootEnd);
  grid->setRowStretch(6, 1);
  for (QRadioButton* radio : {normal, boot}) radio->setAutoExclusive(false);
  connect(normal, &QRadioButton::clicked, this, &CDeviceMacroDlg::OnNormal);
  connect(boot, &QRadioButton::clicked, this, &CDeviceMacroDlg::OnBoot);

  // Page 1: protect and checksum writing.
  auto* protect = new QWidget;
  auto* protectLayout = new QVBoxLayout(protect);
  auto* protectBox = Make<QCheckBox>(protect, Protect, "Writing of a protection bit(&W)");
  auto* checksumBox = Make<QCheckBox>(protect, Checksum, "Writing of a Checksum(&C)");
  protectLayout->addWidget(protectBox);
  protectLayout->addWidget(checksumBox);
  protectLayout->addStretch(1);
  connect(protectBox, &QCheckBox::clicked, this, [this] { m_protect = m_protect ? 0 : 1; });
  connect(checksumBox, &QCheckBox::clicked, this, [this] { m_checksum = m_checksum ? 0 : 1; });

  // Page 2: T_RESET output after the run.
  auto* option = new QWidget;
  auto* optionLayout = new QVBoxLayout(option);
  optionLayout->addWidget(
      Make<QLabel>(option, TResetNote, "*Operation after a command is completed."));
  auto* tResetRow = new QHBoxLayout;
  auto* tResetLabel = Make<QLabel>(option, TResetLabel, "T_RESET output(&O):");
  tResetRow->addWidget(tResetLabel);
  auto* low = Make<QRadioButton>(option, TResetLowAfter, "Hiz -> L");
  tResetLabel->setBuddy(low);
  auto* hiz = Make<QRadioButton>(option, TResetHizAfter, "Hiz -> Hiz");
  for (QRadioButton* radio : {low, hiz}) {
    radio->setAutoExclusive(false);
    tResetRow->addWidget(radio);
  }
  tResetRow->addStretch(1);
  optionLayout->addLayout(tResetRow);
  optionLayout->addStretch(1);
  connect(low, &QRadioButton::clicked, this, [this] { SetTReset(0); });
  connect(hiz, &QRadioButton::clicked, this, [this] { SetTReset(1); });

  // Page 3: the memory counter.
  auto* count = new QWidget;
  auto* countGrid = new QGridLayout(count);
  auto* lengthLabel = Make<QLabel>(count, DataLengthLabel, "Data length(&L):");
  countGrid->addWidget(lengthLabel, 0, 0);
  auto* length = Make<QComboBox>(count, DataLength);
  lengthLabel->setBuddy(length);
  for (int bits : {32, 24, 16, 8})
    length->addItem(QString("Counter of %1-bit length").arg(bits), bits);
  countGrid->addWidget(length, 0, 1, 1, 2);
  auto* methodLabel = Make<QLabel>(count, CountMethodLabel, "Count method(&M):");
  countGrid->addWidget(methodLabel, 1, 0);
  auto* method = Make<QComboBox>(count, CountMethod);
  methodLabel->setBuddy(method);
  method->addItem("Decimal", int(COUNT_DECIMAL));
  method->addItem("Hex", int(COUNT_HEX));
  method->addItem("NONE", int(COUNT_NONE));
  countGrid->addWidget(method, 1, 1, 1, 2);
  countGrid->addWidget(new QLabel("Address", count), 2, 1);
  countGrid->addWidget(new QLabel("Data", count), 2, 2);
  for (int i = 0; i < 4; ++i) {
    countGrid->addWidget(Make<QLabel>(count, kPairLabelIds[i], kPairTexts[i]), 3 + i, 0);
    countGrid->addWidget(MakeEdit(count, kAddressIds[i], 8), 3 + i, 1);
    countGrid->addWidget(MakeEdit(count, kDataIds[i], 2), 3 + i, 2);
  }
  countGrid->setRowStretch(7, 1);
  connect(length, &QComboBox::activated, this, [this, length] {
    m_dataLength = static_cast<BYTE>(length->currentData().toInt());
    EnableCounter();
  });
  connect(method, &QComboBox::activated, this,
          [this, method] { m_method = static_cast<BYTE>(method->currentData().toInt()); });

  QWidget* pages[4] = {address, protect, option, count};
  for (int page = 0; page < 4; ++page) m_tabs->addTab(pages[page], kPageTitles[page]);
  connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) { m_page = page; });

  // Below the tab: the steps, the counter box and the buttons.
  auto* steps = new QHBoxLayout;
  const char* stepTexts[4] = {"ERASE", "BLANK", "PROGRAM", "VERIFY"};
  for (int bit = 0; bit < 4; ++bit) {
    auto* box = Make<QCheckBox>(this, kStepIds[bit], stepTexts[bit]);
    steps->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, bit] { OnStep(bit); });
  }
  steps->addStretch(1);
  layout->addLayout(steps);
  auto* used = Make<QCheckBox>(this, CounterUsed, "Memory counter ability is used.");
  layout->addWidget(used);
  connect(used, &QCheckBox::clicked, this, &CDeviceMacroDlg::OnCounterUsed);

  auto* buttons = new QHBoxLayout;
  auto* defaults = Make<QPushButton>(this, Default, "Default");
  auto* ok = Make<QPushButton>(this, IDOK, "OK");
  auto* cancel = Make<QPushButton>(this, IDCANCEL, "Cancel");
  defaults->setAutoDefault(false);
  ok->setDefault(true);
  buttons->addWidget(defaults);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(defaults, &QPushButton::clicked, this, &CDeviceMacroDlg::OnDefault);
  connect(ok, &QPushButton::clicked, this, &CDeviceMacroDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CDeviceMacroDlg::reject);
}

void CDeviceMacroDlg::SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                                  const std::string& bootStart, const std::string& bootEnd,
                                  int tReset, int protect, int checksum, int memoryCountUse,
                                  BYTE dataLength, BYTE method, DWORD addressD31_24,
                                  DWORD addressD23_16, DWORD addressD15_8, DWORD addressD7_0,
                                  BYTE dataD31_24, BYTE dataD23_16, BYTE dataD15_8,
                                  BYTE dataD7_0, DWORD dataEmpty) {
  MemoryCountSettings counter;
  counter.dataLength = dataLength;
  counter.method = method;
  counter.addressD31_24 = addressD31_24;
  counter.addressD23_16 = addressD23_16;
  counter.addressD15_8 = addressD15_8;
  counter.addressD7_0 = addressD7_0;
  counter.dataD31_24 = dataD31_24;
  counter.dataD23_16 = dataD23_16;
  counter.dataD15_8 = dataD15_8;
  counter.dataD7_0 = dataD7_0;
  SetMacroDefaults({normalStart, normalEnd, bootStart, bootEnd}, tReset, protect, checksum,
                   memoryCountUse, counter, dataEmpty);
}

void CDeviceMacroDlg::SelectCombos() {
  for (auto [id, value] : {std::pair{DataLength, int(m_dataLength)}, {CountMethod, int(m_method)}}) {
    auto* combo = ControlAs<QComboBox>(id);
    combo->setCurrentIndex(combo->findData(value));
  }
}

void CDeviceMacroDlg::LoadRemembered() {
  const MacroValues& r = RememberedMacroValues();
  m_page = r.page;
  m_ranges = r.ranges;
  m_tReset = r.tReset;
  m_protect = r.protect;
  m_checksum = r.checksum;
  m_counterUsed = r.memoryCountUse;
  m_dataLength = r.counter.dataLength;
  m_method = r.counter.method;
  const DWORD addresses[4] = {r.counter.addressD31_24, r.counter.addressD23_16,
                              r.counter.addressD15_8, r.counter.addressD7_0};
  const BYTE data[4] = {r.counter.dataD31_24, r.counter.dataD23_16, r.counter.dataD15_8,
                        r.counter.dataD7_0};
  for (int i = 0; i < 4; ++i) {
    m_addresses[i] = AddressText(addresses[i]);
    m_data[i] = r.dataEmpty ? std::string() : platform::Format("%02X", {data[i]});
  }
}

void CDeviceMacroDlg::ToControls() {
  const std::pair<int, const std::string*> ranges[] = {{NormalStart, &m_ranges.normalStart},
                                                       {NormalEnd, &m_ranges.normalEnd},
                                                       {BootStart, &m_ranges.bootStart},
                                                       {BootEnd, &m_ranges.bootEnd}};
  for (const auto& [id, text] : ranges) ControlAs<QLineEdit>(id)->setText(ToQt(*text));
  for (int i = 0; i < 4; ++i) {
    ControlAs<QLineEdit>(kAddressIds[i])->setText(ToQt(m_addresses[i]));
    ControlAs<QLineEdit>(kDataIds[i])->setText(ToQt(m_data[i]));
  }
}

void CDeviceMacroDlg::FromControls() {
  const std::pair<int, std::string*> ranges[] = {{NormalStart, &m_ranges.normalStart},
                                                 {NormalEnd, &m_ranges.normalEnd},
                                                 {BootStart, &m_ranges.bootStart},
                                                 {BootEnd, &m_ranges.bootEnd}};
  for (const auto& [id, text] : ranges) *text = FromQt(ControlAs<QLineEdit>(id)->text());
  for (int i = 0; i < 4; ++i) {
    m_addresses[i] = FromQt(ControlAs<QLineEdit>(kAddressIds[i])->text());
    m_data[i] = FromQt(ControlAs<QLineEdit>(kDataIds[i])->text());
  }
}

void CDeviceMacroDlg::ShowPage(int page) {
  if (page < 0 || page > 3) page = 0;
  m_page = page;
  m_tabs->setCurrentIndex(page);
}

void CDeviceMacroDlg::OnNormal() {
  m_area = AREA_NORMAL;
  RememberedMacroValues().area = AREA_NORMAL;
  m_info.selectedArea = AREA_NORMAL;
  EnableArea();
}

void CDeviceMacroDlg::OnBoot() {
  m_area = AREA_BOOT;
  RememberedMacroValues().area = AREA_BOOT;
  m_info.selectedArea = AREA_BOOT;
  EnableArea();
}

void CDeviceMacroDlg::EnableArea() {
  ControlAs<QRadioButton>(Normal)->setChecked(m_area == AREA_NORMAL);
  ControlAs<QRadioButton>(Boot)->setChecked(m_area == AREA_BOOT);
  for (int id : {NormalStartLabel, NormalEndLabel, NormalStart, NormalEnd})
    Control(id)->setEnabled(m_area == AREA_NORMAL);
  for (int id : {BootStartLabel, BootEndLabel, BootStart, BootEnd})
    Control(id)->setEnabled(m_area == AREA_BOOT);
}

void CDeviceMacroDlg::OnStep(int bit) {
  BYTE& steps = RememberedMacroValues().steps;
  steps = static_cast<BYTE>(steps ^ (1u << bit));
}

void CDeviceMacroDlg::OnCounterUsed() {
  m_counterUsed = m_counterUsed ? 0 : 1;
  EnableCounter();
}

void CDeviceMacroDlg::SetTReset(int mode) {
  m_tReset = mode;
  ControlAs<QRadioButton>(TResetLowAfter)->setChecked(mode == 0);
  ControlAs<QRadioButton>(TResetHizAfter)->setChecked(mode == 1);
}

int CDeviceMacroDlg::PairsUsed() const {
  if (m_dataLength >= 32) return 4;
  if (m_dataLength >= 24) return 3;
  if (m_dataLength >= 16) return 2;
  return 1;
}

void CDeviceMacroDlg::EnableCounter() {
  const bool used = m_counterUsed != 0;
  for (int id : {DataLength, CountMethod, DataLengthLabel, CountMethodLabel})
    Control(id)->setEnabled(used);
  const int pairs = PairsUsed();
  for (int i = 0; i < 4; ++i) {
    const bool on = used && 3 - i < pairs;  // D7-0 is the last pair
    for (int id : {kPairLabelIds[i], kAddressIds[i], kDataIds[i]}) Control(id)->setEnabled(on);
  }
}

void CDeviceMacroDlg::OnDefault() {
  FromControls();
  MacroValues& r = RememberedMacroValues();
  SetDeviceDefaultRange(m_info, m_area, r.ranges);
  r.tReset = 0;
  r.protect = 0;
  r.checksum = 0;
  r.memoryCountUse = 0;
  const int d = m_info.selectedDevice;
  r.counter.dataLength = kDefaultMemoryCountDataLength;
  r.counter.method = COUNT_DECIMAL;
  r.counter.addressD31_24 = m_info.GetMemoryCountAddressD31_24(d);
  r.counter.addressD23_16 = m_info.GetMemoryCountAddressD23_16(d);
  r.counter.addressD15_8 = m_info.GetMemoryCountAddressD15_8(d);
  r.counter.addressD7_0 = m_info.GetMemoryCountAddressD7_0(d);
  r.dataEmpty = 1;
  const int page = m_page;  // the tab stays where it is
  LoadRemembered();
  m_page = page;
  if (Control(TResetLowAfter)->isEnabled()) SetTReset(m_tReset);
  ControlAs<QCheckBox>(Protect)->setChecked(false);
  ControlAs<QCheckBox>(Checksum)->setChecked(false);
  ControlAs<QCheckBox>(CounterUsed)->setChecked(false);
  // The lists show the length and method the dialog now works with.
  SelectCombos();
  EnableCounter();
  ToControls();
}

bool CDeviceMacroDlg::CheckInput() {
  m_messageShown = false;
  FromControls();
  const InputCheck ranges = CheckAreaInput(m_ranges, m_area);
  if (!ranges) {
    const int ids[4] = {NormalStart, NormalEnd, BootStart, BootEnd};
    ShowPage(0);
    if (ranges.problem == InputCheck::kEmpty) {
      FocusEdit(ids[ranges.field]);
    } else {
      RefuseField(ranges, ids[ranges.field]);  // not hexadecimal, or the start above the end
      m_messageShown = true;
    }
    return false;
  }
  if (!m_counterUsed) return true;
  const int pairs = PairsUsed();
  for (int i = 3; i > 3 - pairs; --i) {  // D7-0 first
    DWORD value = 0;
    int refused = 0;
    bool notHex = false;
    if (m_addresses[i].empty()) {
      refused = kAddressIds[i];
    } else if (!ReadHexField(m_addresses[i], value)) {
      refused = kAddressIds[i];
      notHex = true;
    } else if (m_data[i].empty()) {
      refused = kDataIds[i];
    } else if (m_method == COUNT_DECIMAL &&
               (!IsDecimal(m_data[i][0]) || (m_data[i].size() > 1 && !IsDecimal(m_data[i][1])))) {
      refused = kDataIds[i];
    } else if (!ReadHexField(m_data[i], value)) {
      refused = kDataIds[i];
      notHex = true;
    }
    if (!refused) continue;
    ShowPage(3);
    if (notHex) {
      RefuseNotHex(refused);
      m_messageShown = true;
    } else {
      FocusEdit(refused);
    }
    return false;
  }
  return true;
}

void CDeviceMacroDlg::StoreRemembered() {
  MacroValues& r = RememberedMacroValues();
  r.page = m_page;
  r.ranges = m_ranges;
  r.tReset = m_tReset;
  r.protect = m_protect;
  r.checksum = m_checksum;
  r.memoryCountUse = m_counterUsed;
  r.counter.dataLength = m_dataLength;
  r.counter.method = m_method;
  DWORD* addresses[4] = {&r.counter.addressD31_24, &r.counter.addressD23_16,
                         &r.counter.addressD15_8, &r.counter.addressD7_0};
  for (int i = 0; i < 4; ++i) *addresses[i] = platform::ParseHex32(m_addresses[i]);
  bool empty = false;
  for (int i = 3; i > 3 - PairsUsed(); --i) empty = empty || m_data[i].empty();
  r.dataEmpty = empty ? 1 : 0;
  if (!empty) {
    BYTE* data[4] = {&r.counter.dataD31_24, &r.counter.dataD23_16, &r.counter.dataD15_8,
                     &r.counter.dataD7_0};
    for (int i = 0; i < 4; ++i) *data[i] = ByteOf(m_data[i]);
  }
  if (m_info.inputParamSave) {
    DWORD start = 0;
    DWORD end = 0;
    AreaRange(m_ranges, m_area, start, end);
    SaveMacroAddressSettings(m_info.GetMcuUnitName(), m_info.GetDeviceName(m_info.selectedDevice),
                             start, end, static_cast<BYTE>(m_area == AREA_BOOT ? 1 : 0), m_tReset,
                             m_counterUsed);
  }
}

void CDeviceMacroDlg::IncrementCounter() {
  MacroValues& r = RememberedMacroValues();
  r.counter = AdvanceMemoryCount(r.counter, m_counterUsed != 0, r.steps);
  if (m_info.inputParamSave) {
    SaveMemoryCountSettings(m_info.GetMcuUnitName(),
                            m_info.GetDeviceName(m_info.selectedDevice), r.counter);
  }
}

void CDeviceMacroDlg::accept() {
  if (!CheckInput()) {
    if (!m_messageShown) ui::Beep();
    return;
  }
  StoreRemembered();
  const MacroValues& r = RememberedMacroValues();
  const DWORD steps = r.steps & kMacroStepMask;
  if (steps == 0) return;
  if (m_counterUsed && !m_document.WriteMemoryCount(r.counter, true)) {
    ShowLastError();
    return;
  }
  DWORD options = steps;
  // T_RESET is set after the run only on a device that has the output.
  if (m_tReset == 1 && m_info.HasTResetOutput(m_info.selectedDevice)) options |= kOptionTResetHiZ;
  if (m_protect) options |= kOptionReadProtectWrite;
  if (m_checksum) options |= kOptionChecksumProgram;
  const bool done = RunForAreas(m_area, [&](int area) {
    CommandParams params;
    params.command = kOpDeviceMacro;
    params.options = options;
    params.blockCount = 0;
    params.area = area;
    AreaRange(m_ranges, area, params.rangeStart, params.rangeEnd);
    if (m_document.DeviceMacro(params, true)) return true;
    ShowLastError();
    return false;
  });
  if (!done) return;
  IncrementCounter();
  CCommandDlg::accept();
}
