#pragma once
// The map-file download window (template 207, modeless, no buttons): the
// status line and the bar while the initial setting sends the selected
// device's map file into programmer RAM. It is the progress display that
// the document's download reports to; it goes away with the object, and
// neither Esc nor closing the window ends it before. Its logic is
// MapDownloadLogic.
#include <memory>

#include "operations/DocumentUi.h"
#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/MapDownloadLogic.h"

namespace Ui {
class CMapFileDownloadDlg;
}
class QCloseEvent;

class CMapFileDownloadDlg : public CCommandDlg, public ITransferProgress {
  Q_OBJECT
 public:
  explicit CMapFileDownloadDlg(QWidget* parent = nullptr);
  ~CMapFileDownloadDlg() override;

  const MapDownloadLogic& Logic() const { return m_logic; }

  // ITransferProgress. The window is redrawn at once: no other event runs
  // while the file is sent.
  void SetStatusText(const std::string& text) override;
  void SetProgress(int percent) override;

 protected:
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  void Sync();

  std::unique_ptr<Ui::CMapFileDownloadDlg> m_form;
  MapDownloadLogic m_logic;
};
