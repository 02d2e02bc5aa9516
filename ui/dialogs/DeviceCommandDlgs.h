#pragma once
// The other device command dialogs: three one-range dialogs (Boot Read,
// Check sum Program, CRC sum Read) and five confirmations with OK and
// Cancel (Check sum Read, Sum Read, B.P. protect set, Device Entry On,
// Device Entry Off), each starting one operation of the document.
#include <string>

#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/FlashDlgLogic.h"

class CWinKVZDoc;

namespace rangectl {
enum : int {
  StartField = 1143, EndField = 1142, StartLabel = 0, EndLabel = 0, Default = 3,
  EntryOnText = 1286, EntryOffText = 1285,
};
}  // namespace rangectl

// The end of the device entry from a dialog: when the entry is on, the
// entry off is sent; success clears the entry-on flag, a failure is shown
// over the dialog (which the caller then closes all the same).
void EndDeviceEntryFrom(CCommandDlg& dialog, CWinKVZDoc& document);

// A dialog of one range: start and end with the Default button; OK checks
// the fields, stores them and runs the command.
class CRangeCommandDlg : public CCommandDlg {
  Q_OBJECT
 public:
  [[nodiscard]] bool CheckInput() override;
  const RangeValues& Values() const { return m_values; }

 protected:
  enum class DefaultRange { kNormal, kBoot };
  CRangeCommandDlg(int templateId, const char* caption, CWinKVZDoc& document,
                   RangeValues& remembered, DefaultRange defaultRange, QWidget* parent);
  // Writes the accepted range to the profile when the dialog saves one and
  // "Input parameter is always saved." is on.
  virtual void SaveRange(DWORD start, DWORD end) = 0;
  [[nodiscard]] virtual bool RunCommand(DWORD start, DWORD end) = 0;
  void accept() override;

  CWinKVZDoc& m_document;

 private:
  void OnDefault();
  void LoadRemembered();
  void StoreRemembered();
  void ToControls();
  void FromControls();

  RangeValues& m_remembered;
  RangeValues m_values;
  DefaultRange m_defaultRange;
};

class CBootReadDlg : public CRangeCommandDlg {
  Q_OBJECT
 public:
  explicit CBootReadDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end);

 protected:
  void SaveRange(DWORD start, DWORD end) override;
  [[nodiscard]] bool RunCommand(DWORD start, DWORD end) override;
};

class CCheckSumProgramDlg : public CRangeCommandDlg {
  Q_OBJECT
 public:
  explicit CCheckSumProgramDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end);

 protected:
  void SaveRange(DWORD start, DWORD end) override;
  [[nodiscard]] bool RunCommand(DWORD start, DWORD end) override;
};

class CCrcSumReadDlg : public CRangeCommandDlg {
  Q_OBJECT
 public:
  explicit CCrcSumReadDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  static void SetDefaults(const std::string& start, const std::string& end);

 protected:
  void SaveRange(DWORD, DWORD) override {}  // remembered for the run only
  [[nodiscard]] bool RunCommand(DWORD start, DWORD end) override;
};

// A confirmation: OK runs the command; success closes the dialog, a failure
// shows the error and keeps it open.
class CConfirmCommandDlg : public CCommandDlg {
  Q_OBJECT
 protected:
  CConfirmCommandDlg(int templateId, const char* caption, const char* text, int textId,
                     CWinKVZDoc& document, QWidget* parent);
  [[nodiscard]] virtual bool RunCommand() = 0;
  void accept() override;

  CWinKVZDoc& m_document;
};

class CCheckSumReadDlg : public CConfirmCommandDlg {
  Q_OBJECT
 public:
  explicit CCheckSumReadDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return false; }

 protected:
  [[nodiscard]] bool RunCommand() override;
};

class CSumReadDlg : public CConfirmCommandDlg {
  Q_OBJECT
 public:
  explicit CSumReadDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return false; }

 protected:
  [[nodiscard]] bool RunCommand() override;
};

class CBpProtectSetDlg : public CConfirmCommandDlg {
  Q_OBJECT
 public:
  explicit CBpProtectSetDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return true; }

 protected:
  [[nodiscard]] bool RunCommand() override;
};

// Device Entry On and Off close with OK whatever the command's result; a
// failure is shown while the dialog is still open.
class CDeviceEntryOnDlg : public CConfirmCommandDlg {
  Q_OBJECT
 public:
  explicit CDeviceEntryOnDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return true; }

 protected:
  [[nodiscard]] bool RunCommand() override { return true; }
  void accept() override;
};

class CDeviceEntryOffDlg : public CConfirmCommandDlg {
  Q_OBJECT
 public:
  explicit CDeviceEntryOffDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return true; }

 protected:
  [[nodiscard]] bool RunCommand() override { return true; }
  void accept() override;
};
