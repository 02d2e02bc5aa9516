#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "settings/SettingsTestSupport.h"

namespace {

using Getter = std::function<std::string(const CProfileSettings&, const std::string&)>;
using Writer = std::function<bool(const CProfileSettings&, const std::string&)>;

// Per-device accessors: Get(section) / Get(out, section) / Write(section, v).
template <class F>
Getter Int(F f) {
  return [f](const CProfileSettings& s, const std::string& sec) {
    return std::to_string((s.*f)(sec));
  };
}
template <class F>
Getter Text(F f) {
  return [f](const CProfileSettings& s, const std::string& sec) {
    std::string v;
    (s.*f)(v, sec);
    return v;
  };
}
template <class F, class V>
Writer Set(F f, V v) {
  return [f, v](const CProfileSettings& s, const std::string& sec) { return (s.*f)(sec, v); };
}
// Fixed-section accessors: Get() / Get(out) / Write(v).
template <class F>
Getter FixedInt(F f) {
  return [f](const CProfileSettings& s, const std::string&) { return std::to_string((s.*f)()); };
}
template <class F>
Getter FixedText(F f) {
  return [f](const CProfileSettings& s, const std::string&) {
    std::string v;
    (s.*f)(v);
    return v;
  };
}
template <class F, class V>
Writer FixedSet(F f, V v) {
  return [f, v](const CProfileSettings& s, const std::string&) { return (s.*f)(v); };
}

constexpr char kUnit[] = "M16C/62P";
constexpr char kDev[] = "M16C/62P M30626FHP";

struct KeyCase {
  const char* section;
  const char* key;
  Getter get;
  Writer write;
  const char* absent;   // what the getter gives on an empty profile
  const char* written;  // the text the setter leaves in the file
  const char* readBack;
};

using S = CProfileSettings;

const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases = {
      // Unit section.
      {kUnit, "Device Type", Text(&S::GetDeviceType), Set(&S::WriteDeviceType, std::string("M30626FHP")), "NONE", "M30626FHP", "M30626FHP"},
      {kUnit, "Clock Timing", Int(&S::GetClockTiming), Set(&S::WriteClockTiming, 1), "0", "1", "1"},
      {kUnit, "Lock Type", Int(&S::GetLockType), Set(&S::WriteLockType, 1), "0", "1", "1"},
      {kUnit, "Mcu Clock", Int(&S::GetMcuClock), Set(&S::WriteMcuClock, 1), "0", "1", "1"},
      // Target voltage and clocks.
      {kDev, "T_VDD In/Output Type", Int(&S::GetTVddInOutputType), Set(&S::WriteTVddInOutputType, 1), "0", "1", "1"},
      {kDev, "T_VDD Voltage", Int(&S::GetTVddVoltage), Set(&S::WriteTVddVoltage, BYTE{50}), "0", "50", "50"},
      {kDev, "Clock Timing Bps", Int(&S::GetClockTimingBps), Set(&S::WriteClockTimingBps, BYTE{5}), "3", "5", "5"},
      {kDev, "Clock Timing H/L", Int(&S::GetClockTimingHL), Set(&S::WriteClockTimingHL, 1), "0", "1", "1"},
      {kDev, "Uart Bps", Int(&S::GetUartBps), Set(&S::WriteUartBps, BYTE{200}), "95", "200", "200"},
      // Generic boot device.
      {kDev, "GBD Clock Mode", Int(&S::GetGBDClockMode), Set(&S::WriteGBDClockMode, BYTE{2}), "0", "2", "2"},
      {kDev, "GBD Uart Bps", Int(&S::GetGBDUartBps), Set(&S::WriteGBDUartBps, WORD{96}), "0", "0060", "96"},
      {kDev, "GBD Clock Type", Int(&S::GetGBDClockType), Set(&S::WriteGBDClockType, 1), "0", "1", "1"},
      {kDev, "GBD Input Clock", Int(&S::GetGBDInputClock), Set(&S::WriteGBDInputClock, 12), "0", "00012", "12"},
      {kDev, "GBD Multiplier Number", Int(&S::GetGBDMultiplierNumber), Set(&S::WriteGBDMultiplierNumber, BYTE{10}), "0", "A", "10"},
      {kDev, "GBD Main Multiplier", Int(&S::GetGBDMainMultiplier), Set(&S::WriteGBDMainMultiplier, BYTE{0x1B}), "0", "1B", "27"},
      {kDev, "GBD Peripheral Multiplier", Int(&S::GetGBDPeripheralMultiplier), Set(&S::WriteGBDPeripheralMultiplier, BYTE{3}), "0", "3", "3"},
      // ID collation and ROM protection.
      {kDev, "ID Start Addr", Text(&S::GetIDStartAddr), Set(&S::WriteIDStartAddr, std::string("000FFFDF")), "NONE", "000FFFDF", "000FFFDF"},
      {kDev, "ID Input Format", Int(&S::GetIDInputFormat), Set(&S::WriteIDInputFormat, 0), "1", "0", "0"},
      {kDev, "Default ID Code", Int(&S::GetDefaultIDCode), Set(&S::WriteDefaultIDCode, 1), "0", "1", "1"},
      {kDev, "ID Auto check", Int(&S::GetIDAutoCheck), Set(&S::WriteIDAutoCheck, 1), "0", "1", "1"},
      {kDev, "ROM Protect type", Int(&S::GetROMProtectType), Set(&S::WriteROMProtectType, 2), "0", "2", "2"},
      {kDev, "ROM Protect status", Int(&S::GetROMProtectStatus), Set(&S::WriteROMProtectStatus, DWORD{0x1F}), "0", "0000001F", "31"},
      // Offsets.
      {kDev, "Ram Base Addr1", Text(&S::GetRamBaseAddr1), Set(&S::WriteRamBaseAddr1, std::string("00010000")), "NONE", "00010000", "00010000"},
      {kDev, "Ram Base Addr2", Text(&S::GetRamBaseAddr2), Set(&S::WriteRamBaseAddr2, std::string("00020000")), "NONE", "00020000", "00020000"},
      {kDev, "Ram Offset Addr1", Text(&S::GetRamOffsetAddr1), Set(&S::WriteRamOffsetAddr1, std::string("00030000")), "NONE", "00030000", "00030000"},
      {kDev, "Ram Offset Addr2", Text(&S::GetRamOffsetAddr2), Set(&S::WriteRamOffsetAddr2, std::string("00040000")), "NONE", "00040000", "00040000"},
      {kDev, "Offset Dump Vew", Int(&S::GetOffsetDumpView), Set(&S::WriteOffsetDumpView, 1), "0", "1", "1"},
      {kDev, "Mcu Base Addr1", Text(&S::GetMcuBaseAddr1), Set(&S::WriteMcuBaseAddr1, std::string("000F0000")), "NONE", "000F0000", "000F0000"},
      {kDev, "Mcu Base Addr2", Text(&S::GetMcuBaseAddr2), Set(&S::WriteMcuBaseAddr2, std::string("000E0000")), "NONE", "000E0000", "000E0000"},
      {kDev, "Mcu Offset Addr1", Text(&S::GetMcuOffsetAddr1), Set(&S::WriteMcuOffsetAddr1, std::string("000D0000")), "NONE", "000D0000", "000D0000"},
      {kDev, "Mcu Offset Addr2", Text(&S::GetMcuOffsetAddr2), Set(&S::WriteMcuOffsetAddr2, std::string("000C0000")), "NONE", "000C0000", "000C0000"},
      // Saved command ranges and their flags.
      {kDev, "NORMAL Blank Addr", Text(&S::GetNormalBlankAddr), Set(&S::WriteNormalBlankAddr, std::string("00001000-00001FFF")), "NONE", "00001000-00001FFF", "00001000-00001FFF"},
      {kDev, "BOOT Blank Addr", Text(&S::GetBootBlankAddr), Set(&S::WriteBootBlankAddr, std::string("00002000-00002FFF")), "NONE", "00002000-00002FFF", "00002000-00002FFF"},
      {kDev, "NORMAL Read Addr", Text(&S::GetNormalReadAddr), Set(&S::WriteNormalReadAddr, std::string("00003000-00003FFF")), "NONE", "00003000-00003FFF", "00003000-00003FFF"},
      {kDev, "BOOT\tRead Addr", Text(&S::GetBootReadAddr), Set(&S::WriteBootReadAddr, std::string("00004000-00004FFF")), "NONE", "00004000-00004FFF", "00004000-00004FFF"},
      {kDev, "NORMAL Verify Addr", Text(&S::GetNormalVerifyAddr), Set(&S::WriteNormalVerifyAddr, std::string("00005000-00005FFF")), "NONE", "00005000-00005FFF", "00005000-00005FFF"},
      {kDev, "BOOT\tVerify Addr", Text(&S::GetBootVerifyAddr), Set(&S::WriteBootVerifyAddr, std::string("00006000-00006FFF")), "NONE", "00006000-00006FFF", "00006000-00006FFF"},
      {kDev, "Verify T_Reset Output", Int(&S::GetVerifyTResetOutput), Set(&S::WriteVerifyTResetOutput, 1), "0", "1", "1"},
      {kDev, "NORMAL Program Addr", Text(&S::GetNormalProgramAddr), Set(&S::WriteNormalProgramAddr, std::string("00007000-00007FFF")), "NONE", "00007000-00007FFF", "00007000-00007FFF"},
      {kDev, "BOOT\tProgram Addr", Text(&S::GetBootProgramAddr), Set(&S::WriteBootProgramAddr, std::string("00008000-00008FFF")), "NONE", "00008000-00008FFF", "00008000-00008FFF"},
      {kDev, "Program T_Reset Output", Int(&S::GetProgramTResetOutput), Set(&S::WriteProgramTResetOutput, 1), "0", "1", "1"},
      {kDev, "NORMAL Macro Addr", Text(&S::GetNormalMacroAddr), Set(&S::WriteNormalMacroAddr, std::string("00009000-00009FFF")), "NONE", "00009000-00009FFF", "00009000-00009FFF"},
      {kDev, "BOOT\tMacro Addr", Text(&S::GetBootMacroAddr), Set(&S::WriteBootMacroAddr, std::string("0000A000-0000AFFF")), "NONE", "0000A000-0000AFFF", "0000A000-0000AFFF"},
      {kDev, "Macro T_Reset Output", Int(&S::GetMacroTResetOutput), Set(&S::WriteMacroTResetOutput, 1), "0", "1", "1"},
      {kDev, "Macro Memory count use", Int(&S::GetMacroMemoryCountUse), Set(&S::WriteMacroMemoryCountUse, 1), "0", "1", "1"},
      {kDev, "BOOT\tRead Com Addr", Text(&S::GetBootReadComAddr), Set(&S::WriteBootReadComAddr, std::string("0000B000-0000BFFF")), "NONE", "0000B000-0000BFFF", "0000B000-0000BFFF"},
      {kDev, "Checksum Program Addr", Text(&S::GetChecksumProgramAddr), Set(&S::WriteChecksumProgramAddr, std::string("0000C000-0000CFFF")), "NONE", "0000C000-0000CFFF", "0000C000-0000CFFF"},
      // Memory counter.
      {kDev, "Memory count data length", Int(&S::GetMemoryCountDataLength), Set(&S::WriteMemoryCountDataLength, BYTE{16}), "32", "16", "16"},
      {kDev, "Memory count method", Int(&S::GetMemoryCountMethod), Set(&S::WriteMemoryCountMethod, BYTE{2}), "10", "2", "2"},
      {kDev, "Memory count data(D31-24)", Text(&S::GetMemoryCountDataD31_24), Set(&S::WriteMemoryCountDataD31_24, std::string("00000010-01")), "00000000-00", "00000010-01", "00000010-01"},
      {kDev, "Memory count data(D23-16)", Text(&S::GetMemoryCountDataD23_16), Set(&S::WriteMemoryCountDataD23_16, std::string("00000011-02")), "00000001-00", "00000011-02", "00000011-02"},
      {kDev, "Memory count data(D15-8)", Text(&S::GetMemoryCountDataD15_8), Set(&S::WriteMemoryCountDataD15_8, std::string("00000012-03")), "00000002-00", "00000012-03", "00000012-03"},
      {kDev, "Memory count data(D7-0)", Text(&S::GetMemoryCountDataD7_0), Set(&S::WriteMemoryCountDataD7_0, std::string("00000013-04")), "00000003-00", "00000013-04", "00000013-04"},
      // Command options.
      {kDev, "High speed Blank check", Int(&S::GetHighSpeedBlankCheck), Set(&S::WriteHighSpeedBlankCheck, 1), "0", "1", "1"},
      {kDev, "High speed Verify check", Int(&S::GetHighSpeedVerifyCheck), Set(&S::WriteHighSpeedVerifyCheck, 1), "0", "1", "1"},
      {kDev, "All Block Blank check", Int(&S::GetAllBlockBlankCheck), Set(&S::WriteAllBlockBlankCheck, 1), "0", "1", "1"},
      {kDev, "Dword Check Sum", Int(&S::GetDwordCheckSum), Set(&S::WriteDwordCheckSum, 1), "0", "1", "1"},
      {kDev, "Checksum Comp.type", Int(&S::GetChecksumCompType), Set(&S::WriteChecksumCompType, 1), "0", "1", "1"},
      // Fixed sections.
      {"COM I/F", "I/F Type", FixedText(&S::GetIfType), FixedSet(&S::WriteIfType, 1), "NONE", "RS-232C", "RS-232C"},
      {"COM I/F", "Com Port", FixedInt(&S::GetComPort), FixedSet(&S::WriteComPort, 3), "1", "3", "3"},
      {"COM I/F", "Baud Rate", FixedInt(&S::GetBaudRate), FixedSet(&S::WriteBaudRate, 115200), "9600", "115200", "115200"},
      {"Script Setting", "Work folder", FixedText(&S::GetWorkFolder), FixedSet(&S::WriteWorkFolder, std::string("kvz/scripts")), "NONE", "kvz/scripts", "kvz/scripts"},
      {"Script Setting", "Error Process", FixedInt(&S::GetErrorProcess), FixedSet(&S::WriteErrorProcess, 1), "0", "1", "1"},
      {"Device Command Aux.", "Input Parameter Save", FixedInt(&S::GetInputParameterSave), FixedSet(&S::WriteInputParameterSave, 3), "0", "1", "1"},
      {"Sound Setting", "Apl Start Wav", FixedText(&S::GetAplStartWav), FixedSet(&S::WriteAplStartWav, std::string("start.wav")), "NONE", "start.wav", "start.wav"},
      {"Sound Setting", "Apl End Wav", FixedText(&S::GetAplEndWav), FixedSet(&S::WriteAplEndWav, std::string("end.wav")), "NONE", "end.wav", "end.wav"},
      {"Sound Setting", "Program End Wav", FixedText(&S::GetProgramEndWav), FixedSet(&S::WriteProgramEndWav, std::string("prog.wav")), "NONE", "prog.wav", "prog.wav"},
      {"Sound Setting", "Verify End Wav", FixedText(&S::GetVerifyEndWav), FixedSet(&S::WriteVerifyEndWav, std::string("verify.wav")), "NONE", "verify.wav", "verify.wav"},
  };
  return cases;
}

