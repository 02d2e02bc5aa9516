/*
 * Keeps the state of the Environment Setting dialog apart from its widgets: m_controls holds an
 * EnvControl per control id, and the handlers change it together with m_info, the working device
 * copy. Init loads the stored settings and, with the port open, calls SelectDevice, whose Fill
 * functions set up the pages that depend on the device. The Fill functions pass their choice
 * through the same handlers a user action takes, so the list and m_info agree. Ok copies the
 * result to CurrentSettings and saves it; sound files are the exception and are saved as soon as
 * they are chosen.
 */
#include "ui/dialogs/EnvSettingLogic.h"

#include <algorithm>

#include "device/DeviceText.h"
#include "operations/EnvironmentFile.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "settings/AppSettings.h"
#include "settings/CurrentSettings.h"

using platform::EqualsNoCase;
using platform::Format;
using namespace envctl;

const char* const kEnvPageTitles[PAGE_COUNT] = {
    "Use Device", "Mcu Voltage Setting", "Mcu Comm.",     "Host Comm.",
    "ID Collasion", "ROM Protect Setting", "Script Setting", "Sound Setting"};

// Indexed by sound event, in the same order as m_soundFiles in Init and the setting table in
// SetSoundFile; the three have to change together.
const char* const kSoundEventTexts[SOUND_EVENT_COUNT] = {
    "Starting of application.", "The end of application.",
    "The Program command was completed normally.", "The Verify command was completed normally."};

// The groups are sets of ids that are enabled or disabled together, by the port state in Init and
// later by what the selected device can do.
const std::vector<int> kUseDeviceGroup = {UseDeviceGroup, UnitNameLabel, UnitName,
                                          DeviceLabel,    DeviceList,    LockTypeLabel,
                                          LockTypeList,   McuClockLabel, McuClockList};
// TVddNote is left out on purpose of enabling: ShowTVddNote controls it by visibility.
const std::vector<int> kTVddGroup = {TVddLabel, TVddInput, TVddOutput, TVddVoltageLabel,
                                     TVddVoltageList};
const std::vector<int> kClockSyncGroup = {ClockSyncGroup, ClockTimingLabel, ClockTimingSlider,
                                          ClockTimingText, ClockHigh, ClockLow};
const std::vector<int> kAsyncGroup = {AsyncGroup, AsyncBpsLabel, AsyncBpsList};
const std::vector<int> kGbdGroup = {
    GbdGroup,          GbdBpsLabel,           GbdBpsList,
    GbdClockTypeLabel, GbdExternal,           GbdInternal,
    GbdInputClockLabel, GbdMaxLabel,          GbdInputClockMhz,
    GbdDotLabel,       GbdInputClockFraction, GbdMhzLabel,
    GbdClockModeLabel, GbdClockModeList,      GbdMainMultiplierLabel,
    GbdMainMultiplierList, GbdPeripheralMultiplierLabel, GbdPeripheralMultiplierList};
const std::vector<int> kIdGroup = {IdGroup,        IdAddressLabel, IdAddress,   IdFormatLabel,
                                   IdAscii,        IdHex,          IdDefaultLabel, IdAll00,
                                   IdAllFF,        IdCodeLabel,    IdCode,      IdAutoCheck,
                                   IdWritingCheck};
const std::vector<int> kRomProtectGroup = {ProtectModeLabel, ProtectAll,         ProtectBlock,
                                           ProtectAreaList,  ProtectStatusLabel, ProtectStatusList};
const std::vector<int> kEnvFileRow = {EnvFileLabel, EnvFilePath, EnvFileSave};

// Indexed by page number. The constructor creates a state for each id listed here, so a new
// control has to be added to its page.
const std::vector<int> kPageControls[PAGE_COUNT] = {
    {UnitNameLabel, UnitName, DeviceLabel, DeviceList, LockTypeLabel, LockTypeList, McuClockLabel,
     McuClockList},
    {TVddLabel, TVddInput, TVddOutput, TVddVoltageLabel, TVddVoltageList, TVddNote},
    {ClockSyncGroup, ClockTimingLabel, ClockTimingSlider, ClockHigh, ClockLow, ClockTimingText,
     AsyncGroup, AsyncBpsLabel, AsyncBpsList, GbdGroup, GbdBpsLabel, GbdBpsList, GbdClockTypeLabel,
     GbdExternal, GbdInternal, GbdInputClockLabel, GbdMaxLabel, GbdInputClockMhz, GbdDotLabel,
     GbdInputClockFraction, GbdMhzLabel, GbdClockModeLabel, GbdClockModeList,
     GbdMainMultiplierLabel, GbdMainMultiplierList, GbdPeripheralMultiplierLabel,
     GbdPeripheralMultiplierList},
    {InterfaceLabel, ComPortLabel, BaudRateLabel, Usb, Rs232c, ComPortList, BaudRateList},
    {IdAddressLabel, IdFormatLabel, IdCodeLabel, IdDefaultLabel, IdAddress, IdAscii, IdHex, IdCode,
     IdAll00, IdAllFF, IdAutoCheck, IdWritingCheck},
    {ProtectModeLabel, ProtectAll, ProtectBlock, ProtectAreaList, ProtectStatusLabel,
     ProtectStatusList},
    {WorkFolderLabel, WorkFolder, WorkFolderBrowse, ErrorProcessLabel, ErrorProcessList},
    {SoundEventList, SoundTypeLabel, SoundFileList, PlayButton, SoundBrowse},
};

