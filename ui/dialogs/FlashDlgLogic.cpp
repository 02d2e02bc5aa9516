#include "ui/dialogs/FlashDlgLogic.h"

#include "link/LinkStatus.h"
#include "link/LogMessage.h"
#include "operations/DeviceOperations.h"
#include "platform/Format.h"
#include "platform/Strings.h"
#include "settings/CurrentSettings.h"

// ---- Remembered values ----

OptionFlagRefs FlagRefsOf(FlashOptionValues& values) {
  return {&values.tReset, &values.protect, &values.checksum};
}

// ---- Blank and verify types ----

namespace {

std::string DeviceName(const CMcuInfo& info) { return info.GetDeviceName(info.selectedDevice); }

}  // namespace

std::vector<TypeEntry> BlankTypeEntries(const CMcuInfo& info) {
  const int d = info.selectedDevice;
  std::vector<TypeEntry> entries;
  if (info.CanReadBlankVerify(d)) entries.push_back({"Normal Blank", BLANK_NORMAL});
  if (info.CanBootBlank(d)) entries.push_back({"High-speed Blank", BLANK_HI_SPEED});
  if (info.CanAllBlockBlank(d)) entries.push_back({"All Block Blank", BLANK_ALL_BLOCK});
  return entries;
}

int WantedBlankType(const CMcuInfo& info) {
  if (info.hiSpeedBlank == 1 && info.allBlockBlank == 0) return BLANK_HI_SPEED;
  if (info.hiSpeedBlank == 0) return info.allBlockBlank == 1 ? BLANK_ALL_BLOCK : BLANK_NORMAL;
  return info.blankType;
}

std::vector<TypeEntry> VerifyTypeEntries(const CMcuInfo& info) {
  const int d = info.selectedDevice;
  std::vector<TypeEntry> entries;
  if (info.CanReadBlankVerify(d)) entries.push_back({"Normal Verify Check", VERIFY_NORMAL});
  if (info.CanHiSpeedVerify(d)) {
    static const char* const kTexts[] = {"Checksum Verify", "CRC sum Verify Check",
                                         "1's conmplement of sum Verify",
                                         "All Block Checksum Verify"};
    const BYTE type = info.GetHiSpeedVerifyType(d);
    if (type >= 1 && type <= 4) entries.push_back({kTexts[type - 1], VERIFY_HI_SPEED});
  }
  return entries;
}

int WantedVerifyType(const CMcuInfo& info) {
  return info.hiSpeedVerify == 1 ? VERIFY_HI_SPEED : VERIFY_NORMAL;
}

int EntryIndexOf(const std::vector<TypeEntry>& entries, int value) {
  if (entries.empty()) return -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].value == value) return static_cast<int>(i);
  }
  return 0;
}

void ChooseBlankType(CMcuInfo& info, int value) {
  info.blankType = static_cast<BYTE>(value);
  info.hiSpeedBlank = value == BLANK_HI_SPEED ? 1 : 0;
  info.allBlockBlank = value == BLANK_ALL_BLOCK ? 1 : 0;
  CurrentSettings.highSpeedBlankCheck = info.hiSpeedBlank;
  CurrentSettings.allBlockBlankCheck = info.allBlockBlank;
  SaveHiSpeedBlankSettings(info.GetMcuUnitName(), DeviceName(info));
  SaveAllBlockBlankSettings(info.GetMcuUnitName(), DeviceName(info));
}

void ChooseVerifyType(CMcuInfo& info, int value) {
  info.verifyType = static_cast<BYTE>(value);
  info.hiSpeedVerify = value == VERIFY_HI_SPEED ? 1 : 0;
  CurrentSettings.highSpeedVerifyCheck = info.hiSpeedVerify;
  SaveHiSpeedVerifySettings(info.GetMcuUnitName(), DeviceName(info));
}

bool BlankTypeListUsable(const CMcuInfo& info) {
  return info.CanBootBlank(info.selectedDevice) || info.CanAllBlockBlank(info.selectedDevice);
}

bool VerifyTypeListUsable(const CMcuInfo& info) {
  return info.GetHiSpeedVerifyType(info.selectedDevice) != 0;
}

