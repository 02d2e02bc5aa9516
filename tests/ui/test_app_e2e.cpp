// The program itself, started as a user starts it, against the emulated
// programmer program: script mode without dialogs, the windows of the last
// run, what the end of the run writes and sends, the single instance and
// the end by SIGTERM. The program is watched through its hooks for tests
// (app/AppHooks.h) and the emulator through its --log.
#include <signal.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/HexRecords.h"
#include "platform/Profile.h"
#include "ui/CommandIds.h"
#include "ui/dialogs/FlashCommandDlgs.h"
#include "ui/dialogs/OffsetLogic.h"
#include "ui/dialogs/TransferDlgs.h"
#include "support/ProgramProcesses.h"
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
    const std::string out = apptest::StartEmulator(
        emulator_, KVZS2_EMULATOR_PROGRAM,
        QStringList{"--pty-link", Q(work_ / "tty"), "--socket", Q(work_ / "usb.sock"), "--home",
                    Q(home_), "--tbl-dir", Q(home_ + "/TBL"), "--monitor-version", "1.10.00",
                    "--log", Q(work_ / "emulator.log"), "--frame-log", Q(work_ / "frames.log")}
            << EmulatorOptions(),
        kWaitMs);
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

  // The frames the programmer received after the last device entry on, by
  // their command code and first parameter byte ("80/01": entry off,
  // "10/01": the line speed); the emulator is stopped first.
  std::vector<std::string> FramesAfterEntryOn() {
    StopEmulator();
    std::vector<std::string> kinds;
    std::istringstream frames(ReadBytes(work_ / "frames.log"));
    for (std::string line; std::getline(frames, line);) {
      // "> (...)": a frame the programmer received.
      if (line.rfind("> (", 0) != 0) continue;
      const std::string frame = line.substr(2);
      if (frame.size() < 7) continue;
      const std::string code = frame.substr(3, 2);
      const int mode = std::stoi(frame.substr(5, 2), nullptr, 16);
      if (code == "80" && (mode & 1) == 0) {
        kinds.clear();
        continue;
      }
      kinds.push_back(code + "/" + (code == "80" ? std::string(mode & 1 ? "01" : "00") : frame.substr(5, 2)));
    }
    return kinds;
  }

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
    std::string uiScript = {};  // steps through the menus and dialogs (app/UiScript.h)
    std::string display = {};   // an X display (":N") instead of the offscreen platform
    std::string folder = {};    // the folder it starts in; "" for `home`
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
    QProcessEnvironment env = apptest::ProgramEnvironment(
        {run.home, run.profile, work_ / "tty", work_ / "run", work_ / (run.name + "-messages.txt")});
    if (!run.display.empty()) {
      env.insert("QT_QPA_PLATFORM", "xcb");
      env.insert("DISPLAY", Q(run.display));
    }
    env.insert("WINKVZ2_SNAPSHOT_DIR", Q(work_ / (run.name + "-snapshot")));
    if (run.quitAfterStart) env.insert("WINKVZ2_QUIT_AFTER_START", "1");
    if (run.usb) env.insert("PIPELINK_EMULATOR", Q(work_ / "usb.sock"));
    if (!run.uiScript.empty()) env.insert("WINKVZ2_UI_SCRIPT", Q(run.uiScript));
    apptest::StartProgram(program, WINKVZ2_PROGRAM, env, run.folder.empty() ? run.home : run.folder,
                          channels);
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