namespace {

// Asynchronous speeds (divisor code 921600 / rate - 1) and generic-boot
// speeds (rate / 100), by speed code.
const EnvListItem kAsyncBps[] = {{"9600bps", 95},   {"19200bps", 47},  {"38400bps", 23},
                                 {"57600bps", 15},  {"115200bps", 7},  {"230400bps", 3},
                                 {"460800bps", 1},  {"921600bps", 0}};
// Has a 307200bps row that the asynchronous table lacks, so from code 6 on the same code means
// different speeds: 6 is 307200bps here and 460800bps there.
const EnvListItem kGbdBps[] = {{"9600bps", 96},     {"19200bps", 192},   {"38400bps", 384},
                               {"57600bps", 576},   {"115200bps", 1152}, {"230400bps", 2304},
                               {"307200bps", 3072}, {"460800bps", 4608}, {"921600bps", 9216}};

// The type works as a bit set: 1 stands for 3.3V, 2 for 5V and 4 for 4.5V, so 5 offers 3.3V and
// 4.5V. Values are tenths of a volt. Type 0 or anything above 7 gives an empty list.
std::vector<EnvListItem> VoltageItems(BYTE type) {
  switch (type) {
    case 1: return {{"3.3V", 33}};
    case 2: return {{"5V", 50}};
    case 3: return {{"3.3V", 33}, {"5V", 50}};
    case 4: return {{"4.5V", 45}};
    case 5: return {{"3.3V", 33}, {"4.5V", 45}};
    case 6: return {{"4.5V", 45}, {"5V", 50}};
    case 7: return {{"3.3V", 33}, {"4.5V", 45}, {"5V", 50}};
    default: return {};
  }
}

// The value of a multiplier token: a leading "1/" reads as "-", so "1/2"
// gives -2, kept to its low 8 bits (0xFE).
int MultiplierValue(std::string token) {
  if (token.size() >= 2 && token[1] == '/') token = "-" + token.substr(2);
  bool negative = false;
  std::string_view digits = token;
  if (!digits.empty() && digits.front() == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  // The digits are read as hexadecimal, so "10" gives 16. Unsigned subtraction below wraps without
  // overflow: "1/4" becomes 0xFFFFFFFC and leaves as 0xFC.
  std::uint32_t value = platform::ParseHex32(digits);
  if (negative) value = 0u - value;
  return static_cast<int>(value & 0xFF);
}

// These modes take the ID code in hex only, with three digits per unit instead of two.
bool IsNineOrTenBit(BYTE dumpMode) { return dumpMode == 3 || dumpMode == 4; }

// Status bits of the protect rows: bit 0 is the mode, bit n + 1 row n.
constexpr int kStatusBits = 32;

}  // namespace

// These getters read CurrentSettings at the time of the call. Ok therefore has to set the unit and
// device names before it passes them to the Save functions.
std::string GetEnvUnitName() { return CurrentSettings.unitName; }
std::string GetEnvDeviceName() { return CurrentSettings.deviceType; }
std::string GetEnvIdCode() { return CurrentSettings.idCode; }
std::string GetEnvWorkFolder() { return CurrentSettings.workFolder; }
std::string GetStartSoundFile() { return CurrentSettings.aplStartWav; }
std::string GetEndSoundFile() { return CurrentSettings.aplEndWav; }
std::string GetProgramOkSoundFile() { return CurrentSettings.programEndWav; }
std::string GetVerifyOkSoundFile() { return CurrentSettings.verifyEndWav; }

// Creates a default state for the known ids up front, so that Controls() lists them for the dialog
// even before a page is filled. The info passed in is copied; edits do not reach the caller's
// object until it takes the working copy back.
EnvSettingLogic::EnvSettingLogic(const CMcuInfo& info, EnvSettingServices services)
    : m_services(std::move(services)) {
  m_info.CopyFrom(info);
  m_soundFiles.fill("NONE");
  for (const auto& page : kPageControls) {
    for (int id : page) m_controls[id];
  }
  for (int id : kEnvFileRow) m_controls[id];
  m_controls[PageTabs];
  for (int id : {UseDeviceGroup, HiddenGroup, IdGroup}) m_controls[id].visible = false;
  Control(ClockTimingSlider).maximum = 5;
}

// An unknown id reads as a default state and is not added to the map.
const EnvControl& EnvSettingLogic::Control(int id) const {
  static const EnvControl none;
  auto it = m_controls.find(id);
  return it == m_controls.end() ? none : it->second;
}

void EnvSettingLogic::EnableControls(std::initializer_list<int> ids, bool enable) {
  for (int id : ids) Control(id).enabled = enable;
}

static void EnableGroup(EnvSettingLogic& logic, const std::vector<int>& group, bool enable) {
  for (int id : group) logic.Control(id).enabled = enable;
}

// Both buttons are set explicitly, since the dialog has switched off Qt's own exclusion between
// radio buttons.
void EnvSettingLogic::SetRadio(int on, int off) {
  Control(on).checked = true;
  Control(off).checked = false;
}

// Returns -1 when nothing valid is selected. Callers take any value from 0 up as a real choice, so
// item values must not be negative; that is one reason why multiplier values are kept as 0 to 255.
int EnvSettingLogic::ItemValue(int id) const {
  const EnvControl& c = Control(id);
  if (c.selection < 0 || c.selection >= static_cast<int>(c.items.size())) return -1;
  return c.items[static_cast<std::size_t>(c.selection)].value;
}

// Takes the first item with the value and leaves the selection at -1 when there is none.
void EnvSettingLogic::SelectValue(int id, int value) {
  EnvControl& c = Control(id);
  c.selection = -1;
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    if (c.items[i].value == value) {
      c.selection = static_cast<int>(i);
      return;
    }
  }
}

// For lists where a stored value that is not offered must not leave the choice open. An empty list
// still ends with -1.
void EnvSettingLogic::SelectValueOrFirst(int id, int value) {
  SelectValue(id, value);
  EnvControl& c = Control(id);
  if (c.selection < 0 && !c.items.empty()) c.selection = 0;
}

// Rows stand at their speed code, so maxCode 4 gives the asynchronous list five rows, 9600bps to
// 115200bps. The row count limits the loop as well, so that a larger maxCode does not read past
// the table, and a negative one gives an empty list.
void EnvSettingLogic::FillBpsList(int id, int maxCode, bool gbd) {
  EnvControl& c = Control(id);
  c.items.clear();
  c.selection = -1;
  const int rows = gbd ? 9 : 8;
  for (int code = 0; code <= maxCode && code < rows; ++code) {
    c.items.push_back(gbd ? kGbdBps[code] : kAsyncBps[code]);
  }
}

// ---------------------------------------------------------------------------
// Start-up, pages, OK
// ---------------------------------------------------------------------------

void EnvSettingLogic::Init(bool portOpen) {
  // The host and script pages do not depend on a device and are filled even with the port closed.
  FillHostPage();
  FillScriptPage();
  LoadSoundSettings();
  // Read after LoadSoundSettings, because the getters take the names from CurrentSettings.
  m_soundFiles = {GetStartSoundFile(), GetEndSoundFile(), GetProgramOkSoundFile(),
                  GetVerifyOkSoundFile()};

  const std::initializer_list<const std::vector<int>*> groups = {
      &kUseDeviceGroup, &kTVddGroup, &kClockSyncGroup, &kAsyncGroup,
      &kGbdGroup,       &kIdGroup,   &kRomProtectGroup, &kEnvFileRow};
  // This sets the groups as a whole; with the port open, SelectDevice below then disables what the
  // device does not have. In the other order the device's restrictions would be lost.
  for (const std::vector<int>* group : groups) EnableGroup(*this, *group, portOpen);

  if (portOpen) {
    // The unit name has to be known first: it is the key under which the settings of the unit and
    // its devices are loaded.
    m_unitName = m_info.GetMcuUnitName();
    Control(UnitName).text = m_unitName;
    LoadUseDeviceSettings(m_unitName);
    ShowPage(PAGE_USE_DEVICE);
    FillDeviceList();
    // Fills the device pages for the row FillDeviceList has chosen; with an empty list the
    // selection is -1 and the call returns at once.
    SelectDevice(Control(DeviceList).selection);
  } else {
    // With the port closed no device can be set, so the dialog opens on the page where the
    // interface is chosen.
    m_info.ClearSelection();
    ShowPage(PAGE_HOST_COMM);
  }
}

// The protect and sound pages are rebuilt each time they are shown, while the others are kept up
// to date by Init, SelectDevice and the handlers. A page number out of range is ignored.
void EnvSettingLogic::ShowPage(int page) {
  if (page < 0 || page >= PAGE_COUNT) return;
  m_page = page;
  Control(PageTabs).selection = page;
  if (page == PAGE_ROM_PROTECT) ShowRomProtectPage();
  if (page == PAGE_SOUND) ShowSoundPage();
  ShowTVddNote();
}

// Both ways through Ok need this step, and it has to come before SaveScriptSettings. The edited
// folder stays in m_workFolder until now, whereas errorProcess is already kept in m_info by its
// handler.
void EnvSettingLogic::StoreScriptSettings() {
  m_info.workFolder = m_workFolder;
  CurrentSettings.workFolder = m_workFolder;
  CurrentSettings.errorProcess = m_info.errorProcess;
}

