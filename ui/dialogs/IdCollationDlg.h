#pragma once
// The ID Collation dialog (template 216): the ID code of the target, typed
// as characters or hexadecimal digits, collated by the programmer against
// the device. It works on the document's own device information. OK stores
// the ID settings and collates; Cancel ends the device entry when it is on.
#include <string>

#include "ui/dialogs/CommandDlg.h"

class CWinKVZDoc;

namespace idctl {
enum : int {
  AddressLabel = 1052, Address = 1054, FormatLabel = 1051, Ascii = 1037, Hex = 1038,
  CodeLabel = 1053, Code = 1042, DefaultLabel = 1055, All00 = 1045, AllFF = 1178,
};
}  // namespace idctl

class CIdCollationDlg : public CCommandDlg {
  Q_OBJECT
 public:
  explicit CIdCollationDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return false; }
  const std::string& IdCode() const { return m_idCode; }

 protected:
  void accept() override;
  void reject() override;

 private:
  // The "ASCII" (0) and "HEX" (1) radios.
  void SetInputFormat(int format);
  void SetDefaultIdCode(int value);
  void CheckIdCode();

  CWinKVZDoc& m_document;
  CCharFilterEdit* m_edit = nullptr;
  std::string m_idCode;
  bool m_checking = false;
};
