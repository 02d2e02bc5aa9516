// The start-up when things go wrong, in the test's own process against the
// emulated programmer: the start-up script of a script-mode start, a
// firmware update that fails, script mode where no box may wait for a
// person, the programmer handed back at 9600 baud and out of a broken data
// phase before a retry, and an end asked for by a signal while a dialog is
// in front.
#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "emulator/Fault.h"
#include "platform/Clock.h"
#include "support/FaultText.h"
#include "ui/AppTestBed.h"
#include "ui/CommandIds.h"
#include "ui/Messages.h"
#include "ui/dialogs/MapDownloadDlg.h"

namespace {

using apptest::ProfileText;
using test_support::MakeFault;

// Answers the modal windows as they come up (OK true, Cancel false; Cancel
// once the answers are used up) and counts them.
class ModalAnswers {
 public:
  explicit ModalAnswers(std::vector<bool> answers) : answers_(std::move(answers)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog == last_) return;
      last_ = dialog;
      ++shown;
      titles.push_back(dialog->windowTitle().toStdString());
      const bool ok = next_ < answers_.size() && answers_[next_];
      ++next_;
      if (ok) dialog->accept();
      else dialog->reject();
    });
    timer_.start();
  }
  int shown = 0;
  std::vector<std::string> titles;

 private:
  std::vector<bool> answers_;
  std::size_t next_ = 0;
  QDialog* last_ = nullptr;
  QTimer timer_;
};

// Fails the test for any modal window that comes up, and closes it.
class NoModalWindows {
 public:
  NoModalWindows() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++seen;
        modal->close();
      }
    });
    timer_.start();
  }
  int seen = 0;

 private:
  QTimer timer_;
};

// The system clock, whose sleeps are cut short to `capMs` (and recorded):
// long waits of the program pass in a moment against an emulator with
// short time-outs of its own.
class CappedSleepClock : public platform::IClock {
 public:
  explicit CappedSleepClock(std::uint32_t capMs) : capMs_(capMs) {}
  std::uint32_t TickCount() override { return system_->TickCount(); }
  void Sleep(std::uint32_t ms) override {
    slept.push_back(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, capMs_)));
  }
  std::int64_t Seconds() override { return system_->Seconds(); }
  platform::LocalTime Now() override { return system_->Now(); }
  std::vector<std::uint32_t> slept;

 private:
  std::uint32_t capMs_;
  platform::IClock* system_ = &platform::Clock();
};

class StartupFaults : public apptest::AppTestBed {
 protected:
  explicit StartupFaults(emu::PtyOptions options = {}) : apptest::AppTestBed(options) {}
};

TEST_F(StartupFaults, AScriptModeStartKeepsTheStartupScriptOfTheList) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start({"SCRIPT"}));
  EXPECT_EQ(Document().m_mcuInfo.startupScript, "startup.pbt");
  // The script window has taken it.
  EXPECT_EQ(Document().m_mcuInfo.hasStartupScript, 0);
  const IAppView* view = app->FindView(ViewKind::kBatch);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(app->FindFrame(ViewKind::kBatch)->Title(), "Script : startup.pbt");
}

// The update breaks off on the line (the closing reply of a RAM write is
// damaged): its box and status stay, no completion and no restart box
// follow, and the run ends without the Environment Setting dialog.
TEST_F(StartupFaults, AFailedFirmwareUpdateEndsTheRun) {
  WriteProfile(ProfileText());
  programmer.AddFault(MakeFault("code=32:sub=00:phase=close:checksum"));
  ASSERT_TRUE(StartEmulator());
  ModalAnswers modals({true});
  EXPECT_FALSE(Start({}));
  EXPECT_EQ(modals.titles, std::vector<std::string>{"Firmware update"});
  EXPECT_EQ(boxes, std::vector<std::string>{"Download command is failed."});
  EXPECT_EQ(Document().GetStatus(), 0xB700u);
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  End();
  EXPECT_EQ(ProgrammerLineRate(), 9600u);
}

