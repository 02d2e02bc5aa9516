#include "ui/dialogs/FirmwareUpdateDlg.h"

#include <QLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "device/DeviceText.h"
#include "operations/WinKVZDoc.h"
#include "ui/Messages.h"
#include "ui_FirmwareUpdateDlg.h"

using ui::ToQt;

CFirmwareUpdateDlg::CFirmwareUpdateDlg(CWinKVZDoc& document, QWidget* parent)
    : CCommandDlg(196, parent),
      m_form(std::make_unique<Ui::CFirmwareUpdateDlg>()),
      m_logic(FirmwareUpdateServices{
          MakeFirmwareFilePath(),
          [&document](ITransferProgress& progress) { return document.UpdateFirmware(&progress); },
          [&document](DWORD status) { document.SetLinkStatus(status); },
          [](const std::string& text) { ui::ShowMessageBox(text); }}) {
  m_form->setupUi(this);
  // A caption without a system menu or close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The form's layout sizes the window to its texts in every font.
  m_form->progress->setMinimumWidth(m_form->progress->fontMetrics().averageCharWidth() * 40);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(m_form->okButton, &QPushButton::clicked, this, &CFirmwareUpdateDlg::accept);
  connect(m_form->cancelButton, &QPushButton::clicked, this, &CFirmwareUpdateDlg::reject);
  m_logic.SetChanged([this] { Sync(); });
  Sync();
}

CFirmwareUpdateDlg::~CFirmwareUpdateDlg() = default;

void CFirmwareUpdateDlg::Sync() {
  const bool enabled = m_logic.ButtonsEnabled();
  m_form->okButton->setEnabled(enabled);
  m_form->cancelButton->setEnabled(enabled);
  m_form->statusText->setText(ToQt(m_logic.StatusText()));
  m_form->progress->setValue(m_logic.BarPosition());
  if (isVisible()) {
    // Shown at once: the update lets waiting events run only at its
    // progress steps.
    m_form->statusText->repaint();
    m_form->progress->repaint();
  }
}

void CFirmwareUpdateDlg::accept() {
  if (m_logic.Started()) return;
  (void)m_logic.Ok();  // the dialog ends with OK either way
  CCommandDlg::accept();
}

void CFirmwareUpdateDlg::reject() {
  if (!m_logic.Cancel()) return;
  CCommandDlg::reject();
}

void CFirmwareUpdateDlg::closeEvent(QCloseEvent* event) {
  if (m_logic.Started()) {
    event->ignore();
    return;
  }
  CCommandDlg::closeEvent(event);
}
