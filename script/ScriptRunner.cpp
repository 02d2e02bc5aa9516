// The run loop of the script window.
#include "script/ScriptRunner.h"

#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "platform/Format.h"
#include "platform/Strings.h"
#include "script/BatchInterpreter.h"

namespace {

// Exit status of an unattended run that failed.
constexpr int kFailedRunExitCode = 1;

bool IsScriptError(DWORD status) { return HasStatusClass(status, kScriptInvalidCommand); }

}  // namespace

std::string MissingLabelText(const std::string& label) {
  return platform::Format(" The label %s is not found.", {label});
}

// The runner keeps references to the first three and owns none of them, so they must outlive it;
// host may be null.
CScriptRunner::CScriptRunner(CWinKVZDoc& document, CBatchInterpreter& interpreter,
                             IScriptLines& lines, IScriptHost* host)
    : m_doc(document), m_interpreter(interpreter), m_lines(lines), m_host(host) {}

bool CScriptRunner::ExecuteLineAt(int line) {
  const std::string text = m_lines.LineText(line);
  m_doc.OutputLog(">" + text, true);
  const std::string trimmed = platform::Trim(text);
  if (trimmed.empty()) {
    // No command runs here to replace the label of the last GOTO. If it stayed, an empty line
    // right after the label would make NextLine choose that same line again without end.
    m_interpreter.ResetGotoLabel();
    return true;
  }
  m_lines.SelectLine(line);
  const bool ok = m_interpreter.ExecuteLine(trimmed);
  if (!ok && IsScriptError(m_doc.GetStatus())) m_doc.OutputLog(theLogMessage.error, false);
  return ok;
}

int CScriptRunner::FindLabelLine(const std::string& label) {
  const int count = m_lines.LineCount();
  for (int i = 0; i < count; ++i) {
    const std::string text = m_lines.LineText(i);
    // The length test keeps ":LOOP2" from matching "LOOP". The raw text is compared, so case and
    // outer blanks count, and of duplicate labels the first wins.
    if (text.size() == label.size() + 1 && text[0] == ':' && text.compare(1, label.size(), label) == 0)
      return i;
  }
  return -1;
}

int CScriptRunner::NextLine(int line) {
  if (!m_interpreter.HasGotoLabel()) return line + 1;
  const int labelLine = FindLabelLine(m_interpreter.GotoLabel());
  return labelLine < 0 ? -1 : labelLine + 1;
}

void CScriptRunner::FailRun_(const std::string& text, bool logged) {
  if (!logged) m_doc.OutputLog(text + "\n", false);
  if (m_doc.m_mcuInfo.quitOnError == 1) {
    QuitOnError_(text);
    return;
  }
  m_lines.ShowLoggedError(text);
}

void CScriptRunner::QuitOnError_(const std::string& text) {
  if (!m_host) return;
  m_host->ReportQuitError(text);
  m_host->PostQuit(kFailedRunExitCode);
}

void CScriptRunner::Run(int fromLine) {
  const int count = m_lines.LineCount();
  // Drops a request left from before this run. A stop takes effect between lines, at the loop
  // test.
  m_stopRequest = false;
  m_running = true;
  int line = fromLine;
  while (line >= 0 && line < count && !m_stopRequest) {
    const bool ok = ExecuteLineAt(line);
    // Comes before the error tests, so a line that asks to quit is not reported as a failed run.
    if (m_interpreter.QuitRequested()) break;
    // Tested before errorProcess, so with both modes set the run quits and shows no box.
    if (!ok && m_doc.m_mcuInfo.quitOnError == 1) {
      QuitOnError_(theLogMessage.error);
      break;
    }
    if (!ok && m_doc.m_mcuInfo.errorProcess == 1) {
      m_lines.ShowLoggedError(theLogMessage.error);
      break;
    }
    if (m_interpreter.AbortRequested()) break;
    const int next = NextLine(line);
    if (next < 0) {
      FailRun_(MissingLabelText(m_interpreter.GotoLabel()), false);
      break;
    }
    line = next;
    // After the last line, line equals count and the caret stays where it is.
    if (line < count) m_lines.SelectLine(line);
    m_lines.ProcessEvents();
  }
  m_running = false;
}

int CScriptRunner::Step(int line) {
  (void)ExecuteLineAt(line);  // the line's status word decides what follows
  int next = NextLine(line);
  // A missing label leaves the caret on the line just run.
  if (next < 0) {
    const std::string text = MissingLabelText(m_interpreter.GotoLabel());
    m_doc.OutputLog(text + "\n", false);
    m_lines.ShowLoggedError(text);
    next = line;
  }
  if (next >= m_lines.LineCount()) next = 0;
  m_lines.SelectLine(next);
  return next;
}
