#pragma once
// The Environment Setting dialog without its window: the state of every
// control (enabled, checked, texts, list items and selection) kept by
// control id, the dialog's members, the working copy of the device
// information, and what each event and OK do to them. The dialog's widgets
// only show this state and report the user's actions to it.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device/McuInfo.h"
#include "platform/Types.h"

// Control ids of the dialog (template 144).
namespace envctl {
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  UnitName = 1000,          // static: name of the MCU unit
  ErrorProcessList = 1024,  // combo
  SoundFileList = 1025,     // combo
  DeviceList = 1034,        // combo
  LockTypeList = 1035,      // combo
  AsyncBpsList = 1036,      // combo
  IdAscii = 1037,           // radio "ASCII"
  IdHex = 1038,             // radio "HEX"
  TVddVoltageList = 1039,   // combo
  ComPortList = 1040,       // combo
  GbdClockModeList = 1041,  // combo
  IdCode = 1042,            // edit (masked)
  SoundBrowse = 1043,       // button "Browse(&B)..."
  BaudRateList = 1044,      // combo
  IdAll00 = 1045,           // radio "All 00h"
  PlayButton = 1046,        // button with the play icon
  WorkFolder = 1047,        // edit
  IdGroup = 1048,           // group box, hidden
  EnvFileSave = 1049,       // button "Save(&V)..."
  WorkFolderBrowse = 1050,  // button "Browse(&B)..."
  IdFormatLabel = 1051,
  IdAddressLabel = 1052,
  IdCodeLabel = 1053,
  IdAddress = 1054,         // static: ID address "%08Xh"
  IdDefaultLabel = 1055,    // "Default ID Code(&U):"
  UnitNameLabel = 1056,
  DeviceLabel = 1057,
  SoundTypeLabel = 1058,    // "Sound type(&S):"
  LockTypeLabel = 1059,
  UseDeviceGroup = 1060,    // group box, hidden
  McuClockLabel = 1061,
  ClockTimingLabel = 1062,
  McuClockList = 1063,      // combo
  GbdInputClockLabel = 1064,
  GbdMainMultiplierList = 1065,        // combo
  GbdPeripheralMultiplierList = 1066,  // combo
  GbdBpsList = 1067,        // combo
  EnvFilePath = 1069,       // edit
  EnvFileLabel = 1070,      // "Store environment setting(&E):"
  IdWritingCheck = 1080,    // check box, information only
  Usb = 1087,               // radio "USB"
  Rs232c = 1088,            // radio "RS-232C"
  TVddInput = 1089,         // radio "Input"
  TVddOutput = 1090,        // radio "Output"
  IdAllFF = 1178,           // radio "All FFh"
  ClockTimingSlider = 1180, // slider 0..5
  ClockHigh = 1181,         // radio "High"
  ClockLow = 1182,          // radio "Low"
  ClockSyncGroup = 1183,    // group box
  ClockTimingText = 1184,   // static: speed of the slider position
  HiddenGroup = 1185,       // group box, hidden
  GbdExternal = 1186,       // radio "External"
  GbdInternal = 1187,       // radio "Internal"
  GbdMhzLabel = 1188,
  GbdDotLabel = 1189,
  GbdMaxLabel = 1190,       // "(MAX:327.67MHz)"
  PageTabs = 1192,          // tab control
  InterfaceLabel = 1193,
  ComPortLabel = 1194,
  BaudRateLabel = 1195,
  AsyncGroup = 1196,        // group box
  AsyncBpsLabel = 1197,
  TVddLabel = 1199,
  ErrorProcessLabel = 1200, // "Error processing(&E):"
  SoundEventList = 1202,    // list view, two columns
  TVddNote = 1203,          // "*The current value which can be supplied is a maximum of 50mA."
  TVddVoltageLabel = 1204,
  WorkFolderLabel = 1205,   // "Work folder(&W):"
  GbdGroup = 1206,          // group box
  GbdClockTypeLabel = 1207,
  GbdClockModeLabel = 1208,
  GbdMainMultiplierLabel = 1209,
  GbdPeripheralMultiplierLabel = 1210,
  GbdBpsLabel = 1211,
  IdAutoCheck = 1215,       // check box "ID collation check is automated"
  ProtectAll = 1217,        // radio "All"
  ProtectBlock = 1218,      // radio "Block"
  ProtectAreaList = 1219,   // list view, two columns
  ProtectStatusList = 1221, // combo
  ProtectModeLabel = 1222,
  ProtectStatusLabel = 1223,
  GbdInputClockMhz = 1282,      // edit, decimal, at most 3 characters
  GbdInputClockFraction = 1283, // edit, decimal, at most 2 characters
};
}  // namespace envctl

