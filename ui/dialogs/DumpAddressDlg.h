#pragma once
// Dump Address Setting: the address the dump window shows at its top. The
// text accepted last is offered again for the rest of the run; while the
// offset dump view is on, the address typed is a shown address and the
// result the RAM address behind it.
#include <string>

#include "platform/Types.h"
#include "ui/dialogs/CommandDlg.h"

class CMcuInfo;

namespace dumpaddrctl {
enum : int { IDOK = 1, IDCANCEL = 2, StartAddress = 1025, StartAddressLabel = 1026 };
}

class CDumpAddressDlg : public CCommandDlg {
  Q_OBJECT
 public:
  explicit CDumpAddressDlg(const CMcuInfo& info, QWidget* parent = nullptr);

  [[nodiscard]] bool CheckInput() override;
  void accept() override;
  // Valid after the dialog ended with OK: a RAM address.
  DWORD ResultAddress() const { return m_result; }

  // The text the dialog opens with ("00000000" at the start of the run).
  static std::string& RememberedText();

 private:
  // The field's value as a RAM address; FALSE when it is no valid address.
  [[nodiscard]] bool ReadAddress(DWORD& address) const;

  const CMcuInfo& m_info;
  CHexEdit* m_edit = nullptr;
  DWORD m_result = 0;
};