// A damaged device file ends the start-up with the error box, which names
// the file and the line: a NUL after the "}" that ends the first device of
// the table (the next device would get its fields), and a RAM range of the
// device information file that ends below its start.
TEST_F(AppEndToEnd, ADamagedDeviceFileEndsTheStartUpNamingFileAndLine) {
  struct Case {
    const char* name;
    const char* file;
    std::string from, to;
    std::string text;  // the end of the error text, after the path
  } cases[] = {
      {"table", "TBL/FLASH8.TBL", "\r\n}\r\n", std::string("\r\n}\0\r\n", 6),
       "\n Line 117: the control character 00H is not allowed."},
      {"ram range", "KVZS2.INF", "1:00000000-000FFFFF", "1:00100000-000FFFFF",
       ": the RAM range \"1:00100000-000FFFFF\" ends below its start or past 32 bits."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run run{MakeHome(std::string("damaged ") + c.name, true), work_ / "damaged.INI", c.name};
    const std::string path = run.home + "/" + c.file;
    std::string bytes = ReadBytes(path);
    bytes.replace(bytes.find(c.from), c.from.size(), c.to);
    WriteBytes(path, bytes);
    WriteBytes(run.profile, Profile("RS-232C", ""));
    EXPECT_EQ(RunProgram(run), 1);
    const std::string messages = Messages(run);
    EXPECT_EQ(messages.rfind("Error:\n", 0), 0u) << messages;
    EXPECT_NE(messages.find(path + c.text), std::string::npos) << messages;
  }
  // The device information file's line is its number in the file.
  EXPECT_NE(Messages({"", "", "ram range"}).find(" Line 21 of "), std::string::npos);
}

// A port or line speed of the profile that nothing takes reads as its
// default: the start-up connects on COM1 at 9600 baud.
TEST_F(AppEndToEnd, AProfilePortOrSpeedOutOfRangeStartsWithTheDefault) {
  Run run{home_, work_ / "edited.INI", "edited"};
  WriteBytes(run.profile, "[COM I/F]\nI/F Type=RS-232C\nCom Port=0\nBaud Rate=123\n");
  ASSERT_EQ(RunProgram(run), 0) << Messages(run);
  EXPECT_EQ(Messages(run), "");
  const std::string log = ReadBytes(Snapshot(run, "log-window.txt"));
  EXPECT_NE(log.find("COM1"), std::string::npos) << log;
  EXPECT_NE(log.find("9600bps"), std::string::npos) << log;
  EXPECT_NE(ReadBytes(run.profile).find("Baud Rate=9600"), std::string::npos);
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
  // The image: 256 bytes at 0x4000, or `lines` lines of 16 bytes at `base`.
  std::string Image(WORD base = 0x4000, int lines = 16) {
    std::string text;
    for (int line = 0; line < lines; ++line) {
      BYTE bytes[16];
      for (int i = 0; i < 16; ++i) bytes[i] = static_cast<BYTE>(line * 16 + i + 1);
      text += hexrec::IntelRecord(0, static_cast<WORD>(base + line * 16), bytes, 16) + "\r\n";
    }
    return text + hexrec::IntelRecord(1, 0, nullptr, 0) + "\r\n";
  }
  // The script as the start-up script of the program folder.
  void InstallScript(const std::string& body) {
    WriteBytes(home_ + "/line.pbt", body);
    WriteBytes(home_ + "/SCRIPT.INF", "[SCRIPT File name]\r\nline.pbt\r\n");
    WriteBytes(home_ + "/image.hex", Image());
  }
  // `profileTail`: more sections of the profile.
  int RunScript(const std::string& name, bool usb = false, const std::string& profileTail = "") {
    Run run{home_, work_ / (name + ".INI"), name};
    run.quitAfterStart = false;  // the script ends the program
    run.usb = usb;
    WriteBytes(run.profile, Profile(usb ? "USB" : "RS-232C", "") + profileTail);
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
  // The verify did not finish; the run ended there (only the entry off of
  // the end follows).
  const std::size_t next = log.find("\n>", verify + 1);
  EXPECT_EQ(log.substr(verify, next - verify).find("*** finished ***"), std::string::npos) << log;
  EXPECT_EQ(log.find(">UL"), std::string::npos) << log;
  EXPECT_NE(log.find(">Device entry Off", verify), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(home_ + "/result.hex"));
  // The caller that started the run reads why it failed: the verify's error
  // text, as the log holds it.
  const std::size_t error = errors_.find("Error: ");
  ASSERT_NE(error, std::string::npos) << errors_;
  const std::string text = errors_.substr(error + 7, errors_.find('\n', error) - error - 7);
  EXPECT_NE(text.find("erify"), std::string::npos) << errors_;
  EXPECT_NE(log.find(text), std::string::npos) << errors_ << log;
}

// A script that is not UTF-8 runs with its bytes as they are: the files its
// lines name are opened and written under those very bytes.
TEST_F(ScriptEndToEnd, FileNamesInAScriptAreTheBytesOfItsLines) {
  std::string high;
  for (int b = 0x80; b <= 0xFF; ++b) high += static_cast<char>(b);
  InstallScript("; " + high + "\r\nLOGON,line.log\r\nOPE MODE DETECT QUIT\r\n"
                "DL,MAP/caf\xE9.hex\r\nUL,r\xE9sult.hex,4000,40FF,I\r\nLOGOFF\r\nQT\r\n");
  fs::rename(home_ + "/image.hex", home_ + "/MAP/caf\xE9.hex");
  EXPECT_EQ(RunScript("bytes"), 0) << messages_ << errors_;
  EXPECT_EQ(messages_, "");
  const std::string log = ReadBytes(home_ + "/line.log");
  EXPECT_NE(log.find(">DL,MAP/caf\xE9.hex\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  const std::string image = Image();
  EXPECT_NE(ReadBytes(home_ + "/r\xE9sult.hex").find(image.substr(0, image.find('\n') + 1)),
            std::string::npos);
}

// An environment file whose offset pairs put the addresses 0x8000 up at
// programmer RAM 0x18000 up, in offset dump view: the RAM pair for the
// download and the upload, the MCU pair for the device commands.
const char kOffsetEnvironment[] =
    "[KVZ-S2 Environment File]\r\nMcu Unit Code=0001\r\nDevice Name=KF8A100\r\n"
    "Clock Timing Bps=3\r\nClock Timing=1\r\nUart Bps=2F\r\nLock Type=0\r\nMcu Clock=0\r\n"
    "Secret Address=NONE\r\nSecret Input Type=1\r\nSecret Code=NONE\r\n"
    "Secret Default ID Code Type=0\r\nAuto ID check=0\r\nT_VDD Output Type=0\r\n"
    "T_VDD Output Voltage=0050\r\n"
    "RAM addr1=00010000\r\nRAM offset1=00000000\r\nRAM addr2=00000000\r\nRAM offset2=00000000\r\n"
    "MCU addr1=00010000\r\nMCU offset1=00000000\r\nMCU addr2=00000000\r\nMCU offset2=00000000\r\n"
    "Offset Dump Vew=1\r\n";

class OffsetScriptEndToEnd : public ScriptEndToEnd, public ::testing::WithParamInterface<bool> {
 protected:
  bool Usb() const { return GetParam(); }
  void InstallOffsetScript(const std::string& body) {
    InstallScript(body);
    WriteBytes(home_ + "/offsets.kvi", kOffsetEnvironment);
    WriteBytes(home_ + "/image.hex", Image(0x8000, 32));  // 0x8000-0x81FF
  }
  // plain.kvi: every pair at 0, offset dump view off.
  void WritePlainEnvironment() {
    std::string plain = kOffsetEnvironment;
    plain.replace(plain.find("RAM addr1=00010000"), 18, "RAM addr1=00000000");
    plain.replace(plain.find("MCU addr1=00010000"), 18, "MCU addr1=00000000");
    plain.replace(plain.find("Offset Dump Vew=1"), 17, "Offset Dump Vew=0");
    WriteBytes(home_ + "/plain.kvi", plain);
  }
  // ram.hex, an upload of RAM 0x18000-0x181FF, holds the image.
  void ExpectImageInRamAbove() {
    const std::string ram = ReadBytes(home_ + "/ram.hex");
    const std::size_t data = ram.find(":10800000");
    ASSERT_NE(data, std::string::npos) << ram;
    EXPECT_NE(ram.substr(0, data).find(":020000021000EC"), std::string::npos) << ram;  // 0x10000 up
    EXPECT_EQ(ram.substr(data), Image(0x8000, 32));
  }
};

// Loaded by the script, the pairs carry the file through programmer RAM
// 0x18000 into the device and back: the read into the emptied RAM and the
// upload give the file again, at its own addresses.
TEST_P(OffsetScriptEndToEnd, AnEnvironmentFilesOffsetsCarryTheImageThroughTheRunAndBack) {
  InstallOffsetScript(
      "LOGON,line.log\r\nOPE MODE DETECT QUIT\r\nIT,offsets.kvi\r\nDEVICE_ENTRY_ON\r\n"
      "ER,All\r\nDL,image.hex\r\nPR,8000,81FF\r\nVE,8000,81FF\r\nRC\r\nRD,8000,81FF\r\n"
      "UL,result.hex,8000,81FF,I\r\nDEVICE_ENTRY_OFF\r\nLOGOFF\r\nQT\r\n");
  EXPECT_EQ(RunScript("offsets", Usb()), 0) << messages_ << errors_;
  EXPECT_EQ(messages_, "");
  const std::string log = ReadBytes(home_ + "/line.log");
  EXPECT_NE(log.find(">VE,8000,81FF\r\n>Verify"), std::string::npos) << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  // From its first data record on, the upload is the file byte for byte.
  const std::string result = ReadBytes(home_ + "/result.hex");
  ASSERT_NE(result.find(":10800000"), std::string::npos) << result;
  EXPECT_EQ(result.substr(result.find(":10800000")), Image(0x8000, 32));
}

// Where the download went, read with the pairs of a second file at 0 and
// offset dump view off: programmer RAM 0x18000 up holds the file.
TEST_P(OffsetScriptEndToEnd, TheDownloadLiesInProgrammerRamAboveTheFilesAddresses) {
  InstallOffsetScript(
      "OPE MODE DETECT QUIT\r\nIT,offsets.kvi\r\nDL,image.hex\r\nIT,plain.kvi\r\n"
      "UL,ram.hex,18000,181FF,I\r\nQT\r\n");
  WritePlainEnvironment();
  EXPECT_EQ(RunScript("landing", Usb()), 0) << messages_ << errors_;
  ExpectImageInRamAbove();
}

// The pair saved in the profile by an earlier run is taken the same way by
// the start-up: the script's download without IT lands at RAM 0x18000.
TEST_P(OffsetScriptEndToEnd, TheStartUpTakesTheProfilesPairTheSameWay) {
  InstallOffsetScript(
      "OPE MODE DETECT QUIT\r\nDL,image.hex\r\nIT,plain.kvi\r\nUL,ram.hex,18000,181FF,I\r\nQT\r\n");
  WritePlainEnvironment();
  EXPECT_EQ(RunScript("profile-pair", Usb(),
                      "[F8-UNIT KF8A100]\nRam Base Addr1=00010000\nRam Offset Addr1=00000000\n"
                      "Ram Base Addr2=00000000\nRam Offset Addr2=00000000\nOffset Dump Vew=1\n"
                      "Mcu Base Addr1=00000000\nMcu Offset Addr1=00000000\n"
                      "Mcu Base Addr2=00000000\nMcu Offset Addr2=00000000\n"),
            0)
      << messages_ << errors_;
  ExpectImageInRamAbove();
}

// A byte changed in the RAM behind address 0x8000 after programming: the
// verify through the pairs compares it with the device and fails.
TEST_P(OffsetScriptEndToEnd, AByteChangedThroughThePairAfterProgrammingFailsTheVerify) {
  InstallOffsetScript(
      "LOGON,line.log\r\nOPE MODE DETECT QUIT\r\nIT,offsets.kvi\r\nDEVICE_ENTRY_ON\r\n"
      "ER,All\r\nDL,image.hex\r\nPR,8000,81FF\r\nMW,8100,A5\r\nVE,8000,81FF\r\nQT\r\n");
  EXPECT_EQ(RunScript("changed", Usb()), 1) << messages_;
  const std::string log = ReadBytes(home_ + "/line.log");
  const std::size_t verify = log.find(">VE,8000,81FF\r\n>Verify");
  ASSERT_NE(verify, std::string::npos) << log;
  // The verify does not finish; the quit then switches the entry off.
  const std::size_t entryOff = log.find(">Device entry Off", verify);
  ASSERT_NE(entryOff, std::string::npos) << log;
  EXPECT_EQ(log.substr(verify, entryOff - verify).find("*** finished ***"), std::string::npos) << log;
  EXPECT_NE(log.find("(address:00008100H, ram:00A5H", verify), std::string::npos) << log;
  EXPECT_NE(errors_.find("erify"), std::string::npos) << errors_;
}

INSTANTIATE_TEST_SUITE_P(Interfaces, OffsetScriptEndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Usb" : "Serial";
                         });

// The Offset dialog's pair 00000000 / 00010000, typed and accepted, in the
// program: a file at 0x10000 goes to RAM 0 and the upload in offset dump
// view reads it back at 0x10000; a file at 0x8000 lies below what the pair
// reaches and the RAM range check refuses it.
class OffsetDialogEndToEnd : public AppEndToEnd, public ::testing::WithParamInterface<bool> {};

TEST_P(OffsetDialogEndToEnd, APairBelowTheFileIsAcceptedAndAFileBelowItRefused) {
  const std::string home = MakeHome("home-offset-dialog", true);
  WriteBytes(home + "/idle.pbt", "; nothing to do\r\n");
  WriteBytes(home + "/SCRIPT.INF", "[SCRIPT File name]\r\nidle.pbt\r\n");
  std::vector<BYTE> bytes(0x200);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 5 + 1);
  std::string high = ":020000021000EC\r\n", low, uploadedRecords;
  for (WORD at = 0; at < 0x200; at += 16) {
    high += hexrec::IntelRecord(0, at, bytes.data() + at, 16) + "\r\n";
    low += hexrec::IntelRecord(0, static_cast<WORD>(0x8000 + at), bytes.data() + at, 16) + "\r\n";
  }
  WriteBytes(work_ / "high.hex", high + ":00000001FF\r\n");
  WriteBytes(work_ / "low.hex", low + ":00000001FF\r\n");
  const std::string uploaded = work_ / "up.mot";

  auto id = [](DWORD value) { return std::to_string(value); };
  const std::string script = work_ / "offset-steps.txt";
  WriteBytes(script,
             "menu " + id(ID_OFFSET) + "\ntext " + id(offsetctl::RamAddress1) + " 00000000\n" +
                 "text " + id(offsetctl::RamOffset1) + " 00010000\nclick 1\n" +
                 "menu " + id(ID_DOWNLOAD) + "\ntext " + id(transferctl::FileNameCombo) + " " +
                 (work_ / "high.hex") + "\nclick 1\n" +
                 "menu " + id(ID_UPLOAD) + "\ntext " + id(transferctl::FileNameCombo) + " " +
                 uploaded + "\ntext " + id(transferctl::Start) + " 00010000\n" +
                 "text " + id(transferctl::End) + " 000101FF\nclick 1\n" +
                 "menu " + id(ID_DOWNLOAD) + "\ntext " + id(transferctl::FileNameCombo) + " " +
                 (work_ / "low.hex") + "\nclick 1\nclick 2\nwait\nsnapshot\nquit\n");
  Run run{home, work_ / "offset-dialog.INI", "offset-dialog", false};
  run.uiScript = script;
  run.usb = GetParam();
  WriteBytes(run.profile, Profile(GetParam() ? "USB" : "RS-232C", ""));
  const int code = RunProgram(run);
  EXPECT_EQ(ReadBytes(script + ".result"), "done\n") << Messages(run);
  ASSERT_EQ(code, 0) << Messages(run);

  // The upload holds the file's bytes at the file's addresses.
  const std::string text = ReadBytes(uploaded);
  for (DWORD at = 0; at < 0x200; at += 16)
    EXPECT_NE(text.find(hexrec::SRecord('2', 0x10000 + at, bytes.data() + at, 16)), std::string::npos)
        << std::hex << at << "\n" << text;
  // The second download was refused by the range check.
  const std::string log = ReadBytes(Snapshot(run, "log-window.txt"));
  const std::size_t refused = log.find("low.hex");
  ASSERT_NE(refused, std::string::npos) << log;
  EXPECT_NE(log.find(" Parameter error (02)", refused), std::string::npos) << log;
  EXPECT_NE(Messages(run).find("Parameter error (02)"), std::string::npos) << Messages(run);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, OffsetDialogEndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Usb" : "Serial";
                         });

// QT and a failed line in quit-on-error mode end the run with the device's
// entry switched off (and logged) before the programmer goes back to 9600
// baud.
struct QuitCase {
  const char* name;
  const char* lastLine;
  int exitCode;
};

class QuitEndToEnd : public ScriptEndToEnd, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitEndToEnd, EndsTheDeviceEntryBeforeTheLineSpeedGoesBack) {
  const QuitCase& c = GetParam();
  InstallScript(std::string("LOGON,line.log\r\nOPE MODE DETECT QUIT\r\nDEVICE_ENTRY_ON\r\n") +
                c.lastLine + "\r\nTIMEOFF\r\n");
  EXPECT_EQ(RunScript(c.name), c.exitCode) << errors_;
  const std::string log = ReadBytes(home_ + "/line.log");
  const std::size_t last = log.find(std::string(">") + c.lastLine);
  ASSERT_NE(last, std::string::npos) << log;
  EXPECT_NE(log.find(">Device entry Off", last), std::string::npos) << log;
  EXPECT_EQ(log.find(">TIMEOFF"), std::string::npos) << log;
  const std::vector<std::string> frames = FramesAfterEntryOn();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), "80/01");
  EXPECT_EQ(frames.back(), "10/01");
}

