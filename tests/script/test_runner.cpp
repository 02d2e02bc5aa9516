// The run loop: the error modes, jumps and labels, Step, Stop, PAUSE and
// the log commands, against the emulated programmer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptTestBed.h"
#include "operations/EnvironmentFile.h"
#include "support/TempFolder.h"

namespace {

using script_test::ScriptBed;

class Runner : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.Start()); }
  ScriptBed s;
};

struct ModeCase {
  const char* mode;
  bool runsOn;         // the line after the failed one runs
  bool errorShown;     // the run's "Error:" box
  std::vector<int> quits;
};

class ErrorModes : public Runner, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ErrorModes, AFailedLine) {
  const ModeCase& c = GetParam();
  for (const char* failing : {"XYZ", "READ,4000,40FF"}) {  // script error, device error (no entry)
    s.host.quits.clear();
    s.host.quitErrors.clear();
    s.lines.errors.clear();
    s.Log().clear();
    s.bed.doc.m_mcuInfo.quitOnError = 0;
    s.Run({c.mode, failing, "TIMEOFF"});
    EXPECT_EQ(s.Log().find(">TIMEOFF") != std::string::npos, c.runsOn) << failing << s.Log();
    EXPECT_EQ(s.lines.errors.size(), c.errorShown ? 1u : 0u) << failing;
    if (c.errorShown && !s.lines.errors.empty()) {
      EXPECT_NE(s.lines.errors[0], "") << failing;
    }
    EXPECT_EQ(s.host.quits, c.quits) << failing;
    // Quitting on the error, the run reports the failed line's text first.
    ASSERT_EQ(s.host.quitErrors.size(), c.quits.size()) << failing;
    if (!c.quits.empty()) {
      EXPECT_NE(s.host.quitErrors[0], "") << failing;
      EXPECT_NE(s.Log().find(s.host.quitErrors[0]), std::string::npos) << failing;
    }
    EXPECT_FALSE(s.runner.IsRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ErrorModes,
                         ::testing::Values(ModeCase{"OPE MODE DISREGARD", true, false, {}},
                                           ModeCase{"OPE MODE DETECT", false, true, {}},
                                           // A failed unattended run ends with a failure status.
                                           ModeCase{"OPE MODE DETECT QUIT", false, false, {1}}));

TEST_F(Runner, DetectShowsTheErrorTextAndKeepsTheCaretOnTheFailedLine) {
  s.Run({"OPE MODE DETECT", "TIMEOFF", "XYZ", "TIMEON"});
  ASSERT_EQ(s.lines.errors.size(), 1u);
  EXPECT_EQ(s.lines.errors[0], " The invalid command is appointed.\n");
  EXPECT_EQ(s.lines.selected, 2);
}

// A line that fails without a text (an empty GOTO label) does not show the
// error of an earlier line.
TEST_F(Runner, DetectShowsNoErrorTextOfAnEarlierLine) {
  s.Run({"OPE MODE DISREGARD", "XYZ", "OPE MODE DETECT", "GOTO,", "TIMEOFF"});
  ASSERT_EQ(s.lines.errors.size(), 1u);
  EXPECT_EQ(s.lines.errors[0].find("invalid command"), std::string::npos) << s.lines.errors[0];
  EXPECT_EQ(s.Log().find(">TIMEOFF"), std::string::npos);
}

TEST_F(Runner, GotoLoopsUntilPauseIsAnsweredWithEsc) {
  s.host.keys = {kKeyEnter, kKeyEnter, kKeyEscape};
  s.Run({"MW,0,0", ":LOOP", "MW,+,AA", "PAUSE", "GOTO,LOOP", "TIMEOFF"});
  EXPECT_EQ(s.host.keyWaits, 3);  // three rounds
  EXPECT_EQ(s.bed.Ram(0, 5), (std::vector<std::uint8_t>{0, 0xAA, 0xAA, 0xAA, 0xFF}));
  EXPECT_EQ(s.Log().find(">TIMEOFF"), std::string::npos);  // Esc ended the run
  EXPECT_EQ(s.lines.selected, 3);
}

TEST_F(Runner, RunStartsAtTheGivenLineAndLabelsMatchExactly) {
  s.Run({"MW,0,11", "GOTO,LOOP", ": LOOP", ":loop", ":LOOP", "MW,1,22"}, 1);
  EXPECT_EQ(s.bed.Ram(0, 2), (std::vector<std::uint8_t>{0xFF, 0x22}));
  EXPECT_EQ(s.runner.FindLabelLine("LOOP"), 4);
  EXPECT_EQ(s.runner.FindLabelLine("NONE"), -1);
}

TEST_F(Runner, AMissingLabelStopsTheRunNamingTheLabel) {
  s.Run({"GOTO,NOWHERE", "TIMEOFF"});
  ASSERT_EQ(s.lines.errors, std::vector<std::string>{" The label NOWHERE is not found."});
  EXPECT_NE(s.Log().find(" The label NOWHERE is not found.\n"), std::string::npos);
  EXPECT_EQ(s.Log().find(">TIMEOFF"), std::string::npos);

  s.lines.errors.clear();
  s.Run({"OPE MODE DETECT QUIT", "GOTO,NOWHERE"});
  EXPECT_EQ(s.host.quits, std::vector<int>{1});
  EXPECT_EQ(s.host.quitErrors, std::vector<std::string>{" The label NOWHERE is not found."});
  EXPECT_TRUE(s.lines.errors.empty());
}

// A line that fails before it runs (unknown keyword, too many arguments)
// right after a jump does not jump again.
TEST_F(Runner, ALineThatFailsAfterAJumpDoesNotRepeatTheJump) {
  for (const char* failing : {"XYZ", "ERASE,1,N,extra"}) {
    int rounds = 0;
    s.lines.onEvents = [&] {
      if (++rounds == 20) s.runner.RequestStop();
    };
    s.Log().clear();
    s.Run({"OPE MODE DISREGARD", "GOTO,SKIP", ":SKIP", failing, "TIMEOFF"});
    const std::string line = std::string(">") + failing + "\n";
    const std::size_t first = s.Log().find(line);
    ASSERT_NE(first, std::string::npos) << s.Log();
    EXPECT_EQ(s.Log().find(line, first + 1), std::string::npos) << s.Log();
    EXPECT_NE(s.Log().find(">TIMEOFF"), std::string::npos) << s.Log();
    EXPECT_LT(rounds, 20);
  }
  s.lines.onEvents = nullptr;
}

TEST_F(Runner, StopEndsALongRunBetweenLines) {
  int rounds = 0;
  s.lines.onEvents = [&] {
    if (++rounds == 40) s.runner.RequestStop();
  };
  s.Run({":L", "TIMEON", "GOTO,L"});
  EXPECT_EQ(rounds, 40);
  EXPECT_FALSE(s.runner.IsRunning());
}

TEST_F(Runner, StepRunsOneLineFollowsJumpsAndWraps) {
  s.lines.lines = {"MW,0,1", "GOTO,END", "MW,1,2", ":END"};
  EXPECT_EQ(s.runner.Step(0), 1);
  EXPECT_EQ(s.runner.Step(1), 0);  // after :END, past the last line
  EXPECT_EQ(s.runner.Step(3), 0);
  EXPECT_EQ(s.bed.Ram(0, 2), (std::vector<std::uint8_t>{1, 0xFF}));
  EXPECT_EQ(s.lines.selected, 0);
}

TEST_F(Runner, QuitEndsTheRunWithSuccess) {
  s.Run({"OPE MODE DETECT QUIT", "QT", "TIMEOFF"});
  EXPECT_EQ(s.host.quits, std::vector<int>{0});
  EXPECT_EQ(s.Log().find(">TIMEOFF"), std::string::npos);
}

TEST_F(Runner, LogonAndLogoffWriteTheLogFile) {
  const std::string file = s.bed.Files().Temp("run.log");
  s.Run({"LOGON_T," + file, "TIMEOFF", "LOGOFF_T", "LOGOFF"});
  const std::string text = doc_test::ReadBytes(file);
  EXPECT_EQ(text.rfind(" [Logon ", 0), 0u) << text;
  EXPECT_NE(text.find(">TIMEOFF\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" [Logoff "), std::string::npos) << text;
  EXPECT_NE(s.Log().find(">LOGOFF\nLog file is not opened.\n"), std::string::npos) << s.Log();
}

TEST_F(Runner, InitLoadsAnEnvironmentFileFromTheWorkFolderAndAMissingOneFails) {
  EXPECT_FALSE(s.Line("INIT"));
  EXPECT_FALSE(s.Line("INIT,missing.kvi"));
  // A bare name is taken from the script work folder.
  const std::string folder = s.bed.Files().Temp("work");
  std::filesystem::create_directories(folder);
  CMcuInfo info = s.bed.doc.m_mcuInfo;
  std::string error;
  ASSERT_TRUE(WriteEnvironmentFile(info, folder + "/env.kvi", error)) << error;
  s.bed.doc.m_mcuInfo.workFolder = folder;
  s.Log().clear();
  EXPECT_TRUE(s.Line("IT,env.kvi")) << s.Log();
  EXPECT_NE(s.Log().find(">Environment Setting"), std::string::npos) << s.Log();
  EXPECT_EQ(s.bed.doc.m_mcuInfo.GetDeviceName(s.bed.doc.m_mcuInfo.selectedDevice), "KF8A100");
}

}  // namespace

// A failed INIT is logged once, by the load itself, whatever the line
// before it left: a file for another unit after a file with a bad header.
TEST_F(Runner, AFailedInitIsLoggedOnce) {
  const std::string folder = s.bed.Files().Temp("units");
  std::filesystem::create_directories(folder);
  CMcuInfo info = s.bed.doc.m_mcuInfo;
  info.mcuUnitCode = info.mcuUnitCode + 1;
  std::string error;
  ASSERT_TRUE(WriteEnvironmentFile(info, folder + "/other.kvi", error)) << error;
  platform_test::WriteBytes(folder + "/bad.kvi", "[Other]\r\n");
  s.bed.doc.m_mcuInfo.workFolder = folder;
  const auto count = [this](const std::string& text) {
    int n = 0;
    for (std::size_t at = s.Log().find(text); at != std::string::npos; at = s.Log().find(text, at + 1))
      ++n;
    return n;
  };
  s.Run({"OPE MODE DISREGARD", "INIT,bad.kvi", "INIT,other.kvi"});
  EXPECT_EQ(count(" It is unjust environment setting file"), 1) << s.Log();
  EXPECT_EQ(count(" The unit code is not corresponding."), 1) << s.Log();
}
