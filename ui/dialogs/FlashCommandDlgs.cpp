#include "ui/dialogs/FlashCommandDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QSignalBlocker>

#include "operations/DeviceOperations.h"
#include "operations/WinKVZDoc.h"
#include "settings/CurrentSettings.h"
#include "ui/dialogs/DialogForms.h"

using namespace flashctl;

namespace {

// The form of a two-area dialog: the area radios above the NORMAL and the
// BOOT group, the buttons beside them, the options (if any) below.
void BuildAreaForm(QDialog* dialog, const char* caption, QGroupBox* normal, QGroupBox* boot,
                   QWidget* options = nullptr) {
  dialog->setWindowTitle(QString::fromLatin1(caption));
  auto* grid = new QGridLayout(dialog);
  auto* radios = new QHBoxLayout;
  radios->addWidget(form::Radio(IDC_NORMAL, "NORMAL"));
  radios->addWidget(form::Radio(IDC_BOOT, "BOOT"));
  radios->addStretch(1);
  auto* areas = new QVBoxLayout;
  areas->addLayout(radios);
  areas->addWidget(normal);
  areas->addWidget(boot);
  grid->addLayout(areas, 0, 0);
  grid->addLayout(form::ButtonColumn(dialog, true), 0, 1);
  if (options) grid->addWidget(options, 1, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

AreaControls ControlsOf(const form::RangeIds& normal, const form::RangeIds& boot) {
  return {normal.start,
          normal.end,
          boot.start,
          boot.end,
          {normal.group, normal.startLabel, normal.endLabel, normal.start, normal.end},
          {boot.group, boot.startLabel, boot.endLabel, boot.start, boot.end}};
}

// A type list's entries with their values as item data.
void FillList(QComboBox* list, const std::vector<TypeEntry>& entries, int wanted) {
  const QSignalBlocker blocker(list);
  list->clear();
  for (const TypeEntry& entry : entries) list->addItem(ui::ToQt(entry.text), entry.value);
  list->setCurrentIndex(EntryIndexOf(entries, wanted));
}

// The controls of the NORMAL group that follow the type: the range fields
// (not for a type that needs no range) and the type label and list (only
// for a device with a choice); none while BOOT is selected.
struct TypeControlIds {
  int start, end, label, list;
};
void ShowTypeControls(CCommandDlg& dialog, const TypeControlIds& ids, int area,
                      bool fieldsEnabled, bool listUsable) {
  const bool normal = area != AREA_BOOT;
  dialog.EnableControls({ids.start, ids.end}, normal && fieldsEnabled);
  dialog.EnableControls({ids.label, ids.list}, normal && listUsable);
}

}  // namespace

void SetChecksumWriteOption(CCommandDlg& dialog, const CMcuInfo& info, int flag) {
  auto* check = dialog.ControlAs<QCheckBox>(ChecksumCheck);
  if (info.CanChecksumProgram(info.selectedDevice)) {
    if (check) check->setChecked(flag != 0);
    return;
  }
  dialog.EnableControls({ChecksumGroup, ChecksumCheck}, false);
}

// ---- Read ----

namespace {
const form::RangeIds kReadNormal{ReadNormalGroup, ReadNormalStartLabel, ReadNormalEndLabel,
                                 ReadNormalStart, ReadNormalEnd};
const form::RangeIds kReadBoot{ReadBootGroup, ReadBootStartLabel, ReadBootEndLabel,
                               ReadBootStart, ReadBootEnd};
}  // namespace

CReadDlg::CReadDlg(CWinKVZDoc& document, QWidget* parent)
    : CAreaCommandDlg(145, RememberedReadValues(), document.m_mcuInfo, SaveReadAddressSettings, parent),
      m_document(document) {
  BuildAreaForm(this, "Read", form::RangeGroup(kReadNormal, "Normal"),
                form::RangeGroup(kReadBoot, "Boot"));
  InitAreaDialog(ControlsOf(kReadNormal, kReadBoot));
}

void CReadDlg::SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                           const std::string& bootStart, const std::string& bootEnd) {
  SetReadDefaults({normalStart, normalEnd, bootStart, bootEnd});
}

bool CReadDlg::RunCommand(int area, DWORD start, DWORD end) {
  CommandParams block = FlashCommandBlock(kOpRead, start, end, area);
  return m_document.Read(block, true);
}

// ---- Blank ----

namespace {
const form::RangeIds kBlankNormal{BlankNormalGroup, BlankNormalStartLabel, BlankNormalEndLabel,
                                  BlankNormalStart, BlankNormalEnd};
const form::RangeIds kBlankBoot{BlankBootGroup, BlankBootStartLabel, BlankBootEndLabel,
                                BlankBootStart, BlankBootEnd};
}  // namespace

CBlankDlg::CBlankDlg(CWinKVZDoc& document, QWidget* parent)
    : CAreaCommandDlg(142, RememberedBlankValues(), document.m_mcuInfo, SaveBlankAddressSettings,
                      parent),
      m_document(document) {
  m_typeList = form::Make<QComboBox>(BlankTypeList);
  BuildAreaForm(this, "Blank",
                form::RangeGroup(kBlankNormal, "Normal",
                                 {{form::Label(BlankTypeLabel, "Blank Type.(&S):"), m_typeList}}),
                form::RangeGroup(kBlankBoot, "Boot"));
  connect(m_typeList, &QComboBox::activated, this, [this] { OnTypeChanged(); });
  InitAreaDialog(ControlsOf(kBlankNormal, kBlankBoot));
  FillTypeList();
}

void CBlankDlg::SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                            const std::string& bootStart, const std::string& bootEnd) {
  SetBlankDefaults({normalStart, normalEnd, bootStart, bootEnd});
}