INSTANTIATE_TEST_SUITE_P(Quits, QuitEndToEnd,
                         ::testing::Values(QuitCase{"quit", "QT", 0},
                                           QuitCase{"failed", "XYZ", 1}));

// A start-up script that is there but cannot be read ends the unattended
// run with a failure status, after its message.
TEST_F(ScriptEndToEnd, AStartUpScriptThatCannotBeReadEndsTheRunWithFailure) {
  WriteBytes(home_ + "/SCRIPT.INF", "[SCRIPT File name]\r\nline.pbt\r\n");
  for (const char* kind : {"folder", "fifo"}) {
    fs::remove_all(home_ + "/line.pbt");
    if (std::string(kind) == "folder") fs::create_directory(home_ + "/line.pbt");
    else ASSERT_EQ(::mkfifo((home_ + "/line.pbt").c_str(), 0600), 0);
    EXPECT_EQ(RunScript(kind), 1) << kind << "\n" << errors_;
    EXPECT_NE(errors_.find("line.pbt"), std::string::npos) << kind << "\n" << errors_;
  }
}

// A signal during a run stops it after its line (PAUSE goes on without a
// display) and ends the program cleanly: entry off, then 9600 baud.
TEST_F(ScriptEndToEnd, ASignalDuringARunEndsItWithTheEntryOff) {
  InstallScript("LOGON,line.log\r\nDEVICE_ENTRY_ON\r\n:LOOP\r\nPAUSE\r\nSTATUS READ\r\nGOTO,LOOP\r\n");
  Run run{home_, work_ / "signal.INI", "signal", false};
  WriteBytes(run.profile, Profile("RS-232C", ""));
  QProcess program;
  StartProgram(program, run, QProcess::SeparateChannels);
  // Until the loop has gone round a few times.
  const auto rounds = [&] {
    const std::string log = ReadBytes(home_ + "/line.log");
    int n = 0;
    for (std::size_t at = log.find(" Push Enter key!"); at != std::string::npos;
         at = log.find(" Push Enter key!", at + 1))
      ++n;
    return n;
  };
  for (int i = 0; i < 600 && rounds() < 3 && program.state() != QProcess::NotRunning; ++i)
    program.waitForFinished(100);
  ASSERT_GE(rounds(), 3) << program.readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(kWaitMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_NE(ReadBytes(home_ + "/line.log").find(">Device entry Off"), std::string::npos);
  const std::vector<std::string> frames = FramesAfterEntryOn();
  ASSERT_GE(frames.size(), 2u);
  std::string all;
  for (const std::string& f : frames) all += f + " ";
  // The run's last commands, then the entry off and the programmer's own
  // settings back to the line speed.
  const auto off = std::find(frames.begin(), frames.end(), "80/01");
  ASSERT_NE(off, frames.end()) << all;
  for (auto f = off + 1; f != frames.end(); ++f) EXPECT_EQ(f->substr(0, 3), "10/") << all;
  EXPECT_EQ(frames.back(), "10/01") << all;
}

// With a display PAUSE waits for its key; a signal then rejects the key
// wait, the run stops after that line and the program ends cleanly with the
// entry off.
TEST_F(ScriptEndToEnd, WithADisplayPauseWaitsUntilASignalEndsTheRun) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb";
  QProcess server;
  server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  ASSERT_TRUE(server.waitForStarted(kWaitMs));
  std::string number;
  while (number.find('\n') == std::string::npos && server.waitForReadyRead(kWaitMs))
    number += server.readAllStandardOutput().toStdString();
  ASSERT_FALSE(number.empty());
  InstallScript("LOGON,line.log\r\nDEVICE_ENTRY_ON\r\nPAUSE\r\nTIMEOFF\r\n");
  Run run{home_, work_ / "display.INI", "display", false};
  run.display = ":" + number.substr(0, number.find('\n'));
  WriteBytes(run.profile, Profile("RS-232C", ""));
  QProcess program;
  StartProgram(program, run, QProcess::SeparateChannels);
  const auto log = [&] { return ReadBytes(home_ + "/line.log"); };
  for (int i = 0; i < 600 && log().find(" Push Enter key!") == std::string::npos &&
                  program.state() != QProcess::NotRunning;
       ++i)
    program.waitForFinished(100);
  ASSERT_NE(log().find(" Push Enter key!"), std::string::npos)
      << program.readAllStandardError().toStdString();
  // It waits: a second later the line after PAUSE has not run.
  EXPECT_FALSE(program.waitForFinished(1000));
  EXPECT_EQ(log().find(">TIMEOFF"), std::string::npos) << log();
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(kWaitMs));
  server.terminate();
  server.waitForFinished(kWaitMs);
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(log().find(">TIMEOFF"), std::string::npos) << log();
  EXPECT_NE(log().find(">Device entry Off"), std::string::npos) << log();
  const std::vector<std::string> frames = FramesAfterEntryOn();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), "80/01");
  EXPECT_EQ(frames.back(), "10/01");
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

