#include "ui/CommandTable.h"

#include <string>

#include "ui/CommandIds.h"

namespace {

// The values of the rules' words.
struct RuleValues {
  bool io = false;
  bool en = false;
  bool entry = false;
  bool idp = false;
  bool needsEntry = false;
  int device = 0;
};

RuleValues ValuesOf(const CommandState& s) {
  RuleValues v;
  v.io = s.portOpen;
  if (!s.info) return v;
  v.en = s.info->settingDone != 0;
  v.entry = s.info->deviceEntryOn == 1;
  v.idp = s.info->idCheckNeeded != 0;
  v.device = s.info->selectedDevice;
  v.needsEntry = s.info->CanDeviceEntry(v.device);
  return v;
}

CommandUiState Enabled(bool enabled, bool checked = false) { return {enabled, checked}; }

// Rule D(cap).
bool DeviceRule(const RuleValues& v, bool capability) {
  if (v.needsEntry) return v.io && capability && v.en && v.entry && !v.idp;
  return v.io && capability && v.en;
}

CommandUiState Always(const CommandState&) { return Enabled(true); }
CommandUiState PortOpen(const CommandState& s) { return Enabled(s.portOpen); }

// A device command whose capability comes from one accessor.
template <bool (CMcuInfo::*Capability)(int) const>
CommandUiState DeviceCommand(const CommandState& s) {
  if (!s.info) return {};
  const RuleValues v = ValuesOf(s);
  return Enabled(DeviceRule(v, (s.info->*Capability)(v.device)));
}

CommandUiState DeviceMacro(const CommandState& s) {
  if (!s.info) return {};
  return Enabled(DeviceRule(ValuesOf(s), true));
}

CommandUiState Blank(const CommandState& s) {
  if (!s.info) return {};
  const RuleValues v = ValuesOf(s);
  const CMcuInfo& i = *s.info;
  bool capability = i.CanReadBlankVerify(v.device);
  if (v.needsEntry) capability = capability || i.CanBootBlank(v.device) || i.CanAllBlockBlank(v.device);
  return Enabled(DeviceRule(v, capability));
}

CommandUiState Verify(const CommandState& s) {
  if (!s.info) return {};
  const RuleValues v = ValuesOf(s);
  const CMcuInfo& i = *s.info;
  bool capability = i.CanReadBlankVerify(v.device);
  if (v.needsEntry) capability = capability || i.CanHiSpeedVerify(v.device);
  return Enabled(DeviceRule(v, capability));
}

CommandUiState RamExchange(const CommandState& s) {
  return Enabled(s.info && s.info->CanRamExchange(s.info->selectedDevice));
}

CommandUiState HighSpeedBlank(const CommandState& s) {
  if (!s.info) return {};
  const CMcuInfo& i = *s.info;
  const int d = i.selectedDevice;
  const bool boot = i.CanBootBlank(d), all = i.CanAllBlockBlank(d), normal = i.CanReadBlankVerify(d);
  const bool checked = !boot ? false : (normal || all) ? i.hiSpeedBlank != 0 : true;
  return Enabled(s.portOpen && boot && (all || normal), checked);
}

CommandUiState AllBlockBlank(const CommandState& s) {
  if (!s.info) return {};
  const CMcuInfo& i = *s.info;
  const int d = i.selectedDevice;
  const bool boot = i.CanBootBlank(d), all = i.CanAllBlockBlank(d), normal = i.CanReadBlankVerify(d);
  const bool checked = !all ? false : (normal || boot) ? i.allBlockBlank != 0 : true;
  return Enabled(s.portOpen && all && (boot || normal), checked);
}

CommandUiState HighSpeedVerify(const CommandState& s) {
  if (!s.info) return {};
  const CMcuInfo& i = *s.info;
  const int d = i.selectedDevice;
  const bool fast = i.CanHiSpeedVerify(d), normal = i.CanReadBlankVerify(d);
  const bool checked = !fast ? false : normal ? i.hiSpeedVerify != 0 : true;
  return Enabled(s.portOpen && normal && fast, checked);
}

CommandUiState ChecksumsCompounded(const CommandState& s) {
  if (!s.info) return {};
  return Enabled(s.portOpen && s.info->CanCompoundChecksums(s.info->selectedDevice),
                 s.info->checksumCompound != 0);
}

CommandUiState InputParameterSave(const CommandState& s) {
  return Enabled(s.portOpen, s.info && s.info->inputParamSave != 0);
}

CommandUiState DwordChecksumView(const CommandState& s) {
  if (!s.info) return {};
  const BYTE mode = s.info->GetDumpMode(s.info->selectedDevice);
  if (mode == 3 || mode == 4) return {};
  return Enabled(true, s.info->dwordChecksum != 0);
}

CommandUiState DeviceEntryOn(const CommandState& s) {
  if (!s.info) return {};
  const RuleValues v = ValuesOf(s);
  return Enabled(v.needsEntry && !v.entry);
}

CommandUiState DeviceEntryOff(const CommandState& s) {
  if (!s.info) return {};
  const RuleValues v = ValuesOf(s);
  return Enabled(v.needsEntry && v.entry);
}

CommandUiState IdCollation(const CommandState& s) {
  if (!s.info) return {};
  const RuleValues v = ValuesOf(s);
  return Enabled(v.io && s.info->HasIdCode(v.device) && v.en && v.needsEntry && v.entry && v.idp);
}

CommandUiState DumpWindow(const CommandState& s) { return Enabled(true, s.dumpWindowOpen); }

const std::vector<CommandInfo> kCommands = {
    {ID_DOWNLOAD, "Download(&D)...\tCtrl+D", "Ctrl+D", ID_TB_DOWNLOAD, PortOpen, nullptr, false},
    {ID_UPLOAD, "Upload(&U)...\tCtrl+U", "Ctrl+U", ID_TB_UPLOAD, PortOpen, nullptr, false},
    {ID_RAM_CHECKSUM, "Check Sum(&S)...\tCtrl+K", "Ctrl+K", ID_TB_RAM_CHECKSUM, PortOpen, Always, false},
    {ID_RAM_FILL, "Fill(&F)...\tCtrl+L", "Ctrl+L", ID_TB_RAM_FILL, PortOpen, Always, false},
    {ID_RAM_MOVE, "Move(&M)...\tCtrl+M", "Ctrl+M", ID_TB_RAM_MOVE, PortOpen, Always, false},
    {ID_RAM_COPY, "RAM Copy", "", ID_TB_RAM_COPY, PortOpen, Always, false},
    {ID_RAM_CLEAR, "RAM Clear(&O)...\tCtrl+Alt+O", "Ctrl+Alt+O", ID_TB_RAM_CLEAR, PortOpen, Always, false},
    {ID_RAM_EXCHANGE, "Ram Exchange(&X)...\tCtrl+G", "Ctrl+G", ID_TB_RAM_EXCHANGE, RamExchange, nullptr, false},
    {ID_RAM_FIND, "RAM Find", "", ID_TB_RAM_FIND, PortOpen, Always, false},
    {ID_ERASE, "Erase(&E)...\tCtrl+E", "Ctrl+E", ID_TB_ERASE, DeviceCommand<&CMcuInfo::CanErase>, nullptr, false},
    {ID_BLANK, "Blank(&B)...\tCtrl+B", "Ctrl+B", ID_TB_BLANK, Blank, nullptr, false},
    {ID_READ, "Read(&R)...\tCtrl+R", "Ctrl+R", ID_TB_READ, DeviceCommand<&CMcuInfo::CanReadBlankVerify>, nullptr, false},
    {ID_PROGRAM, "Program(&P)...\tCtrl+P", "Ctrl+P", ID_TB_PROGRAM, DeviceCommand<&CMcuInfo::CanProgram>, nullptr, false},
    {ID_VERIFY, "Verify(&V)...\tCtrl+A", "Ctrl+A", ID_TB_VERIFY, Verify, nullptr, false},
    {ID_DEVICE_MACRO, "Device Macro(&D)...\tCtrl+0", "Ctrl+0", ID_TB_DEVICE_MACRO, DeviceMacro, nullptr, false},
    {ID_BLOCK_SET, "Block Set(&L)...\tCtrl+T", "Ctrl+T", ID_TB_BLOCK_SET, DeviceCommand<&CMcuInfo::CanBlockSet>, nullptr, false},
    {ID_BOOT_READ, "Boot Read(&Y)...\tCtrl+Y", "Ctrl+Y", ID_TB_BOOT_READ, DeviceCommand<&CMcuInfo::CanBootRead>, nullptr, false},
    {ID_BP_SET, "BP Set(&T)", "", 0, DeviceCommand<&CMcuInfo::CanBpSet>, nullptr, false},
    {ID_SUM_READ, "Sum Read(&N)", "", 0, DeviceCommand<&CMcuInfo::CanBootSumRead>, nullptr, false},
    {ID_CRC_SUM_READ, "CRC sum Read(&S)", "", 0, DeviceCommand<&CMcuInfo::CanCrcSumRead>, nullptr, false},
    {ID_CHECKSUM_READ, "Check sum Read(&C)", "", 0, DeviceCommand<&CMcuInfo::CanCheckSumRead>, nullptr, false},
    {ID_CHECKSUM_PROGRAM, "Check sum Program(&H)", "", 0, DeviceCommand<&CMcuInfo::CanChecksumProgram>, nullptr, false},
    {ID_HIGH_SPEED_BLANK, "High-speed blank check is performed.(&N)", "", 0, HighSpeedBlank, nullptr, true},
    {ID_ALL_BLOCK_BLANK, "All Block blank check is performed.(&M)", "", 0, AllBlockBlank, nullptr, true},
    {ID_HIGH_SPEED_VERIFY, "High-speed verify check is performed.(&I)", "", 0, HighSpeedVerify, nullptr, true},
    {ID_CHECKSUMS_COMPOUNDED, "Two or more checksums are compounded.(&W)", "", 0, ChecksumsCompounded, nullptr, true},
    {ID_INPUT_PARAMETER_SAVE, "Input parameter is always saved.", "", 0, InputParameterSave, nullptr, true},
    {ID_DWORD_CHECKSUM_VIEW, "Dword Check Sum View(&D)", "", 0, DwordChecksumView, nullptr, true},
    {ID_ENVIRONMENT, "Environment setting(&I)...", "Ctrl+Shift+E", ID_TB_ENVIRONMENT, Always, nullptr, false},
    {ID_OFFSET, "Offset setting(&O)...", "Ctrl+Shift+O", ID_TB_OFFSET, Always, nullptr, false},
    {ID_DEVICE_ENTRY_ON, "Device Entry On(&C)...\tCtrl+Shift+C", "Ctrl+Shift+C", ID_TB_DEVICE_ENTRY_ON, DeviceEntryOn, nullptr, false},
    {ID_DEVICE_ENTRY_OFF, "Device Entry Off(&D)...\tCtrl+Shift+D", "Ctrl+Shift+D", ID_TB_DEVICE_ENTRY_OFF, DeviceEntryOff, nullptr, false},
    {ID_ID_COLLATION, "ID Collation(&I)...\tCtrl+Shift+I", "Ctrl+Shift+I", ID_TB_ID_COLLATION, IdCollation, nullptr, false},
    {ID_DEVICE_STATUS_WINDOW, "Device Status Window(&S)", "", 0, Always, nullptr, false},
    {ID_COM_STATUS_WINDOW, "Com. I/F Status Window(&R)", "", 0, Always, nullptr, false},
    {ID_COMMAND_COUNT_WINDOW, "Command Count Window(&O)", "", 0, Always, nullptr, false},
    {ID_DUMP_WINDOW, "Dump Window(&D)\tCtrl+W", "Ctrl+W", ID_TB_DUMP_WINDOW, DumpWindow, Always, true},
    {ID_SCRIPT_WINDOW, "Script Window(&W)", "", ID_TB_SCRIPT_WINDOW, Always, nullptr, false},
    {ID_LOG_WINDOW, "Log Window(&L)", "", ID_TB_LOG_WINDOW, Always, nullptr, false},
    {ID_APP_ABOUT, "About(&A)...", "", 0, Always, nullptr, false},
    {ID_APP_EXIT, "Exit(&X)", "", 0, Always, nullptr, false},
};

}  // namespace

