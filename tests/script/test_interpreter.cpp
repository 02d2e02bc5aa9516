// The interpreter's dispatch, its argument rules and the command handlers,
// against the emulated programmer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "ScriptTestBed.h"
#include "link/LogMessage.h"
#include "platform/Profile.h"
#include "settings/CurrentSettings.h"

namespace {

using script_test::DeviceBed;
using script_test::ScriptBed;

class Interpreter : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.Start()); }
  ScriptBed s;
};

// One line: its result, the status it leaves and the text the script
// window writes after ">line".
struct LineCase {
  const char* line;
  bool ok;
  DWORD status;
  const char* logged;  // what follows ">line\n" in the log ("*": not checked)
};

class DispatchTable : public Interpreter, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DispatchTable, ResultStatusAndLog) {
  const LineCase& c = GetParam();
  EXPECT_EQ(s.Line(c.line), c.ok) << c.line << "\n" << s.Log();
  EXPECT_EQ(s.Status(), c.status) << c.line;
  const std::string head = std::string(">") + c.line + "\n";
  ASSERT_EQ(s.Log().rfind(head, 0), 0u) << s.Log();
  if (std::string(c.logged) != "*") {
    EXPECT_EQ(s.Log().substr(head.size()), c.logged) << c.line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DispatchTable,
    ::testing::Values(
        LineCase{"XYZ", false, 0xC000, " The invalid command is appointed.\n"},
        LineCase{"ERASE,1,N,extra", false, 0xC001, " Argument is unjust.\n"},
        LineCase{"(0A1B", false, 0xC000, " The invalid command is appointed.\n"},
        LineCase{";anything, with, commas", true, 0, ""},
        LineCase{":LOOP", true, 0, ""},
        LineCase{"", true, 0, ""},
        LineCase{"GOTO,", false, 0xC001, " Argument is unjust.\n"},
        LineCase{"VDD ROUNDUP", false, 0xC000, " The invalid command is appointed.\n"},
        // A type the device has no command for, and a type that does not exist.
        LineCase{"BLANK TYPE,HI", false, 0xC000, " The invalid command is appointed.\n"},
        LineCase{"BLANK TYPE,XYZ", false, 0xC001, " Argument is unjust.\n"},
        LineCase{"VERIFY TYPE,HI", false, 0xC000, " The invalid command is appointed.\n"},
        LineCase{"VERIFY TYPE,XYZ", false, 0xC001, " Argument is unjust.\n"},
        // Data wider than the width is refused before anything is written.
        LineCase{"MW,0,1AB", false, 0xC001, " Argument is unjust.\n"},
        LineCase{"MW,2,12345,W", false, 0xC001, " Argument is unjust.\n"},
        LineCase{"SET TIMEOUT,301", true, 0, ""},
        LineCase{"TIMEOFF,1,2,3", true, 0, ""},
        // Numbers are hexadecimal, a trailing H allowed; anything else is refused.
        LineCase{"RD,4000H,12G4", false, 0xC001, " Argument is unjust.\n"},
        LineCase{"RD,4000,40FF,X", false, 0xC001, " Argument is unjust.\n"},
        LineCase{"CS,0,1,W", true, 0, "*"},
        LineCase{"DEVICE_ENTRY_OFF", false, 0xC007, " Entry off is completed.\n"},
        LineCase{"SREAD", false, 0xC000, " The invalid command is appointed.\n"},
        LineCase{"BV", false, 0xC001, " Argument is unjust.\n"}));

// ERASE names a block by its type name, or by the start address of a name
// "start-end" (a trailing "H" on either side allowed); the digits of the
// start are never cut.
TEST_F(Interpreter, EraseNamesABlockByItsNameOrItsStartAddress) {
  ASSERT_TRUE(s.Line("DEVICE_ENTRY_ON")) << s.Log();
  s.bed.doc.m_mcuInfo.eraseBlocks[2].eraseTypeName = "00008000H-0000FFFFH";
  const struct {
    const char* line;
    const char* eraseType;
  } cases[] = {
      {"ER,all", "All Erase"},           {"ER,4000", "00004000-00007FFF"},
      {"ER,00004000H", "00004000-00007FFF"}, {"ER,8000", "00008000H-0000FFFFH"},
      {"ER,8000h", "00008000H-0000FFFFH"},   {"ER,400", "NONE"},
      {"ER,800", "NONE"},                {"ER,4000,B", "NONE"},
      {"ER,", "NONE"},                   {"ER,XYZ", "NONE"},
  };
  for (const auto& c : cases) {
    s.Log().clear();
    s.Line(c.line);
    EXPECT_NE(s.Log().find(std::string(" Erase type : ") + c.eraseType + "\n"), std::string::npos)
        << c.line << "\n" << s.Log();
  }
}

// ER,All erases the whole NORMAL area, also where a block of the device
// starts at the all erase's address (KF8A100: 0x4000).
TEST_F(Interpreter, EraseAllLeavesTheWholeNormalAreaBlank) {
  ASSERT_TRUE(s.Line("DEVICE_ENTRY_ON")) << s.Log();
  s.bed.WriteRam(0x4000, DeviceBed::Pattern(0xC000, 7));
  ASSERT_TRUE(s.Line("PR,4000,FFFF")) << s.Log();
  EXPECT_FALSE(s.Line("BL"));
  s.Log().clear();
  EXPECT_TRUE(s.Line("ER,All")) << s.Log();
  EXPECT_TRUE(s.Line("BL")) << s.Log();
  EXPECT_NE(s.Log().find(" Start address   00004000H\n End   address   0000FFFFH\n"),
            std::string::npos)
      << s.Log();
}

// BP sets the NORMAL bits of the device's list, as the dialog does: the
// BOOT bit of KF8A100 is left alone and the line fails.
TEST_F(Interpreter, BpSetsTheNormalBitsOnly) {
  ASSERT_TRUE(s.Line("DEVICE_ENTRY_ON")) << s.Log();
  EXPECT_FALSE(s.Line("BP")) << s.Log();
  s.Log().clear();
  EXPECT_TRUE(s.Line("BP SET,1000,,B")) << s.Log();
  EXPECT_NE(s.Log().find(" BP bit           OFF\n"), std::string::npos) << s.Log();
}

TEST_F(Interpreter, AMemoryWriteWiderThanItsWidthWritesNothing) {
  s.bed.WriteRam(0, {0x11, 0x22, 0x33, 0x44});
  EXPECT_FALSE(s.Line("MW,0,1AB"));
  EXPECT_FALSE(s.Line("MW,2,12345,W"));
  EXPECT_EQ(s.bed.Ram(0, 4), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
  // The refused address is not remembered either: the next step walks on
  // from the last address written.
  EXPECT_TRUE(s.Line("MW,+,55")) << s.Log();
  EXPECT_EQ(s.bed.Ram(0, 4), (std::vector<std::uint8_t>{0x11, 0x55, 0x33, 0x44}));
}

// SUM VERIFY needs one sum to compare: a device of one memory area, or one
// log line per block (checksums not compounded).
TEST(SumVerify, IsRefusedOnlyForSeveralMemoryAreasWithCompoundedChecksums) {
  const struct {
    const script_test::FixtureDevice& device;
    bool severalAreas;
    int compound;
    bool accepted;
  } cases[] = {
      {device_test::kKF8B200, true, 1, false},
      {device_test::kKF8B200, true, 0, true},
      {device_test::kKM16X64, false, 1, true},
  };
  for (const auto& c : cases) {
    ScriptBed s(c.device);
    ASSERT_TRUE(s.Start()) << c.device.device;
    ASSERT_EQ(s.bed.doc.m_mcuInfo.memAreas.size() >= 2, c.severalAreas) << c.device.device;
    s.bed.doc.m_mcuInfo.checksumCompound = c.compound;
    EXPECT_EQ(s.Line("SV,1234"), c.accepted) << c.device.device << " " << c.compound;
    EXPECT_EQ(s.bed.doc.m_mcuInfo.sumVerifyPending, c.accepted ? 1 : 0) << c.device.device;
    if (!c.accepted) {
      EXPECT_EQ(s.Status(), kScriptRefused);
      EXPECT_EQ(s.Log(), ">SV,1234\n The invalid command is appointed.\n");
    }
  }
}

// DEVICE_ENTRY_ON of a device that collates its ID at entry, with the
// automatic ID check on as the Environment dialog saves it: a device that
// refuses the ID code fails the line with the collation's status, its
// entry ended.
TEST(DeviceEntryOn, FailsWithTheCollationsStatusWhenTheDeviceRefusesItsId) {
  ScriptBed s(device_test::kKF8A100, {"id-code=0102030405060708090A"});
  CurrentSettings.idAutoCheck = 1;
  SaveIdSettings("F8-UNIT", "KF8A100");
  CurrentSettings = CurrentSettingsRecord();
  ASSERT_TRUE(s.Start());
  ASSERT_EQ(s.bed.doc.m_mcuInfo.idAutoCheck, 1);
  s.Run({"OPE MODE DETECT QUIT", "DEVICE_ENTRY_ON", "TIMEOFF"});
  EXPECT_EQ(s.Status() >> 8, 0x82u) << s.Log();  // ID collation error
  EXPECT_EQ(s.bed.doc.m_mcuInfo.deviceEntryOn, 0);
  s.bed.OnTarget([](emu::TargetDevice& t) {
    EXPECT_EQ(t.collations, 1u);
    EXPECT_EQ(t.entriesOff, 1u);
  });
  EXPECT_EQ(s.host.quits, std::vector<int>{1});  // the unattended run ends with a failure
  ASSERT_EQ(s.host.quitErrors.size(), 1u);
  EXPECT_NE(s.host.quitErrors[0].find("ID"), std::string::npos) << s.host.quitErrors[0];
  EXPECT_NE(s.Log().find(">Device entry Off"), std::string::npos) << s.Log();
  EXPECT_EQ(s.Log().find(">TIMEOFF"), std::string::npos) << s.Log();
}

TEST_F(Interpreter, PausesTenMillisecondsAfterASuccessOnly) {
  const auto before = s.bed.SleptMs();
  EXPECT_TRUE(s.interpreter.ExecuteLine("TIMEON"));
  EXPECT_EQ(s.bed.SleptMs() - before, 10u);
  EXPECT_FALSE(s.interpreter.ExecuteLine("XYZ"));
  EXPECT_EQ(s.bed.SleptMs() - before, 10u);
}

// Lines of a script file (CR LF or LF).
std::vector<std::string> ScriptFile(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = doc_test::ReadBytes(path);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The whole log of a script that uses every keyword the fixture device
// answers. WINKVZ_UPDATE_GOLDEN=1 writes the log as the new golden file.
TEST_F(Interpreter, EveryKeywordGivesTheGoldenLog) {
  const std::string folder = std::string(WINKVZ_SOURCE_DIR) + "/tests/script/golden/";
  s.Run(ScriptFile(folder + "every_keyword.pbt"));
  if (std::getenv("WINKVZ_UPDATE_GOLDEN")) doc_test::WriteBytes(folder + "every_keyword.log", s.Log());
  EXPECT_EQ(s.Log(), doc_test::ReadBytes(folder + "every_keyword.log"));
  EXPECT_EQ(s.host.keyWaits, 1);
  EXPECT_EQ(s.host.quits, std::vector<int>{0});
  EXPECT_EQ(s.interpreter.RawReplyTimeout(), 2000);
  EXPECT_EQ(s.bed.doc.m_mcuInfo.timeOn, 1);
  EXPECT_TRUE(s.lines.errors.empty());
  // The uploads hold what DL put into RAM.
  const std::string home = s.bed.Files().HomePath();
  EXPECT_NE(doc_test::ReadBytes(home + "/up.hex").find(":1000000080818283"), std::string::npos)
      << doc_test::ReadBytes(home + "/up.hex");
  EXPECT_NE(doc_test::ReadBytes(home + "/up.mot").find("S113000080818283"), std::string::npos)
      << doc_test::ReadBytes(home + "/up.mot");
}

// What each line of the every-keyword script must do: succeed or fail, and
// the status it leaves where the interpreter itself refuses the line.
constexpr DWORD kAnyStatus = 0xFFFFFFFF;
struct KeywordLineResult {
  const char* line;
  bool ok;
  DWORD status;
};
const KeywordLineResult kEveryKeywordResults[] = {
    {"; Every keyword that the fixture device KF8A100 answers, in one run", true, 0},
    {"TIMEOFF", true, 0},
    {"OPE MODE DISREGARD", true, 0},
    {"AT", true, 0},
    {"STATUS READ", true, 0},
    {"SR,1,2,3", true, 0},  // a keyword of no arguments ignores extra ones
    {"VDD INPUT", true, 0},
    {"PIN CONTACT", true, 0},
    {"INIT VOLT,50,120", true, 0},
    {"INIT PNC,HL*LHL", true, 0},
    {"INIT PNC,HL*LHX", true, 0},  // an unknown letter sends the word 0
    {"INIT LOCK", true, 0},
    {"INIT UNLOCK", true, 0},
    {"DEVICE CHECK OFF", true, 0},
    {"DEVICE CHECK ON", true, 0},
    {"DEVICE_ENTRY_ON", true, 0},
    {"DEVICE_ENTRY_ON", false, kScriptEntryCompleted},  // the entry is on already
    {"ER,All", true, 0},
    {"ER,XYZ", false, kAnyStatus},  // no block of that name
    {"ERASE,00004000H", true, 0},
    {"BL,4000,40FF,N", true, 0},
    {"BLANK,,,BOOT", false, kAnyStatus},  // the programmer refuses the BOOT area
    {"BLANK TYPE", true, 0},
    {"BLANK TYPE,NORMAL", true, 0},
    {"VERIFY TYPE", true, 0},
    {"VERIFY TYPE,NORMAL", true, 0},
    {"FL,0,3FFFF,FF", true, 0},
    {"MW,0,12", true, 0},
    {"MW,+,34", true, 0},
    {"MW,+,56", true, 0},
    {"MR,0", true, 0},
    {"MR,+", true, 0},
    {"MR,-", true, 0},
    {"PR,4000,40FF", true, 0},
    {"VE,4000,40FF", true, 0},
    {"READ,4000,40FF", true, 0},
    {"SUM READ,4000,40FF", true, 0},
    {"DM,8000,80FF,5", true, 0},
    {"CRC SUM READ,4000,40FF", true, 0},
    {"DEVICE MEMSET,4000,12", true, 0},
    {"DEVICE MEMREAD,4000", true, 0},
    {"BLOCK SET,4000", true, 0},
    {"BLOCK SET,8000,W", true, 0},
    {"BP SET,1000,,B", true, 0},
    {"BP", false, kAnyStatus},  // the BOOT bit of the device's list is left alone
    {"SV,12345", true, 0},
    {"DBG_READ,4000,40FF", true, 0},
    {"DBG_BLANK,4000,40FF", false, kAnyStatus},  // programmed just before: not blank
    {"DBG_VERIFY,4000,40FF", true, 0},
    {"ENTRY ON", true, 0},
    {"ENTRY OFF", true, 0},
    {"DEVICE_ENTRY_OFF", true, 0},
    {"DEVICE_ENTRY_OFF", false, kScriptEntryCompleted},  // the entry is off already
    {"CS,0,F", true, 0},
    {"CHECK SUM,0,F,W", true, 0},
    {"CS_CRC,0,F,0", true, 0},
    {"FILL,0,F,1234,W", true, 0},
    {"FIND,0,F,34", true, 0},
    {"COPY,0,F,100", true, 0},
    {"MOVE,0,F,200", true, 0},
    {"EXCHANGE,0,F", true, 0},
    {"RAM CLEAR", true, 0},
    {"DL,MAP/KF8A100.MOT", true, 0},
    {"UL,up.hex,0,F,I", true, 0},
    {"UP LOAD,up.mot,0,F", true, 0},
    {"DP,0,1F", true, 0},
    {"DUMP,,,W", true, 0},
    {"DOWN LOAD,missing.hex", false, kAnyStatus},  // no such file
    {"SET TIMEOUT,2", true, 0},
    {"(03890074)", true, 0},
    {"(03890075)", false, kAnyStatus},  // a wrong checksum: the programmer refuses it
    {"(0389)", false, kAnyStatus},      // no parameter byte: refused the same way
    {"PAUSE", true, 0},
    {"INIT CLEAR", true, 0},
    {"TIMEON", true, 0},
    {"QT", false, kAnyStatus},  // ends the run
};

// Each line of the same script on its own: the result it must give, and
// together the same golden log as the whole run.
TEST_F(Interpreter, EveryKeywordLineGivesItsResult) {
  const std::string folder = std::string(WINKVZ_SOURCE_DIR) + "/tests/script/golden/";
  s.lines.lines = ScriptFile(folder + "every_keyword.pbt");
  ASSERT_EQ(s.lines.lines.size(), std::size(kEveryKeywordResults));
  for (std::size_t i = 0; i < s.lines.lines.size(); ++i) {
    const KeywordLineResult& expected = kEveryKeywordResults[i];
    ASSERT_EQ(s.lines.lines[i], expected.line) << "line " << i + 1;
    const std::size_t logged = s.Log().size();
    EXPECT_EQ(s.runner.ExecuteLineAt(static_cast<int>(i)), expected.ok) << expected.line << "\n"
                                                                        << s.Log().substr(logged);
    if (expected.status != kAnyStatus) {
      EXPECT_EQ(s.Status(), expected.status) << expected.line;
    }
  }
  EXPECT_TRUE(s.interpreter.QuitRequested());
  EXPECT_EQ(s.host.quits, std::vector<int>{0});
  EXPECT_EQ(s.Log(), doc_test::ReadBytes(folder + "every_keyword.log"));
}

}  // namespace