// The host settings are taken over in any case. With the port closed the script settings follow
// and the function ends there; with it open, the device settings are copied field by field, saved
// under the unit and device names, and written to the environment file if a path is set.
void EnvSettingLogic::Ok(bool portOpen) {
  CurrentSettings.isRs232c = m_info.interfaceType == InterfaceType::kRs232c ? 1 : 0;
  CurrentSettings.comPort = m_comPort;
  CurrentSettings.baudRate = m_baudRate;
  m_info.comPort = static_cast<BYTE>(m_comPort);
  m_info.baudRate = m_baudRate;

  if (!portOpen) {
    // The script settings do not depend on the interface: they are kept.
    StoreScriptSettings();
    SaveScriptSettings();
    return;
  }

  // The names come first, because GetEnvUnitName and GetEnvDeviceName return them as keys for the
  // Save calls below.
  const int d = m_info.selectedDevice;
  CurrentSettings.unitName = m_info.unitName;
  CurrentSettings.deviceType = m_info.GetDeviceName(d);
  CurrentSettings.clockTiming = m_info.clockTiming;
  CurrentSettings.lockType = m_info.lockType;
  CurrentSettings.mcuClock = m_info.mcuClock;

  // Type 0 leaves the user no choice of T_VDD, and the stored direction and voltage then stay as
  // they were.
  if (m_info.GetVddInOutType(d) != 0) {
    CurrentSettings.tvddInOutputType = m_info.tVddType;
    CurrentSettings.tvddVoltage = m_info.tVddVoltage;
    SaveTVddSettings(GetEnvUnitName(), GetEnvDeviceName());
  }

  CurrentSettings.clockTimingBps = m_info.clockTimingBps;
  CurrentSettings.clockTimingHL = m_info.clockTiming;
  CurrentSettings.uartBps = m_info.uartBps;

  // Stored as eight hex digits without the "h" that the page puts behind them.
  CurrentSettings.idStartAddr = Format("%08X", {m_info.GetIdCodeAddress(d)});
  CurrentSettings.idInputFormat = m_info.idInputFormat;
  CurrentSettings.defaultIdCode = m_info.defaultIdCode;
  CurrentSettings.idAutoCheck = m_info.idAutoCheck;
  CurrentSettings.idCode = m_idCode;

  // The type is bit 0 of the status word: 0 protects all, 1 by block. A status of 5 (bits 0 and 2)
  // thus gives type 1 with the second row ON.
  CurrentSettings.romProtectType = static_cast<int>(m_romProtectStatus & 1);
  CurrentSettings.romProtectStatus = m_romProtectStatus;
  m_info.romProtectType = CurrentSettings.romProtectType;
  // Without protect areas there are no rows the status bits could refer to, so the selection is
  // set to 0.
  if (!m_info.protectAreas.empty()) {
    m_info.SetRomProtectSelection(m_romProtectStatus);
  } else {
    m_info.romProtectSelected = 0;
  }

  StoreScriptSettings();

  // The Save calls take at most the names as arguments, so the values they save have to be in
  // CurrentSettings by this point.
  SaveUseDeviceSettings();
  SaveClockTimingSettings(GetEnvUnitName(), GetEnvDeviceName());
  SaveIdSettings(GetEnvUnitName(), GetEnvDeviceName());
  SaveRomProtectSettings(GetEnvUnitName(), GetEnvDeviceName());
  SaveScriptSettings();

  // The generic boot values are copied and saved only for a device that has them; for another
  // device m_info may still hold those of an earlier choice.
  if (m_info.HasGenericBootDevice(d)) {
    CurrentSettings.gbdClockMode = m_info.gbdClockMode;
    CurrentSettings.gbdUartBps = m_info.gbdUartBps;
    CurrentSettings.gbdClockType = m_info.gbdClockType;
    CurrentSettings.gbdInputClock = m_info.gbdInputClock;
    CurrentSettings.gbdMultiplierNumber = m_info.gbdMultiplierNumber;
    CurrentSettings.gbdMainMultiplier = m_info.gbdMainMultiplier;
    CurrentSettings.gbdPeripheralMultiplier = m_info.gbdPeripheralMultiplier;
    SaveGbdSettings(GetEnvUnitName(), GetEnvDeviceName());
  }

  (void)WriteEnvironmentFile(m_envFilePath);  // a file error has shown its box
}

// An empty path returns false without a message, so that OK works quietly when no environment file
// is wanted. A failed write shows its error text and does not stop the dialog from closing.
bool EnvSettingLogic::WriteEnvironmentFile(const std::string& path) {
  if (path.empty()) return false;
  std::string errorText;
  // The leading :: picks the free function, which the member of the same name hides here.
  if (::WriteEnvironmentFile(m_info, path, errorText)) return true;
  if (m_services.showError) m_services.showError(errorText);
  return false;
}

// ---------------------------------------------------------------------------
// Use Device, Mcu Voltage Setting, Mcu Comm.
// ---------------------------------------------------------------------------

void EnvSettingLogic::FillDeviceList() {
  // Rows are added in device order, so a device's index is also its row in the list.
  EnvControl& list = Control(DeviceList);
  list.items.clear();
  for (int i = 0; i < m_info.GetDeviceCount(); ++i) {
    list.items.push_back({m_info.GetDeviceName(i), i});
  }
  // A stored device that this unit does not offer gives a negative index; the first row is chosen
  // instead, or none when the list is empty.
  const int found = m_info.FindDevice(CurrentSettings.deviceType);
  list.selection = found >= 0 ? found : (list.items.empty() ? -1 : 0);
}

// Makes a row of the device list the working device and refills all that depends on it. For the
// groups the new device has, the stored settings replace what was edited for the device before. A
// row outside the list changes nothing.
void EnvSettingLogic::SelectDevice(int item) {
  EnvControl& list = Control(DeviceList);
  if (item < 0 || item >= static_cast<int>(list.items.size())) return;
  list.selection = item;
  const std::string name = list.items[static_cast<std::size_t>(item)].text;
  const int d = m_info.FindDevice(name);
  if (d < 0) return;
  // Set before the Fill calls, since some steps they reach, such as CheckIdCode, read the device
  // from here and not from a parameter.
  m_info.selectedDevice = d;
  const std::string& unit = m_unitName;

  FillLockTypeAndMcuClock(d);
  FillClockSyncGroup(d, unit, name);
  FillAsyncGroup(d, unit, name);
  FillGbdGroup(d, unit, name);
  FillTVddGroup(d, unit, name);

  FillIdPage(d, unit, name);
  FillRomProtect(d, name);
}

// Lock type and MCU clock: a list of two choices, or one blank item.
void EnvSettingLogic::FillLockTypeAndMcuClock(int d) {
  auto fillChoice = [&](int id, bool present, const char* first, const char* second,
                        int current) {
    EnvControl& c = Control(id);
    if (present) {
      c.items = {{first, 0}, {second, 1}};
      // A stored value that the list does not offer shows the first choice.
      c.selection = (current == 0 || current == 1) ? current : 0;
      c.enabled = true;
    } else {
      // The blank item carries the value 0, so the handler called next stores 0 in m_info and
      // nothing of an earlier device stays.
      c.items = {{" ", 0}};
      c.selection = 0;
      c.enabled = false;
    }
  };
  fillChoice(LockTypeList, m_info.GetLockType(d) != 0, "Lock bit effective",
             "Lock bit ineffective", CurrentSettings.lockType);
  // The list was filled directly; calling the handler brings m_info into line with the row shown.
  SelectLockType(Control(LockTypeList).selection);
  fillChoice(McuClockList, m_info.HasMcuClock(d), "Xin(1/2)", "Xin(1/1)",
             CurrentSettings.mcuClock);
  SelectMcuClock(Control(McuClockList).selection);
}

