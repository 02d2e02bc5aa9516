#pragma once
// The base of the flash-command dialogs with a NORMAL and a BOOT range
// (Blank, Read, Verify, Program and their kind): the area radios, the
// Default button, the remembered values and the OK sequence. A derived
// dialog builds its form, names its controls (AreaControls) and runs its
// document operation for one area (RunCommand); everything else is here and
// in CommandDlgLogic.
#include <vector>

#include "device/McuInfo.h"
#include "ui/dialogs/CommandDlg.h"
#include "ui/dialogs/CommandDlgLogic.h"

// Ids of the area radios and the Default button, common to these dialogs.
inline constexpr int IDC_DEFAULT = 3;
inline constexpr int IDC_NORMAL = 1045;
inline constexpr int IDC_BOOT = 1087;

// The area radios of a dialog: the one of `area` checked, the other not.
void CheckAreaRadio(CCommandDlg& dialog, int area);
// The radios at the dialog start: enabled only for a device with both
// areas; the area to select (-1: none).
AreaSetup StartAreaRadios(CCommandDlg& dialog, const CMcuInfo& info, int area);

// The option flags of Verify, Program and the device macro (0 or 1 each).
struct OptionFlags {
  int tReset = 0;    // T_RESET output: 0 "Hiz -> L", 1 "Hiz -> Hiz"
  int protect = 0;   // write the protection bit
  int checksum = 0;  // write the checksum

  bool operator==(const OptionFlags&) const = default;
};

// Where a dialog remembers its option flags for the run (the fields of its
// remembered values); all null for a dialog without options.
struct OptionFlagRefs {
  int* tReset = nullptr;
  int* protect = nullptr;
  int* checksum = nullptr;

  explicit operator bool() const { return tReset && protect && checksum; }
  OptionFlags Get() const { return {*tReset, *protect, *checksum}; }
  void Set(const OptionFlags& flags) const {
    *tReset = flags.tReset;
    *protect = flags.protect;
    *checksum = flags.checksum;
  }
};

struct AreaControls {
  int normalStart = 0;  // ids of the four address edits (CHexEdit)
  int normalEnd = 0;
  int bootStart = 0;
  int bootEnd = 0;
  std::vector<int> normalGroup;  // enabled with NORMAL (group box, labels, edits)
  std::vector<int> bootGroup;    // enabled with BOOT
};

class CAreaCommandDlg : public CCommandDlg {
  Q_OBJECT
 public:
  // `remembered` lives for the run (the dialog's static values); `info` is
  // the document's device information; `saver` writes the accepted range
  // when "Input parameter is always saved." is on. A dialog with option
  // flags gives their remembered values too (`rememberedFlags`, for the run).
  CAreaCommandDlg(int templateId, AreaRanges& remembered, CMcuInfo& info, RangeSaver saver,
                  QWidget* parent, OptionFlagRefs rememberedFlags = {});

  int Area() const { return m_area; }
  [[nodiscard]] bool CheckInput() override;

 protected:
  // After the form is built: binds the controls and runs the dialog start.
  void InitAreaDialog(const AreaControls& controls);
  // Runs the dialog's document operation for one area; FALSE on failure
  // (the dialog then shows the last error and stays open).
  [[nodiscard]] virtual bool RunCommand(int area, DWORD start, DWORD end) = 0;
  // Hooks of the derived dialogs: the option controls from m_flags (after
  // Default has reset the remembered flags and loaded them); the controls
  // that follow the area, after the area radios changed it; the flags that
  // the settings saver writes beside the range.
  virtual void ShowOptions() {}
  virtual void AreaChanged() {}
  virtual SavedFlags FlagsToSave() const { return {m_flags.tReset, 0}; }
  // FALSE while the chosen command type needs no NORMAL range of its own
  // (its fields are disabled): they are then neither checked nor sent, and
  // the command runs over the device's NORMAL range.
  virtual bool NormalRangeUsed() const { return true; }

  void OnNormal();
  void OnBoot();
  void OnDefault();
  void SelectArea(int area);
  void LoadRemembered();
  void StoreRemembered();
  void accept() override;

  AreaRanges m_ranges;  // the dialog's copies of the remembered texts
  OptionFlags m_flags;  // and of the remembered flags
  CMcuInfo& m_info;

 private:
  void ToControls();
  void FromControls();
  void EnableArea();

  AreaRanges& m_remembered;
  OptionFlagRefs m_rememberedFlags;
  RangeSaver m_saver;
  AreaControls m_controls;
  int m_area = AREA_NORMAL;
};