const std::vector<CommandInfo>& CommandTable() { return kCommands; }

const CommandInfo* FindCommand(DWORD id) {
  if (id == 0) return nullptr;
  for (const CommandInfo& c : kCommands) {
    if (c.id == id || c.twin == id) return &c;
  }
  return nullptr;
}

DWORD HandlerIdOf(DWORD id) {
  const CommandInfo* c = FindCommand(id);
  return c ? c->id : 0;
}

CommandUiState EvaluateCommand(DWORD id, const CommandState& state) {
  const CommandInfo* c = FindCommand(id);
  if (!c) return {};
  if (c->id != id && c->twinRule) return c->twinRule(state);
  return c->rule(state);
}

bool IsViewOwnedCommand(DWORD id) {
  switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_PRINT_SETUP:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_DUMP_START_ADDRESS:
      return true;
    default:
      return false;
  }
}

const std::vector<MenuPopup>& MainMenu() {
  static const std::vector<MenuPopup> menu = {
      {"File(&F)", {ID_DOWNLOAD, ID_UPLOAD, 0, ID_APP_EXIT}},
      {"RAM(&R)",
       {ID_RAM_CHECKSUM, ID_RAM_FILL, ID_RAM_MOVE, ID_RAM_COPY, ID_RAM_CLEAR, ID_RAM_EXCHANGE,
        ID_RAM_FIND}},
      {"Device(&D)",
       {ID_ERASE, ID_BLANK, ID_READ, ID_PROGRAM, ID_VERIFY, 0, ID_DEVICE_MACRO, 0, ID_BLOCK_SET,
        ID_BOOT_READ, ID_BP_SET, ID_SUM_READ, ID_CRC_SUM_READ, ID_CHECKSUM_READ,
        ID_CHECKSUM_PROGRAM, 0, ID_DEVICE_ENTRY_ON, ID_DEVICE_ENTRY_OFF, ID_ID_COLLATION}},
      {"Option(&O)",
       {ID_ENVIRONMENT, ID_OFFSET, 0, ID_HIGH_SPEED_BLANK, ID_ALL_BLOCK_BLANK,
        ID_HIGH_SPEED_VERIFY, ID_CHECKSUMS_COMPOUNDED, ID_INPUT_PARAMETER_SAVE,
        ID_DWORD_CHECKSUM_VIEW}},
      {"Window(&W)",
       {ID_DEVICE_STATUS_WINDOW, ID_COM_STATUS_WINDOW, ID_COMMAND_COUNT_WINDOW, ID_DUMP_WINDOW,
        ID_SCRIPT_WINDOW, ID_LOG_WINDOW}},
      {"Help(&H)", {ID_APP_ABOUT}},
  };
  return menu;
}

