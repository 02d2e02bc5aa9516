// The program's exchange with the programmer, kept as golden recordings:
// the program itself runs scripts against the emulated programmer program
// on each interface, and what went over the line (every frame, reply and
// data phase, from the emulator's --frame-log), the script's log file and
// the uploaded HEX file must be the recorded ones byte for byte. A change
// that is meant to leave behaviour alone proves it here.
//
// WINKVZ_UPDATE_GOLDEN=1 records the files anew instead of comparing them
// (tests/golden/recorded/<interface>/).
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/ProgramProcesses.h"
#include "support/TempFolder.h"

#if defined(WINKVZ2_PROGRAM) && defined(KVZS2_EMULATOR_PROGRAM)

namespace {

namespace fs = std::filesystem;
using platform_test::ReadBytes;
using platform_test::WriteBytes;

constexpr int kWaitMs = 60000;
const std::string kRecorded = std::string(WINKVZ_SOURCE_DIR) + "/tests/golden/recorded/";

class QtCore : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_golden";
    static char* argv[] = {name, nullptr};
    app_ = new QCoreApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QCoreApplication* app_ = nullptr;
};
const auto* const kQtCore = ::testing::AddGlobalTestEnvironment(new QtCore);

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool Updating() {
  const char* update = std::getenv("WINKVZ_UPDATE_GOLDEN");
  return update && *update && std::string(update) != "0";
}

// What differs from run to run goes: the run's own folder, dates and
// times of day, and the seconds an operation took.
std::string Normalize(std::string text, const std::string& work) {
  for (std::size_t at = text.find(work); at != std::string::npos; at = text.find(work, at))
    text.replace(at, work.size(), "<work>");
  static const std::regex date("[0-9]{4}/[0-9]{2}/[0-9]{2}");
  static const std::regex time("[0-9]{2}:[0-9]{2}:[0-9]{2}");
  static const std::regex seconds(": [0-9]+ sec\\.");
  text = std::regex_replace(text, date, "yyyy/mm/dd");
  text = std::regex_replace(text, time, "hh:mm:ss");
  return std::regex_replace(text, seconds, ": N sec.");
}

// Compares with the recorded file (or records it); a difference is told by
// its first line, and the whole text is left beside the build for a diff.
void Match(const std::string& actual, const std::string& name) {
  const std::string golden = kRecorded + name;
  if (Updating()) {
    fs::create_directories(fs::path(golden).parent_path());
    WriteBytes(golden, actual);
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden << " is not recorded (WINKVZ_UPDATE_GOLDEN=1)";
  const std::string expected = ReadBytes(golden);
  if (actual == expected) return;
  const std::string kept = std::string(WINKVZ_BINARY_DIR) + "/golden-actual/" + name;
  fs::create_directories(fs::path(kept).parent_path());
  WriteBytes(kept, actual);
  std::size_t at = 0, line = 1;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    if (actual[at] == '\n') ++line;
    ++at;
  }
  auto lineOf = [at](const std::string& text) {
    const std::size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
    return text.substr(from, text.find('\n', from) - from);
  };
  ADD_FAILURE() << name << " differs from line " << line << ":\n  recorded: " << lineOf(expected)
                << "\n  now:      " << lineOf(actual) << "\n(all of it in " << kept << ")";
}

struct Interface {
  const char* folder;   // of the recorded files
  const char* profile;  // the profile's I/F Type
  bool usb;
};
void PrintTo(const Interface& interface, std::ostream* out) { *out << interface.folder; }

// One run of the program: a program folder copied from the fixtures whose
// start-up script is `script`, the emulated programmer started afresh for
// it, the program run to its end by the script's QT.
class GoldenExchange : public ::testing::TestWithParam<Interface> {
 protected:
  struct Recording {
    std::string frames;  // the emulator's frame log
    std::string log;     // the script's log file
    std::string upload;  // the uploaded HEX file, if any
  };