// Clock-synchronous serial.
void EnvSettingLogic::FillClockSyncGroup(int d, const std::string& unit, const std::string& name) {
  if (m_info.HasClockTiming(d)) {
    // Loaded before CurrentSettings is read below, so that the values belong to this unit and
    // device.
    LoadClockTimingSettings(unit, name);
    EnableGroup(*this, kClockSyncGroup, true);
    EnvControl& slider = Control(ClockTimingSlider);
    slider.minimum = 0;
    slider.maximum = 5;
    // Two kinds of device: with a High/Low choice the speed is fixed at the device's default and
    // the slider is locked, while the radios are free. Without it the radios are locked and the
    // slider can be moved.
    if (m_info.HasClockTimingHL(d)) {
      CurrentSettings.clockTimingBps = m_info.GetDefaultClockTiming(d);
      // The timing shown is the one stored and sent.
      m_info.clockTimingBps = CurrentSettings.clockTimingBps;
      slider.position = CurrentSettings.clockTimingBps;
      SetClockText(slider.position);
      slider.enabled = false;
      if (CurrentSettings.clockTimingHL == 0) ClickClockHigh();
      else ClickClockLow();
    } else {
      EnableControls({ClockHigh, ClockLow}, false);
      // A stored speed above what this device takes is lowered: stored code 5 with a maximum of 3
      // gives 3.
      const BYTE code = std::min<BYTE>(CurrentSettings.clockTimingBps, m_info.GetMaxClockSpeed(d));
      m_info.clockTimingBps = code;
      slider.position = code;
      slider.enabled = true;
      SetClockText(code);
    }
  } else {
    EnableGroup(*this, kClockSyncGroup, false);
  }
}

// Asynchronous serial.
void EnvSettingLogic::FillAsyncGroup(int d, const std::string& unit, const std::string& name) {
  if (m_info.HasClockAtmMode(d)) {
    // Loaded here as well, because a device may have the asynchronous mode without the
    // clock-synchronous one.
    LoadClockTimingSettings(unit, name);
    FillBpsList(AsyncBpsList, m_info.GetMaxAtmBps(d), false);
    // uartBps holds the divisor code, not the row: 7 selects "115200bps". A code that this
    // device's shorter list lacks falls back to 9600bps.
    SelectValueOrFirst(AsyncBpsList, CurrentSettings.uartBps);
    SelectAsyncBps(Control(AsyncBpsList).selection);
    EnableGroup(*this, kAsyncGroup, true);
  } else {
    EnableGroup(*this, kAsyncGroup, false);
  }
}

// Generic boot device.
void EnvSettingLogic::FillGbdGroup(int d, const std::string& unit, const std::string& name) {
  if (m_info.HasGenericBootDevice(d)) {
    // Just the box is enabled here; the parts below enable or lock their own controls by what the
    // device offers.
    Control(GbdGroup).enabled = true;
    LoadGbdSettings(unit, name);  // the device's stored choices, read by the parts below
    FillGbdBps(d);
    FillGbdClockType(d);
    FillGbdClockModes(d);
    FillGbdInputClock();
    FillGbdMultipliers(d);
  } else {
    EnableGroup(*this, kGbdGroup, false);
  }
}

void EnvSettingLogic::FillGbdBps(int d) {
  if (m_info.HasGbdClockAtmMode(d)) {
    // The list stops at the device's highest speed code, and a stored speed above it falls back to
    // the first row.
    FillBpsList(GbdBpsList, m_info.GetGbdMaxAtmBps(d), true);
    SelectValueOrFirst(GbdBpsList, CurrentSettings.gbdUartBps);
    SelectGbdBps(Control(GbdBpsList).selection);
    EnableControls({GbdBpsLabel, GbdBpsList}, true);
  } else {
    EnableControls({GbdBpsLabel, GbdBpsList}, false);
  }
}

void EnvSettingLogic::FillGbdClockType(int d) {
  // Type 3 offers both clocks, 2 the internal and 1 the external one. With a single clock the
  // click stores it in m_info and the radios are then locked, but the label stays enabled to show
  // that the choice applies.
  switch (m_info.GetGbdClockType(d)) {
    case 3:
      EnableControls({GbdExternal, GbdInternal, GbdClockTypeLabel}, true);
      if (CurrentSettings.gbdClockType == 1) ClickGbdInternal();
      else ClickGbdExternal();
      break;
    case 2:
      ClickGbdInternal();
      Control(GbdClockTypeLabel).enabled = true;
      EnableControls({GbdExternal, GbdInternal}, false);
      break;
    case 1:
      ClickGbdExternal();
      Control(GbdClockTypeLabel).enabled = true;
      EnableControls({GbdExternal, GbdInternal}, false);
      break;
    default:
      EnableControls({GbdClockTypeLabel, GbdExternal, GbdInternal}, false);
      break;
  }
}

void EnvSettingLogic::FillGbdClockModes(int d) {
  EnvControl& modes = Control(GbdClockModeList);
  modes.items.clear();
  // Both ends count: modes 1 to 3 give three items. Each item's value is the mode number itself.
  for (int mode = m_info.GetGbdClockMode1(d); mode <= m_info.GetGbdClockMode2(d); ++mode) {
    modes.items.push_back({Format("%d", {mode}), mode});
  }
  SelectValueOrFirst(GbdClockModeList, CurrentSettings.gbdClockMode);
  SelectGbdClockMode(modes.selection);
  Control(GbdClockModeLabel).enabled = true;
  // A single mode is no choice, so the list is shown but locked.
  modes.enabled = modes.items.size() != 1;
}

void EnvSettingLogic::FillGbdInputClock() {
  // Goes through SetInputClock, so that the two fields and m_info get the same value, even if the
  // stored one was over the limit.
  SetInputClock(CurrentSettings.gbdInputClock);
  EnableControls({GbdInputClockLabel, GbdMaxLabel, GbdInputClockMhz, GbdDotLabel,
                  GbdInputClockFraction, GbdMhzLabel},
                 true);
}

void EnvSettingLogic::FillGbdMultipliers(int d) {
  // Main and peripheral multipliers are treated alike and independently; a device may have one
  // without the other. A list with a single entry is locked.
  if (m_info.HasGbdMainMultiplier(d)) {
    FillMultiplierList(GbdMainMultiplierList, m_info.GetGbdMainMultiplier(d),
                       CurrentSettings.gbdMainMultiplier);
    SelectGbdMainMultiplier(Control(GbdMainMultiplierList).selection);
    Control(GbdMainMultiplierLabel).enabled = true;
    Control(GbdMainMultiplierList).enabled = Control(GbdMainMultiplierList).items.size() != 1;
  } else {
    EnableControls({GbdMainMultiplierLabel, GbdMainMultiplierList}, false);
  }
  if (m_info.HasGbdPeripheralMultiplier(d)) {
    FillMultiplierList(GbdPeripheralMultiplierList, m_info.GetGbdPeripheralMultiplier(d),
                       CurrentSettings.gbdPeripheralMultiplier);
    SelectGbdPeripheralMultiplier(Control(GbdPeripheralMultiplierList).selection);
    Control(GbdPeripheralMultiplierLabel).enabled = true;
    Control(GbdPeripheralMultiplierList).enabled =
        Control(GbdPeripheralMultiplierList).items.size() != 1;
  } else {
    EnableControls({GbdPeripheralMultiplierLabel, GbdPeripheralMultiplierList}, false);
  }
}

