#include "ui/dialogs/MapDownloadDlg.h"

#include <QLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

#include "ui_MapDownloadDlg.h"

CMapFileDownloadDlg::CMapFileDownloadDlg(QWidget* parent)
    : CCommandDlg(207, parent), m_form(std::make_unique<Ui::CMapFileDownloadDlg>()) {
  m_form->setupUi(this);
  // A caption only: the window cannot be closed by the user.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The form's layout sizes the window to its texts in every font.
  m_form->progress->setMinimumWidth(m_form->progress->fontMetrics().averageCharWidth() * 40);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  m_logic.Init();
  Sync();
}

CMapFileDownloadDlg::~CMapFileDownloadDlg() = default;

void CMapFileDownloadDlg::SetStatusText(const std::string& text) {
  m_logic.SetStatusText(text);
  Sync();
}

void CMapFileDownloadDlg::SetProgress(int percent) {
  m_logic.SetProgress(percent);
  Sync();
}

void CMapFileDownloadDlg::Sync() {
  m_form->statusText->setText(ui::ToQt(m_logic.StatusText()));
  m_form->progress->setValue(m_logic.BarPosition());
  if (isVisible()) {
    m_form->statusText->repaint();
    m_form->progress->repaint();
  }
}

void CMapFileDownloadDlg::closeEvent(QCloseEvent* event) { event->ignore(); }
