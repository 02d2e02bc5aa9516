#include "ui/SetupDialogs.h"

#include "operations/WinKVZDoc.h"
#include "ui/dialogs/EnvSettingDlg.h"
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

bool CSetupDialogs::RunFirmwareUpdate(CWinKVZDoc&) { return false; }

std::unique_ptr<ITransferProgress> CSetupDialogs::OpenMapFileDownload() { return nullptr; }

void CSetupDialogs::SetDialogDefaults() { SetOffsetDefaultsFor(m_document.m_mcuInfo); }