bool BlankRangeFieldsEnabled(const CMcuInfo& info) { return info.blankType != BLANK_ALL_BLOCK; }

bool VerifyRangeFieldsEnabled(const CMcuInfo& info) {
  return !(info.verifyType == VERIFY_HI_SPEED &&
           info.GetHiSpeedVerifyType(info.selectedDevice) == 4);
}

BlankCommand NormalBlankCommand(const CMcuInfo& info) {
  const CMcuDevice device = info.GetDevice(info.selectedDevice);
  BlankCommand command;
  if (info.hiSpeedBlank == 1 && info.allBlockBlank == 0) {
    if (device.bootBlankExt == 1) command.operation = kOpBlankHiSpeed;
  } else if (info.hiSpeedBlank == 0 && info.allBlockBlank == 1) {
    if (device.allBlockBlankExt == 1) command.operation = kOpBlankAllBlock;
    command.allBlocks = true;
  }
  command.code = static_cast<BYTE>(command.operation & 0xFF);
  return command;
}

// ---- Verify and Program options ----

OptionSetup OptionSetupFor(const CMcuInfo& info) {
  const int d = info.selectedDevice;
  OptionSetup setup;
  setup.tResetEnabled = info.HasTResetOutput(d);
  setup.protectEnabled = info.romProtectType != 0 || info.HasProtectBitWrite(d);
  setup.checksumEnabled = info.CanChecksumProgram(d);
  return setup;
}

CommandParams FlashCommandBlock(WORD code, DWORD start, DWORD end, int area,
                                const OptionFlags* flags) {
  CommandParams block;
  block.command = code;
  block.rangeStart = start;
  block.rangeEnd = end;
  block.area = area;
  if (flags) {
    if (flags->tReset) block.options |= kOptionTResetHiZ;
    if (flags->protect) block.options |= kOptionReadProtectWrite;
    if (flags->checksum) block.options |= kOptionChecksumProgram;
  }
  return block;
}

// ---- Erase ----

std::vector<EraseChoice> EraseChoices(const std::vector<CEraseBlock>& blocks,
                                      const std::string& romType, int area) {
  std::vector<EraseChoice> choices;
  if (area == AREA_NORMAL && platform::EqualsNoCase(romType, "BOOT")) return choices;
  if (area == AREA_BOOT && platform::EqualsNoCase(romType, "NORMAL")) return choices;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].area == area) choices.push_back({blocks[i].eraseTypeName, static_cast<int>(i)});
  }
  return choices;
}

// ---- Block Set ----

std::vector<LockRow> LockRows(const std::vector<CLockBlock>& blocks, int area) {
  std::vector<LockRow> rows;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const CLockBlock& block = blocks[i];
    if (area != AREA_BOTH && block.area != area) continue;
    LockRow row;
    row.number = platform::Format("%d", {static_cast<int>(rows.size())});
    row.text = block.name;
    if (block.lockState == 0) row.state = " unlock";
    else if (block.lockState == 1) row.state = " lock";
    row.index = static_cast<int>(i);
    rows.push_back(row);
  }
  return rows;
}

bool ToggleWantedLock(CLockBlock& block) {
  if (block.fixed != 0) return false;
  block.lockState = block.lockState == 0 ? 1 : 0;
  return true;
}

std::string BlockSetErrorText(DWORD status, BYTE contactDefectCount) {
  std::string format;
  GetErrorMessageFormat(format, StatusClass(status));
  const DWORD value =
      HasStatusClass(status, kStatusContactDefects) ? contactDefectCount : StatusDetail(status);
  return platform::Format(format, {value});
}

// ---- ID Collation ----

bool IdCodeHexOnly(const CMcuInfo& info) {
  const BYTE mode = info.GetDumpMode(info.selectedDevice);
  return mode == 3 || mode == 4;
}

std::size_t IdCodeLimit(const CMcuInfo& info, bool hex) {
  std::size_t limit = info.GetIdCodeSize(info.selectedDevice);
  if (hex) limit *= IdCodeHexOnly(info) ? 3 : 2;
  return limit;
}