void CBlankDlg::FillTypeList() {
  FillList(m_typeList, BlankTypeEntries(m_info), WantedBlankType(m_info));
  OnTypeChanged();
}

void CBlankDlg::OnTypeChanged() {
  if (m_typeList->currentIndex() >= 0) {
    m_type = m_typeList->currentData().toInt();
    ChooseBlankType(m_info, m_type);
  }
  AreaChanged();
}

void CBlankDlg::AreaChanged() {
  ShowTypeControls(*this, {BlankNormalStart, BlankNormalEnd, BlankTypeLabel, BlankTypeList},
                   Area(), BlankRangeFieldsEnabled(m_info), BlankTypeListUsable(m_info));
}

bool CBlankDlg::NormalRangeUsed() const { return BlankRangeFieldsEnabled(m_info); }

bool CBlankDlg::RunCommand(int area, DWORD start, DWORD end) {
  if (area == AREA_BOOT) {
    CommandParams block = FlashCommandBlock(kOpBlank, start, end, area);
    return m_document.Blank(block, true, true, static_cast<BYTE>(kOpBlank & 0xFF));
  }
  const BlankCommand command = NormalBlankCommand(m_info);
  CommandParams block = FlashCommandBlock(command.operation, start, end, area);
  if (command.allBlocks) {
    const int d = m_info.selectedDevice;
    return m_document.BlankAllBlocks(block, m_info.GetNormalStart(d), m_info.GetNormalEnd(d),
                                     true, true, command.code);
  }
  return m_document.Blank(block, true, true, command.code);
}

// ---- Verify and Program options ----

COptionAreaDlg::COptionAreaDlg(int templateId, AreaRanges& remembered,
                               OptionFlagRefs rememberedFlags, CMcuInfo& info, RangeSaver saver,
                               QWidget* parent)
    : CAreaCommandDlg(templateId, remembered, info, std::move(saver), parent, rememberedFlags) {}

