#pragma once
// The Erase dialog (template 141): an erase type of the selected device's
// erase blocks for the NORMAL and the BOOT area, erased through the
// document. The Block Set dialog (template 140): the device's lock-bit
// blocks with the state read from the target, the blocks to lock marked by
// double click and written with Lock Bit Write. Their logic is
// FlashDlgLogic.
#include <vector>

#include "device/McuInfo.h"
#include "ui/dialogs/CommandDlg.h"

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class CWinKVZDoc;

namespace erasectl {
enum : int {
  NormalGroup = 1144, NormalLabel = 1062, NormalList = 1024,
  BootGroup = 1145, BootLabel = 1063, BootList = 1025,
  BlockList = 1023, LockBitRead = 3, LockBitWrite = 1147,
};
}  // namespace erasectl

// The area radios of the dialogs without address fields: SelectArea at the
// start, SetArea on a click (OnNormal, OnBoot); the area is written to the
// selected area of the device information.
class CAreaRadioDlg : public CCommandDlg {
  Q_OBJECT
 public:
  int Area() const { return m_area; }

 protected:
  CAreaRadioDlg(int templateId, CWinKVZDoc& document, QWidget* parent);
  // The radios (after the form is built): connects them.
  void ConnectRadios();
  void SelectArea(int area);
  void SetArea(int area);
  virtual void AreaChanged() = 0;

  CWinKVZDoc& m_document;
  CMcuInfo& m_info;
  int m_area = 0;
};

class CEraseDlg : public CAreaRadioDlg {
  Q_OBJECT
 public:
  explicit CEraseDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return true; }

 protected:
  void accept() override;
  void AreaChanged() override;

 private:
  QComboBox* m_normalList = nullptr;
  QComboBox* m_bootList = nullptr;
};

class CBlockSetDlg : public CAreaRadioDlg {
  Q_OBJECT
 public:
  explicit CBlockSetDlg(CWinKVZDoc& document, QWidget* parent = nullptr);
  [[nodiscard]] bool CheckInput() override { return true; }

  // TRUE when the lock-bit read at the start failed: the error was shown,
  // and the dialog ends at once with Cancel.
  [[nodiscard]] bool StartFailed() const { return m_startFailed; }
  int exec() override;
  const std::vector<CLockBlock>& Blocks() const { return m_blocks; }

  void OnLockBitRead();
  void OnLockBitWrite();

 protected:
  void AreaChanged() override;

 private:
  [[nodiscard]] bool ReadStep();
  void ListStep();
  void FitBlockColumns();
  // A non-success status: the error text shown, the dialog ended with
  // Cancel; TRUE when it was so.
  [[nodiscard]] bool FailOnStatus();
  void OnDoubleClick(QTreeWidgetItem* item);

  QTreeWidget* m_list = nullptr;
  std::vector<CLockBlock> m_blocks;
  bool m_starting = true;
  bool m_startFailed = false;
};
