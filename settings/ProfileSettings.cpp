#include "settings/ProfileSettings.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "settings/SettingsConstants.h"

namespace {

// ---------------------------------------------------------------------------
// The keys of the profile: exact text, default, and for hexadecimal keys the
// written form and the width kept on reading.

struct TextKey {
  const char* name;
  const char* defaultText;
};

struct IntKey {
  const char* name;
  int defaultValue;
};

struct HexKey {
  const char* name;
  const char* defaultText;
  const char* format;
  DWORD mask;
};

constexpr char kNone[] = "NONE";

// Fixed sections.
constexpr char kComIfSection[] = "COM I/F";
constexpr char kScriptSection[] = "Script Setting";
constexpr char kAuxSection[] = "Device Command Aux.";
constexpr char kSoundSection[] = "Sound Setting";
constexpr char kFirmwareSection[] = "F/W Prog";
constexpr char kDownloadHistSection[] = "DownLoad Hist";
constexpr char kUploadHistSection[] = "UpLoad Hist";
constexpr char kSoundHistSection[] = "Sound File Hist";
constexpr char kResumeSection[] = "Resume";

// Unit section.
constexpr TextKey kDeviceType{"Device Type", kNone};
constexpr IntKey kClockTiming{"Clock Timing", 0};
constexpr IntKey kLockType{"Lock Type", 0};
constexpr IntKey kMcuClock{"Mcu Clock", 0};

// Device section: target voltage and clocks.
constexpr IntKey kTVddInOutputType{"T_VDD In/Output Type", 0};
constexpr IntKey kTVddVoltage{"T_VDD Voltage", 0};
constexpr IntKey kClockTimingBps{"Clock Timing Bps", kDefaultClockTimingBps};
constexpr IntKey kClockTimingHL{"Clock Timing H/L", 0};
constexpr IntKey kUartBps{"Uart Bps", kDefaultUartBps};

// Device section: generic boot device.
constexpr IntKey kGBDClockMode{"GBD Clock Mode", 0};
constexpr HexKey kGBDUartBps{"GBD Uart Bps", kNone, "%04X", 0xFFFFu};
constexpr IntKey kGBDClockType{"GBD Clock Type", 0};
constexpr IntKey kGBDInputClock{"GBD Input Clock", 0};
constexpr HexKey kGBDMultiplierNumber{"GBD Multiplier Number", kNone, "%01X", 0xFFu};
constexpr HexKey kGBDMainMultiplier{"GBD Main Multiplier", kNone, "%01X", 0xFFu};
constexpr HexKey kGBDPeripheralMultiplier{"GBD Peripheral Multiplier", kNone, "%01X", 0xFFu};

// Device section: ID collation and ROM protection.
constexpr TextKey kIDStartAddr{"ID Start Addr", kNone};
constexpr IntKey kIDInputFormat{"ID Input Format", kDefaultIdInputFormat};
constexpr IntKey kDefaultIDCode{"Default ID Code", 0};
constexpr IntKey kIDAutoCheck{"ID Auto check", 0};
constexpr IntKey kROMProtectType{"ROM Protect type", 0};
constexpr HexKey kROMProtectStatus{"ROM Protect status", "00000000", "%08X", 0xFFFFFFFFu};

// Device section: RAM and MCU offsets.
constexpr TextKey kRamBaseAddr1{"Ram Base Addr1", kNone};
constexpr TextKey kRamBaseAddr2{"Ram Base Addr2", kNone};
constexpr TextKey kRamOffsetAddr1{"Ram Offset Addr1", kNone};
constexpr TextKey kRamOffsetAddr2{"Ram Offset Addr2", kNone};
constexpr IntKey kOffsetDumpView{"Offset Dump Vew", 0};
constexpr TextKey kMcuBaseAddr1{"Mcu Base Addr1", kNone};
constexpr TextKey kMcuBaseAddr2{"Mcu Base Addr2", kNone};
constexpr TextKey kMcuOffsetAddr1{"Mcu Offset Addr1", kNone};
constexpr TextKey kMcuOffsetAddr2{"Mcu Offset Addr2", kNone};

// Device section: saved command ranges and their flags.
constexpr TextKey kNormalBlankAddr{"NORMAL Blank Addr", kNone};
constexpr TextKey kBootBlankAddr{"BOOT Blank Addr", kNone};
constexpr TextKey kNormalReadAddr{"NORMAL Read Addr", kNone};
constexpr TextKey kBootReadAddr{"BOOT\tRead Addr", kNone};
constexpr TextKey kNormalVerifyAddr{"NORMAL Verify Addr", kNone};
constexpr TextKey kBootVerifyAddr{"BOOT\tVerify Addr", kNone};
constexpr IntKey kVerifyTResetOutput{"Verify T_Reset Output", 0};
constexpr TextKey kNormalProgramAddr{"NORMAL Program Addr", kNone};
constexpr TextKey kBootProgramAddr{"BOOT\tProgram Addr", kNone};
constexpr IntKey kProgramTResetOutput{"Program T_Reset Output", 0};
constexpr TextKey kNormalMacroAddr{"NORMAL Macro Addr", kNone};
constexpr TextKey kBootMacroAddr{"BOOT\tMacro Addr", kNone};
constexpr IntKey kMacroTResetOutput{"Macro T_Reset Output", 0};
constexpr IntKey kMacroMemoryCountUse{"Macro Memory count use", 0};
constexpr TextKey kBootReadComAddr{"BOOT\tRead Com Addr", kNone};
constexpr TextKey kChecksumProgramAddr{"Checksum Program Addr", kNone};

// Device section: memory counter.
constexpr IntKey kMemoryCountDataLength{"Memory count data length", kDefaultMemoryCountDataLength};
constexpr IntKey kMemoryCountMethod{"Memory count method", kDefaultMemoryCountMethod};
constexpr TextKey kMemoryCountDataD31_24{"Memory count data(D31-24)", "00000000-00"};
constexpr TextKey kMemoryCountDataD23_16{"Memory count data(D23-16)", "00000001-00"};
constexpr TextKey kMemoryCountDataD15_8{"Memory count data(D15-8)", "00000002-00"};
constexpr TextKey kMemoryCountDataD7_0{"Memory count data(D7-0)", "00000003-00"};

// Device section: command options.
constexpr IntKey kHighSpeedBlankCheck{"High speed Blank check", 0};
constexpr IntKey kHighSpeedVerifyCheck{"High speed Verify check", 0};
constexpr IntKey kAllBlockBlankCheck{"All Block Blank check", 0};
constexpr IntKey kDwordCheckSum{"Dword Check Sum", 0};
constexpr IntKey kChecksumCompType{"Checksum Comp.type", 0};

// Device section: command counters, "<command word><suffix>".
constexpr char kEraseWord[] = "Erase";
constexpr char kReadWord[] = "Read";
constexpr char kBlankWord[] = "Blank";
constexpr char kProgramWord[] = "Program";
constexpr char kVerifyWord[] = "Verify";
constexpr std::array<const char*, 6> kCountSuffixes{
    " Count", " Normal Count", " Error Count", " Total Count", " Total Normal Count",
    " Total Error Count"};
constexpr char kCountDefault[] = "00000000";

// Fixed sections.
constexpr TextKey kIfType{"I/F Type", kNone};
constexpr IntKey kComPort{"Com Port", kDefaultComPort};
constexpr IntKey kBaudRate{"Baud Rate", kDefaultBaudRate};
constexpr TextKey kWorkFolder{"Work folder", kNone};
constexpr IntKey kErrorProcess{"Error Process", 0};
constexpr IntKey kInputParameterSave{"Input Parameter Save", 0};
constexpr TextKey kAplStartWav{"Apl Start Wav", kNone};
constexpr TextKey kAplEndWav{"Apl End Wav", kNone};
constexpr TextKey kProgramEndWav{"Program End Wav", kNone};
constexpr TextKey kVerifyEndWav{"Verify End Wav", kNone};
constexpr char kFwFileMTime[] = "F/W File MTime";
constexpr char kSystemFileMTime[] = "System File MTime";

// "Resume".
constexpr char kResumeMenuId[] = "ResumeMenuID";
constexpr char kFont[] = "Font";
constexpr char kFontDefault[] = "FixedSys,-14,400,0,11";
constexpr char kPlacementFormat[] = "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d";

// ---------------------------------------------------------------------------
// Profile access. The file is looked up at every call.

std::string& ReadText(std::string& out, const std::string& section, const TextKey& key) {
  out = platform::GetProfileString(section, key.name, key.defaultText, platform::ProfilePath());
  return out;
}

bool WriteText(const std::string& section, const char* key, const std::string& value) {
  return platform::WriteProfileString(section, key, value, platform::ProfilePath());
}

int ReadInt(const std::string& section, const IntKey& key) {
  return platform::GetProfileInt(section, key.name, key.defaultValue, platform::ProfilePath());
}

bool WriteInt(const std::string& section, const IntKey& key, int value) {
  return platform::WriteProfileInt(section, key.name, value, platform::ProfilePath());
}

DWORD ReadHex(const std::string& section, const HexKey& key) {
  std::string text =
      platform::GetProfileString(section, key.name, key.defaultText, platform::ProfilePath());
  return platform::ParseHex32(text) & key.mask;
}

bool WriteHex(const std::string& section, const HexKey& key, DWORD value) {
  return WriteText(section, key.name, platform::Format(key.format, {value & key.mask}));
}

// The six counters of a record, in key order.
std::array<std::int32_t*, 6> CountFields(CommandCounts& c) {
  return {&c.executions,      &c.normal,      &c.errors,
          &c.totalExecutions, &c.totalNormal, &c.totalErrors};
}

CommandCounts ReadCounts(const std::string& section, const char* word) {
  CommandCounts counts;
  std::array<std::int32_t*, 6> fields = CountFields(counts);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string key = std::string(word) + kCountSuffixes[i];
    *fields[i] = platform::ParseInt32(
        platform::GetProfileString(section, key, kCountDefault, platform::ProfilePath()));
  }
  return counts;
}

