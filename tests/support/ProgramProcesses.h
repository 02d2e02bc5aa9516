#pragma once
// The program and the emulated programmer program started as processes,
// for the tests that watch them from outside (the program's end-to-end and
// golden tests). Header only: for test executables that link Qt.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

namespace apptest {

// Starts the emulator program with `arguments`; what it printed once it has
// told where it listens ("" when it did not start within `waitMs`).
inline std::string StartEmulator(QProcess& emulator, const char* program,
                                 const QStringList& arguments, int waitMs) {
  emulator.setProgram(QString::fromLocal8Bit(program));
  emulator.setArguments(arguments);
  emulator.setProcessChannelMode(QProcess::MergedChannels);
  emulator.start();
  if (!emulator.waitForStarted(waitMs)) return "";
  std::string out;
  while (out.find("unit code") == std::string::npos && emulator.waitForReadyRead(waitMs))
    out += emulator.readAll().toStdString();
  return out;
}

// Where a run of the program keeps its things.
struct ProgramPlaces {
  std::string home;      // program folder
  std::string profile;   // profile file
  std::string com1;      // the serial port COM1
  std::string runtime;   // runtime folder (the single-instance lock)
  std::string messages;  // message boxes and questions go here
};

// The test's environment with the program offscreen and in those places.
inline QProcessEnvironment ProgramEnvironment(const ProgramPlaces& places) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("WINKVZ2_HOME", QString::fromStdString(places.home));
  env.insert("WINKVZ2_PROFILE", QString::fromStdString(places.profile));
  env.insert("WINKVZ2_COM1", QString::fromStdString(places.com1));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(places.runtime));
  env.insert("WINKVZ2_MESSAGE_LOG", QString::fromStdString(places.messages));
  return env;
}

// Starts the program in script mode in its program folder (the start-up
// script list names a relative file).
inline void StartProgram(QProcess& process, const char* program, const QProcessEnvironment& env,
                         const std::string& home, QProcess::ProcessChannelMode channels) {
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(QString::fromStdString(home));
  process.setProgram(QString::fromLocal8Bit(program));
  process.setArguments({"SCRIPT"});
  process.setProcessChannelMode(channels);
  process.start();
}

}  // namespace apptest