// T_VDD.
void EnvSettingLogic::FillTVddGroup(int d, const std::string& unit, const std::string& name) {
  const BYTE vddType = m_info.GetVddInOutType(d);
  EnvControl& voltages = Control(TVddVoltageList);
  // Type 0 fixes the direction by the device: input if it has a T_VDD input, else output.
  if (vddType == 0) {
    voltages.items.clear();
    voltages.selection = -1;
    // Has to run before the group is disabled, because SetTVddType enables the label and the
    // radios itself.
    SetTVddType(m_info.HasVddInput(d) ? 0 : 1);
    EnableGroup(*this, kTVddGroup, false);
  } else {
    LoadTVddSettings(unit, name);
    voltages.items = VoltageItems(vddType);
    SelectValueOrFirst(TVddVoltageList, CurrentSettings.tvddVoltage);
    // The working copy takes the voltage shown, so that OK never stores a
    // voltage the device does not offer.
    SelectTVddVoltage(voltages.selection);
    // Comes after the voltage is chosen and decides whether the voltage list can be used. Any
    // stored type other than 0 counts as output.
    SetTVddType(CurrentSettings.tvddInOutputType == 0 ? 0 : 1);
  }
}

// Item -1 clears the selection and leaves the working value unchanged, as in the other Select
// functions that go through ItemValue.
void EnvSettingLogic::SelectLockType(int item) {
  EnvControl& c = Control(LockTypeList);
  c.selection = item;
  const int value = ItemValue(LockTypeList);
  if (value >= 0) m_info.lockType = value;
}

void EnvSettingLogic::SelectMcuClock(int item) {
  Control(McuClockList).selection = item;
  const int value = ItemValue(McuClockList);
  if (value >= 0) m_info.mcuClock = value;
}

// Type 0 is input, anything else output. A voltage can be chosen for output only, so the list
// follows the direction; the voltage in m_info is kept when switching to input and returns with
// output.
void EnvSettingLogic::SetTVddType(int type) {
  EnableControls({TVddLabel, TVddInput, TVddOutput}, true);
  if (type == 0) {
    SetRadio(TVddInput, TVddOutput);
    m_info.tVddType = 0;
    EnableControls({TVddVoltageLabel, TVddVoltageList}, false);
  } else {
    SetRadio(TVddOutput, TVddInput);
    m_info.tVddType = 1;
    EnableControls({TVddVoltageLabel, TVddVoltageList}, true);
  }
  ShowTVddNote();
}

// Depends on the page and on the direction, and so it is called from both ShowPage and
// SetTVddType.
void EnvSettingLogic::ShowTVddNote() {
  Control(TVddNote).visible = m_page == PAGE_MCU_VOLTAGE && m_info.tVddType == 1;
}

void EnvSettingLogic::ClickTVddInput() { SetTVddType(0); }
void EnvSettingLogic::ClickTVddOutput() { SetTVddType(1); }

void EnvSettingLogic::SelectTVddVoltage(int item) {
  Control(TVddVoltageList).selection = item;
  const int value = ItemValue(TVddVoltageList);
  if (value >= 0) m_info.tVddVoltage = static_cast<BYTE>(value);
}

void EnvSettingLogic::SetClockText(int position) {
  m_clockTimingText = ClockTimingToText(static_cast<BYTE>(position));
  Control(ClockTimingText).text = m_clockTimingText;
}

// Limits the position to the slider's range and then to the device's maximum, and returns what was
// kept. With the slider at 0 to 5 and a maximum of 3, position 5 becomes 3.
int EnvSettingLogic::MoveClockTimingSlider(int position) {
  EnvControl& slider = Control(ClockTimingSlider);
  const int maximum = m_info.GetMaxClockSpeed(m_info.selectedDevice);
  position = std::clamp(position, slider.minimum, slider.maximum);
  if (position > maximum) position = maximum;
  slider.position = position;
  m_info.clockTimingBps = static_cast<BYTE>(position);
  SetClockText(position);
  return position;
}

// The working value is 0 for High and 1 for Low, the same coding Ok stores as clockTimingHL and
// FillClockSyncGroup reads back.
void EnvSettingLogic::ClickClockHigh() {
  SetRadio(ClockHigh, ClockLow);
  m_info.clockTiming = 0;
}

void EnvSettingLogic::ClickClockLow() {
  SetRadio(ClockLow, ClockHigh);
  m_info.clockTiming = 1;
}

void EnvSettingLogic::SelectAsyncBps(int item) {
  Control(AsyncBpsList).selection = item;
  const int value = ItemValue(AsyncBpsList);
  // The largest divisor code is 95 and fits a byte. Generic boot speeds reach 9216 and need the
  // WORD in SelectGbdBps.
  if (value >= 0) m_info.uartBps = static_cast<BYTE>(value);
}

void EnvSettingLogic::SelectGbdBps(int item) {
  Control(GbdBpsList).selection = item;
  const int value = ItemValue(GbdBpsList);
  if (value >= 0) m_info.gbdUartBps = static_cast<WORD>(value);
}

void EnvSettingLogic::ClickGbdExternal() {
  SetRadio(GbdExternal, GbdInternal);
  m_info.gbdClockType = 0;
}

void EnvSettingLogic::ClickGbdInternal() {
  SetRadio(GbdInternal, GbdExternal);
  m_info.gbdClockType = 1;
}

void EnvSettingLogic::SelectGbdClockMode(int item) {
  Control(GbdClockModeList).selection = item;
  const int value = ItemValue(GbdClockModeList);
  if (value >= 0) m_info.gbdClockMode = static_cast<BYTE>(value);
}

// Splits a comma-separated text such as "1,1/2" into items that show the token and hold its byte
// value. The stored byte is compared with those values, so 0xFE selects "1/2".
void EnvSettingLogic::FillMultiplierList(int id, const std::string& text, BYTE current) {
  EnvControl& c = Control(id);
  c.items.clear();
  // The added comma closes the last token, which spares a separate step after the loop; an empty
  // text gives one blank item.
  const std::string all = text + ",";
  std::string token;
  for (char ch : all) {
    if (ch == ',') {
      c.items.push_back({token, MultiplierValue(token)});
      token.clear();
    } else {
      token += ch;
    }
  }
  SelectValueOrFirst(id, current);
}

// Keeps the token beside the byte, because the byte alone no longer shows how the multiplier was
// written.
void EnvSettingLogic::SelectGbdMainMultiplier(int item) {
  EnvControl& c = Control(GbdMainMultiplierList);
  c.selection = item;
  if (item < 0 || item >= static_cast<int>(c.items.size())) return;
  m_info.gbdMainMultiplier = static_cast<BYTE>(c.items[static_cast<std::size_t>(item)].value);
  m_info.gbdMainMultiplierText = c.items[static_cast<std::size_t>(item)].text;
}