bool WriteCounts(const std::string& section, const char* word, CommandCounts counts) {
  std::array<std::int32_t*, 6> fields = CountFields(counts);
  bool result = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string key = std::string(word) + kCountSuffixes[i];
    result = WriteText(section, key.c_str(), platform::Format("%08d", {*fields[i]}));
  }
  return result;
}

std::string HistKey(int index) { return platform::Format("%d", {index}); }

bool ReadHistEntry(const char* section, int index, std::string& value) {
  value = platform::GetProfileString(section, HistKey(index), "", platform::ProfilePath());
  return !value.empty();
}

bool WriteHistEntry(const char* section, int index, const std::string& value) {
  return WriteText(section, HistKey(index).c_str(), value);
}

// Reads up to eleven numbers of the form "%d, %d, ...": a comma must follow
// a number directly, blanks may stand before a number. Stops at the first
// text that does not fit; fields not reached keep their values.
void ScanPlacement(const std::string& text, WindowPlacement& p) {
  int* fields[11] = {&p.length,       &p.flags,        &p.showCmd,     &p.minPositionX,
                     &p.minPositionY, &p.maxPositionX, &p.maxPositionY, &p.normalLeft,
                     &p.normalRight,  &p.normalTop,    &p.normalBottom};
  std::size_t pos = 0;
  for (int i = 0; i < 11; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != ',') return;
      ++pos;
    }
    std::size_t used = 0;
    int value = platform::ParseInt32(std::string_view(text).substr(pos), &used);
    if (used == 0) return;
    *fields[i] = value;
    pos += used;
  }
}

