#pragma once
// The Download dialog (template 135) and the Upload dialog (template 168):
// the HEX file to load into programmer RAM, or to write from it, with the
// last five file names offered; Upload also takes the HEX type and the
// range. Both put the name at the front of their history before the
// transfer runs, whatever its result.
#include <string>
#include <vector>

#include "ui/dialogs/CommandDlg.h"

class CWinKVZDoc;
class QComboBox;

namespace transferctl {
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  FileNameCombo = 1017,
  HexType = 1018,
  Start = 1025,
  End = 1026,
  Browse = 1066,
};
}  // namespace transferctl

inline constexpr char kDownloadFilter[] =
    " HEX Files (*.HEX;*.s;*.mot)|*.hex;*.s;*.mot| HXW Files (*.hxw)|*.hxw|All Files (*.*)|*.*||";
inline constexpr char kUploadFilter[] =
    " HEX Files (*.HEX;*.s;*.mot)|*.hex;*.s;*.mot|All Files (*.*)|*.*||";

// The Upload dialog's values for the run.
struct UploadValues {
  std::string start = "00000000";
  std::string end = "00000000";
  int type = 0;  // 0 Intel expansion HEX, 1 Motorola S
};
UploadValues& RememberedUploadValues();

// The file-name row and the history both dialogs share.
class CFileTransferDlg : public CCommandDlg {
  Q_OBJECT
 public:
  std::string FileName() const;
  const std::vector<std::string>& History() const { return m_history; }

 protected:
  using HistoryLoader = bool (*)(std::vector<std::string>&);
  using HistorySaver = bool (*)(const std::vector<std::string>&);
  CFileTransferDlg(int templateId, const char* caption, CWinKVZDoc& document,
                   HistoryLoader load, HistorySaver save, QWidget* parent);
  // The rows of the derived dialog go here, below the file name.
  class QGridLayout* Grid() const { return m_grid; }
  void FinishForm();
  // The name at the front of the history, which is saved.
  void AddToHistory(const std::string& name);
  void SetFileName(const std::string& name);
  virtual void OnBrowse() = 0;

  CWinKVZDoc& m_document;

 private:
  void FillCombo();

  QComboBox* m_combo = nullptr;
  class QGridLayout* m_grid = nullptr;
  std::vector<std::string> m_history;
  HistorySaver m_save;
};

class CDownloadDlg : public CFileTransferDlg {
  Q_OBJECT
 public:
  explicit CDownloadDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override;

 protected:
  void accept() override;
  void OnBrowse() override;
};

class CUploadDlg : public CFileTransferDlg {
  Q_OBJECT
 public:
  explicit CUploadDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override;
  int Type() const;

 protected:
  void accept() override;
  void OnBrowse() override;

 private:
  QComboBox* m_type = nullptr;
  bool m_messageShown = false;
};
