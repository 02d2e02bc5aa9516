#pragma once
// The run loop of the script window, apart from its editor: reading one
// logical line, writing it to the log, running it through the interpreter,
// and Run, Step and Restart with labels, jumps and the error modes.
//
// The editor is reached through IScriptLines: one logical line per entry
// (a line the editor wraps on the screen is still one line).
#include <string>

#include "platform/Types.h"

class CWinKVZDoc;
class CBatchInterpreter;
class IScriptHost;

class IScriptLines {
 public:
  virtual ~IScriptLines() = default;
  virtual int LineCount() = 0;
  virtual std::string LineText(int line) = 0;
  // Puts the caret on the line and selects it (the line that runs).
  virtual void SelectLine(int line) = 0;
  // Lets waiting window events run between two lines (painting, the log
  // window, Stop).
  virtual void ProcessEvents() = 0;
  // An error of the run for the user: an "Error:" box (the application's
  // message rule decides where it goes in script mode).
  virtual void ShowError(const std::string& text) = 0;
  // The same for a text that the run has logged already (in script mode it
  // is not logged again).
  virtual void ShowLoggedError(const std::string& text) { ShowError(text); }
};

// " The label %s is not found." for a GOTO whose label no line holds.
std::string MissingLabelText(const std::string& label);

class CScriptRunner {
 public:
  CScriptRunner(CWinKVZDoc& document, CBatchInterpreter& interpreter, IScriptLines& lines,
                IScriptHost* host);

  // Reads, logs and runs one line; TRUE on success (an empty line succeeds
  // without running anything).
  [[nodiscard]] bool ExecuteLineAt(int line);
  // The line that follows `line` by the goto rule: line + 1, or the line
  // after the label named by the last GOTO; -1 when that label is missing.
  int NextLine(int line);
  // The first line that begins with ":" followed by exactly the label; -1
  // when there is none.
  int FindLabelLine(const std::string& label);

  // Runs from the line until the end, a stop request, an abort or an error
  // that stops the run; the caret stays on the last line run.
  void Run(int fromLine);
  // Runs one line (its result ignored); the caret moves to the next line,
  // wrapping to line 0 after the last. Returns the new caret line.
  int Step(int line);

  void RequestStop() { m_stopRequest = true; }
  [[nodiscard]] bool IsRunning() const { return m_running; }

 private:
  // Logs the text, shows it as the run's error and, in quit-on-error mode,
  // ends the application with a failure status.
  void FailRun_(const std::string& text, bool logged);
  // Quit-on-error mode: reports the text and ends with a failure status.
  void QuitOnError_(const std::string& text);

  CWinKVZDoc& m_doc;
  CBatchInterpreter& m_interpreter;
  IScriptLines& m_lines;
  IScriptHost* m_host;
  bool m_running = false;
  bool m_stopRequest = false;
};