const std::vector<DWORD>& MainToolbar() {
  static const std::vector<DWORD> buttons = {
      ID_TB_DOWNLOAD, ID_TB_UPLOAD, 0, ID_TB_ENVIRONMENT, ID_TB_OFFSET, ID_TB_DEVICE_ENTRY_ON,
      ID_TB_DEVICE_ENTRY_OFF, ID_TB_ID_COLLATION, 0, ID_TB_RAM_CHECKSUM, ID_TB_RAM_FILL,
      ID_TB_RAM_CLEAR, ID_TB_RAM_EXCHANGE, ID_TB_RAM_MOVE, ID_TB_RAM_COPY, ID_TB_RAM_FIND, 0,
      ID_TB_ERASE, ID_TB_PROGRAM, ID_TB_BLOCK_SET, 0, ID_TB_BLANK, ID_TB_READ, ID_TB_VERIFY, 0,
      ID_TB_DEVICE_MACRO, ID_TB_BOOT_READ, 0, ID_TB_DUMP_WINDOW, ID_TB_SCRIPT_WINDOW,
      ID_TB_LOG_WINDOW, 0, ID_APP_ABOUT};
  return buttons;
}

std::string ToolTipOf(DWORD id) {
  const CommandInfo* c = FindCommand(id);
  if (!c) return {};
  std::string text = c->menuText;
  text = text.substr(0, text.find('\t'));
  const std::size_t mnemonic = text.find("(&");
  if (mnemonic != std::string::npos && text.find(')', mnemonic) != std::string::npos)
    text.erase(mnemonic, text.find(')', mnemonic) - mnemonic + 1);
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}
