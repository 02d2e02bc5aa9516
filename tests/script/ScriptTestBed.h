#pragma once
// A script run against the emulated programmer: the document set up for a
// fixture device (operations/DeviceTestBed.h), its interpreter and run loop
// over a list of lines, and a host that records what the script asked of
// the user interface.
#include <deque>
#include <string>
#include <vector>

#include "operations/DeviceTestBed.h"
#include "script/BatchInterpreter.h"
#include "script/ScriptRunner.h"

namespace script_test {

using device_test::DeviceBed;
using device_test::FixtureDevice;

class FakeScriptHost : public IScriptHost {
 public:
  std::deque<int> keys;  // answers of the key waits (Enter when none is left)
  int keyWaits = 0;
  int dumpWindowCommands = 0;
  std::vector<int> quits;
  std::vector<std::string> quitErrors;  // reported before each quit on error

  int WaitForKey() override {
    ++keyWaits;
    if (keys.empty()) return kKeyEnter;
    const int key = keys.front();
    keys.pop_front();
    return key;
  }
  void OnDumpWindow() override { ++dumpWindowCommands; }
  void PostQuit(int exitCode) override { quits.push_back(exitCode); }
  void ReportQuitError(const std::string& text) override { quitErrors.push_back(text); }
};

class ScriptLines : public IScriptLines {
 public:
  std::vector<std::string> lines;
  int selected = -1;
  int events = 0;
  std::vector<std::string> errors;
  // Runs at every event processing (a test stops the run from here).
  std::function<void()> onEvents;

  int LineCount() override { return static_cast<int>(lines.size()); }
  std::string LineText(int line) override {
    return line >= 0 && line < LineCount() ? lines[static_cast<std::size_t>(line)] : "";
  }
  void SelectLine(int line) override { selected = line; }
  void ProcessEvents() override {
    ++events;
    if (onEvents) onEvents();
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
};

class ScriptBed {
 public:
  explicit ScriptBed(const FixtureDevice& device = device_test::kKF8A100,
                     std::vector<std::string> target = {})
      : bed(device, std::move(target)),
        interpreter(bed.doc, &host),
        runner(bed.doc, interpreter, lines, &host) {}

  bool Start() { return bed.Start(); }
  // Runs one line as the script window does (logged with ">").
  bool Line(const std::string& text) {
    lines.lines = {text};
    return runner.ExecuteLineAt(0);
  }
  void Run(std::vector<std::string> script, int from = 0) {
    lines.lines = std::move(script);
    runner.Run(from);
  }
  std::string& Log() { return bed.ui.logText; }
  DWORD Status() { return bed.doc.GetStatus(); }

  DeviceBed bed;
  FakeScriptHost host;
  ScriptLines lines;
  CBatchInterpreter interpreter;
  CScriptRunner runner;
};

}  // namespace script_test
