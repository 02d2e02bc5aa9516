#pragma once
// The firmware update dialog (template 196, modal): asks whether the
// programmer's firmware is to be updated from the firmware file in the
// program folder and, on OK, runs the document's firmware update with its
// status line and progress bar. The dialog has no close button; from OK on
// neither Esc nor closing the window ends it, and it ends with OK once the
// update is over, whatever its outcome (the outcome is the link's status
// word). Its logic is FirmwareUpdateLogic.
#include <memory>

#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/FirmwareUpdateLogic.h"

namespace Ui {
class CFirmwareUpdateDlg;
}
class CWinKVZDoc;
class QCloseEvent;

class CFirmwareUpdateDlg : public CCommandDlg {
  Q_OBJECT
 public:
  explicit CFirmwareUpdateDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  ~CFirmwareUpdateDlg() override;

  FirmwareUpdateLogic& Logic() { return m_logic; }

 protected:
  // OK (the button or Enter): the update; ignored while it runs.
  void accept() override;
  // Cancel (the button or Esc): only before OK.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Sync();

  std::unique_ptr<Ui::CFirmwareUpdateDlg> m_form;
  FirmwareUpdateLogic m_logic;
};
