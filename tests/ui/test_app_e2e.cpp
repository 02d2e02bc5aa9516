// The program itself, started as a user starts it, against the emulated
// programmer program: script mode without dialogs, the windows of the last
// run, what the end of the run writes and sends, the single instance and
// the end by SIGTERM. The program is watched through its hooks for tests
// (app/AppHooks.h) and the emulator through its --log.
#include <signal.h>

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "device/HexRecords.h"
#include "platform/Profile.h"
#include "ui/CommandIds.h"
#include "ui/dialogs/FlashCommandDlgs.h"
#include "ui/dialogs/TransferDlgs.h"
#include "support/TempFolder.h"

#if defined(WINKVZ2_PROGRAM) && defined(KVZS2_EMULATOR_PROGRAM)

namespace {

namespace fs = std::filesystem;
using platform_test::ReadBytes;
using platform_test::WriteBytes;

constexpr int kWaitMs = 60000;

// A program folder, a profile, a runtime folder and the emulated programmer
// (RS-232C on a pseudo-terminal and USB on a socket) in a temporary folder.
class AppEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work_ / "run");
    fs::permissions(work_ / "run", fs::perms::owner_all);
    home_ = MakeHome("home", true);
    emulator_.setProgram(KVZS2_EMULATOR_PROGRAM);
    emulator_.setArguments(QStringList{"--pty-link", Q(work_ / "tty"), "--socket",
                                       Q(work_ / "usb.sock"), "--home", Q(home_), "--tbl-dir",
                                       Q(home_ + "/TBL"), "--monitor-version", "1.10.00", "--log",
                                       Q(work_ / "emulator.log")}
                           << EmulatorOptions());
    emulator_.setProcessChannelMode(QProcess::MergedChannels);
    emulator_.start();
    ASSERT_TRUE(emulator_.waitForStarted(kWaitMs));
    std::string out;
    while (out.find("unit code") == std::string::npos && emulator_.waitForReadyRead(kWaitMs))
      out += emulator_.readAll().toStdString();
    ASSERT_NE(out.find("RS-232C:"), std::string::npos) << out;
  }
  void TearDown() override { StopEmulator(); }

  // Further options of the emulator program (faults to commit).
  virtual QStringList EmulatorOptions() const { return {}; }

  void StopEmulator() {
    if (emulator_.state() == QProcess::NotRunning) return;
    emulator_.terminate();
    emulator_.waitForFinished(kWaitMs);
  }

  static QString Q(const std::string& text) { return QString::fromStdString(text); }

  // A copy of the fixture folder; `mutexCheck` false switches the check off.
  std::string MakeHome(const std::string& name, bool mutexCheck) {
    const std::string home = work_ / name;
    fs::copy(WINKVZ_FIXTURES_DIR, home, fs::copy_options::recursive);
    if (!mutexCheck) {
      std::string inf = ReadBytes(home + "/KVZS2.INF");
      inf.replace(inf.find("Mutex check : ON"), 16, "Mutex check : OFF");
      WriteBytes(home + "/KVZS2.INF", inf);
    }
    return home;
  }

  static std::string Profile(const char* interface, const std::string& resume) {
    return std::string("[COM I/F]\nI/F Type=") + interface +
           "\nCom Port=1\nBaud Rate=115200\n[F8-UNIT]\nDevice Type=KF8A100\n[Resume]\n"
           "ResumeMenuID=" + resume + "\n";
  }

  struct Run {
    std::string home;
    std::string profile;    // path of the profile file
    std::string name;       // its own files: <name>-messages.txt, <name>-snapshot/
    bool quitAfterStart = true;
    bool usb = false;
    std::string uiScript;  // steps through the menus and dialogs (app/UiScript.h)
  };

  std::string Messages(const Run& run) { return ReadBytes(work_ / (run.name + "-messages.txt")); }
  std::string Snapshot(const Run& run, const std::string& file) {
    return work_ / (run.name + "-snapshot") + "/" + file;
  }
  std::string ProfileValue(const Run& run, const char* section, const char* key) {
    platform::ForgetProfileCache(run.profile);
    return platform::GetProfileString(section, key, "<absent>", run.profile);
  }

  void StartProgram(QProcess& program, const Run& run,
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("WINKVZ2_HOME", Q(run.home));
    env.insert("WINKVZ2_PROFILE", Q(run.profile));
    env.insert("WINKVZ2_COM1", Q(work_ / "tty"));
    env.insert("XDG_RUNTIME_DIR", Q(work_ / "run"));
    env.insert("WINKVZ2_MESSAGE_LOG", Q(work_ / (run.name + "-messages.txt")));
    env.insert("WINKVZ2_SNAPSHOT_DIR", Q(work_ / (run.name + "-snapshot")));
    if (run.quitAfterStart) env.insert("WINKVZ2_QUIT_AFTER_START", "1");
    if (run.usb) env.insert("PIPELINK_EMULATOR", Q(work_ / "usb.sock"));
    if (!run.uiScript.empty()) env.insert("WINKVZ2_UI_SCRIPT", Q(run.uiScript));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(Q(run.home));  // the start-up script list names a relative file
    program.setProgram(WINKVZ2_PROGRAM);
    program.setArguments({"SCRIPT"});
    program.setProcessChannelMode(channels);
    program.start();
  }

  // Runs the program to its end; its exit code.
  int RunProgram(const Run& run) {
    QProcess program;
    StartProgram(program, run);
    if (!program.waitForFinished(kWaitMs)) {
      program.kill();
      program.waitForFinished();
      return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
  }

  // Saves the picture under the build folder; TRUE when it holds more than
  // one colour.
  static bool KeepScreenshot(const std::string& from, const std::string& name) {
    const std::string folder = std::string(WINKVZ_BINARY_DIR) + "/screenshots";
    fs::create_directories(folder);
    const std::string to = folder + "/" + name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    const QImage image(Q(to));
    if (image.isNull()) return false;
    for (int y = 0; y < image.height(); y += 4) {
      for (int x = 0; x < image.width(); x += 4) {
        if (image.pixel(x, y) != image.pixel(0, 0)) return true;
      }
    }
    return false;
  }

  platform_test::TempFolder work_;
  std::string home_;
  QProcess emulator_;
};