void EnvSettingLogic::SelectGbdPeripheralMultiplier(int item) {
  EnvControl& c = Control(GbdPeripheralMultiplierList);
  c.selection = item;
  if (item < 0 || item >= static_cast<int>(c.items.size())) return;
  m_info.gbdPeripheralMultiplier =
      static_cast<BYTE>(c.items[static_cast<std::size_t>(item)].value);
  m_info.gbdPeripheralMultiplierText = c.items[static_cast<std::size_t>(item)].text;
}

// The value is in hundredths of a MHz. Five digits with leading zeros split at a fixed place: 1234
// becomes "01234", then "012" and "34", shown as 12 and 34. EditInputClock then checks it as if it
// had been typed.
void EnvSettingLogic::SetInputClock(int value) {
  const std::string digits = Format("%05d", {value});
  m_inputClockMhz = Format("%d", {static_cast<int>(platform::ParseDec32(digits.substr(0, 3)))});
  m_inputClockFraction = digits.substr(digits.size() - 2);
  EditInputClock(m_inputClockMhz, m_inputClockFraction);
}

void EnvSettingLogic::EditInputClock(const std::string& mhz, const std::string& fraction) {
  m_inputClockMhz = mhz;
  m_inputClockFraction = fraction;
  // Computed in 64 bits, so that a large number of MHz cannot wrap around and slip under the limit
  // below.
  const std::uint64_t value = static_cast<std::uint64_t>(platform::ParseDec32(mhz)) * 100 +
                              platform::ParseDec32(fraction);
  // The limit is 32767, or 327.67 MHz. Typing 400 gives 40000, which beeps and sets both fields to
  // the largest value.
  if (value > 0x7FFF) {
    if (m_services.beep) m_services.beep();
    m_inputClockMhz = "327";
    m_inputClockFraction = "67";
  }
  Control(GbdInputClockMhz).text = m_inputClockMhz;
  Control(GbdInputClockFraction).text = m_inputClockFraction;
  // Computed again from the fields, which may have been replaced; by now the result is at most
  // 32767.
  m_info.gbdInputClock = static_cast<int>(platform::ParseDec32(m_inputClockMhz) * 100 +
                                          platform::ParseDec32(m_inputClockFraction));
}

// ---------------------------------------------------------------------------
// Host Comm., ID Collasion, ROM Protect Setting
// ---------------------------------------------------------------------------

void EnvSettingLogic::FillHostPage() {
  // The click handlers also enable or disable the port and speed lists.
  if (CurrentSettings.isRs232c != 0) ClickRs232c();
  else ClickUsb();
  EnvControl& ports = Control(ComPortList);
  ports.items.clear();
  for (int port = 1; port <= 9; ++port) ports.items.push_back({Format("COM%d", {port}), port});
  // No fallback to the first row here: a stored port 12 leaves the selection at -1, and
  // SelectComPort then keeps 12 instead of moving the user to COM1.
  SelectValue(ComPortList, CurrentSettings.comPort);
  SelectComPort(ports.selection);
  EnvControl& rates = Control(BaudRateList);
  rates.items = {{"9600bps", 9600},
                 {"19200bps", 19200},
                 {"38400bps", 38400},
                 {"57600bps", 57600},
                 {"115200bps", 115200}};
  // The programmer takes only the listed speeds: a stored speed it does not
  // take would fail every start-up, so the list falls back to 9600.
  SelectValueOrFirst(BaudRateList, CurrentSettings.baudRate);
  SelectBaudRate(rates.selection);
}

// The lists are only disabled; port and speed stay chosen and are still stored by Ok.
void EnvSettingLogic::ClickUsb() {
  m_info.interfaceType = InterfaceType::kUsb;
  SetRadio(Usb, Rs232c);
  EnableControls({ComPortList, BaudRateList}, false);
}

void EnvSettingLogic::ClickRs232c() {
  m_info.interfaceType = InterfaceType::kRs232c;
  SetRadio(Rs232c, Usb);
  EnableControls({ComPortList, BaudRateList}, true);
}

void EnvSettingLogic::SelectComPort(int item) {
  Control(ComPortList).selection = item;
  const int value = ItemValue(ComPortList);
  // A stored port the list does not offer is kept as it was.
  m_comPort = value >= 0 ? value : CurrentSettings.comPort;
}

void EnvSettingLogic::SelectBaudRate(int item) {
  Control(BaudRateList).selection = item;
  const int value = ItemValue(BaudRateList);
  m_baudRate = value >= 0 ? value : CurrentSettings.baudRate;
}

// Fills the page from the settings stored for this unit and device. The input format has to be set
// first, then the code, then the checks that depend on both.
void EnvSettingLogic::FillIdPage(int d, const std::string& unit, const std::string& name) {
  if (!m_info.HasIdCode(d)) {
    EnableGroup(*this, kIdGroup, false);
    // Nothing of the device chosen before stays on the page.
    Control(IdAddress).text.clear();
    Control(IdAutoCheck).checked = false;
    m_idAutoCheck = 0;
    m_info.idAutoCheck = 0;
    return;
  }
  LoadIdSettings(unit, name);
  EnableGroup(*this, kIdGroup, true);
  Control(IdAddress).text = Format("%08Xh", {m_info.GetIdCodeAddress(d)});

  // Nine- and ten-bit devices take hex only, whatever format is stored, and both radios are
  // locked.
  if (IsNineOrTenBit(m_info.GetDumpMode(d))) {
    ClickIdHex();
    EnableControls({IdAscii, IdHex}, false);
  } else if (CurrentSettings.idInputFormat == 1) {
    ClickIdHex();
  } else {
    ClickIdAscii();
  }
  if (CurrentSettings.defaultIdCode != 0) ClickIdAllFF();
  else ClickIdAll00();

  // Set after the format, because ClickIdHex and ClickIdAscii clear the code. CheckIdCode then
  // cuts a stored code that is too long for this device.
  m_idCode = CurrentSettings.idCode;
  Control(IdCode).text = m_idCode;
  CheckIdCode();

  EnvControl& autoCheck = Control(IdAutoCheck);
  // Three cases: the device always checks, shown on and locked; ID type 0 with generic boot, shown
  // off and locked; otherwise the stored choice, which the user can change.
  if (m_info.HasIdAutoCheck(d)) {
    autoCheck.checked = true;
    autoCheck.enabled = false;
  } else if (m_info.GetIdType(d) == 0 && m_info.HasGenericBootDevice(d)) {
    autoCheck.checked = false;
    autoCheck.enabled = false;
  } else {
    autoCheck.checked = CurrentSettings.idAutoCheck != 0;
    autoCheck.enabled = true;
  }
  m_idAutoCheck = autoCheck.checked ? 1 : 0;
  m_info.idAutoCheck = m_idAutoCheck;

  EnvControl& writing = Control(IdWritingCheck);
  // Follows the device alone; no stored setting is involved.
  writing.enabled = writing.checked = m_info.HasIdWritingCheck(d);
  m_writingCheck = writing.checked ? 1 : 0;
}

// A change of format clears the code, since its characters and its permitted length may not suit
// the other format. The final check makes the default-code radios available again.
void EnvSettingLogic::ClickIdAscii() {
  m_info.idInputFormat = 0;
  SetRadio(IdAscii, IdHex);
  m_idCode.clear();
  Control(IdCode).text.clear();
  m_idCodeChars = IdCodeChars::kAscii;
  CheckIdCode();
}

