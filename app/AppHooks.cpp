#include "app/AppHooks.h"
#include "app/UiScript.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ui/AppView.h"
#include "ui/LogView.h"
#include "ui/MainFrame.h"
#include "ui/Messages.h"
#include "ui/Questions.h"
#include "ui/WinKVZApp.h"

namespace app {
namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void AppendRecord(const std::string& file, const std::string& caption, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << caption << "\n" << text << "\n\n";
}

// Closes the main window as Exit does; during start-up the start-up ends
// the run, whatever dialog is in front.
void CloseProgram(CWinKVZApp& application) { application.RequestEnd(); }

}  // namespace

void TakeSnapshot(CWinKVZApp& application, const std::string& folder) {
  QDir().mkpath(QString::fromStdString(folder));
  if (CMainFrame* frame = application.GetMainFrame())
    frame->grab().save(QString::fromStdString(folder + "/main-window.png"));
  std::ofstream out(folder + "/log-window.txt", std::ios::binary | std::ios::trunc);
  if (auto* log = dynamic_cast<CLogView*>(application.FindView(ViewKind::kLog))) out << log->Text();
}

void InstallHooks(CWinKVZApp& application) {
  const std::string messageLog = Env("WINKVZ2_MESSAGE_LOG");
  if (!messageLog.empty()) {
    ui::SetMessageBoxHandler([messageLog](const std::string& text, const std::string& caption,
                                          MessageIcon) { AppendRecord(messageLog, caption, text); });
    ui::SetQuestionHandler([messageLog](const std::string& text, const std::string& caption) {
      AppendRecord(messageLog, caption, "? " + text);
      return false;
    });
  }

  if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&application] {
      char bytes[16];
      while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
      }
      CloseProgram(application);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal closed
  }
}

void AfterStart(CWinKVZApp& application) {
  StartUiScript(application);
  const std::string snapshot = Env("WINKVZ2_SNAPSHOT_DIR");
  const bool quit = Env("WINKVZ2_QUIT_AFTER_START") == "1";
  if (snapshot.empty() && !quit) return;
  // Once the windows have been laid out.
  QTimer::singleShot(0, qApp, [&application, snapshot, quit] {
    if (!snapshot.empty()) TakeSnapshot(application, snapshot);
    if (quit) CloseProgram(application);
  });
}

}  // namespace app
