#include "ui/SetupDialogs.h"

#include "operations/WinKVZDoc.h"
#include "ui/dialogs/DialogDefaults.h"
#include "ui/dialogs/EnvSettingDlg.h"
#include "ui/dialogs/FirmwareUpdateDlg.h"
#include "ui/dialogs/MapDownloadDlg.h"
#include "ui/dialogs/OffsetDlg.h"
#include "ui/dialogs/OffsetLogic.h"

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
  return window;
}

void CSetupDialogs::SetDialogDefaults() { SetRamDialogDefaults(m_document.m_mcuInfo); }
