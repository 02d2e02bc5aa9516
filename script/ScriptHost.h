#pragma once
// What the script commands need of the user interface beyond the document's
// own parts (operations/DocumentUi.h). The script window implements it;
// tests install fakes. Without a host a script runs headless: PAUSE goes on
// at once, the dump-window commands only switch their request and QT only
// fails its line.
#include <string>

#include "platform/Types.h"

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

class IScriptHost {
 public:
  virtual ~IScriptHost() = default;
  // PAUSE: waits for Enter or Esc (the key-wait dialog); the key code.
  virtual int WaitForKey() = 0;
  // DUMP WINDOW ON / OFF: the main window's Dump Window command, which
  // closes the window while the device information's close request is set
  // (OFF, until ON clears it) and otherwise shows it (ON; nothing when it is
  // open already).
  virtual void OnDumpWindow() = 0;
  // QT and a failed line in quit-on-error mode: ends the application through
  // its normal shut-down with the exit status.
  virtual void PostQuit(int exitCode) = 0;
  // A run that quits on its error: the error text for whoever started the
  // program, just before PostQuit (the log holds it already).
  virtual void ReportQuitError(const std::string& text) { (void)text; }
};
