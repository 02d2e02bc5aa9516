#include "app/UiScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppHooks.h"
#include "ui/MainFrame.h"
#include "ui/WinKVZApp.h"
#include "ui/dialogs/CommandDlg.h"

namespace app {
namespace {

constexpr int kStepTimeoutMs = 20000;
constexpr int kPollMs = 50;

struct Step {
  int line = 0;
  std::string verb;
  int id = 0;
  std::string text;  // the rest of the line
};

std::vector<Step> ReadSteps(const std::string& file) {
  std::vector<Step> steps;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Step step;
    step.line = number;
    words >> step.verb;
    if (step.verb != "wait" && step.verb != "snapshot" && step.verb != "quit") words >> step.id;
    std::getline(words, step.text);
    if (!step.text.empty() && step.text[0] == ' ') step.text.erase(0, 1);
    steps.push_back(step);
  }
  return steps;
}

class Runner : public QObject {
 public:
  Runner(CWinKVZApp& application, std::string file)
      : QObject(qApp), m_app(application), m_file(std::move(file)), m_steps(ReadSteps(m_file)) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start(kPollMs);
    m_clock.start();
  }

 private:
  // TRUE when the step is done; FALSE to try again at the next poll.
  bool Do(const Step& step, std::string& error) {
    QWidget* dialog = QApplication::activeModalWidget();
    if (step.verb == "menu") {
      if (dialog) return false;
      CMainFrame* frame = m_app.GetMainFrame();
      QAction* action = frame ? frame->MenuAction(static_cast<DWORD>(step.id)) : nullptr;
      if (!action) {
        error = "no menu item " + std::to_string(step.id);
        return true;
      }
      if (!action->isEnabled()) return false;
      QTimer::singleShot(0, action, &QAction::trigger);
      return true;
    }
    if (step.verb == "wait") return dialog == nullptr;
    if (step.verb == "snapshot") {
      if (dialog) return false;
      const char* folder = std::getenv("WINKVZ2_SNAPSHOT_DIR");
      if (folder) TakeSnapshot(m_app, folder);
      return true;
    }
    if (step.verb == "quit") {
      if (dialog) return false;
      m_app.RequestEnd();
      return true;
    }
    if (!dialog) return false;
    QWidget* control = ui::FindControl(dialog, step.id);
    if (!control || !control->isEnabled()) return false;
    if (step.verb == "text") {
      QLineEdit* edit = qobject_cast<QLineEdit*>(control);
      if (auto* combo = qobject_cast<QComboBox*>(control)) edit = combo->lineEdit();
      if (!edit) {
        error = "control " + std::to_string(step.id) + " takes no text";
        return true;
      }
      edit->setText(QString::fromStdString(step.text));
      return true;
    }
    if (step.verb == "select") {
      auto* combo = qobject_cast<QComboBox*>(control);
      const int index = std::atoi(step.text.c_str());
      if (!combo || index < 0 || index >= combo->count()) {
        error = "control " + std::to_string(step.id) + " has no entry " + step.text;
        return true;
      }
      combo->setCurrentIndex(index);
      emit combo->activated(index);
      return true;
    }
    if (step.verb == "click") {
      auto* button = qobject_cast<QAbstractButton*>(control);
      if (!button) {
        error = "control " + std::to_string(step.id) + " is no button";
        return true;
      }
      QTimer::singleShot(0, button, &QAbstractButton::click);
      return true;
    }
    error = "unknown step \"" + step.verb + "\"";
    return true;
  }

  void Poll() {
    if (m_busy) return;
    m_busy = true;
    while (m_next < m_steps.size()) {
      const Step& step = m_steps[m_next];
      std::string error;
      if (!Do(step, error)) {
        if (m_clock.elapsed() > kStepTimeoutMs) Finish("failed at line " + std::to_string(step.line) + ": timed out");
        break;
      }
      if (!error.empty()) {
        Finish("failed at line " + std::to_string(step.line) + ": " + error);
        break;
      }
      ++m_next;
      m_clock.restart();
      if (step.verb == "menu" || step.verb == "click") break;  // let it run first
    }
    if (m_next == m_steps.size() && !m_finished) Finish("done");
    m_busy = false;
  }

  void Finish(const std::string& result) {
    m_finished = true;
    m_next = m_steps.size();
    m_timer.stop();
    std::ofstream(m_file + ".result", std::ios::trunc) << result << "\n";
    if (result != "done") {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
      }
      m_app.RequestEnd();
    }
  }

  CWinKVZApp& m_app;
  std::string m_file;
  std::vector<Step> m_steps;
  std::size_t m_next = 0;
  QTimer m_timer;
  QElapsedTimer m_clock;
  bool m_busy = false;
  bool m_finished = false;
};

}  // namespace

void StartUiScript(CWinKVZApp& application) {
  const char* file = std::getenv("WINKVZ2_UI_SCRIPT");
  if (!file || !*file) return;
  new Runner(application, file);
}

}  // namespace app