TEST_F(AppEndToEnd, ScriptModeStartsWithoutDialogsAndTheEndHandsTheProgrammerBack) {
  Run run{home_, work_ / "WinKVZ2.INI", "first"};
  WriteBytes(run.profile, Profile("RS-232C", "32802, 32780, "));
  ASSERT_EQ(RunProgram(run), 0) << Messages(run);
  EXPECT_EQ(Messages(run), "");  // no box, no question

  // The Log window starts with the environment text of the start-up.
  const std::string log = ReadBytes(Snapshot(run, "log-window.txt"));
  EXPECT_EQ(log.rfind(">Environment Setting", 0), 0u) << log;
  EXPECT_NE(log.find("KF8A100"), std::string::npos);
  EXPECT_NE(log.find("115200bps"), std::string::npos);
  EXPECT_TRUE(KeepScreenshot(Snapshot(run, "main-window.png"), "app-main-window.png"));

  // The windows of the last run in their order, then the Log and Script
  // windows; every placement written.
  EXPECT_NE(ReadBytes(run.profile).find("ResumeMenuID=32802, 32780, 32784, 32847, \r\n"),
            std::string::npos);
  for (const char* key : {"MainWindow", "SerialStatus", "MCUStatus", "LogWindow", "BatchWindow"})
    EXPECT_EQ(ProfileValue(run, "Resume", key).rfind("44, 0, 1, ", 0), 0u) << key;
  const std::string placement = ProfileValue(run, "Resume", "MCUStatus");

  // A second run puts the windows where the first left them.
  Run second = run;
  second.name = "second";
  ASSERT_EQ(RunProgram(second), 0) << Messages(second);
  EXPECT_EQ(ProfileValue(second, "Resume", "MCUStatus"), placement);

  // The programmer ran at the profile's 115200 baud and was set back to 9600.
  StopEmulator();
  const std::string rates = ReadBytes(work_ / "emulator.log");
  EXPECT_NE(rates.find("line rate 115200\n"), std::string::npos) << rates;
  EXPECT_NE(rates.find("stopped: line rate 9600,"), std::string::npos) << rates;
}