// A relative program folder and profile, as a user names them from the
// folder they start the program in, stay those of the start: a download
// makes the program folder the current one, and the placements, the open
// windows and the bar state still go into the profile that was named.
TEST_F(AppEndToEnd, ARelativeHomeAndProfileStayTheOnesNamedAtTheStart) {
  const std::string home = MakeHome("relative-home", true);
  BYTE bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  WriteBytes(home + "/image.hex",
             hexrec::IntelRecord(0, 0x4000, bytes, 16) + "\r\n" + hexrec::IntelRecord(1, 0, nullptr, 0) + "\r\n");
  const std::string script = work_ / "relative-steps.txt";
  WriteBytes(script, "menu " + std::to_string(ID_DOWNLOAD) + "\ntext " +
                         std::to_string(transferctl::FileNameCombo) + " image.hex\nclick 1\n"
                         "wait\nsnapshot\nquit\n");
  // The start-up script list's relative name is found from the start folder.
  WriteBytes(work_ / "startup.pbt", "; nothing to do\r\n");
  Run run{"relative-home", "relative.INI", "relative", false};
  run.folder = work_.Path();
  run.uiScript = script;
  const std::string profile = work_ / "relative.INI";
  WriteBytes(profile, Profile("RS-232C", "32780, "));
  ASSERT_EQ(RunProgram(run), 0) << Messages(run);
  EXPECT_EQ(ReadBytes(script + ".result"), "done\n") << Messages(run);
  EXPECT_EQ(Messages(run), "");
  const std::string log = ReadBytes(Snapshot(run, "log-window.txt"));
  EXPECT_NE(log.find(">DownLoad :"), std::string::npos) << log;
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;

  EXPECT_FALSE(fs::exists(home + "/relative.INI"));
  Run written = run;
  written.profile = profile;
  EXPECT_EQ(ProfileValue(written, "Resume", "ResumeMenuID"), "32780, 32784, 32847,");
  for (const char* key : {"MainWindow", "MCUStatus", "LogWindow"})
    EXPECT_EQ(ProfileValue(written, "Resume", key).rfind("44, ", 0), 0u) << key;
  EXPECT_NE(ProfileValue(written, "DownLoad Hist", "0"), "<absent>");
}

}  // namespace

#endif
