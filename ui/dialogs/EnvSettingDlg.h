#pragma once
// The Environment Setting dialog (template 144): the target device and
// everything the programmer needs around it, on eight pages. It edits a
// working copy of the device information; the caller takes it back after
// OK (GetWorkingMcuInfo). Its logic is EnvSettingLogic; this class shows
// that state in the form's widgets and reports the user's actions to it.
#include <memory>

#include "device/McuInfo.h"
#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/EnvSettingLogic.h"

namespace Ui {
class CEnvSettingDlg;
}
class QTreeWidget;

class CEnvSettingDlg : public CCommandDlg {
  Q_OBJECT
 public:
  CEnvSettingDlg(CMcuInfo info, QWidget* parent = nullptr);
  ~CEnvSettingDlg() override;

  // A copy of the working device information.
  CMcuInfo GetWorkingMcuInfo() const { return m_logic.GetWorkingMcuInfo(); }
  [[nodiscard]] bool WriteEnvironmentFile(const std::string& path) {
    return m_logic.WriteEnvironmentFile(path);
  }
  [[nodiscard]] bool CheckInput() override { return false; }

  EnvSettingLogic& Logic() { return m_logic; }
  // Shows page `page` as the tab control does.
  void ShowPage(int page);

 protected:
  void accept() override;

 private:
  [[nodiscard]] bool PortOpen() const;
  // Shows the logic's state in the widgets (signals of the widgets are
  // blocked meanwhile).
  void Sync();
  void SyncRows(QTreeWidget* list, const EnvControl& state);
  int MinimumColumnWidth(const QTreeWidget* list) const;
  void Connect();
  template <class Event>
  void After(Event&& event) {
    event();
    Sync();
  }

  std::unique_ptr<Ui::CEnvSettingDlg> m_form;
  EnvSettingLogic m_logic;
};
