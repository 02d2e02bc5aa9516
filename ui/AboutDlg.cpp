#include "ui/AboutDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "operations/WinKVZDoc.h"
#include "platform/ProgramVersion.h"
#include "ui/WinKVZApp.h"
#include "ui/dialogs/CommandDlg.h"

std::map<int, std::string> BuildAboutTexts(const CMcuInfo& info) {
  using namespace aboutctl;
  return {
      {SystemVersion, "System  Version " + info.GetSystemVersion()},
      {MonitorVersion, "Monitor  Version " + info.GetMonitorVersion()},
      {ProgramVersion, std::string("WinKvzS2  Version ") + platform::kProgramVersion},
      {InfVersion, "KVZS2.INF Version " + info.GetInfVersion()},
      {TableVersion, info.GetTableFileName() + " Version " + info.GetTableVersion()},
      {MakerNotice, "WinKVZ2 drives the KVZ-S2 flash-memory programmer."},
      {MakerCompany, "Copyright (C) the WinKVZ2 developers.\nAll rights reserved."},
  };
}

CAboutDlg::CAboutDlg(CWinKVZDoc& document, QWidget* parent) : QDialog(parent) {
  setWindowTitle(ui::ToQt(kAboutCaption));
  // Versions that cannot be read show as the device information holds them.
  (void)document.ReadSystemVersion();
  (void)document.ReadMonitorVersion();
  const std::map<int, std::string> texts = BuildAboutTexts(document.m_mcuInfo);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 12);
  using namespace aboutctl;
  for (int id : {ProgramVersion, SystemVersion, MonitorVersion, InfVersion, TableVersion,
                 MakerNotice, MakerCompany}) {
    auto* label = new QLabel(ui::ToQt(texts.at(id)), this);
    label->setProperty(ui::kControlIdProperty, id);
    if (id == MakerNotice) layout->addSpacing(8);
    layout->addWidget(label);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setProperty(ui::kControlIdProperty, 1);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setFixedSize(sizeHint());
}

std::string CAboutDlg::ControlText(int id) const {
  if (auto* label = qobject_cast<QLabel*>(ui::FindControl(const_cast<CAboutDlg*>(this), id)))
    return ui::FromQt(label->text());
  return {};
}