  Recording Run(const std::string& name, const std::string& script) {
    const std::string home = work_ / name;
    fs::copy(WINKVZ_FIXTURES_DIR, home, fs::copy_options::recursive);
    fs::copy_file(kRecorded + "image.hex", home + "/image.hex");
    WriteBytes(home + "/recorded.pbt", script);
    WriteBytes(home + "/SCRIPT.INF", "[SCRIPT File name]\r\nrecorded.pbt\r\n");
    const std::string profile = work_ / (name + ".INI");
    WriteBytes(profile, std::string("[COM I/F]\nI/F Type=") + GetParam().profile +
                            "\nCom Port=1\nBaud Rate=115200\n[F8-UNIT]\nDevice Type=KF8A100\n");
    const std::string run = work_ / (name + "-run");
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    const std::string frames = work_ / (name + ".frames");

    QProcess emulator;
    const std::string out = apptest::StartEmulator(
        emulator, KVZS2_EMULATOR_PROGRAM,
        {"--pty-link", Q(work_ / (name + ".tty")), "--socket", Q(work_ / (name + ".sock")),
         "--home", Q(home), "--tbl-dir", Q(home + "/TBL"), "--monitor-version", "1.10.00",
         "--frame-log", Q(frames)},
        kWaitMs);
    EXPECT_NE(out.find("unit code"), std::string::npos) << out;

    QProcess program;
    QProcessEnvironment env = apptest::ProgramEnvironment(
        {home, profile, work_ / (name + ".tty"), run, work_ / (name + "-messages.txt")});
    if (GetParam().usb) env.insert("PIPELINK_EMULATOR", Q(work_ / (name + ".sock")));
    else env.remove("PIPELINK_EMULATOR");
    apptest::StartProgram(program, WINKVZ2_PROGRAM, env, home, QProcess::SeparateChannels);
    const bool ended = program.waitForFinished(kWaitMs);
    if (!ended) {
      program.kill();
      program.waitForFinished();
    }
    EXPECT_TRUE(ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        << name << ": " << program.readAllStandardError().toStdString()
        << ReadBytes(work_ / (name + "-messages.txt"));

    emulator.terminate();
    EXPECT_TRUE(emulator.waitForFinished(kWaitMs));
    return {Normalize(ReadBytes(frames), work_.Path()),
            Normalize(ReadBytes(home + "/recorded.log"), work_.Path()),
            fs::exists(home + "/upload.hex") ? ReadBytes(home + "/upload.hex") : ""};
  }

  std::string Folder() const { return std::string(GetParam().folder) + "/"; }

  platform_test::TempFolder work_;
};

// Start-up, the programmer's RAM written and read, a download and an
// upload, erase, blank check, program and verify of the device, and the
// end of the program.
TEST_P(GoldenExchange, TheJobRunsAsRecorded) {
  const Recording r = Run("job", ReadBytes(kRecorded + "job.pbt"));
  Match(r.frames, Folder() + "job.frames");
  Match(r.log, Folder() + "job.log");
  Match(r.upload, Folder() + "job-upload.hex");
}

// Each script of the fixture folder, between a LOGON to the log file and
// the QT that ends the program.
TEST_P(GoldenExchange, TheFixtureScriptsRunAsRecorded) {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(WINKVZ_FIXTURES_DIR))
    if (entry.path().extension() == ".pbt") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  ASSERT_FALSE(scripts.empty());
  for (const fs::path& script : scripts) {
    SCOPED_TRACE(script.filename().string());
    std::string body = ReadBytes(script.string());
    if (!body.empty() && body.back() != '\n') body += "\r\n";
    const std::string stem = script.stem().string();
    const Recording r = Run(stem, "LOGON,recorded.log\r\n" + body + "LOGOFF\r\nQT\r\n");
    Match(r.frames, Folder() + stem + ".frames");
    Match(r.log, Folder() + stem + ".log");
  }
}

INSTANTIATE_TEST_SUITE_P(Interfaces, GoldenExchange,
                         ::testing::Values(Interface{"rs232c", "RS-232C", false},
                                           Interface{"usb", "USB", true}),
                         [](const ::testing::TestParamInfo<Interface>& info) {
                           return std::string(info.param.folder);
                         });

}  // namespace

#endif