TEST_F(AppEndToEnd, ASecondInstanceIsRefusedUnlessTheCheckIsOffAndSigtermEndsCleanly) {
  Run first{home_, work_ / "first.INI", "running", false};
  WriteBytes(first.profile, Profile("RS-232C", ""));
  QProcess running;
  StartProgram(running, first);
  // Started once its snapshot is there.
  const std::string started = Snapshot(first, "main-window.png");
  for (int i = 0; i < 600 && !fs::exists(started) && running.state() != QProcess::NotRunning; ++i)
    running.waitForFinished(100);
  ASSERT_TRUE(fs::exists(started)) << Messages(first);

  Run refused{home_, work_ / "refused.INI", "refused"};
  WriteBytes(refused.profile, Profile("USB", ""));
  refused.usb = true;
  EXPECT_EQ(RunProgram(refused), 1);
  EXPECT_EQ(Messages(refused),
            "WinKVZ2\nAnother instance of this program does exist. Only one is allowed to be run "
            "on the system.\n\n");

  Run allowed{MakeHome("home-without-check", false), work_ / "allowed.INI", "allowed"};
  WriteBytes(allowed.profile, Profile("USB", ""));
  allowed.usb = true;
  EXPECT_EQ(RunProgram(allowed), 0) << Messages(allowed);
  EXPECT_EQ(Messages(allowed), "");
  EXPECT_NE(ReadBytes(Snapshot(allowed, "log-window.txt")).find("USB"), std::string::npos);

  running.terminate();
  ASSERT_TRUE(running.waitForFinished(kWaitMs));
  EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(running.exitCode(), 0);
  EXPECT_NE(ReadBytes(first.profile).find("ResumeMenuID=32784, 32847, \r\n"), std::string::npos);
  EXPECT_EQ(ProfileValue(first, "Resume", "MainWindow").rfind("44, ", 0), 0u);
}