// Pages of the tab control, in tab order.
enum EnvPage : int {
  PAGE_USE_DEVICE = 0,
  PAGE_MCU_VOLTAGE = 1,
  PAGE_MCU_COMM = 2,
  PAGE_HOST_COMM = 3,
  PAGE_ID = 4,
  PAGE_ROM_PROTECT = 5,
  PAGE_SCRIPT = 6,
  PAGE_SOUND = 7,
  PAGE_COUNT = 8,
};
extern const char* const kEnvPageTitles[PAGE_COUNT];

// Sound events, in list order.
enum SoundEvent : int {
  SOUND_APL_START = 0,
  SOUND_APL_END = 1,
  SOUND_PROGRAM_END = 2,
  SOUND_VERIFY_END = 3,
  SOUND_EVENT_COUNT = 4,
};
extern const char* const kSoundEventTexts[SOUND_EVENT_COUNT];

// Accessors of the settings in force (each a copy).
std::string GetEnvUnitName();
std::string GetEnvDeviceName();
std::string GetEnvIdCode();
std::string GetEnvWorkFolder();
std::string GetStartSoundFile();
std::string GetEndSoundFile();
std::string GetProgramOkSoundFile();
std::string GetVerifyOkSoundFile();

struct EnvListItem {
  std::string text;
  int value = 0;
  bool operator==(const EnvListItem&) const = default;
};

// The state of one control.
struct EnvControl {
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  std::string text;                         // edits and statics
  std::vector<EnvListItem> items;           // combo boxes
  int selection = -1;                       // combo boxes: item index, -1 none
  std::vector<std::array<std::string, 2>> rows;  // list views: two columns
  int position = 0;                         // slider
  int minimum = 0;
  int maximum = 0;
};

// What the dialog needs from outside its own state.
struct EnvSettingServices {
  std::function<void()> beep;
  // A box under "Error:".
  std::function<void(const std::string& text)> showError;
  // Trial play of a sound file (asynchronous, no default sound).
  std::function<void(const std::string& path)> playSound;
};

// Which characters the ID code edit takes.
enum class IdCodeChars { kAscii, kHex };

class EnvSettingLogic {
 public:
  // The working copy is a copy of `info`; all members start empty or 0.
  explicit EnvSettingLogic(const CMcuInfo& info, EnvSettingServices services = {});

  // Start-up of the dialog with the interface open or closed.
  void Init(bool portOpen);
  // The page that becomes the current one (lists of some pages refresh).
  void ShowPage(int page);
  int CurrentPage() const { return m_page; }
  // OK: stores the settings (and saves them when the interface is open)
  // and writes the environment file when a path is given.
  void Ok(bool portOpen);

  // ---- events of the controls ----
  void SelectDevice(int item);
  void SelectLockType(int item);
  void SelectMcuClock(int item);
  void ClickTVddInput();
  void ClickTVddOutput();
  void SelectTVddVoltage(int item);
  // Any change of the slider's position (mouse, keys, wheel): a position
  // above the device's maximum goes back to it. Returns the position the
  // slider must show.
  int MoveClockTimingSlider(int position);
  void ClickClockHigh();
  void ClickClockLow();
  void SelectAsyncBps(int item);
  void SelectGbdBps(int item);
  void ClickGbdExternal();
  void ClickGbdInternal();
  void SelectGbdClockMode(int item);
  void SelectGbdMainMultiplier(int item);
  void SelectGbdPeripheralMultiplier(int item);
  // The texts of the two input-clock fields after the user changed one.
  void EditInputClock(const std::string& mhz, const std::string& fraction);

  void ClickUsb();
  void ClickRs232c();
  void SelectComPort(int item);
  void SelectBaudRate(int item);
  void ClickIdAscii();
  void ClickIdHex();
  void ClickIdAll00();
  void ClickIdAllFF();
  void ClickIdAutoCheck(bool checked);
  void EditIdCode(const std::string& text);
  void ClickProtectAll();
  void ClickProtectBlock();
  // A click on row `row` of the protect area list (-1 beside the rows).
  void ClickProtectRow(int row);
  void SelectProtectStatus(int item);

