#pragma once
// The Offset dialog (template 191): the RAM and MCU offset pairs of the
// selected device and the Offset Dump View option. OK sets them through the
// document; closing the dialog, by OK or Cancel, appends the offset block
// to an environment file that has just been written. Its logic is
// OffsetLogic.
#include <memory>

#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/OffsetLogic.h"

namespace Ui {
class COffsetDlg;
}
class CWinKVZDoc;

class COffsetDlg : public CCommandDlg {
  Q_OBJECT
 public:
  COffsetDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  ~COffsetDlg() override;

  // The remembered values after a device is selected (texts in the order
  // 1149, 1151, 1153, 1155, 1150, 1152, 1154, 1156; the flag becomes 1).
  static void SetDefaults(const std::string& ramAddress1, const std::string& ramAddress2,
                          const std::string& mcuAddress1, const std::string& mcuAddress2,
                          const std::string& ramOffset1, const std::string& ramOffset2,
                          const std::string& mcuOffset1, const std::string& mcuOffset2) {
    SetOffsetDefaults(ramAddress1, ramAddress2, mcuAddress1, mcuAddress2, ramOffset1,
                      ramOffset2, mcuOffset1, mcuOffset2);
  }

  [[nodiscard]] bool CheckInput() override;
  OffsetLogic& Logic() { return m_logic; }

 protected:
  void accept() override;
  void reject() override;

 private:
  void OnDefault();
  void ToControls();
  void FromControls();

  std::unique_ptr<Ui::COffsetDlg> m_form;
  OffsetLogic m_logic;
};