// Face name and the first three numbers of a "Font" text; FALSE when the
// text has no comma or fewer than three numbers after the face name.
bool ParseFont(const std::string& text, std::string& face, int numbers[3]) {
  std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  face = text.substr(0, comma);
  std::size_t pos = comma + 1;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != ',') return false;
      ++pos;
    }
    std::size_t used = 0;
    numbers[i] = platform::ParseInt32(std::string_view(text).substr(pos), &used);
    if (used == 0) return false;
    pos += used;
  }
  return true;
}

std::unique_ptr<CProfileSettings>& TheStore() {
  static std::unique_ptr<CProfileSettings> store;
  return store;
}

}  // namespace

// ---------------------------------------------------------------------------

CProfileSettings::CProfileSettings(const std::string& maker)
    : makerWord(maker), profileFileName(platform::ProfilePath()) {}

CProfileSettings::~CProfileSettings() = default;

CProfileSettings& CProfileSettings::Instance(const std::string& makerWord) {
  std::unique_ptr<CProfileSettings>& store = TheStore();
  if (!store) store.reset(new CProfileSettings(makerWord));
  return *store;
}

void CProfileSettings::Release() { TheStore().reset(); }

// --- Unit section ------------------------------------------------------------

std::string& CProfileSettings::GetDeviceType(std::string& value, const std::string& section) const {
  return ReadText(value, section, kDeviceType);
}
bool CProfileSettings::WriteDeviceType(const std::string& section, const std::string& value) const {
  return WriteText(section, kDeviceType.name, value);
}
int CProfileSettings::GetClockTiming(const std::string& section) const {
  return ReadInt(section, kClockTiming);
}
bool CProfileSettings::WriteClockTiming(const std::string& section, int value) const {
  return WriteInt(section, kClockTiming, value);
}
int CProfileSettings::GetLockType(const std::string& section) const {
  return ReadInt(section, kLockType);
}
bool CProfileSettings::WriteLockType(const std::string& section, int value) const {
  return WriteInt(section, kLockType, value);
}
int CProfileSettings::GetMcuClock(const std::string& section) const {
  return ReadInt(section, kMcuClock);
}
bool CProfileSettings::WriteMcuClock(const std::string& section, int value) const {
  return WriteInt(section, kMcuClock, value);
}

// --- Device section: target voltage and clocks -------------------------------

int CProfileSettings::GetTVddInOutputType(const std::string& section) const {
  return ReadInt(section, kTVddInOutputType);
}
bool CProfileSettings::WriteTVddInOutputType(const std::string& section, int value) const {
  return WriteInt(section, kTVddInOutputType, value);
}
int CProfileSettings::GetTVddVoltage(const std::string& section) const {
  return ReadInt(section, kTVddVoltage);
}
bool CProfileSettings::WriteTVddVoltage(const std::string& section, BYTE value) const {
  return WriteInt(section, kTVddVoltage, value);
}
int CProfileSettings::GetClockTimingBps(const std::string& section) const {
  return ReadInt(section, kClockTimingBps);
}
bool CProfileSettings::WriteClockTimingBps(const std::string& section, BYTE value) const {
  return WriteInt(section, kClockTimingBps, value);
}
int CProfileSettings::GetClockTimingHL(const std::string& section) const {
  return ReadInt(section, kClockTimingHL);
}
bool CProfileSettings::WriteClockTimingHL(const std::string& section, int value) const {
  return WriteInt(section, kClockTimingHL, value);
}
int CProfileSettings::GetUartBps(const std::string& section) const {
  return ReadInt(section, kUartBps);
}
bool CProfileSettings::WriteUartBps(const std::string& section, BYTE value) const {
  return WriteInt(section, kUartBps, value);
}