QWidget* COptionAreaDlg::BuildOptions() {
  auto* options = new QWidget;
  auto* row = new QHBoxLayout(options);
  row->setContentsMargins(0, 0, 0, 0);

  auto* tReset = form::Make<QGroupBox>(OptionGroup, QStringLiteral("Option setting"));
  auto* tResetRows = new QGridLayout(tReset);
  tResetRows->addWidget(form::Label(OptionNote, "*Operation after a command is completed."), 0,
                        0, 1, 3);
  QLabel* tResetLabel = form::Label(TResetLabel, "T_RESET output(&O):");
  QRadioButton* low = form::Radio(TResetLow, "Hiz -> L");
  QRadioButton* hiz = form::Radio(TResetHiZ, "Hiz -> Hiz");
  tResetLabel->setBuddy(low);
  tResetRows->addWidget(tResetLabel, 1, 0);
  tResetRows->addWidget(low, 1, 1);
  tResetRows->addWidget(hiz, 1, 2);
  row->addWidget(tReset);

  auto* checks = new QVBoxLayout;
  auto* protect = form::Make<QGroupBox>(ProtectGroup, QStringLiteral("Protect Setting"));
  auto* protectRow = new QVBoxLayout(protect);
  auto* protectCheck =
      form::Make<QCheckBox>(ProtectCheck, QStringLiteral("Writing of a protection bit(&W)"));
  protectRow->addWidget(protectCheck);
  checks->addWidget(protect);
  auto* checksum = form::Make<QGroupBox>(ChecksumGroup, QStringLiteral("Checksum Program"));
  auto* checksumRow = new QVBoxLayout(checksum);
  auto* checksumCheck =
      form::Make<QCheckBox>(ChecksumCheck, QStringLiteral("Writing of a Checksum(&C)"));
  checksumRow->addWidget(checksumCheck);
  checks->addWidget(checksum);
  row->addLayout(checks);

  low->setAutoExclusive(false);
  hiz->setAutoExclusive(false);
  connect(low, &QRadioButton::clicked, this, [this] {
    m_flags.tReset = 0;
    SetTReset();
  });
  connect(hiz, &QRadioButton::clicked, this, [this] {
    m_flags.tReset = 1;
    SetTReset();
  });
  connect(protectCheck, &QCheckBox::clicked, this, [this] { m_flags.protect = !m_flags.protect; });
  connect(checksumCheck, &QCheckBox::clicked, this,
          [this] { m_flags.checksum = !m_flags.checksum; });
  return options;
}

void COptionAreaDlg::SetTReset() {
  if (auto* r = ControlAs<QRadioButton>(TResetHiZ)) r->setChecked(m_flags.tReset != 0);
  if (auto* r = ControlAs<QRadioButton>(TResetLow)) r->setChecked(m_flags.tReset == 0);
}

void COptionAreaDlg::InitOptions() {
  const OptionSetup setup = OptionSetupFor(m_info);
  if (!setup.tResetEnabled) {
    EnableControls({OptionGroup, OptionNote, TResetLabel, TResetLow, TResetHiZ}, false);
  } else {
    m_flags.tReset = m_flags.tReset != 0 ? 1 : 0;
    SetTReset();
  }
  auto* protect = ControlAs<QCheckBox>(ProtectCheck);
  if (setup.protectEnabled) {
    if (protect) protect->setChecked(m_flags.protect != 0);
  } else {
    EnableControls({ProtectGroup, ProtectCheck}, false);
  }
  SetChecksumWriteOption(*this, m_info, m_flags.checksum);
}

void COptionAreaDlg::ShowOptions() { InitOptions(); }

// ---- Verify ----

namespace {
const form::RangeIds kVerifyNormal{VerifyNormalGroup, VerifyNormalStartLabel,
                                   VerifyNormalEndLabel, VerifyNormalStart, VerifyNormalEnd};
const form::RangeIds kVerifyBoot{VerifyBootGroup, VerifyBootStartLabel, VerifyBootEndLabel,
                                 VerifyBootStart, VerifyBootEnd};
}  // namespace

