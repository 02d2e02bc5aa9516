#pragma once
// The dialogs that the document's initial setting opens (its ISetupDialogs
// seam): the Environment Setting dialog on the document's working copy, the
// firmware update dialog, the map-file download window and the Offset dialog
// on the document.
#include "operations/DocumentUi.h"

class CWinKVZDoc;

class CSetupDialogs : public ISetupDialogs {
 public:
  explicit CSetupDialogs(CWinKVZDoc& document) : m_document(document) {}

  [[nodiscard]] bool EditEnvironment(CMcuInfo& working) override;
  void EditOffsets() override;
  [[nodiscard]] bool RunFirmwareUpdate(CWinKVZDoc& document) override;
  std::unique_ptr<ITransferProgress> OpenMapFileDownload() override;
  // Every command dialog takes the selected device's defaults
  // (SetRamDialogDefaults).
  void SetDialogDefaults() override;

 private:
  CWinKVZDoc& m_document;
};