// --- Device section: generic boot device -------------------------------------

int CProfileSettings::GetGBDClockMode(const std::string& section) const {
  return ReadInt(section, kGBDClockMode);
}
bool CProfileSettings::WriteGBDClockMode(const std::string& section, BYTE value) const {
  return WriteInt(section, kGBDClockMode, value);
}
WORD CProfileSettings::GetGBDUartBps(const std::string& section) const {
  return static_cast<WORD>(ReadHex(section, kGBDUartBps));
}
bool CProfileSettings::WriteGBDUartBps(const std::string& section, WORD value) const {
  return WriteHex(section, kGBDUartBps, value);
}
int CProfileSettings::GetGBDClockType(const std::string& section) const {
  return ReadInt(section, kGBDClockType);
}
bool CProfileSettings::WriteGBDClockType(const std::string& section, int value) const {
  return WriteInt(section, kGBDClockType, value);
}
int CProfileSettings::GetGBDInputClock(const std::string& section) const {
  return ReadInt(section, kGBDInputClock);
}
bool CProfileSettings::WriteGBDInputClock(const std::string& section, int value) const {
  return WriteText(section, kGBDInputClock.name, platform::Format("%05d", {value}));
}
BYTE CProfileSettings::GetGBDMultiplierNumber(const std::string& section) const {
  return static_cast<BYTE>(ReadHex(section, kGBDMultiplierNumber));
}
bool CProfileSettings::WriteGBDMultiplierNumber(const std::string& section, BYTE value) const {
  return WriteHex(section, kGBDMultiplierNumber, value);
}
BYTE CProfileSettings::GetGBDMainMultiplier(const std::string& section) const {
  return static_cast<BYTE>(ReadHex(section, kGBDMainMultiplier));
}
bool CProfileSettings::WriteGBDMainMultiplier(const std::string& section, BYTE value) const {
  return WriteHex(section, kGBDMainMultiplier, value);
}
BYTE CProfileSettings::GetGBDPeripheralMultiplier(const std::string& section) const {
  return static_cast<BYTE>(ReadHex(section, kGBDPeripheralMultiplier));
}
bool CProfileSettings::WriteGBDPeripheralMultiplier(const std::string& section, BYTE value) const {
  return WriteHex(section, kGBDPeripheralMultiplier, value);
}

// --- Device section: ID collation and ROM protection -------------------------

std::string& CProfileSettings::GetIDStartAddr(std::string& value, const std::string& section) const {
  return ReadText(value, section, kIDStartAddr);
}
bool CProfileSettings::WriteIDStartAddr(const std::string& section, const std::string& value) const {
  return WriteText(section, kIDStartAddr.name, value);
}
int CProfileSettings::GetIDInputFormat(const std::string& section) const {
  return ReadInt(section, kIDInputFormat);
}
bool CProfileSettings::WriteIDInputFormat(const std::string& section, int value) const {
  return WriteInt(section, kIDInputFormat, value);
}
int CProfileSettings::GetDefaultIDCode(const std::string& section) const {
  return ReadInt(section, kDefaultIDCode);
}
bool CProfileSettings::WriteDefaultIDCode(const std::string& section, int value) const {
  return WriteInt(section, kDefaultIDCode, value);
}
int CProfileSettings::GetIDAutoCheck(const std::string& section) const {
  return ReadInt(section, kIDAutoCheck);
}
bool CProfileSettings::WriteIDAutoCheck(const std::string& section, int value) const {
  return WriteInt(section, kIDAutoCheck, value);
}
int CProfileSettings::GetROMProtectType(const std::string& section) const {
  return ReadInt(section, kROMProtectType);
}
bool CProfileSettings::WriteROMProtectType(const std::string& section, int value) const {
  return WriteInt(section, kROMProtectType, value);
}
DWORD CProfileSettings::GetROMProtectStatus(const std::string& section) const {
  return ReadHex(section, kROMProtectStatus);
}
bool CProfileSettings::WriteROMProtectStatus(const std::string& section, DWORD value) const {
  return WriteHex(section, kROMProtectStatus, value);
}

// --- Device section: RAM and MCU offsets -------------------------------------