CVerifyDlg::CVerifyDlg(CWinKVZDoc& document, QWidget* parent)
    : COptionAreaDlg(158, RememberedVerifyValues().ranges, FlagRefsOf(RememberedVerifyValues()), document.m_mcuInfo,
                     SaveVerifyAddressSettings, parent),
      m_document(document) {
  m_typeList = form::Make<QComboBox>(VerifyTypeList);
  BuildAreaForm(this, "Verify",
                form::RangeGroup(kVerifyNormal, "Normal",
                                 {{form::Label(VerifyTypeLabel, "Verify Type.(&S):"), m_typeList}}),
                form::RangeGroup(kVerifyBoot, "Boot"), BuildOptions());
  connect(m_typeList, &QComboBox::activated, this, [this] { OnTypeChanged(); });
  LoadRemembered();
  InitOptions();
  InitAreaDialog(ControlsOf(kVerifyNormal, kVerifyBoot));
  FillTypeList();
}

void CVerifyDlg::SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                             const std::string& bootStart, const std::string& bootEnd,
                             int tReset, int protect, int checksum) {
  SetVerifyDefaults({normalStart, normalEnd, bootStart, bootEnd}, tReset, protect, checksum);
}

void CVerifyDlg::FillTypeList() {
  FillList(m_typeList, VerifyTypeEntries(m_info), WantedVerifyType(m_info));
  OnTypeChanged();
}

void CVerifyDlg::OnTypeChanged() {
  // A list without an entry leaves the type normal, and the flag is saved so.
  m_type = m_typeList->currentIndex() >= 0 ? m_typeList->currentData().toInt() : VERIFY_NORMAL;
  ChooseVerifyType(m_info, m_type);
  AreaChanged();
}

void CVerifyDlg::AreaChanged() {
  ShowTypeControls(*this, {VerifyNormalStart, VerifyNormalEnd, VerifyTypeLabel, VerifyTypeList},
                   Area(), VerifyRangeFieldsEnabled(m_info), VerifyTypeListUsable(m_info));
}

bool CVerifyDlg::NormalRangeUsed() const { return VerifyRangeFieldsEnabled(m_info); }

bool CVerifyDlg::RunCommand(int area, DWORD start, DWORD end) {
  CommandParams block = FlashCommandBlock(kOpVerify, start, end, area, &m_flags);
  return m_document.Verify(block, true, true);
}

// ---- Program ----

namespace {
const form::RangeIds kProgramNormal{ProgramNormalGroup, ProgramNormalStartLabel,
                                    ProgramNormalEndLabel, ProgramNormalStart, ProgramNormalEnd};
const form::RangeIds kProgramBoot{ProgramBootGroup, ProgramBootStartLabel, ProgramBootEndLabel,
                                  ProgramBootStart, ProgramBootEnd};
}  // namespace

CProgramDlg::CProgramDlg(CWinKVZDoc& document, QWidget* parent)
    : COptionAreaDlg(157, RememberedProgramValues().ranges, FlagRefsOf(RememberedProgramValues()), document.m_mcuInfo,
                     SaveProgramAddressSettings, parent),
      m_document(document) {
  BuildAreaForm(this, "Program", form::RangeGroup(kProgramNormal, "Normal"),
                form::RangeGroup(kProgramBoot, "Boot"), BuildOptions());
  LoadRemembered();
  InitOptions();
  InitAreaDialog(ControlsOf(kProgramNormal, kProgramBoot));
}

void CProgramDlg::SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                              const std::string& bootStart, const std::string& bootEnd,
                              int tReset, int protect, int checksum) {
  SetProgramDefaults({normalStart, normalEnd, bootStart, bootEnd}, tReset, protect, checksum);
}

bool CProgramDlg::RunCommand(int area, DWORD start, DWORD end) {
  CommandParams block = FlashCommandBlock(kOpProgram, start, end, area, &m_flags);
  return m_document.Program(block, true, true);
}
