#pragma once
// The Device Macro dialog (template 1004): which of ERASE, BLANK, PROGRAM
// and VERIFY run over the NORMAL or BOOT range, the T_RESET output after
// the run, the protect-bit and checksum writing, and the memory counter: a
// serial number of up to four bytes written into programmer RAM before each
// run and counted up after each successful one. Its values are remembered
// for the run (RememberedMacroValues).
#include <array>
#include <string>

#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/DialogDefaults.h"

class CWinKVZDoc;
class QTabWidget;

namespace macroctl {
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  Default = 3,
  Normal = 1045,
  Boot = 1087,
  NormalStartLabel = 1159,
  NormalEndLabel = 1162,
  NormalStart = 1163,
  NormalEnd = 1164,
  BootStartLabel = 1165,
  BootEndLabel = 1166,
  BootStart = 1167,
  BootEnd = 1168,
  Erase = 1169,
  Blank = 1170,
  Program = 1171,
  Verify = 1172,
  AddressD31_24 = 1173,
  AddressD23_16 = 1174,
  AddressD15_8 = 1175,
  AddressD7_0 = 1176,
  DataD31_24 = 1177,
  DataD23_16 = 1178,
  DataD15_8 = 1179,
  DataD7_0 = 1180,
  Protect = 1190,
  Checksum = 1191,
  TResetLowAfter = 1088,  // "Hiz -> L"
  TResetHizAfter = 1209,  // "Hiz -> Hiz"
  TResetGroup = 1211,
  TResetNote = 1212,
  TResetLabel = 1213,
  DataLength = 1240,
  CountMethod = 1241,
  DataLengthLabel = 1249,
  CountMethodLabel = 1250,
  PageTabs = 1252,
  LabelD31_24 = 1251,
  LabelD23_16 = 1253,
  LabelD15_8 = 1254,
  LabelD7_0 = 1255,
  CounterUsed = 1256,
};
}  // namespace macroctl

// Count methods of the memory counter.
enum : BYTE { COUNT_NONE = 0, COUNT_DECIMAL = 10, COUNT_HEX = 16 };

class CDeviceMacroDlg : public CCommandDlg {
  Q_OBJECT
 public:
  explicit CDeviceMacroDlg(CWinKVZDoc& document, QWidget* parent = nullptr);

  // The remembered values after a device is selected; all four steps on,
  // the first page.
  static void SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                          const std::string& bootStart, const std::string& bootEnd, int tReset,
                          int protect, int checksum, int memoryCountUse, BYTE dataLength,
                          BYTE method, DWORD addressD31_24, DWORD addressD23_16,
                          DWORD addressD15_8, DWORD addressD7_0, BYTE dataD31_24,
                          BYTE dataD23_16, BYTE dataD15_8, BYTE dataD7_0, DWORD dataEmpty);

  [[nodiscard]] bool CheckInput() override;
  void ShowPage(int page);
  int Area() const { return m_area; }
  [[nodiscard]] bool IsCounterUsed() const { return m_counterUsed != 0; }

 protected:
  void accept() override;

 private:
  void BuildForm();
  void LoadRemembered();
  void StoreRemembered();
  void ToControls();
  void FromControls();
  void OnNormal();
  void OnBoot();
  void OnDefault();
  void OnStep(int bit);
  void OnCounterUsed();
  void EnableArea();
  void EnableCounter();
  void SetTReset(int mode);
  void SelectCombos();
  void IncrementCounter();
  // The pairs of the counter (D7-0 first) that the data length uses.
  int PairsUsed() const;

  CWinKVZDoc& m_document;
  CMcuInfo& m_info;
  QTabWidget* m_tabs = nullptr;
  AreaRanges m_ranges;
  std::array<std::string, 4> m_addresses;  // D31-24, D23-16, D15-8, D7-0
  std::array<std::string, 4> m_data;
  int m_page = 0;
  int m_area = AREA_NORMAL;
  int m_tReset = 0;
  int m_protect = 0;
  int m_checksum = 0;
  int m_counterUsed = 0;
  BYTE m_dataLength = kDefaultMemoryCountDataLength;
  BYTE m_method = COUNT_DECIMAL;
  bool m_messageShown = false;
};
