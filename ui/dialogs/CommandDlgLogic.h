#pragma once
// The logic that every command dialog shares, without any window: the
// values a dialog remembers for the run, the NORMAL/BOOT area set-up, the
// input check, the save of the accepted range when "Input parameter is
// always saved." is on, and the NORMAL-then-BOOT run of the command.
//
// A dialog keeps its remembered values in one object that lives outside
// the dialog for the whole run (a function-level static of the dialog's
// logic); the dialog object copies them in at start (LoadRemembered) and
// back on OK (StoreRemembered).
#include <functional>
#include <string>

#include "device/McuInfo.h"
#include "platform/Types.h"

// The text an address field holds at program start.
inline constexpr char kInitialAddressText[] = "00000000";
// Shown, under "Error:", when an address or data field holds something that
// is not a hexadecimal number of 32 bits.
inline constexpr char kNotHexNumberMessage[] =
    " The value is not a hexadecimal number of at most 8 digits.";

// Areas of the area byte of CMcuInfo.
enum : int { AREA_NORMAL = 0, AREA_BOOT = 1, AREA_BOTH = 2 };

// Remembered address texts of a dialog with a NORMAL and a BOOT range.
struct AreaRanges {
  std::string normalStart = kInitialAddressText;
  std::string normalEnd = kInitialAddressText;
  std::string bootStart = kInitialAddressText;
  std::string bootEnd = kInitialAddressText;

  bool operator==(const AreaRanges&) const = default;
};

// "%08X" of an address.
std::string AddressText(DWORD value);

// Strict reading of a hexadecimal field: 1 to 8 hexadecimal digits and
// nothing else. FALSE for an empty field or any other character.
[[nodiscard]] bool ReadHexField(const std::string& text, DWORD& value);

// How the NORMAL/BOOT radios start (SelectArea).
struct AreaSetup {
  int area = -1;              // AREA_NORMAL or AREA_BOOT; -1 leaves the radios as they are
  bool radiosEnabled = true;  // false for a device with one area only
};
// The device's area kind ("BOOT", "NORMAL" or another text for a device with
// both areas) and the area remembered in CMcuInfo.
AreaSetup SelectAreaFor(const std::string& areaKind, int area);

// The Default button of a two-area dialog: the device's range of the area
// (BOOT when `area` is not 0, else NORMAL) replaces the remembered texts.
void SetDeviceDefaultRange(const CMcuInfo& info, int area, AreaRanges& remembered);

// Result of an input check: the first field that refuses the input.
struct InputCheck {
  enum Problem { kOk, kEmpty, kNotHex } problem = kOk;
  int field = -1;  // index of the field in the order checked
  explicit operator bool() const { return problem == kOk; }
};
// One range (0 start, 1 end): an empty field, then one that is not a
// hexadecimal number refuses. The order of start and end is the command's
// own check: the document reports and logs a start above the end.
InputCheck CheckRangeInput(const std::string& start, const std::string& end);
// The NORMAL fields (0 start, 1 end) when the area is 0 or 2, the BOOT fields
// (2 start, 3 end) when it is 1 or 2, each range as CheckRangeInput. NORMAL
// fields that the chosen command type does not use (`normalUsed` FALSE: the
// all-block blank check and verify take the device's range) are not checked.
InputCheck CheckAreaInput(const AreaRanges& ranges, int area, bool normalUsed = true);

// The range of the area as numbers (BOOT for area 1, else NORMAL); the
// texts must have passed CheckAreaInput.
void AreaRange(const AreaRanges& ranges, int area, DWORD& start, DWORD& end);

// What a settings saver writes beside the range: the T_RESET output of
// Verify, Program and the device macro, and the macro's memory-counter use.
struct SavedFlags {
  int tResetOutput = 0;
  int memoryCountUse = 0;
};

// The settings saver of a dialog's ranges: SaveBlankAddressSettings and its
// siblings, with or without the T_RESET flag and the memory-counter use,
// which it takes from the SavedFlags of the call.
class RangeSaver {
 public:
  using Plain = void (*)(const std::string&, const std::string&, DWORD, DWORD, BYTE);
  using WithTReset = void (*)(const std::string&, const std::string&, DWORD, DWORD, BYTE, int);
  using WithCounter = void (*)(const std::string&, const std::string&, DWORD, DWORD, BYTE, int,
                               int);
  RangeSaver() = default;
  RangeSaver(Plain saver);
  RangeSaver(WithTReset saver);
  RangeSaver(WithCounter saver);

  explicit operator bool() const { return static_cast<bool>(m_save); }
  void operator()(const std::string& unitName, const std::string& deviceName, DWORD start,
                  DWORD end, BYTE bootArea, const SavedFlags& flags = {}) const;

 private:
  std::function<void(const std::string&, const std::string&, DWORD, DWORD, BYTE,
                     const SavedFlags&)>
      m_save;
};
// With "Input parameter is always saved." on, the range of the selected area
// is written to the selected device's section, as long as both of its texts
// are hexadecimal numbers (fields that the command did not use may hold
// anything, and then the saved range stays as it was).
void SaveRangeIfAlwaysSaved(const CMcuInfo& info, const AreaRanges& ranges, int area,
                            const RangeSaver& saver, const SavedFlags& flags = {});

// Runs the command for NORMAL (area 0 or 2), then for BOOT (area 1 or 2);
// a failure stops the sequence. TRUE when every run succeeded.
[[nodiscard]] bool RunForAreas(int area, const std::function<bool(int area)>& run);