bool HasKey(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

TEST_F(SettingsTest, EveryKeyHasItsDefaultTextFormAndRoundTrip) {
  const CProfileSettings& store = Store();
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.get(store, c.section), c.absent);
    EXPECT_TRUE(c.write(store, c.section));
    EXPECT_EQ(Raw(c.section, c.key), c.written);
    EXPECT_EQ(c.get(store, c.section), c.readBack);
    // The key is spelled exactly so in the file (the profile itself ignores case).
    EXPECT_TRUE(HasKey(Keys(c.section), c.key));
  }
}

TEST_F(SettingsTest, KeysWithInnerTabOrBlankAreNotTheirLookAlikes) {
  const CProfileSettings& store = Store();
  struct LookAlike {
    const char* stored;  // key put into the file by hand
    Getter get;
    const char* expected;  // what the getter still gives
  };
  const LookAlike cases[] = {
      {"BOOT Read Addr", Text(&S::GetBootReadAddr), "NONE"},
      {"BOOT Verify Addr", Text(&S::GetBootVerifyAddr), "NONE"},
      {"BOOT Program Addr", Text(&S::GetBootProgramAddr), "NONE"},
      {"BOOT Macro Addr", Text(&S::GetBootMacroAddr), "NONE"},
      {"BOOT Read Com Addr", Text(&S::GetBootReadComAddr), "NONE"},
      {"BOOT\tBlank Addr", Text(&S::GetBootBlankAddr), "NONE"},
      {"Offset Dump View", Int(&S::GetOffsetDumpView), "0"},
  };
  for (const LookAlike& c : cases) {
    SCOPED_TRACE(c.stored);
    Put(kDev, c.stored, "1");
    EXPECT_EQ(c.get(store, kDev), c.expected);
  }
}