void EnvSettingLogic::ClickIdHex() {
  m_info.idInputFormat = 1;
  SetRadio(IdHex, IdAscii);
  m_idCode.clear();
  Control(IdCode).text.clear();
  m_idCodeChars = IdCodeChars::kHex;
  CheckIdCode();
}

// 0 stands for all 00 and 1 for all FF. The choice is kept apart from the typed code, which takes
// precedence.
void EnvSettingLogic::ClickIdAll00() {
  SetRadio(IdAll00, IdAllFF);
  m_info.defaultIdCode = 0;
}

void EnvSettingLogic::ClickIdAllFF() {
  SetRadio(IdAllFF, IdAll00);
  m_info.defaultIdCode = 1;
}

void EnvSettingLogic::ClickIdAutoCheck(bool checked) {
  Control(IdAutoCheck).checked = checked;
  m_idAutoCheck = checked ? 1 : 0;
  m_info.idAutoCheck = m_idAutoCheck;
}

void EnvSettingLogic::EditIdCode(const std::string& text) {
  m_idCode = text;
  Control(IdCode).text = text;
  CheckIdCode();
}

// Cuts the code to the length the device takes, then brings the default radios, the field and
// m_info into line. It runs after each edit, change of format or change of device, because the
// limit depends on both.
void EnvSettingLogic::CheckIdCode() {
  const int d = m_info.selectedDevice;
  std::size_t limit = m_info.GetIdCodeSize(d);
  // An ID size of 7 allows 7 characters in ASCII, 14 digits in hex and 21 digits on a nine- or
  // ten-bit device.
  if (Control(IdHex).checked) limit *= IsNineOrTenBit(m_info.GetDumpMode(d)) ? 3 : 2;
  m_idCodeCaret = -1;
  if (m_idCode.size() > limit) {
    if (m_services.beep) m_services.beep();
    m_idCode.resize(limit);
    // Tells the dialog to put the cursor at the end of the cut text; -1 above means the cursor is
    // not to be moved.
    m_idCodeCaret = static_cast<int>(limit);
  }
  // The default code counts only while no code is typed; the radios follow
  // the group when the device has no ID code.
  const bool empty = m_idCode.empty();
  if (Control(IdCode).enabled) EnableControls({IdDefaultLabel, IdAll00, IdAllFF}, empty);
  Control(IdCode).text = m_idCode;
  m_info.idCode = m_idCode;
}

void EnvSettingLogic::FillRomProtect(int d, const std::string& name) {
  (void)d;
  // The areas come from the unit's table file by device name and are loaded into m_info, where the
  // page and Ok read them.
  const bool found = m_info.LoadProtectAreas(m_info.GetTableFileName(), name);
  if (found) {
    LoadRomProtectSettings(m_unitName, name);
    // m_protectRowSelection is 0 for no row and n + 1 for row n. Starting from the type, block
    // mode opens with the first row chosen and all mode with none.
    m_protectRowSelection = static_cast<BYTE>(CurrentSettings.romProtectType);
    m_romProtectStatus = CurrentSettings.romProtectStatus;
    EnableGroup(*this, kRomProtectGroup, true);
  } else {
    // Nothing to protect: no status of an earlier device is carried over.
    m_protectRowSelection = 0;
    m_romProtectStatus = 0;
    EnableGroup(*this, kRomProtectGroup, false);
  }
  // When another page is showing, ShowPage does this as soon as the user gets there.
  if (m_page == PAGE_ROM_PROTECT) ShowRomProtectPage();
}

// Single areas can be changed in block mode only, which is bit 0 of the status.
void EnvSettingLogic::EnableProtectDetails() {
  const bool block = (m_romProtectStatus & 1) != 0;
  EnableControls({ProtectAreaList, ProtectStatusLabel, ProtectStatusList}, block);
}

// Shows the status word on the page: first the mode, then the rows and the state of the chosen
// row. Needs the areas FillRomProtect has loaded.
void EnvSettingLogic::ShowRomProtectPage() {
  if (m_info.protectAreas.empty()) return;
  if (m_romProtectStatus & 1) SetRadio(ProtectBlock, ProtectAll);
  else SetRadio(ProtectAll, ProtectBlock);
  EnableProtectDetails();
  RefillProtectList();
  RefillProtectStatusList();
}

void EnvSettingLogic::RefillProtectList() {
  EnvControl& list = Control(ProtectAreaList);
  list.rows.clear();
  // In all mode no row is chosen, and the list stays empty.
  if (m_protectRowSelection == 0) return;
  int n = 0;
  for (const CProtectArea& area : m_info.protectAreas) {
    // The "All" entry is no row and is not counted, so the row numbers, and with them the status
    // bits, have no gap.
    if (EqualsNoCase(area.areaText, "All")) continue;
    // A status of 0x0B has bits 0, 1 and 3 set: block mode, first row ON, second OFF, third ON.
    // The test before the shift matters, because shifting a 32-bit value by 32 or more is
    // undefined; rows beyond that show OFF.
    const bool on = n + 1 < kStatusBits && (m_romProtectStatus >> (n + 1)) & 1;
    list.rows.push_back({area.areaText, on ? "ON" : "OFF"});
    ++n;
  }
}

void EnvSettingLogic::RefillProtectStatusList() {
  EnvControl& list = Control(ProtectStatusList);
  list.items.clear();
  list.selection = -1;
  // The same number serves as row plus one and as status bit, so it can be used for the shift
  // directly.
  const int s = m_protectRowSelection;
  if (s == 0) return;
  list.items = {{"OFF", 0}, {"ON", 1}};
  list.selection = s < kStatusBits ? static_cast<int>((m_romProtectStatus >> s) & 1) : 0;
}

// Selection 0 makes both Refill calls below leave their lists empty.
void EnvSettingLogic::ClickProtectAll() {
  m_protectRowSelection = 0;
  m_romProtectStatus &= 0xFFFE;
  SetRadio(ProtectAll, ProtectBlock);
  EnableProtectDetails();
  RefillProtectList();
  RefillProtectStatusList();
}

// Chooses the first row at once, so that the status list has a state to show. Setting the mode bit
// leaves the row bits as they are.
void EnvSettingLogic::ClickProtectBlock() {
  m_protectRowSelection = 1;
  m_romProtectStatus |= 1;
  SetRadio(ProtectBlock, ProtectAll);
  EnableProtectDetails();
  RefillProtectList();
  RefillProtectStatusList();
}

void EnvSettingLogic::ClickProtectRow(int row) {
  const EnvControl& list = Control(ProtectAreaList);
  if (row < 0 || row >= static_cast<int>(list.rows.size())) return;
  // Row n keeps its state in status bit n + 1: rows beyond the status word
  // cannot be chosen.
  if (row + 1 >= kStatusBits || row + 1 > 0xFF) {
    if (m_services.beep) m_services.beep();
    return;
  }
  m_protectRowSelection = static_cast<BYTE>(row + 1);
  // Only the status list depends on the chosen row; the area list keeps its texts.
  RefillProtectStatusList();
}

// Changes the status bit of the chosen row. With the third row chosen s is 3, and ON sets bit 3
// (0x08). Nothing happens without a chosen row or a valid item.
void EnvSettingLogic::SelectProtectStatus(int item) {
  Control(ProtectStatusList).selection = item;
  const int value = ItemValue(ProtectStatusList);
  const int s = m_protectRowSelection;
  if (value < 0 || s == 0 || s >= kStatusBits) return;
  if (value == 1) m_romProtectStatus |= (1u << s);
  else m_romProtectStatus &= ~(1u << s);
  EnvControl& list = Control(ProtectAreaList);
  // Row s - 1 gets its new text in place, which avoids refilling the list.
  if (s - 1 < static_cast<int>(list.rows.size())) {
    list.rows[static_cast<std::size_t>(s - 1)][1] = value == 1 ? "ON" : "OFF";
  }
}

