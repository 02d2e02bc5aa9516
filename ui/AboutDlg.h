#pragma once
// The About box (dialog 100): the programmer's system and monitor versions,
// the program's version and the versions of the device information file and
// the unit table. The programmer is asked for its versions when the box
// opens; failures are not reported.
#include <QDialog>
#include <map>
#include <string>

#include "device/McuInfo.h"

class CWinKVZDoc;

namespace aboutctl {
enum : int {
  MakerNotice = 1072,
  MakerCompany = 1073,
  ProgramVersion = 1063,
  MonitorVersion = 1064,
  SystemVersion = 1065,
  TableVersion = 1066,
  InfVersion = 1067,
};
}  // namespace aboutctl

inline constexpr char kAboutCaption[] = "About WinKvzS2";

// The static texts of the box by control id.
std::map<int, std::string> BuildAboutTexts(const CMcuInfo& info);

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  // Reads the programmer's versions through the document first.
  explicit CAboutDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  std::string ControlText(int id) const;
};
