#include "ui/SetupDialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "operations/WinKVZDoc.h"
#include "ui/dialogs/DialogDefaults.h"
#include "ui/dialogs/EnvSettingDlg.h"
#include "ui/dialogs/FirmwareUpdateDlg.h"
#include "ui/dialogs/MapDownloadDlg.h"
#include "ui/dialogs/OffsetDlg.h"
#include "ui/dialogs/OffsetLogic.h"

namespace {

constexpr qint64 kMapWindowExposeWaitMs = 500;

}  // namespace

bool CSetupDialogs::EditEnvironment(CMcuInfo& working) {
  CEnvSettingDlg dialog(working, nullptr);
  if (dialog.exec() != QDialog::Accepted) return false;
  working = dialog.GetWorkingMcuInfo();
  return true;
}

void CSetupDialogs::EditOffsets() {
  COffsetDlg dialog(m_document, nullptr);
  dialog.exec();
}

bool CSetupDialogs::RunFirmwareUpdate(CWinKVZDoc& document) {
  CFirmwareUpdateDlg dialog(document, nullptr);
  return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<ITransferProgress> CSetupDialogs::OpenMapFileDownload() {
  auto window = std::make_unique<CMapFileDownloadDlg>(nullptr);
  window->show();
  // No event runs while the file is sent: the window gets its chance to be
  // put on the screen now (a window manager may take a moment), and is
  // painted whole; its bar is then redrawn at every step.
  QElapsedTimer waited;
  waited.start();
  while (window->windowHandle() && !window->windowHandle()->isExposed() &&
         waited.elapsed() < kMapWindowExposeWaitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  window->repaint();
  return window;
}

void CSetupDialogs::SetDialogDefaults() { SetRamDialogDefaults(m_document.m_mcuInfo); }