// The firmware update offered again by the Environment setting command: the
// box says the program ends, and it does, through Exit (no hint, no new
// dialog defaults, the programmer set back to 9600 baud at the end).
TEST_F(StartupFaults, AFirmwareUpdateFromTheEnvironmentCommandEndsTheRunToo) {
  WriteProfile(ProfileText());
  emu::Version older{};
  programmer.WithState([&](emu::ProgrammerState& s) {
    older = s.monitorVersion;
    s.monitorVersion = {0x01, 0x10, 0x00};  // the firmware of the file: no update offered
  });
  ASSERT_TRUE(StartEmulator());
  {
    ModalAnswers modals({true, true});  // Environment Setting and Offset dialogs
    ASSERT_TRUE(Start({}));
  }
  ASSERT_TRUE(MainFrame().isVisible());
  programmer.WithState([&](emu::ProgrammerState& s) { s.monitorVersion = older; });
  boxes.clear();
  ModalAnswers modals({true});  // the firmware update
  EXPECT_TRUE(app->OnCommand(ID_ENVIRONMENT));
  EXPECT_EQ(modals.titles, std::vector<std::string>{"Firmware update"});
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "WinKVZ2 is ended. Please reboot KVZ-S2 and application.");
  EXPECT_FALSE(MainFrame().isVisible());
  End();
  EXPECT_EQ(ProgrammerLineRate(), 9600u);
}

// In script mode a box waits for nobody: a reply of the wrong length is
// reported on standard error and the start-up tries again.
TEST_F(StartupFaults, ScriptModeShowsNoBoxForAMalformedReply) {
  WriteProfile(ProfileText());
  programmer.AddFault(MakeFault("code=10:sub=8B:length:times=1"));
  ASSERT_TRUE(StartEmulator());
  ui::SetMessageBoxHandler({});  // the real boxes
  NoModalWindows watch;
  testing::internal::CaptureStderr();
  const bool started = Start({"SCRIPT"});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(started);
  EXPECT_EQ(watch.seen, 0);
  EXPECT_NE(err.find("Error: ["), std::string::npos) << err;
  // Once the Log window is there, a box goes into it too.
  testing::internal::CaptureStderr();
  ui::ShowMessageBox("late message", "Error:");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: late message\n");
  EXPECT_NE(LogText().find("late message\n\n"), std::string::npos) << LogText();
  EXPECT_EQ(watch.seen, 0);
}

TEST_F(StartupFaults, ScriptModeGivesUpOnStandardErrorAndEndsTheRun) {
  WriteProfile(ProfileText());
  platform_test::TempFolder nowhere;
  platform_test::ScopedEnv com1("WINKVZ2_COM1", nowhere / "no-such-port");
  ui::SetMessageBoxHandler({});
  NoModalWindows watch;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Start({"SCRIPT"}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(watch.seen, 0);
  EXPECT_EQ(err.rfind("Error: ", 0), 0u) << err;
  EXPECT_NE(err.find(nowhere / "no-such-port"), std::string::npos) << err;
}

TEST_F(StartupFaults, WithoutAProgrammerOnUsbTheTextSaysSo) {
  WriteProfile("[COM I/F]\nI/F Type=USB\nCom Port=1\nBaud Rate=115200\n[F8-UNIT]\nDevice Type=KF8A100\n");
  platform_test::ScopedEnv noEmulator("PIPELINK_EMULATOR", nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Start({"SCRIPT"}));
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("\n USB: no KVZ-S2 is connected"), std::string::npos) << boxes[0];
  EXPECT_NE(err.find("USB: no KVZ-S2 is connected"), std::string::npos) << err;
}