  void SelectErrorProcess(int item);
  // A file chosen in the work folder browser: its folder becomes the work
  // folder.
  void ChooseWorkFolderFile(const std::string& path);
  void EditWorkFolder(const std::string& text);
  void ClickSoundEvent(int row);
  void SelectSoundFile(int item);
  void ChooseSoundFile(const std::string& path);
  void ClickPlay();
  void EditEnvFilePath(const std::string& text);

  // ---- state ----
  EnvControl& Control(int id) { return m_controls[id]; }
  const EnvControl& Control(int id) const;
  const std::map<int, EnvControl>& Controls() const { return m_controls; }
  IdCodeChars GetIdCodeChars() const { return m_idCodeChars; }
  // Where the caret of the ID code edit goes after a refused character, -1
  // when it stays.
  int IdCodeCaret() const { return m_idCodeCaret; }

  // The working device information (what the caller takes back after OK).
  CMcuInfo& WorkingInfo() { return m_info; }
  const CMcuInfo& WorkingInfo() const { return m_info; }
  CMcuInfo GetWorkingMcuInfo() const { return CMcuInfo(m_info); }

  // Writes the environment file from the working copy. FALSE for an empty
  // path (silently) and after a file error (shown under "Error:").
  [[nodiscard]] bool WriteEnvironmentFile(const std::string& path);

  // Members of the dialog.
  std::string m_unitName;
  int m_writingCheck = 0;
  std::string m_idCode;
  std::string m_envFilePath;
  std::string m_clockTimingText;
  int m_idAutoCheck = 0;
  std::string m_workFolder;
  std::string m_inputClockFraction;
  std::string m_inputClockMhz;
  int m_baudRate = 0;
  int m_comPort = 0;
  DWORD m_romProtectStatus = 0;
  BYTE m_protectRowSelection = 0;
  int m_soundEvent = 0;
  std::vector<std::string> m_soundFileHistory;
  std::array<std::string, SOUND_EVENT_COUNT> m_soundFiles;

 private:
  void EnableControls(std::initializer_list<int> ids, bool enable);
  void SetRadio(int on, int off);
  int ItemValue(int id) const;
  void SelectValue(int id, int value);  // the first item of that value, else none
  void SelectValueOrFirst(int id, int value);
  void FillBpsList(int id, int maxCode, bool gbd);

  void FillHostPage();
  void FillScriptPage();
  void FillDeviceList();
  // The parts of the Use Device page that follow the selected device.
  void FillLockTypeAndMcuClock(int d);
  void FillClockSyncGroup(int d, const std::string& unit, const std::string& name);
  void FillAsyncGroup(int d, const std::string& unit, const std::string& name);
  void FillGbdGroup(int d, const std::string& unit, const std::string& name);
  void FillGbdBps(int d);
  void FillGbdClockType(int d);
  void FillGbdClockModes(int d);
  void FillGbdInputClock();
  void FillGbdMultipliers(int d);
  void FillTVddGroup(int d, const std::string& unit, const std::string& name);
  void SetTVddType(int type);
  void ShowTVddNote();
  void SetClockText(int position);
  void SetInputClock(int value);
  void FillMultiplierList(int id, const std::string& text, BYTE current);
  void FillIdPage(int device, const std::string& unit, const std::string& name);
  void CheckIdCode();
  void FillRomProtect(int device, const std::string& name);
  void ShowRomProtectPage();
  void RefillProtectList();
  void RefillProtectStatusList();
  void EnableProtectDetails();
  void ShowSoundPage();
  void RefillSoundFileList(int event);
  void SetSoundFile(int event, const std::string& file);
  void InsertIntoSoundHistory(const std::string& file);
  void StoreScriptSettings();

  CMcuInfo m_info;
  EnvSettingServices m_services;
  std::map<int, EnvControl> m_controls;
  int m_page = PAGE_USE_DEVICE;
  IdCodeChars m_idCodeChars = IdCodeChars::kHex;
  int m_idCodeCaret = -1;
};

// Control groups that are enabled and disabled as a whole.
extern const std::vector<int> kUseDeviceGroup;
extern const std::vector<int> kTVddGroup;
extern const std::vector<int> kClockSyncGroup;
extern const std::vector<int> kAsyncGroup;
extern const std::vector<int> kGbdGroup;
extern const std::vector<int> kIdGroup;
extern const std::vector<int> kRomProtectGroup;
extern const std::vector<int> kEnvFileRow;
// The controls of each page, in the order they are placed.
extern const std::vector<int> kPageControls[PAGE_COUNT];