// An unattended start-up that cannot reach the programmer: no box, the
// reason on standard error, exit status 1.
TEST_F(AppEndToEnd, AFailedScriptModeStartUpSaysWhyOnStandardErrorAndExitsNonZero) {
  Run run{home_, work_ / "nousb.INI", "nousb"};
  WriteBytes(run.profile, Profile("USB", ""));  // and no programmer on USB
  QProcess program;
  StartProgram(program, run, QProcess::SeparateChannels);
  ASSERT_TRUE(program.waitForFinished(kWaitMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  const std::string err = program.readAllStandardError().toStdString();
  EXPECT_NE(err.find("Error: "), std::string::npos) << err;
  EXPECT_NE(err.find("USB: no KVZ-S2 is connected"), std::string::npos) << err;
}

// The terminal closing (SIGHUP) ends the program as Exit does: placements
// saved, the programmer back at 9600 baud, exit status 0.
TEST_F(AppEndToEnd, SighupEndsThroughTheExitPath) {
  Run run{home_, work_ / "hangup.INI", "hangup", false};
  WriteBytes(run.profile, Profile("RS-232C", ""));
  QProcess program;
  StartProgram(program, run);
  const std::string started = Snapshot(run, "main-window.png");
  for (int i = 0; i < 600 && !fs::exists(started) && program.state() != QProcess::NotRunning; ++i)
    program.waitForFinished(100);
  ASSERT_TRUE(fs::exists(started)) << Messages(run);
  ::kill(static_cast<pid_t>(program.processId()), SIGHUP);
  ASSERT_TRUE(program.waitForFinished(kWaitMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(ProfileValue(run, "Resume", "MainWindow").rfind("44, ", 0), 0u);
  StopEmulator();
  EXPECT_NE(ReadBytes(work_ / "emulator.log").find("stopped: line rate 9600,"), std::string::npos);
}

// The production-line run: the start-up script named in SCRIPT.INF programs
// and verifies the device from a HEX file, uploads what the device holds
// and ends the program; a failed verify in quit-on-error mode ends it with
// a failure status, the failure in the log file.
class ScriptEndToEnd : public AppEndToEnd {
 protected:
  // The image: 256 bytes at 0x4000.
  std::string Image() {
    std::string text;
    for (int line = 0; line < 16; ++line) {
      BYTE bytes[16];
      for (int i = 0; i < 16; ++i) bytes[i] = static_cast<BYTE>(line * 16 + i + 1);
      text += hexrec::IntelRecord(0, static_cast<WORD>(0x4000 + line * 16), bytes, 16) + "\r\n";
    }
    return text + hexrec::IntelRecord(1, 0, nullptr, 0) + "\r\n";
  }
  // The script as the start-up script of the program folder.
  void InstallScript(const std::string& body) {
    WriteBytes(home_ + "/line.pbt", body);
    WriteBytes(home_ + "/SCRIPT.INF", "[SCRIPT File name]\r\nline.pbt\r\n");
    WriteBytes(home_ + "/image.hex", Image());
  }
  int RunScript(const std::string& name) {
    Run run{home_, work_ / (name + ".INI"), name};
    run.quitAfterStart = false;  // the script ends the program
    WriteBytes(run.profile, Profile("RS-232C", ""));
    QProcess program;
    StartProgram(program, run, QProcess::SeparateChannels);
    int code = -1;
    if (!program.waitForFinished(kWaitMs)) {
      program.kill();
      program.waitForFinished();
    } else if (program.exitStatus() == QProcess::NormalExit) {
      code = program.exitCode();
    }
    messages_ = Messages(run);
    errors_ = program.readAllStandardError().toStdString();
    return code;
  }
  std::string messages_;
  std::string errors_;  // standard error of the run
};

TEST_F(ScriptEndToEnd, ProgramsVerifiesUploadsAndEndsWithSuccess) {
  InstallScript(
      "LOGON,line.log\r\nOPE MODE DETECT QUIT\r\nDEVICE_ENTRY_ON\r\nER,All\r\n"
      "DL,image.hex\r\nPR,4000,40FF\r\nVE,4000,40FF\r\nFL,4000,40FF,0\r\nRD,4000,40FF\r\n"
      "UL,result.hex,4000,40FF,I\r\nDEVICE_ENTRY_OFF\r\nLOGOFF\r\nQT\r\n");
  EXPECT_EQ(RunScript("line"), 0) << messages_;
  EXPECT_EQ(messages_, "");
  const std::string log = ReadBytes(home_ + "/line.log");
  EXPECT_NE(log.find(">VE,4000,40FF\r\n>Verify"), std::string::npos) << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  // The upload holds what the device holds: the image.
  const std::string result = ReadBytes(home_ + "/result.hex");
  const std::string image = Image();
  EXPECT_NE(result.find(image.substr(0, image.find('\n') + 1)), std::string::npos) << result;
  EXPECT_NE(result.find(image.substr(image.rfind(":10")).substr(0, 43)), std::string::npos) << result;
}

TEST_F(ScriptEndToEnd, AFailedVerifyInQuitOnErrorModeEndsWithFailure) {
  InstallScript(
      "LOGON,line.log\r\nOPE MODE DETECT QUIT\r\nDEVICE_ENTRY_ON\r\nER,All\r\n"
      "DL,image.hex\r\nPR,4000,40FF\r\nFL,4000,40FF,0\r\nVE,4000,40FF\r\n"
      "UL,result.hex,4000,40FF,I\r\nQT\r\n");
  EXPECT_EQ(RunScript("failing"), 1) << messages_;
  const std::string log = ReadBytes(home_ + "/line.log");
  const std::size_t verify = log.find(">VE,4000,40FF\r\n>Verify");
  ASSERT_NE(verify, std::string::npos) << log;
  EXPECT_EQ(log.find("*** finished ***", verify), std::string::npos) << log;
  EXPECT_EQ(log.find(">UL"), std::string::npos) << log;  // the run ended there
  EXPECT_FALSE(fs::exists(home_ + "/result.hex"));
  // The caller that started the run reads why it failed: the verify's error
  // text, as the log holds it.
  const std::size_t error = errors_.find("Error: ");
  ASSERT_NE(error, std::string::npos) << errors_;
  const std::string text = errors_.substr(error + 7, errors_.find('\n', error) - error - 7);
  EXPECT_NE(text.find("erify"), std::string::npos) << errors_;
  EXPECT_NE(log.find(text), std::string::npos) << errors_ << log;
}

// The line hangs up under a download or an upload (the emulator drops its
// terminal and serves a new one behind the same link, as a USB serial
// adapter plugged in again), or a download's first reply is damaged or late
// and leaves the programmer in its data phase: that job fails, the commands
// after it work, and the end of the run sets the programmer back to 9600
// baud.
struct BrokenJobCase {
  const char* name;
  const char* fault;
  const char* lines;  // after OPE MODE DISREGARD; the first one fails
  int finished;       // jobs that finish after it
  const char* error = " An error occurred in reception.";  // the failed job's
};
void PrintTo(const BrokenJobCase& c, std::ostream* os) { *os << c.name; }

class BrokenJobEndToEnd : public ScriptEndToEnd, public ::testing::WithParamInterface<BrokenJobCase> {
 protected:
  QStringList EmulatorOptions() const override { return {"--fault", GetParam().fault}; }
};

const BrokenJobCase kBrokenJobs[] = {
    {"Download", "code=32:sub=00:skip=1:drop:times=1",  // the map file's write passes
     "DL,image.hex\r\nMR,4000,B\r\nDL,image.hex\r\nUL,result.hex,4000,40FF,I\r\n", 3},
    {"Upload", "code=32:sub=01:drop:times=1",
     "UL,first.hex,4000,40FF,I\r\nMR,4000,B\r\nDL,image.hex\r\nUL,result.hex,4000,40FF,I\r\n", 3},
    {"LastJob", "code=32:sub=01:drop:times=1", "UL,first.hex,4000,40FF,I\r\n", 0},
    {"DamagedDownloadReply", "code=32:sub=00:skip=1:checksum:times=1",
     "DL,image.hex\r\nMR,4000,B\r\nDL,image.hex\r\nUL,result.hex,4000,40FF,I\r\n", 3,
     " Checksum of received data is unjust."},
    {"LateDownloadReply", "code=32:sub=00:skip=1:delay=6000:times=1",
     "DL,image.hex\r\nMR,4000,B\r\nDL,image.hex\r\nUL,result.hex,4000,40FF,I\r\n", 3,
     " Communication did time-out."},
};

TEST_P(BrokenJobEndToEnd, TheNextCommandsAndTheEndOfTheRunReachTheProgrammer) {
  const BrokenJobCase& c = GetParam();
  InstallScript(std::string("LOGON,line.log\r\nOPE MODE DISREGARD\r\n") + c.lines + "LOGOFF\r\nQT\r\n");
  EXPECT_EQ(RunScript(c.name), 0) << messages_ << errors_;
  const std::string log = ReadBytes(home_ + "/line.log");
  const std::size_t failed = log.find(c.error);
  ASSERT_NE(failed, std::string::npos) << log;
  int finished = 0;
  for (std::size_t at = log.find("*** finished ***", failed); at != std::string::npos;
       at = log.find("*** finished ***", at + 1))
    ++finished;
  EXPECT_EQ(finished, c.finished) << log;
  EXPECT_FALSE(fs::exists(home_ + "/first.hex"));
  if (c.finished > 0) {
    const std::string image = Image();
    EXPECT_NE(ReadBytes(home_ + "/result.hex").find(image.substr(0, image.find('\n') + 1)),
              std::string::npos);
  }
  StopEmulator();
  const std::string rates = ReadBytes(work_ / "emulator.log");
  EXPECT_NE(rates.find("line rate 115200\n"), std::string::npos) << rates;
  EXPECT_NE(rates.find("stopped: line rate 9600,"), std::string::npos) << rates;
}

INSTANTIATE_TEST_SUITE_P(LineFaults, BrokenJobEndToEnd, ::testing::ValuesIn(kBrokenJobs),
                         [](const auto& info) { return std::string(info.param.name); });

// The program does its main job: a HEX file goes into programmer RAM, the
// device is erased, blank-checked, programmed and verified, read back into
// the emptied RAM and uploaded; the uploaded image is the original one.
// Everything is done through the menus and dialogs, each step's log checked.
TEST_F(AppEndToEnd, AFileIsProgrammedVerifiedReadBackAndUploadedThroughTheDialogs) {
  // Script mode (no dialog at start) with a start-up script that does
  // nothing.
  const std::string home = MakeHome("home-main-job", true);
  WriteBytes(home + "/idle.pbt", "; nothing to do\r\n");
  WriteBytes(home + "/SCRIPT.INF", "[SCRIPT File name]\r\nidle.pbt\r\n");
  const std::string image = work_ / "image.hex";
  const std::string uploaded = work_ / "uploaded.hex";
  std::string hex;
  for (int line = 0; line < 64; ++line) {  // 1 KiB at 4000, 16 bytes a line
    const int address = 0x4000 + line * 16;
    unsigned sum = 16 + (address >> 8) + (address & 0xFF);
    char head[16];
    std::snprintf(head, sizeof head, ":10%04X00", address);
    hex += head;
    for (int i = 0; i < 16; ++i) {
      const unsigned byte = (line * 16 + i) * 7 % 251;
      char text[3];
      std::snprintf(text, sizeof text, "%02X", byte);
      hex += text;
      sum += byte;
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    hex += tail;
  }
  WriteBytes(image, hex + ":00000001FF\r\n");

  auto steps = [](std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  };
  auto id = [](DWORD value) { return std::to_string(value); };
  using namespace flashctl;
  const std::string script = work_ / "steps.txt";
  WriteBytes(script,
             steps({"menu " + id(ID_DEVICE_ENTRY_ON), "click 1",
                    "menu " + id(ID_DOWNLOAD), "text " + id(transferctl::FileNameCombo) + " " + image,
                    "click 1",
                    "menu " + id(ID_ERASE), "click 1",
                    "menu " + id(ID_BLANK), "text " + id(BlankNormalStart) + " 00004000",
                    "text " + id(BlankNormalEnd) + " 000043FF", "click 1",
                    "menu " + id(ID_PROGRAM), "text " + id(ProgramNormalStart) + " 00004000",
                    "text " + id(ProgramNormalEnd) + " 000043FF", "click 1",
                    "menu " + id(ID_VERIFY), "text " + id(VerifyNormalStart) + " 00004000",
                    "text " + id(VerifyNormalEnd) + " 000043FF", "click 1",
                    "menu " + id(ID_RAM_CLEAR), "click 1",
                    "menu " + id(ID_READ), "text " + id(ReadNormalStart) + " 00004000",
                    "text " + id(ReadNormalEnd) + " 000043FF", "click 1",
                    "menu " + id(ID_UPLOAD), "text " + id(transferctl::FileNameCombo) + " " + uploaded,
                    "text " + id(transferctl::Start) + " 00004000",
                    "text " + id(transferctl::End) + " 000043FF", "click 1",
                    "menu " + id(ID_DEVICE_ENTRY_OFF), "click 1", "wait", "snapshot",
                    "quit"}));
  Run run{home, work_ / "main-job.INI", "main-job", false};
  run.uiScript = script;
  WriteBytes(run.profile, Profile("RS-232C", ""));
  const int code = RunProgram(run);
  EXPECT_EQ(ReadBytes(script + ".result"), "done\n") << Messages(run);
  ASSERT_EQ(code, 0) << Messages(run);
  EXPECT_EQ(Messages(run), "");

  EXPECT_TRUE(KeepScreenshot(Snapshot(run, "main-window.png"), "app-main-job.png"));
  // Every step logged its header and its end.
  const std::string log = ReadBytes(Snapshot(run, "log-window.txt"));
  std::size_t at = 0;
  for (const char* header :
       {">Device entry On", ">DownLoad :", ">Erase :", ">Blank :", ">Program :", ">Verify :",
        ">RAM Clear :", ">Read :", ">UpLoad :", ">Device entry Off"}) {
    const std::size_t found = log.find(header, at);
    ASSERT_NE(found, std::string::npos) << header << "\n" << log;
    const std::size_t end = log.find("*** finished ***", found);
    EXPECT_NE(end, std::string::npos) << header << "\n" << log;
    const std::size_t next = log.find("\n>", found + 1);
    EXPECT_LT(end, next) << header << " did not finish\n" << log;
    at = found + 1;
  }
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;
  // Program, verify and read back saw the same sum.
  const std::size_t sum = log.find(" Checksum ", log.find(">Program :"));
  ASSERT_NE(sum, std::string::npos) << log;
  const std::string sumLine = log.substr(sum, log.find('\n', sum) - sum);
  for (const char* header : {">Verify :", ">Read :"})
    EXPECT_EQ(log.find(sumLine, log.find(header)), log.find(" Checksum ", log.find(header)))
        << header << "\n" << log;

  // The uploaded image is the original one, byte for byte (srec_cat makes
  // both binary images).
  auto binary = [&](const std::string& file, const char* format) {
    const std::string out = file + ".bin";
    QProcess convert;
    convert.start("srec_cat", {Q(file), format, "-o", Q(out), "-binary"});
    EXPECT_TRUE(convert.waitForFinished(kWaitMs));
    EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    return ReadBytes(out);
  };
  const std::string original = binary(image, "-intel");
  EXPECT_EQ(original.size(), 0x4400u);  // from address 0 on
  // The device's upload HEX type chooses the format.
  const std::string text = ReadBytes(uploaded);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(binary(uploaded, text[0] == 'S' ? "-motorola" : "-intel"), original);
}

}  // namespace

#endif
