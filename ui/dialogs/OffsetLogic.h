#pragma once
// The Offset dialog without its window: the remembered offsets of the run,
// the device's defaults, the values the dialog starts with, the input
// check, and the offset block appended to an environment file that has
// just been written.
#include <array>
#include <functional>
#include <string>

#include "device/McuInfo.h"
#include "operations/EnvironmentFile.h"
#include "platform/Types.h"
#include "ui/dialogs/CommandDlgLogic.h"

// Control ids of the dialog (template 191).
namespace offsetctl {
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  Default = 3,
  RamAddress1 = 1149,  // RAM pair 1: RAM address
  RamOffset1 = 1150,   // RAM pair 1: the file's and the dump's address for it
  RamAddress2 = 1151,
  RamOffset2 = 1152,
  McuAddress1 = 1153,  // MCU pair 1: RAM address
  McuOffset1 = 1154,   // MCU pair 1: MCU address
  McuAddress2 = 1155,
  McuOffset2 = 1156,
  DumpView = 1158,     // check box "Offset Dump View(&V)"
};
}  // namespace offsetctl

// The fields in id order (1149 to 1156) and the Offset Dump View flag.
struct OffsetValues {
  std::array<std::string, 8> texts;
  int dumpView = 0;

  OffsetValues() { texts.fill(kInitialAddressText); }
  std::string& Text(int id) { return texts[static_cast<std::size_t>(id - offsetctl::RamAddress1)]; }
  const std::string& Text(int id) const {
    return texts[static_cast<std::size_t>(id - offsetctl::RamAddress1)];
  }
  EnvOffsetBlock ToEnvBlock() const;
  bool operator==(const OffsetValues&) const = default;
};

// The values the Offset dialog remembers for the run.
OffsetValues& RememberedOffsets();
// After a device is selected: the eight texts in the order 1149, 1151,
// 1153, 1155, 1150, 1152, 1154, 1156; the flag becomes 1.
void SetOffsetDefaults(const std::string& ramAddress1, const std::string& ramAddress2,
                       const std::string& mcuAddress1, const std::string& mcuAddress2,
                       const std::string& ramOffset1, const std::string& ramOffset2,
                       const std::string& mcuOffset1, const std::string& mcuOffset2);
// The selected device's offsets ("%08X") with the flag 1.
OffsetValues DeviceOffsets(const CMcuInfo& info);
// SetOffsetDefaults with the selected device's offsets.
void SetOffsetDefaultsFor(const CMcuInfo& info);

// The fields in the order checked (1149, 1151, 1150, 1152, 1153, 1155, 1154,
// 1156): an empty one, one that is not a hexadecimal number, then one that
// is not a multiple of 0x10 refuses. `field` of the result is the id.
struct OffsetCheck {
  enum Problem { kOk, kEmpty, kNotHex, kNotAligned } problem = kOk;
  int field = 0;
  explicit operator bool() const { return problem == kOk; }
};
OffsetCheck CheckOffsetInput(const OffsetValues& values);

// What the dialog needs from the document.
struct OffsetServices {
  // CWinKVZDoc::SetOffset with the eight addresses in id order and the flag;
  // the document shows its own box when it refuses them.
  std::function<bool(const std::array<DWORD, 8>& addresses, int dumpView)> setOffset;
  // A box under "Error:".
  std::function<void(const std::string& text)> showError;
};

class OffsetLogic {
 public:
  // `info` is the document's device information (selected device, the
  // pending environment file).
  OffsetLogic(CMcuInfo& info, OffsetServices services);

  // Start: the offsets saved for the device, or else the remembered ones.
  void Init();
  // The Default button: the device's offsets; the remembered values stay.
  void Default();
  // OK after the fields were read into Values(): FALSE (with the problem)
  // when the dialog must stay open.
  OffsetCheck CheckInput() const { return CheckOffsetInput(m_values); }
  [[nodiscard]] bool Ok();
  void Cancel();

  OffsetValues& Values() { return m_values; }
  const OffsetValues& Values() const { return m_values; }
  // The fields of the second pairs are enabled only for devices with one.
  [[nodiscard]] bool SecondPairEnabled() const;
  // Appends the offset block to the file; a file error is shown.
  [[nodiscard]] bool AppendOffsetBlock(const std::string& path, const OffsetValues& values);

 private:
  CMcuInfo& m_info;
  OffsetServices m_services;
  OffsetValues m_values;
  OffsetValues m_shown;  // the values at opening or after Default (Cancel appends them)
};