TEST_F(SettingsTest, CountersUseSixKeysOfEightDigits) {
  const CProfileSettings& store = Store();
  using Get = CommandCounts (S::*)(const std::string&) const;
  using Write = bool (S::*)(const std::string&, CommandCounts) const;
  struct CounterCase {
    const char* word;
    Get get;
    Write write;
  };
  const CounterCase cases[] = {
      {"Erase", &S::GetEraseCounts, &S::WriteEraseCounts},
      {"Read", &S::GetReadCounts, &S::WriteReadCounts},
      {"Blank", &S::GetBlankCounts, &S::WriteBlankCounts},
      {"Program", &S::GetProgramCounts, &S::WriteProgramCounts},
      {"Verify", &S::GetVerifyCounts, &S::WriteVerifyCounts},
  };
  const CommandCounts counts{123, 120, 3, 123456789, 1, 2};
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string w = c.word;
    EXPECT_EQ((store.*c.get)(kDev), CommandCounts{});
    EXPECT_TRUE((store.*c.write)(kDev, counts));
    EXPECT_EQ(Raw(kDev, w + " Count"), "00000123");
    EXPECT_EQ(Raw(kDev, w + " Normal Count"), "00000120");
    EXPECT_EQ(Raw(kDev, w + " Error Count"), "00000003");
    EXPECT_EQ(Raw(kDev, w + " Total Count"), "123456789");
    EXPECT_EQ(Raw(kDev, w + " Total Normal Count"), "00000001");
    EXPECT_EQ(Raw(kDev, w + " Total Error Count"), "00000002");
    EXPECT_EQ((store.*c.get)(kDev), counts);
    EXPECT_TRUE(HasKey(Keys(kDev), w + " Total Error Count"));
  }
}

