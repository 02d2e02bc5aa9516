#pragma once
// The programmer-RAM command dialogs: Check Sum, RAM Copy, Move, Exchange,
// Fill, RAM Find, RAM Clear and Set RAM Data. Each collects the parameters
// of one document operation; the values of the fields are remembered for
// the run (RamDialogLogic) and stored at every OK that passes the input
// check, before the command runs.
#include <string>
#include <vector>

#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/RamDialogLogic.h"

class CWinKVZDoc;
class QAbstractButton;
class QGridLayout;
class QLabel;

// The form and the OK sequence shared by the RAM dialogs: one row per
// field, the radios, OK and Cancel; the fields are tested in the order they
// were added.
class CRamCommandDlg : public CCommandDlg {
  Q_OBJECT
 public:
  [[nodiscard]] bool CheckInput() override;
  CWinKVZDoc& Document() { return m_document; }

 protected:
  CRamCommandDlg(int templateId, const char* caption, CWinKVZDoc& document, QWidget* parent);

  // A labelled hexadecimal field; `maxLength` characters at most.
  CHexEdit* AddField(int id, const char* label, int maxLength = 8, int labelId = 0);
  // A row of radios with their ids (checked by the dialog, not by Qt).
  std::vector<QAbstractButton*> AddRadios(const std::vector<std::pair<int, const char*>>& radios);
  // A line of text over the buttons.
  QLabel* AddText(const std::string& text);
  // OK and Cancel below the fields.
  void FinishForm();

  std::string Text(int id) const;
  void SetText(int id, const std::string& text);
  DWORD Value(int id) const;  // the field read as hexadecimal
  void Check(int id, bool checked);
  // The data field `id` holds no more than `limit` characters: a longer
  // text, however it came, is cut to its first `limit` characters with a
  // beep, the caret behind the last one.
  void LimitField(int id, int limit);
  void CutField(int id);

  // FALSE leaves a field out of the input check.
  [[nodiscard]] virtual bool Checked(int) const { return true; }
  virtual void StoreRemembered() = 0;
  [[nodiscard]] virtual bool RunCommand() = 0;
  void accept() override;

  CMcuInfo& Info();
  int Device();
  // The refusal of the last input check showed its own message (no beep).
  bool m_messageShown = false;

 private:
  CWinKVZDoc& m_document;
  QGridLayout* m_grid = nullptr;
  int m_rows = 0;
  std::vector<int> m_fields;
  std::vector<std::pair<int, int>> m_limits;  // field id, characters
};

class CCheckSumDlg : public CRamCommandDlg {
  Q_OBJECT
 public:
  explicit CCheckSumDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end, BYTE type,
                          const std::string& initial);
  BYTE Type() const { return m_type; }

 protected:
  [[nodiscard]] bool Checked(int id) const override;
  void StoreRemembered() override;
  [[nodiscard]] bool RunCommand() override;

 private:
  void OnRadio(int type);
  BYTE m_type = SUM_BYTE;
  int m_radio = SUM_BYTE;
};

// RAM Copy and Move: a range and its destination.
class CRangeDestinationDlg : public CRamCommandDlg {
  Q_OBJECT
 protected:
  CRangeDestinationDlg(int templateId, const char* caption, RamMoveValues& remembered,
                       CWinKVZDoc& document, QWidget* parent);
  void StoreRemembered() override;
  RamMoveValues& m_remembered;
};

class CRamCopyDlg : public CRangeDestinationDlg {
  Q_OBJECT
 public:
  explicit CRamCopyDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end,
                          const std::string& destination);

 protected:
  [[nodiscard]] bool RunCommand() override;
};

class CMoveDlg : public CRangeDestinationDlg {
  Q_OBJECT
 public:
  explicit CMoveDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end,
                          const std::string& destination);

 protected:
  [[nodiscard]] bool RunCommand() override;
};

class CExchangeDlg : public CRamCommandDlg {
  Q_OBJECT
 public:
  explicit CExchangeDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end);

 protected:
  void StoreRemembered() override;
  [[nodiscard]] bool RunCommand() override;
};

// Fill and RAM Find: a range, a data value and its format.
class CDataCommandDlg : public CRamCommandDlg {
  Q_OBJECT
 public:
  BYTE Format() const { return m_format; }

 protected:
  CDataCommandDlg(int templateId, const char* caption, RamDataValues& remembered, int dataId,
                  int byteId, int wordId, const char* dataLabel, CWinKVZDoc& document,
                  QWidget* parent);
  void OnByte();
  void OnWord();
  // The data as the document gets it.
  DWORD DeviceData() const;
  void StoreRemembered() override;
  virtual int DataLimit() const = 0;

  RamDataValues& m_remembered;
  int m_dataId, m_byteId, m_wordId;
  BYTE m_format = FORMAT_BYTE;
};

class CFillDlg : public CDataCommandDlg {
  Q_OBJECT
 public:
  explicit CFillDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end,
                          const std::string& data, BYTE format);
  [[nodiscard]] bool CheckInput() override;

 protected:
  int DataLimit() const override;
  [[nodiscard]] bool RunCommand() override;
};

class CRamFindDlg : public CDataCommandDlg {
  Q_OBJECT
 public:
  explicit CRamFindDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end,
                          const std::string& data, BYTE format);

 protected:
  int DataLimit() const override;
  [[nodiscard]] bool RunCommand() override;
};

class CRamClearDlg : public CCommandDlg {
  Q_OBJECT
 public:
  explicit CRamClearDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return false; }

 protected:
  void accept() override;

 private:
  CWinKVZDoc& m_document;
};

class CSetRamDataDlg : public CRamCommandDlg {
  Q_OBJECT
 public:
  explicit CSetRamDataDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  // Before the dialog opens: the RAM address of the cell, its width in bits
  // (8, 9, 10, 16 or 32) and the field that gets the focus (SetAddress or
  // SetData).
  void Setup(DWORD address, int widthBits, int focusId = ramctl::SetAddress);
  [[nodiscard]] bool CheckInput() override;
  int WidthBits() const { return m_width; }

 protected:
  void showEvent(QShowEvent* event) override;
  void StoreRemembered() override {}
  [[nodiscard]] bool RunCommand() override;

 private:
  int m_width = 8;
  int m_focusId = ramctl::SetAddress;
};
