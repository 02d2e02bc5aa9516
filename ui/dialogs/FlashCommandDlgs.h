#pragma once
// Read (template 145), Blank (142), Verify (158) and Program (157): the
// two-area dialogs of the block-wise flash commands. Each names its
// controls and runs its document operation for one area; Blank and Verify
// add their type lists, Verify and Program the T_RESET, protect-bit and
// checksum options. Their logic is FlashDlgLogic.
#include <string>

#include "ui/dialogs/AreaCommandDlg.h"
#include "ui/dialogs/FlashDlgLogic.h"

class QComboBox;
class CWinKVZDoc;

// Control ids of the four templates.
namespace flashctl {
enum : int {
  // Read
  ReadNormalGroup = 1091, ReadNormalStartLabel = 1092, ReadNormalEndLabel = 1093,
  ReadNormalStart = 1089, ReadNormalEnd = 1090,
  ReadBootGroup = 1095, ReadBootStartLabel = 1096, ReadBootEndLabel = 1097,
  ReadBootStart = 1034, ReadBootEnd = 1035,
  // Blank
  BlankNormalGroup = 1099, BlankNormalStartLabel = 1104, BlankNormalEndLabel = 1105,
  BlankNormalStart = 1101, BlankNormalEnd = 1102,
  BlankBootGroup = 1107, BlankBootStartLabel = 1108, BlankBootEndLabel = 1109,
  BlankBootStart = 1111, BlankBootEnd = 1112,
  BlankTypeLabel = 1106, BlankTypeList = 1289,
  // Verify
  VerifyNormalGroup = 1126, VerifyNormalStartLabel = 1120, VerifyNormalEndLabel = 1121,
  VerifyNormalStart = 1115, VerifyNormalEnd = 1114,
  VerifyBootGroup = 1127, VerifyBootStartLabel = 1123, VerifyBootEndLabel = 1124,
  VerifyBootStart = 1117, VerifyBootEnd = 1118,
  VerifyTypeLabel = 1290, VerifyTypeList = 1291,
  // Program
  ProgramNormalGroup = 1137, ProgramNormalStartLabel = 1131, ProgramNormalEndLabel = 1132,
  ProgramNormalStart = 1128, ProgramNormalEnd = 1129,
  ProgramBootGroup = 1138, ProgramBootStartLabel = 1134, ProgramBootEndLabel = 1135,
  ProgramBootStart = 1028, ProgramBootEnd = 1029,
  // Options of Verify and Program
  OptionGroup = 1211, OptionNote = 1212, TResetLabel = 1213,
  TResetLow = 1088,   // "Hiz -> L"
  TResetHiZ = 1209,   // "Hiz -> Hiz"
  ProtectGroup = 1210, ProtectCheck = 1190,
  ChecksumGroup = 1215, ChecksumCheck = 1191,
};
}  // namespace flashctl

// The checksum option of Verify, Program and the device macro: the check
// box 1191 shows the flag when the device has a checksum program section,
// otherwise it and its group 1215 are disabled.
void SetChecksumWriteOption(CCommandDlg& dialog, const CMcuInfo& info, int flag);

class CReadDlg : public CAreaCommandDlg {
  Q_OBJECT
 public:
  explicit CReadDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                          const std::string& bootStart, const std::string& bootEnd);

 protected:
  [[nodiscard]] bool RunCommand(int area, DWORD start, DWORD end) override;

 private:
  CWinKVZDoc& m_document;
};

class CBlankDlg : public CAreaCommandDlg {
  Q_OBJECT
 public:
  explicit CBlankDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                          const std::string& bootStart, const std::string& bootEnd);
  int Type() const { return m_type; }

 protected:
  [[nodiscard]] bool RunCommand(int area, DWORD start, DWORD end) override;
  void AreaChanged() override;
  bool NormalRangeUsed() const override;

 private:
  void FillTypeList();
  void OnTypeChanged();

  CWinKVZDoc& m_document;
  QComboBox* m_typeList = nullptr;
  int m_type = BLANK_NORMAL;
};

// Verify and Program: the three options beside the two areas.
class COptionAreaDlg : public CAreaCommandDlg {
  Q_OBJECT
 public:
  const OptionFlags& Flags() const { return m_flags; }

 protected:
  COptionAreaDlg(int templateId, AreaRanges& remembered, OptionFlagRefs rememberedFlags,
                 CMcuInfo& info, RangeSaver saver, QWidget* parent);
  // The option group below the areas (after the form's areas exist).
  QWidget* BuildOptions();
  // The option set-up at dialog start.
  void InitOptions();
  void ShowOptions() override;

 private:
  void SetTReset();
};

class CVerifyDlg : public COptionAreaDlg {
  Q_OBJECT
 public:
  explicit CVerifyDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                          const std::string& bootStart, const std::string& bootEnd, int tReset,
                          int protect, int checksum);
  int Type() const { return m_type; }

 protected:
  [[nodiscard]] bool RunCommand(int area, DWORD start, DWORD end) override;
  void AreaChanged() override;
  bool NormalRangeUsed() const override;

 private:
  void FillTypeList();
  void OnTypeChanged();

  CWinKVZDoc& m_document;
  QComboBox* m_typeList = nullptr;
  int m_type = VERIFY_NORMAL;
};

class CProgramDlg : public COptionAreaDlg {
  Q_OBJECT
 public:
  explicit CProgramDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& normalStart, const std::string& normalEnd,
                          const std::string& bootStart, const std::string& bootEnd, int tReset,
                          int protect, int checksum);

 protected:
  [[nodiscard]] bool RunCommand(int area, DWORD start, DWORD end) override;

 private:
  CWinKVZDoc& m_document;
};
