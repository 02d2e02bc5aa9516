#pragma once
// The application in the test's own process: the fixture folder as the
// program folder (also the current folder, so that the start-up script list
// finds its script), a profile and a runtime folder of the test's own, the
// emulated programmer on COM1, and recorders for boxes, questions and
// sounds. Start() runs the application's start-up; the bed ends it.
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "emulator/Programmer.h"
#include "emulator/PtyServer.h"
#include "link/LogMessage.h"
#include "operations/WinKVZDoc.h"
#include "platform/Profile.h"
#include "support/PortLink.h"
#include "support/TempFolder.h"
#include "ui/ChildFrame.h"
#include "ui/LogView.h"
#include "ui/MainFrame.h"
#include "ui/Questions.h"
#include "ui/UiTestSupport.h"
#include "ui/WinKVZApp.h"

namespace apptest {

// Answers the modal windows as they come up, OK (true) or Cancel (false),
// until the answers are used up; notes the class of each in `classes`.
inline void AnswerModals(std::vector<bool> answers, std::vector<std::string>* classes = nullptr) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout,
                   [timer, answers, classes, next = std::size_t{0}]() mutable {
                     auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                     if (!dialog) return;
                     if (classes) classes->push_back(dialog->metaObject()->className());
                     if (answers[next++]) dialog->accept();
                     else dialog->reject();
                     if (next == answers.size()) timer->deleteLater();
                   });
  timer->start();
}

// RS-232C on COM1 at `baudRate`, the device of the unit, and the windows of
// the last run ("" for none).
inline std::string ProfileText(const std::string& resume = "", int baudRate = 115200,
                           const std::string& device = "KF8A100") {
  std::string text = "[COM I/F]\nI/F Type=RS-232C\nCom Port=1\nBaud Rate=" +
                     std::to_string(baudRate) + "\n[F8-UNIT]\nDevice Type=" + device + "\n";
  if (!resume.empty()) text += "[Resume]\nResumeMenuID=" + resume + "\n";
  return text;
}

class AppTestBed : public uitest::UiFixture {
 protected:
  // The emulated programmer with these options (a target device: `home`)
  // on a pseudo-terminal with these.
  explicit AppTestBed(emu::PtyOptions ptyOptions = {}, emu::ProgrammerOptions options = {})
      : programmer(std::move(options)),
        pty(programmer, test_support::WithPortLink(ptyOptions, port_)),
        runtimeEnv_("XDG_RUNTIME_DIR", runtime_.Path()),
        currentDir_(devtest::FixturesDir()) {
    ui::SetQuestionHandler([this](const std::string& text, const std::string&) {
      questions.push_back(text);
      return false;
    });
    theLogMessage.Clear();
  }
  ~AppTestBed() override {
    End();
    pty.Stop();
    ui::SetQuestionHandler({});
  }

  void WriteProfile(const std::string& text) {
    platform_test::WriteBytes(platform::ProfilePath(), text);
    platform::ForgetProfileCache(platform::ProfilePath());
  }

  // The emulated programmer on COM1.
  bool StartEmulator() {
    if (!pty.Start()) return false;
    com1_ = std::make_unique<platform_test::ScopedEnv>("WINKVZ2_COM1", test_support::PortLink(port_));
    return true;
  }

  // The application's start-up with these command-line parameters.
  bool Start(const std::vector<std::string>& parameters = {"SCRIPT"}) {
    app = std::make_unique<CWinKVZApp>();
    return app->InitInstance(parameters);
  }
  // Closes the main window as Exit does; TRUE when it closed.
  bool Close() {
    CMainFrame* frame = app->GetMainFrame();
    return frame && frame->close();
  }
  // The end of the run: what follows the message loop.
  void End() {
    if (!app) return;
    app->ExitInstance();
    app.reset();
  }

  CWinKVZDoc& Document() { return *app->GetDocument(); }
  CMainFrame& MainFrame() { return *app->GetMainFrame(); }
  std::vector<std::string> FrameTitles() {
    std::vector<std::string> titles;
    for (CChildFrame* frame : MainFrame().ChildFrames()) titles.push_back(frame->Title());
    return titles;
  }
  CLogView* LogView() { return dynamic_cast<CLogView*>(app->FindView(ViewKind::kLog)); }
  std::string LogText() { return LogView() ? LogView()->Text() : std::string("<no log window>"); }
  std::uint32_t ProgrammerLineRate() { return programmer.LineRate(); }

  platform_test::TempFolder port_;  // before the emulator: its terminal's link lies in it
  emu::Programmer programmer;
  emu::PtyServer pty;
  std::unique_ptr<CWinKVZApp> app;
  std::vector<std::string> questions;

 private:
  platform_test::TempFolder runtime_;
  platform_test::ScopedEnv runtimeEnv_;
  devtest::ScopedCurrentDir currentDir_;
  std::unique_ptr<platform_test::ScopedEnv> com1_;
};

}  // namespace apptest