std::string& CProfileSettings::GetRamBaseAddr1(std::string& value, const std::string& section) const {
  return ReadText(value, section, kRamBaseAddr1);
}
bool CProfileSettings::WriteRamBaseAddr1(const std::string& section, const std::string& value) const {
  return WriteText(section, kRamBaseAddr1.name, value);
}
std::string& CProfileSettings::GetRamBaseAddr2(std::string& value, const std::string& section) const {
  return ReadText(value, section, kRamBaseAddr2);
}
bool CProfileSettings::WriteRamBaseAddr2(const std::string& section, const std::string& value) const {
  return WriteText(section, kRamBaseAddr2.name, value);
}
std::string& CProfileSettings::GetRamOffsetAddr1(std::string& value,
                                                  const std::string& section) const {
  return ReadText(value, section, kRamOffsetAddr1);
}
bool CProfileSettings::WriteRamOffsetAddr1(const std::string& section,
                                           const std::string& value) const {
  return WriteText(section, kRamOffsetAddr1.name, value);
}
std::string& CProfileSettings::GetRamOffsetAddr2(std::string& value,
                                                  const std::string& section) const {
  return ReadText(value, section, kRamOffsetAddr2);
}
bool CProfileSettings::WriteRamOffsetAddr2(const std::string& section,
                                           const std::string& value) const {
  return WriteText(section, kRamOffsetAddr2.name, value);
}
int CProfileSettings::GetOffsetDumpView(const std::string& section) const {
  return ReadInt(section, kOffsetDumpView);
}
bool CProfileSettings::WriteOffsetDumpView(const std::string& section, int value) const {
  return WriteInt(section, kOffsetDumpView, value);
}
std::string& CProfileSettings::GetMcuBaseAddr1(std::string& value, const std::string& section) const {
  return ReadText(value, section, kMcuBaseAddr1);
}
bool CProfileSettings::WriteMcuBaseAddr1(const std::string& section, const std::string& value) const {
  return WriteText(section, kMcuBaseAddr1.name, value);
}
std::string& CProfileSettings::GetMcuBaseAddr2(std::string& value, const std::string& section) const {
  return ReadText(value, section, kMcuBaseAddr2);
}
bool CProfileSettings::WriteMcuBaseAddr2(const std::string& section, const std::string& value) const {
  return WriteText(section, kMcuBaseAddr2.name, value);
}
std::string& CProfileSettings::GetMcuOffsetAddr1(std::string& value,
                                                  const std::string& section) const {
  return ReadText(value, section, kMcuOffsetAddr1);
}
bool CProfileSettings::WriteMcuOffsetAddr1(const std::string& section,
                                           const std::string& value) const {
  return WriteText(section, kMcuOffsetAddr1.name, value);
}
std::string& CProfileSettings::GetMcuOffsetAddr2(std::string& value,
                                                  const std::string& section) const {
  return ReadText(value, section, kMcuOffsetAddr2);
}
bool CProfileSettings::WriteMcuOffsetAddr2(const std::string& section,
                                           const std::string& value) const {
  return WriteText(section, kMcuOffsetAddr2.name, value);
}

// --- Device section: saved command ranges -----------------------------------