// ---------------------------------------------------------------------------
// Script Setting, Sound Setting
// ---------------------------------------------------------------------------

void EnvSettingLogic::FillScriptPage() {
  // Loaded first, since the folder and the error process are read from CurrentSettings next.
  LoadScriptSettings();
  m_info.workFolder = GetEnvWorkFolder();
  m_info.errorProcess = CurrentSettings.errorProcess;
  m_workFolder = m_info.workFolder;
  // "NONE" in any case means no folder was set, and the program's folder is shown instead. It
  // becomes the stored folder once the dialog is accepted.
  if (EqualsNoCase(m_workFolder, "NONE")) m_workFolder = platform::ProgramFolder() + "/";
  Control(WorkFolder).text = m_workFolder;
  EnvControl& list = Control(ErrorProcessList);
  list.items = {{"Script continuation", 0}, {"Script stop", 1}};
  // A stored value other than 0 or 1 leaves no row selected, and SelectErrorProcess then keeps
  // that value in m_info.
  SelectValue(ErrorProcessList, m_info.errorProcess);
  SelectErrorProcess(list.selection);
}

void EnvSettingLogic::SelectErrorProcess(int item) {
  Control(ErrorProcessList).selection = item;
  const int value = ItemValue(ErrorProcessList);
  if (value >= 0) m_info.errorProcess = value;
}

// The file dialog picks a file, but only its folder counts; the "/" is added so that the text has
// the same form as the default folder.
void EnvSettingLogic::ChooseWorkFolderFile(const std::string& path) {
  m_workFolder = platform::FolderOf(path) + "/";
  Control(WorkFolder).text = m_workFolder;
}

void EnvSettingLogic::EditWorkFolder(const std::string& text) {
  m_workFolder = text;
  Control(WorkFolder).text = text;
}

// Serves typing and the Save button alike. The path is merely kept here; Ok writes the file.
void EnvSettingLogic::EditEnvFilePath(const std::string& text) {
  m_envFilePath = text;
  Control(EnvFilePath).text = text;
}

// The rows are built when the page is shown, so before that SetSoundFile finds none to update.
void EnvSettingLogic::ShowSoundPage() {
  EnvControl& events = Control(SoundEventList);
  events.rows.clear();
  for (int e = 0; e < SOUND_EVENT_COUNT; ++e) {
    events.rows.push_back({kSoundEventTexts[e], m_soundFiles[static_cast<std::size_t>(e)]});
  }
  RefillSoundFileList(m_soundEvent);
}

// Entry 0 is kept for "NONE" and new files go right behind it, newest first. An empty history gets
// its "NONE" before the insert, because begin() + 1 would be past the end otherwise.
void EnvSettingLogic::InsertIntoSoundHistory(const std::string& file) {
  if (m_soundFileHistory.empty()) m_soundFileHistory.push_back("NONE");
  m_soundFileHistory.insert(m_soundFileHistory.begin() + 1, file);
}

// Loads the history afresh, lists it and selects the file of the event. An event out of range
// leaves the list filled but without a selection.
void EnvSettingLogic::RefillSoundFileList(int event) {
  EnvControl& list = Control(SoundFileList);
  list.items.clear();
  list.selection = -1;
  m_soundFileHistory.clear();
  CWinKVZAppSettings::LoadSoundFileHistory(m_soundFileHistory);
  for (const std::string& entry : m_soundFileHistory) {
    // All entries have the value 0, so this list has to be searched by text and not with
    // SelectValue.
    if (!entry.empty()) list.items.push_back({entry, 0});
  }
  if (event < 0 || event >= SOUND_EVENT_COUNT) return;
  const std::string& file = m_soundFiles[static_cast<std::size_t>(event)];
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (EqualsNoCase(list.items[i].text, file)) {
      list.selection = static_cast<int>(i);
      return;
    }
  }
  // The event's file is not in the history, for example because it was set long ago. It is added
  // to both history and list, so that the selection can show it, and the history is saved.
  InsertIntoSoundHistory(file);
  // Position 1 is behind the first entry; in an empty list the file goes to position 0.
  const std::size_t at = std::min<std::size_t>(1, list.items.size());
  list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), {file, 0});
  list.selection = static_cast<int>(at);
  CWinKVZAppSettings::SaveSoundFileHistory(m_soundFileHistory);
}

// Writes the file to CurrentSettings and saves it at once, without waiting for Ok. Cancelling the
// dialog therefore does not bring the former sound back.
void EnvSettingLogic::SetSoundFile(int event, const std::string& file) {
  if (event < 0 || event >= SOUND_EVENT_COUNT) return;
  m_soundFiles[static_cast<std::size_t>(event)] = file;
  // In the order of the sound events, so that the event number picks the right setting.
  std::string* setting[SOUND_EVENT_COUNT] = {&CurrentSettings.aplStartWav,
                                             &CurrentSettings.aplEndWav,
                                             &CurrentSettings.programEndWav,
                                             &CurrentSettings.verifyEndWav};
  *setting[event] = file;
  SaveSoundSettings();
  EnvControl& events = Control(SoundEventList);
  if (event < static_cast<int>(events.rows.size())) {
    events.rows[static_cast<std::size_t>(event)][1] = file;
  }
}

void EnvSettingLogic::ClickSoundEvent(int row) {
  if (row < 0 || row >= SOUND_EVENT_COUNT) return;
  // Remembered for the file list, Browse and Play, which all act on the event clicked last.
  m_soundEvent = row;
  RefillSoundFileList(row);
}

void EnvSettingLogic::SelectSoundFile(int item) {
  EnvControl& list = Control(SoundFileList);
  if (item < 0 || item >= static_cast<int>(list.items.size())) return;
  // The selection is set first; SetSoundFile then stores the text for the current event and
  // updates its row.
  list.selection = item;
  SetSoundFile(m_soundEvent, list.items[static_cast<std::size_t>(item)].text);
}

// Puts the new path behind the first entry in both the history and the list shown, selects it and
// assigns it to the current event. The history is saved here, the event's setting in SetSoundFile.
void EnvSettingLogic::ChooseSoundFile(const std::string& path) {
  InsertIntoSoundHistory(path);
  EnvControl& list = Control(SoundFileList);
  const std::size_t at = std::min<std::size_t>(1, list.items.size());
  list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), {path, 0});
  list.selection = static_cast<int>(at);
  CWinKVZAppSettings::SaveSoundFileHistory(m_soundFileHistory);
  SetSoundFile(m_soundEvent, path);
}

void EnvSettingLogic::ClickPlay() {
  if (m_soundEvent < 0 || m_soundEvent >= SOUND_EVENT_COUNT) return;
  const std::string file = m_soundFiles[static_cast<std::size_t>(m_soundEvent)];
  // "NONE" means that the event has no sound, so there is nothing to play or to report.
  if (EqualsNoCase(file, "NONE")) return;
  if (!platform::FileExists(file) && m_services.showError) {
    m_services.showError(Format(" %s was not found.", {file}));
  }
  if (m_services.playSound) m_services.playSound(file);
}