TEST_F(SettingsTest, InterfaceTypeTextAndFlag) {
  const CProfileSettings& store = Store();
  EXPECT_FALSE(store.GetIfTypeFlag());  // absent: "NONE"
  EXPECT_TRUE(store.WriteIfType(0));
  EXPECT_EQ(Raw("COM I/F", "I/F Type"), "USB");
  EXPECT_FALSE(store.WriteIfType(2));
  EXPECT_EQ(Raw("COM I/F", "I/F Type"), "USB");

  const struct {
    const char* text;
    bool flag;
  } cases[] = {{"RS-232C", true}, {"rs-232c", true}, {"USB", false}, {"NONE", false}, {"RS-232", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Put("COM I/F", "I/F Type", c.text);
    EXPECT_EQ(store.GetIfTypeFlag(), c.flag);
  }
}

TEST_F(SettingsTest, FirmwareTimesAreWrittenInDecimal) {
  EXPECT_TRUE(Store().WriteFwFileMTime(1234567));
  EXPECT_TRUE(Store().WriteSystemFileMTime(-5));
  EXPECT_EQ(Raw("F/W Prog", "F/W File MTime"), "1234567");
  EXPECT_EQ(Raw("F/W Prog", "System File MTime"), "-5");
}

TEST_F(SettingsTest, HexKeysReadTheirLeadingDigitsCutToWidth) {
  const CProfileSettings& store = Store();
  Put(kDev, "GBD Uart Bps", "12345xyz");
  Put(kDev, "GBD Main Multiplier", "1FF");
  Put(kDev, "ROM Protect status", "NONE");
  EXPECT_EQ(store.GetGBDUartBps(kDev), 0x2345);
  EXPECT_EQ(store.GetGBDMainMultiplier(kDev), 0xFF);
  EXPECT_EQ(store.GetROMProtectStatus(kDev), 0u);
}

TEST_F(SettingsTest, FirstInstanceFixesTheMakerWordUntilRelease) {
  CProfileSettings& first = CProfileSettings::Instance("Korvan");
  CProfileSettings& again = CProfileSettings::Instance("Other");
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.makerWord, "Korvan");
  EXPECT_EQ(first.profileFileName, path_);

  CProfileSettings::Release();
  EXPECT_EQ(CProfileSettings::Instance("Other").makerWord, "Other");
}