std::string& CProfileSettings::GetNormalBlankAddr(std::string& value,
                                                   const std::string& section) const {
  return ReadText(value, section, kNormalBlankAddr);
}
bool CProfileSettings::WriteNormalBlankAddr(const std::string& section,
                                            const std::string& value) const {
  return WriteText(section, kNormalBlankAddr.name, value);
}
std::string& CProfileSettings::GetBootBlankAddr(std::string& value,
                                                 const std::string& section) const {
  return ReadText(value, section, kBootBlankAddr);
}
bool CProfileSettings::WriteBootBlankAddr(const std::string& section,
                                          const std::string& value) const {
  return WriteText(section, kBootBlankAddr.name, value);
}
std::string& CProfileSettings::GetNormalReadAddr(std::string& value,
                                                  const std::string& section) const {
  return ReadText(value, section, kNormalReadAddr);
}
bool CProfileSettings::WriteNormalReadAddr(const std::string& section,
                                           const std::string& value) const {
  return WriteText(section, kNormalReadAddr.name, value);
}
std::string& CProfileSettings::GetBootReadAddr(std::string& value, const std::string& section) const {
  return ReadText(value, section, kBootReadAddr);
}
bool CProfileSettings::WriteBootReadAddr(const std::string& section, const std::string& value) const {
  return WriteText(section, kBootReadAddr.name, value);
}
std::string& CProfileSettings::GetNormalVerifyAddr(std::string& value,
                                                    const std::string& section) const {
  return ReadText(value, section, kNormalVerifyAddr);
}
bool CProfileSettings::WriteNormalVerifyAddr(const std::string& section,
                                             const std::string& value) const {
  return WriteText(section, kNormalVerifyAddr.name, value);
}
std::string& CProfileSettings::GetBootVerifyAddr(std::string& value,
                                                  const std::string& section) const {
  return ReadText(value, section, kBootVerifyAddr);
}
bool CProfileSettings::WriteBootVerifyAddr(const std::string& section,
                                           const std::string& value) const {
  return WriteText(section, kBootVerifyAddr.name, value);
}
int CProfileSettings::GetVerifyTResetOutput(const std::string& section) const {
  return ReadInt(section, kVerifyTResetOutput);
}
bool CProfileSettings::WriteVerifyTResetOutput(const std::string& section, int value) const {
  return WriteInt(section, kVerifyTResetOutput, value);
}
std::string& CProfileSettings::GetNormalProgramAddr(std::string& value,
                                                     const std::string& section) const {
  return ReadText(value, section, kNormalProgramAddr);
}
bool CProfileSettings::WriteNormalProgramAddr(const std::string& section,
                                              const std::string& value) const {
  return WriteText(section, kNormalProgramAddr.name, value);
}
std::string& CProfileSettings::GetBootProgramAddr(std::string& value,
                                                   const std::string& section) const {
  return ReadText(value, section, kBootProgramAddr);
}
bool CProfileSettings::WriteBootProgramAddr(const std::string& section,
                                            const std::string& value) const {
  return WriteText(section, kBootProgramAddr.name, value);
}
int CProfileSettings::GetProgramTResetOutput(const std::string& section) const {
  return ReadInt(section, kProgramTResetOutput);
}
bool CProfileSettings::WriteProgramTResetOutput(const std::string& section, int value) const {
  return WriteInt(section, kProgramTResetOutput, value);
}
std::string& CProfileSettings::GetNormalMacroAddr(std::string& value,
                                                   const std::string& section) const {
  return ReadText(value, section, kNormalMacroAddr);
}
bool CProfileSettings::WriteNormalMacroAddr(const std::string& section,
                                            const std::string& value) const {
  return WriteText(section, kNormalMacroAddr.name, value);
}
std::string& CProfileSettings::GetBootMacroAddr(std::string& value,
                                                 const std::string& section) const {
  return ReadText(value, section, kBootMacroAddr);
}
bool CProfileSettings::WriteBootMacroAddr(const std::string& section,
                                          const std::string& value) const {
  return WriteText(section, kBootMacroAddr.name, value);
}
int CProfileSettings::GetMacroTResetOutput(const std::string& section) const {
  return ReadInt(section, kMacroTResetOutput);
}
bool CProfileSettings::WriteMacroTResetOutput(const std::string& section, int value) const {
  return WriteInt(section, kMacroTResetOutput, value);
}
int CProfileSettings::GetMacroMemoryCountUse(const std::string& section) const {
  return ReadInt(section, kMacroMemoryCountUse);
}
bool CProfileSettings::WriteMacroMemoryCountUse(const std::string& section, int value) const {
  return WriteInt(section, kMacroMemoryCountUse, value);
}
std::string& CProfileSettings::GetBootReadComAddr(std::string& value,
                                                   const std::string& section) const {
  return ReadText(value, section, kBootReadComAddr);
}
bool CProfileSettings::WriteBootReadComAddr(const std::string& section,
                                            const std::string& value) const {
  return WriteText(section, kBootReadComAddr.name, value);
}
std::string& CProfileSettings::GetChecksumProgramAddr(std::string& value,
                                                       const std::string& section) const {
  return ReadText(value, section, kChecksumProgramAddr);
}
bool CProfileSettings::WriteChecksumProgramAddr(const std::string& section,
                                                const std::string& value) const {
  return WriteText(section, kChecksumProgramAddr.name, value);
}

// --- Device section: memory counter -----------------------------------------

int CProfileSettings::GetMemoryCountDataLength(const std::string& section) const {
  return ReadInt(section, kMemoryCountDataLength);
}
bool CProfileSettings::WriteMemoryCountDataLength(const std::string& section, BYTE value) const {
  return WriteInt(section, kMemoryCountDataLength, value);
}
int CProfileSettings::GetMemoryCountMethod(const std::string& section) const {
  return ReadInt(section, kMemoryCountMethod);
}
bool CProfileSettings::WriteMemoryCountMethod(const std::string& section, BYTE value) const {
  return WriteInt(section, kMemoryCountMethod, value);
}
std::string& CProfileSettings::GetMemoryCountDataD31_24(std::string& value,
                                                         const std::string& section) const {
  return ReadText(value, section, kMemoryCountDataD31_24);
}
bool CProfileSettings::WriteMemoryCountDataD31_24(const std::string& section,
                                                  std::string value) const {
  return WriteText(section, kMemoryCountDataD31_24.name, value);
}
std::string& CProfileSettings::GetMemoryCountDataD23_16(std::string& value,
                                                         const std::string& section) const {
  return ReadText(value, section, kMemoryCountDataD23_16);
}
bool CProfileSettings::WriteMemoryCountDataD23_16(const std::string& section,
                                                  std::string value) const {
  return WriteText(section, kMemoryCountDataD23_16.name, value);
}
std::string& CProfileSettings::GetMemoryCountDataD15_8(std::string& value,
                                                        const std::string& section) const {
  return ReadText(value, section, kMemoryCountDataD15_8);
}
bool CProfileSettings::WriteMemoryCountDataD15_8(const std::string& section,
                                                 std::string value) const {
  return WriteText(section, kMemoryCountDataD15_8.name, value);
}
std::string& CProfileSettings::GetMemoryCountDataD7_0(std::string& value,
                                                       const std::string& section) const {
  return ReadText(value, section, kMemoryCountDataD7_0);
}
bool CProfileSettings::WriteMemoryCountDataD7_0(const std::string& section,
                                                std::string value) const {
  return WriteText(section, kMemoryCountDataD7_0.name, value);
}