// Paint events of the map-file download window (the window itself and its
// controls) and whether the window was on the screen when they came.
class MapWindowPaints : public QObject {
 public:
  MapWindowPaints() { qApp->installEventFilter(this); }
  ~MapWindowPaints() override { qApp->removeEventFilter(this); }
  int windowPaints = 0;
  int barPaints = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (event->type() == QEvent::Paint && widget &&
        qobject_cast<CMapFileDownloadDlg*>(widget->window())) {
      const bool exposed = widget->window()->windowHandle() &&
                           widget->window()->windowHandle()->isExposed();
      if (!exposed) return false;  // nothing of it reaches the screen
      if (widget->isWindow()) ++windowPaints;
      else if (qobject_cast<QProgressBar*>(widget)) ++barPaints;
    }
    return false;
  }
};

TEST_F(StartupFaults, TheMapFileWindowIsPaintedDuringTheStartUp) {
  for (const bool scriptMode : {true, false}) {
    SCOPED_TRACE(scriptMode ? "script mode" : "normal start");
    End();
    WriteProfile(ProfileText());
    // The programmer runs the firmware of the firmware file: no update is offered.
    programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
    if (scriptMode) {
      ASSERT_TRUE(StartEmulator());
    }
    MapWindowPaints paints;
    ModalAnswers modals({true, true});  // Environment Setting and Offset dialogs
    ASSERT_TRUE(Start(scriptMode ? std::vector<std::string>{"SCRIPT"} : std::vector<std::string>{}));
    EXPECT_GT(paints.windowPaints, 0);
    EXPECT_GT(paints.barPaints, 0);
  }
}

class StartupDataPhase : public StartupFaults {
 protected:
  static emu::PtyOptions ShortDataTimeout() {
    emu::PtyOptions options;
    options.dataTimeoutMs = 150;
    return options;
  }
  StartupDataPhase() : StartupFaults(ShortDataTimeout()) {}
  CappedSleepClock clock{400};
  platform::ScopedClock useClock{&clock};
};

// The first reply of the map file's RAM write is damaged: the programmer
// waits in the data phase, at 115200 baud. The retry waits that phase out,
// sets the programmer back to 9600 baud, reopens the port at 9600 and sets
// up again.
TEST_F(StartupDataPhase, ARetryLeavesTheDataPhaseAndReopensAt9600) {
  WriteProfile(ProfileText());
  programmer.AddFault(MakeFault("code=32:sub=00:checksum:times=1"));
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start({"SCRIPT"})) << (boxes.empty() ? "" : boxes.back());
  EXPECT_EQ(Document().m_mcuInfo.settingDone, 1);
  EXPECT_EQ(ProgrammerLineRate(), 115200u);
  EXPECT_NE(std::find_if(clock.slept.begin(), clock.slept.end(),
                         [](std::uint32_t ms) { return ms >= CProgrammerLink::kProgrammerDataTimeoutMs; }),
            clock.slept.end());
  EXPECT_FALSE(Document().m_link.m_dataPhaseOpen);
}

// SIGTERM, SIGINT and SIGHUP reach the application as an end request: the
// dialog in front is cancelled, and so is every one after it, and the
// start-up ends the run.
TEST_F(StartupFaults, AnEndRequestDuringStartUpEndsTheRunWhateverDialogIsInFront) {
  WriteProfile(ProfileText());
  programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
  ASSERT_TRUE(StartEmulator());
  std::vector<std::string> cancelled;
  // The Environment Setting dialog is answered with OK; in front of the
  // Offset dialog the end is asked for.
  QTimer timer;
  timer.setInterval(0);
  QDialog* last = nullptr;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == last) return;
    last = dialog;
    cancelled.push_back(dialog->windowTitle().toStdString());
    if (cancelled.size() == 1) dialog->accept();
    else app->RequestEnd();
  });
  timer.start();
  EXPECT_FALSE(Start({}));
  EXPECT_EQ(cancelled.size(), 2u);
  EXPECT_TRUE(app->IsEndRequested());
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  EXPECT_TRUE(boxes.empty());
  End();
  EXPECT_EQ(ProgrammerLineRate(), 9600u);
}

}  // namespace