TEST_F(SettingsTest, EveryCallLooksUpTheProfileFileAnew) {
  const CProfileSettings& store = Store();
  store.WriteComPort(4);
  const std::string other = dir_ + "/Other.INI";
  setenv("WINKVZ2_PROFILE", other.c_str(), 1);
  EXPECT_EQ(store.GetComPort(), 1);
  store.WriteComPort(7);
  setenv("WINKVZ2_PROFILE", path_.c_str(), 1);
  EXPECT_EQ(store.GetComPort(), 4);
  platform::ForgetProfileCache(other);
}

TEST_F(SettingsTest, TwoStoresOverOneFileSeeEachOthersWrites) {
  const CProfileSettings& store = Store();
  EXPECT_TRUE(store.WriteDeviceType(kUnit, "FIRST"));

  // A second program run: its own store over the same file.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CProfileSettings::Release();
    const CProfileSettings& other = CProfileSettings::Instance("Korvan");
    std::string seen;
    other.GetDeviceType(seen, kUnit);
    bool ok = seen == "FIRST" && other.WriteDeviceType(kUnit, "SECOND-LONGER") &&
              other.WriteBaudRate(38400);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::string seen;
  EXPECT_EQ(store.GetDeviceType(seen, kUnit), "SECOND-LONGER");
  EXPECT_EQ(store.GetBaudRate(), 38400);
}