// --- Device section: command options -----------------------------------------

int CProfileSettings::GetHighSpeedBlankCheck(const std::string& section) const {
  return ReadInt(section, kHighSpeedBlankCheck);
}
bool CProfileSettings::WriteHighSpeedBlankCheck(const std::string& section, int value) const {
  return WriteInt(section, kHighSpeedBlankCheck, value);
}
int CProfileSettings::GetHighSpeedVerifyCheck(const std::string& section) const {
  return ReadInt(section, kHighSpeedVerifyCheck);
}
bool CProfileSettings::WriteHighSpeedVerifyCheck(const std::string& section, int value) const {
  return WriteInt(section, kHighSpeedVerifyCheck, value);
}
int CProfileSettings::GetAllBlockBlankCheck(const std::string& section) const {
  return ReadInt(section, kAllBlockBlankCheck);
}
bool CProfileSettings::WriteAllBlockBlankCheck(const std::string& section, int value) const {
  return WriteInt(section, kAllBlockBlankCheck, value);
}
int CProfileSettings::GetDwordCheckSum(const std::string& section) const {
  return ReadInt(section, kDwordCheckSum);
}
bool CProfileSettings::WriteDwordCheckSum(const std::string& section, int value) const {
  return WriteInt(section, kDwordCheckSum, value);
}
int CProfileSettings::GetChecksumCompType(const std::string& section) const {
  return ReadInt(section, kChecksumCompType);
}
bool CProfileSettings::WriteChecksumCompType(const std::string& section, int value) const {
  return WriteInt(section, kChecksumCompType, value);
}

// --- Device section: command counters ----------------------------------------

CommandCounts CProfileSettings::GetEraseCounts(const std::string& section) const {
  return ReadCounts(section, kEraseWord);
}
bool CProfileSettings::WriteEraseCounts(const std::string& section, CommandCounts counts) const {
  return WriteCounts(section, kEraseWord, counts);
}
CommandCounts CProfileSettings::GetReadCounts(const std::string& section) const {
  return ReadCounts(section, kReadWord);
}
bool CProfileSettings::WriteReadCounts(const std::string& section, CommandCounts counts) const {
  return WriteCounts(section, kReadWord, counts);
}
CommandCounts CProfileSettings::GetBlankCounts(const std::string& section) const {
  return ReadCounts(section, kBlankWord);
}
bool CProfileSettings::WriteBlankCounts(const std::string& section, CommandCounts counts) const {
  return WriteCounts(section, kBlankWord, counts);
}
CommandCounts CProfileSettings::GetProgramCounts(const std::string& section) const {
  return ReadCounts(section, kProgramWord);
}
bool CProfileSettings::WriteProgramCounts(const std::string& section, CommandCounts counts) const {
  return WriteCounts(section, kProgramWord, counts);
}
CommandCounts CProfileSettings::GetVerifyCounts(const std::string& section) const {
  return ReadCounts(section, kVerifyWord);
}
bool CProfileSettings::WriteVerifyCounts(const std::string& section, CommandCounts counts) const {
  return WriteCounts(section, kVerifyWord, counts);
}

// --- "COM I/F" -----------------------------------------------------------------

std::string& CProfileSettings::GetIfType(std::string& value) const {
  return ReadText(value, kComIfSection, kIfType);
}
bool CProfileSettings::GetIfTypeFlag() const {
  std::string text;
  return platform::EqualsNoCase(GetIfType(text), "RS-232C");
}
bool CProfileSettings::WriteIfType(int type) const {
  if (type == 1) return WriteText(kComIfSection, kIfType.name, "RS-232C");
  if (type == 0) return WriteText(kComIfSection, kIfType.name, "USB");
  return false;
}
int CProfileSettings::GetComPort() const { return ReadInt(kComIfSection, kComPort); }
bool CProfileSettings::WriteComPort(int value) const {
  return WriteInt(kComIfSection, kComPort, value);
}
int CProfileSettings::GetBaudRate() const { return ReadInt(kComIfSection, kBaudRate); }
bool CProfileSettings::WriteBaudRate(int value) const {
  return WriteInt(kComIfSection, kBaudRate, value);
}

// --- "Script Setting" ----------------------------------------------------------

std::string& CProfileSettings::GetWorkFolder(std::string& value) const {
  return ReadText(value, kScriptSection, kWorkFolder);
}
bool CProfileSettings::WriteWorkFolder(const std::string& value) const {
  return WriteText(kScriptSection, kWorkFolder.name, value);
}
int CProfileSettings::GetErrorProcess() const { return ReadInt(kScriptSection, kErrorProcess); }
bool CProfileSettings::WriteErrorProcess(int value) const {
  return WriteInt(kScriptSection, kErrorProcess, value);
}

// --- "Device Command Aux." -----------------------------------------------------

int CProfileSettings::GetInputParameterSave() const {
  return ReadInt(kAuxSection, kInputParameterSave);
}
bool CProfileSettings::WriteInputParameterSave(int value) const {
  return WriteInt(kAuxSection, kInputParameterSave, value & 1);
}

