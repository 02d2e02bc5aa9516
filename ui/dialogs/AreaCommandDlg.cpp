#include "ui/dialogs/AreaCommandDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "ui/Messages.h"

using ui::FromQt;
using ui::ToQt;

CAreaCommandDlg::CAreaCommandDlg(int templateId, AreaRanges& remembered, CMcuInfo& info,
                                 RangeSaver saver, QWidget* parent, OptionFlagRefs rememberedFlags)
    : CCommandDlg(templateId, parent),
      m_info(info),
      m_remembered(remembered),
      m_rememberedFlags(rememberedFlags),
      m_saver(std::move(saver)) {}

void CAreaCommandDlg::InitAreaDialog(const AreaControls& controls) {
  m_controls = controls;
  for (int id : {IDC_NORMAL, IDC_BOOT}) {
    if (auto* radio = ControlAs<QAbstractButton>(id)) radio->setAutoExclusive(false);
  }
  if (auto* radio = ControlAs<QAbstractButton>(IDC_NORMAL)) {
    connect(radio, &QAbstractButton::clicked, this, [this] { OnNormal(); });
  }
  if (auto* radio = ControlAs<QAbstractButton>(IDC_BOOT)) {
    connect(radio, &QAbstractButton::clicked, this, [this] { OnBoot(); });
  }
  if (auto* button = ControlAs<QAbstractButton>(IDC_DEFAULT)) {
    connect(button, &QAbstractButton::clicked, this, [this] { OnDefault(); });
  }
  LoadRemembered();
  m_area = m_info.selectedArea;
  SelectArea(m_area);
  ToControls();
}

void CAreaCommandDlg::ToControls() {
  const std::pair<int, const std::string*> fields[] = {
      {m_controls.normalStart, &m_ranges.normalStart},
      {m_controls.normalEnd, &m_ranges.normalEnd},
      {m_controls.bootStart, &m_ranges.bootStart},
      {m_controls.bootEnd, &m_ranges.bootEnd}};
  for (const auto& [id, text] : fields) {
    if (auto* edit = ControlAs<QLineEdit>(id)) edit->setText(ToQt(*text));
  }
}

void CAreaCommandDlg::FromControls() {
  const std::pair<int, std::string*> fields[] = {{m_controls.normalStart, &m_ranges.normalStart},
                                                 {m_controls.normalEnd, &m_ranges.normalEnd},
                                                 {m_controls.bootStart, &m_ranges.bootStart},
                                                 {m_controls.bootEnd, &m_ranges.bootEnd}};
  for (const auto& [id, text] : fields) {
    if (auto* edit = ControlAs<QLineEdit>(id)) *text = FromQt(edit->text());
  }
}

void CAreaCommandDlg::EnableArea() {
  for (int id : m_controls.normalGroup) {
    if (QWidget* w = Control(id)) w->setEnabled(m_area == AREA_NORMAL);
  }
  for (int id : m_controls.bootGroup) {
    if (QWidget* w = Control(id)) w->setEnabled(m_area == AREA_BOOT);
  }
  AreaChanged();
}

void CheckAreaRadio(CCommandDlg& dialog, int area) {
  if (auto* r = dialog.ControlAs<QAbstractButton>(IDC_NORMAL)) r->setChecked(area == AREA_NORMAL);
  if (auto* r = dialog.ControlAs<QAbstractButton>(IDC_BOOT)) r->setChecked(area == AREA_BOOT);
}

AreaSetup StartAreaRadios(CCommandDlg& dialog, const CMcuInfo& info, int area) {
  const AreaSetup setup = SelectAreaFor(info.GetAreaKind(info.selectedDevice), area);
  dialog.EnableControls({IDC_NORMAL, IDC_BOOT}, setup.radiosEnabled);
  return setup;
}

void CAreaCommandDlg::OnNormal() {
  m_area = AREA_NORMAL;
  m_info.selectedArea = AREA_NORMAL;
  CheckAreaRadio(*this, m_area);
  EnableArea();
}

void CAreaCommandDlg::OnBoot() {
  m_area = AREA_BOOT;
  m_info.selectedArea = AREA_BOOT;
  CheckAreaRadio(*this, m_area);
  EnableArea();
}

void CAreaCommandDlg::SelectArea(int area) {
  const AreaSetup setup = StartAreaRadios(*this, m_info, area);
  if (setup.area == AREA_NORMAL) OnNormal();
  else if (setup.area == AREA_BOOT) OnBoot();
}

void CAreaCommandDlg::LoadRemembered() {
  m_ranges = m_remembered;
  if (m_rememberedFlags) m_flags = m_rememberedFlags.Get();
}

void CAreaCommandDlg::StoreRemembered() {
  m_remembered = m_ranges;
  if (m_rememberedFlags) m_rememberedFlags.Set(m_flags);
  SaveRangeIfAlwaysSaved(m_info, m_ranges, m_area, m_saver, FlagsToSave());
}

void CAreaCommandDlg::OnDefault() {
  FromControls();
  SetDeviceDefaultRange(m_info, m_area, m_remembered);
  if (m_rememberedFlags) m_rememberedFlags.Set(OptionFlags{});
  LoadRemembered();
  ShowOptions();
  ToControls();
}

bool CAreaCommandDlg::CheckInput() {
  FromControls();
  const InputCheck check = CheckAreaInput(m_ranges, m_area, NormalRangeUsed());
  if (check) return true;
  const int ids[] = {m_controls.normalStart, m_controls.normalEnd, m_controls.bootStart,
                     m_controls.bootEnd};
  RefuseField(check, ids[check.field]);
  return false;
}

void CAreaCommandDlg::accept() {
  if (!CheckInput()) return;
  StoreRemembered();
  const bool done = RunForAreas(m_area, [this](int area) {
    DWORD start = 0;
    DWORD end = 0;
    if (area == AREA_NORMAL && !NormalRangeUsed()) {
      start = m_info.GetNormalStart(m_info.selectedDevice);
      end = m_info.GetNormalEnd(m_info.selectedDevice);
    } else {
      AreaRange(m_ranges, area, start, end);
    }
    if (RunCommand(area, start, end)) return true;
    ShowLastError();
    return false;
  });
  if (done) CCommandDlg::accept();
}
