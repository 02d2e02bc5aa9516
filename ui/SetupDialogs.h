#pragma once
// The dialogs that the document's initial setting opens (its ISetupDialogs
// seam): the Environment Setting dialog on the document's working copy and
// the Offset dialog on the document.
#include "operations/DocumentUi.h"

class CWinKVZDoc;

class CSetupDialogs : public ISetupDialogs {
 public:
  explicit CSetupDialogs(CWinKVZDoc& document) : m_document(document) {}

  bool EditEnvironment(CMcuInfo& working) override;
  void EditOffsets() override;
  // The firmware update and the map-file download have no dialogs here:
  // the update is declined and the download runs without a window.
  bool RunFirmwareUpdate(CWinKVZDoc& document) override;
  std::unique_ptr<ITransferProgress> OpenMapFileDownload() override;
  // The Offset dialog takes the selected device's offsets.
  void SetDialogDefaults() override;

 private:
  CWinKVZDoc& m_document;
};