// --- "Sound Setting" -----------------------------------------------------------

std::string& CProfileSettings::GetAplStartWav(std::string& value) const {
  return ReadText(value, kSoundSection, kAplStartWav);
}
bool CProfileSettings::WriteAplStartWav(const std::string& value) const {
  return WriteText(kSoundSection, kAplStartWav.name, value);
}
std::string& CProfileSettings::GetAplEndWav(std::string& value) const {
  return ReadText(value, kSoundSection, kAplEndWav);
}
bool CProfileSettings::WriteAplEndWav(const std::string& value) const {
  return WriteText(kSoundSection, kAplEndWav.name, value);
}
std::string& CProfileSettings::GetProgramEndWav(std::string& value) const {
  return ReadText(value, kSoundSection, kProgramEndWav);
}
bool CProfileSettings::WriteProgramEndWav(const std::string& value) const {
  return WriteText(kSoundSection, kProgramEndWav.name, value);
}
std::string& CProfileSettings::GetVerifyEndWav(std::string& value) const {
  return ReadText(value, kSoundSection, kVerifyEndWav);
}
bool CProfileSettings::WriteVerifyEndWav(const std::string& value) const {
  return WriteText(kSoundSection, kVerifyEndWav.name, value);
}

// --- "F/W Prog" ----------------------------------------------------------------

bool CProfileSettings::WriteFwFileMTime(int value) const {
  return platform::WriteProfileInt(kFirmwareSection, kFwFileMTime, value, platform::ProfilePath());
}
bool CProfileSettings::WriteSystemFileMTime(int value) const {
  return platform::WriteProfileInt(kFirmwareSection, kSystemFileMTime, value,
                                   platform::ProfilePath());
}

// --- File histories ------------------------------------------------------------

bool CProfileSettings::GetDownloadHistEntry(int index, std::string& value) const {
  return ReadHistEntry(kDownloadHistSection, index, value);
}
bool CProfileSettings::WriteDownloadHistEntry(int index, const std::string& value) const {
  return WriteHistEntry(kDownloadHistSection, index, value);
}
bool CProfileSettings::GetUploadHistEntry(int index, std::string& value) const {
  return ReadHistEntry(kUploadHistSection, index, value);
}
bool CProfileSettings::WriteUploadHistEntry(int index, const std::string& value) const {
  return WriteHistEntry(kUploadHistSection, index, value);
}
bool CProfileSettings::GetSoundFileHistEntry(int index, std::string& value) const {
  if (index == 0) {
    value = kNone;
    return true;
  }
  return ReadHistEntry(kSoundHistSection, index, value);
}
bool CProfileSettings::WriteSoundFileHistEntry(int index, const std::string& value) const {
  return WriteHistEntry(kSoundHistSection, index, value);
}

// --- "Resume" ------------------------------------------------------------------

bool CProfileSettings::GetWindowPlacement(std::string key, WindowPlacement* placement) const {
  if (placement == nullptr) return false;
  std::string text = platform::GetProfileString(kResumeSection, key, "", platform::ProfilePath());
  if (text.empty()) return false;
  ScanPlacement(text, *placement);
  return true;
}

bool CProfileSettings::WriteWindowPlacement(std::string key,
                                            const WindowPlacement* placement) const {
  if (placement == nullptr) return false;
  const WindowPlacement& p = *placement;
  std::string text = platform::Format(
      kPlacementFormat,
      {p.length, p.flags, p.showCmd, p.minPositionX, p.minPositionY, p.maxPositionX,
       p.maxPositionY, p.normalLeft, p.normalRight, p.normalTop, p.normalBottom});
  return WriteText(kResumeSection, key.c_str(), text);
}

bool CProfileSettings::GetResumeMenuId(std::string& value) const {
  value = platform::GetProfileString(kResumeSection, kResumeMenuId, "", platform::ProfilePath());
  return !value.empty();
}

bool CProfileSettings::WriteResumeMenuId(const std::string& value) const {
  return WriteText(kResumeSection, kResumeMenuId, value);
}

bool CProfileSettings::GetDumpFont(LogFont& font) const {
  font = LogFont{};
  font.lfHeight = 14;
  font.lfWeight = 400;
  font.lfCharSet = 1;
  font.lfPitchAndFamily = 0x31;
  std::strcpy(font.lfFaceName, "FixedSys");

  std::string text =
      platform::GetProfileString(kResumeSection, kFont, kFontDefault, platform::ProfilePath());
  std::string face;
  int numbers[3] = {};
  if (!ParseFont(text, face, numbers)) return true;

  std::size_t n = face.size() < LogFont::kFaceNameSize - 1 ? face.size()
                                                           : LogFont::kFaceNameSize - 1;
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::memcpy(font.lfFaceName, face.data(), n);
  font.lfHeight = numbers[0];
  font.lfWeight = numbers[1];
  font.lfItalic = static_cast<BYTE>(numbers[2]);
  return true;
}
