// The script window in the application, on the emulated programmer: the
// start-up script, the editor's files byte for byte, the title, the form
// insertion from the context menu with its grey rules, Run from the caret,
// PAUSE, the toolbar, Save from the window's menu and keys and the save
// question on close.
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "script/ScriptForms.h"
#include "ui/AppTestBed.h"
#include "ui/BatchView.h"
#include "ui/CommandIds.h"
#include "ui/dialogs/CommandDlg.h"

namespace {

using apptest::ProfileText;

class ScriptWindow : public apptest::AppTestBed {
 protected:
  explicit ScriptWindow(emu::ProgrammerOptions options = {})
      : apptest::AppTestBed({}, std::move(options)) {}
  void SetUp() override {
    WriteProfile(ProfileText());
    ASSERT_TRUE(StartEmulator());
    ASSERT_TRUE(Start({"SCRIPT"})) << (boxes.empty() ? "" : boxes[0]);
    QCoreApplication::processEvents();  // the start-up script runs
    ASSERT_NE(View(), nullptr);
  }
  void TearDown() override { ui::SetKeyWaitHandler({}); }

  CBatchView* View() { return dynamic_cast<CBatchView*>(app->FindView(ViewKind::kBatch)); }
  CChildFrame* Frame() { return app->FindFrame(ViewKind::kBatch); }
  std::string Text() { return ui::FromQt(View()->toPlainText()); }
  // The text typed over the whole editor text.
  void SetText(const std::string& text) {
    View()->selectAll();
    View()->insertPlainText(ui::ToQt(text));
  }
  std::string File(const std::string& name) { return ScratchFile(name); }
  // Runs the text from its first line; while its PAUSE waits modally (as
  // the key-wait dialog does with a display), `during` runs. The wait's
  // result; closed_ tells whether the main window closed within 10 s.
  int RunWithPause(const std::string& text, std::function<void()> during) {
    SetText(text);
    View()->SetCaretLine(0);
    int waitResult = -1;
    ui::SetKeyWaitHandler([&] {
      QDialog wait(View());
      QTimer::singleShot(0, during);
      waitResult = wait.exec();
      return 0;
    });
    QObject::connect(&MainFrame(), &CMainFrame::closed, [this] { closed_ = true; });
    View()->OnViewCommand(ID_SCRIPT_RUN);
    EXPECT_FALSE(View()->IsRunning());
    QDeadlineTimer deadline(10000);
    while (!closed_ && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return waitResult;
  }
  bool closed_ = false;
};

TEST_F(ScriptWindow, ScriptModeLoadsAndRunsTheStartUpScript) {
  EXPECT_TRUE(View()->IsScriptOpen());
  EXPECT_EQ(View()->Path(), "startup.pbt");
  EXPECT_EQ(Frame()->Title(), "Script : startup.pbt");
  const std::string log = LogText();
  EXPECT_NE(log.find(">; Start-up script of the test fixtures\n>TIMEON\n>OPE MODE DETECT\n"
                     ">STATUS READ\n>Status Read"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(">VDD INPUT\n>T_VDD Input Voltage"), std::string::npos) << log;
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_FALSE(View()->IsRunning());
}

TEST_F(ScriptWindow, ASavedScriptReopensIdenticalWithLongLinesWhole) {
  const std::string longLine = ";" + std::string(300, 'x');
  SetText("TIMEOFF\n" + longLine + "\n\nMW,0,12\n");
  EXPECT_EQ(Frame()->Title(), "Script : startup.pbt *");
  chosenFile = File("saved");
  View()->OnScriptClose();  // the question is answered No: nothing is written
  ASSERT_EQ(questions, std::vector<std::string>{kScriptSaveQuestion});
  EXPECT_FALSE(std::filesystem::exists(File("saved.pbt")));
  EXPECT_EQ(Frame()->Title(), "Script : ");

  SetText("TIMEOFF\n" + longLine + "\n\nMW,0,12\n");
  ASSERT_TRUE(View()->OnViewCommand(ID_FILE_SAVE));
  EXPECT_EQ(View()->Path(), File("saved.pbt"));
  EXPECT_EQ(uitest::ReadFile(File("saved.pbt")), "TIMEOFF\r\n" + longLine + "\r\n\r\nMW,0,12\r\n");
  EXPECT_EQ(Frame()->Title(), "Script : " + File("saved.pbt"));
  ASSERT_TRUE(View()->LoadScript(File("saved.pbt")));
  EXPECT_EQ(Text(), "TIMEOFF\n" + longLine + "\n\nMW,0,12\n");
  EXPECT_EQ(View()->LineText(1), longLine);
  ASSERT_TRUE(View()->SaveScript(File("again.pbt")));
  EXPECT_EQ(uitest::ReadFile(File("again.pbt")), uitest::ReadFile(File("saved.pbt")));
}

TEST_F(ScriptWindow, AFailedSaveLeavesTheOldScriptAsItWas) {
  const std::string path = File("old.pbt");
  platform_test::WriteBytes(path, "OLD\r\n");
  ASSERT_TRUE(View()->LoadScript(path));
  SetText("NEW\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);  // cannot be replaced
  const std::size_t before = boxes.size();
  EXPECT_FALSE(View()->OnFileSave());
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  EXPECT_EQ(uitest::ReadFile(path), "OLD\r\n");
  ASSERT_EQ(captions.size(), before + 1);
  EXPECT_EQ(captions.back(), "Error:");
  EXPECT_TRUE(View()->document()->isModified());
}

TEST_F(ScriptWindow, RunStartsAtTheCaretRestartAtTheTopAndPauseWaitsForAKey) {
  SetText("MW,0,11\nMW,1,22\nPAUSE\nMW,2,33\n");
  View()->SetCaretLine(1);
  int waits = 0;
  ui::SetKeyWaitHandler([&] {
    ++waits;
    return kKeyEscape;
  });
  ASSERT_TRUE(View()->OnViewCommand(ID_SCRIPT_RUN));
  EXPECT_EQ(programmer.ReadRam(0, 3), (std::vector<std::uint8_t>{0xFF, 0x22, 0xFF}));
  EXPECT_EQ(waits, 1);  // Esc ended the run

  ui::SetKeyWaitHandler([&] {
    ++waits;
    return kKeyEnter;
  });
  ASSERT_TRUE(View()->OnViewCommand(ID_SCRIPT_RESTART));
  EXPECT_EQ(programmer.ReadRam(0, 3), (std::vector<std::uint8_t>{0x11, 0x22, 0x33}));
  EXPECT_EQ(waits, 2);
  EXPECT_NE(LogText().find(">PAUSE\n Push Enter key!\n>MW,2,33\n"), std::string::npos);

  // Step runs the caret line and moves on.
  View()->SetCaretLine(0);
  ASSERT_TRUE(View()->OnViewCommand(ID_SCRIPT_STEP));
  EXPECT_EQ(View()->CaretLine(), 1);
}

// The error goes through the application's message rule (in script mode:
// the log and standard error; the test's replacement receives it).
TEST_F(ScriptWindow, DetectStopsTheRunAndReportsTheErrorAsTheApplicationsMessage) {
  SetText("OPE MODE DETECT\nXYZ\nTIMEOFF\n");
  View()->SetCaretLine(0);
  ASSERT_TRUE(View()->OnViewCommand(ID_SCRIPT_RUN));
  ASSERT_EQ(captions, std::vector<std::string>{"Error:"});
  EXPECT_EQ(boxes[0], " The invalid command is appointed.\n");
  const std::string log = LogText();
  const std::size_t line = log.find(">XYZ\n The invalid command is appointed.\n");
  ASSERT_NE(line, std::string::npos) << log;
  EXPECT_EQ(log.find(">TIMEOFF", line), std::string::npos) << log;
  // Logged once: the report of the unattended run does not log it again.
  EXPECT_EQ(log.find("appointed.", line + 40), std::string::npos) << log;
  EXPECT_EQ(View()->CaretLine(), 1);
}

// OFF keeps the window closed (the user's command only closes it) until ON.
TEST_F(ScriptWindow, DumpWindowOnShowsItOffKeepsItClosedUntilOn) {
  auto run = [&](const char* text) {
    SetText(text);
    View()->SetCaretLine(0);
    ASSERT_TRUE(View()->OnViewCommand(ID_SCRIPT_RUN));
    QCoreApplication::processEvents();
  };
  auto userCommand = [&] {
    EXPECT_TRUE(app->OnCommand(ID_DUMP_WINDOW));
    QCoreApplication::processEvents();
  };
  run("DUMP WINDOW ON\nDUMP WINDOW ON\n");
  EXPECT_TRUE(app->IsViewOpen(ViewKind::kMemory));  // the second ON left it open
  run("DUMP WINDOW OFF\n");
  EXPECT_FALSE(app->IsViewOpen(ViewKind::kMemory));
  EXPECT_EQ(Document().m_mcuInfo.closeDumpRequest, 1);
  userCommand();
  EXPECT_FALSE(app->IsViewOpen(ViewKind::kMemory));
  run("DUMP WINDOW ON\n");
  EXPECT_TRUE(app->IsViewOpen(ViewKind::kMemory));
  EXPECT_EQ(Document().m_mcuInfo.closeDumpRequest, 0);
  userCommand();
  EXPECT_FALSE(app->IsViewOpen(ViewKind::kMemory));
  userCommand();
  EXPECT_TRUE(app->IsViewOpen(ViewKind::kMemory));
}

TEST_F(ScriptWindow, TheToolbarFollowsTheUpdateRules) {
  QToolBar* bar = Frame()->ToolBar();
  ASSERT_NE(bar, nullptr);
  for (DWORD id : {ID_SCRIPT_OPEN, ID_SCRIPT_CLOSE, ID_SCRIPT_RUN, ID_SCRIPT_STEP,
                   ID_SCRIPT_RESTART, ID_SCRIPT_STOP})
    ASSERT_NE(Frame()->ToolAction(id), nullptr) << id;
  SetText("");
  Frame()->RefreshToolBar();
  EXPECT_TRUE(Frame()->ToolAction(ID_SCRIPT_OPEN)->isEnabled());
  EXPECT_FALSE(Frame()->ToolAction(ID_SCRIPT_RUN)->isEnabled());
  EXPECT_FALSE(Frame()->ToolAction(ID_SCRIPT_CLOSE)->isEnabled());
  EXPECT_TRUE(Frame()->ToolAction(ID_SCRIPT_STOP)->isEnabled());

  // While a run lasts only Stop is live, and Stop ends it; the text that
  // runs cannot be typed over.
  SetText(":L\nTIMEON\nGOTO,L\n");
  std::vector<bool> runEnabled;
  int rounds = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    runEnabled.push_back(Frame()->ToolAction(ID_SCRIPT_RUN)->isEnabled() ||
                         MainFrame().MainToolBar()->isEnabled());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X");
    QApplication::sendEvent(View(), &press);
    if (++rounds == 5) Frame()->ToolAction(ID_SCRIPT_STOP)->trigger();
  });
  timer.start(1);
  View()->SetCaretLine(0);
  View()->OnViewCommand(ID_SCRIPT_RUN);
  timer.stop();
  EXPECT_EQ(rounds, 5);
  EXPECT_EQ(runEnabled, std::vector<bool>(5, false));
  EXPECT_EQ(Text(), ":L\nTIMEON\nGOTO,L\n");
  EXPECT_FALSE(View()->isReadOnly());
  EXPECT_FALSE(View()->IsRunning());
  EXPECT_TRUE(Frame()->ToolAction(ID_SCRIPT_RUN)->isEnabled());
  EXPECT_TRUE(MainFrame().MainToolBar()->isEnabled());
}

TEST_F(ScriptWindow, TheContextMenuInsertsFormsAndGreysWhatCannotRun) {
  SetText("");
  QMenu* menu = View()->BuildContextMenu();
  std::map<DWORD, QAction*> items;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      for (QAction* f : a->menu()->actions()) items[f->data().toUInt()] = f;
    } else if (!a->isSeparator()) {
      items[a->data().toUInt()] = a;
    }
  }
  EXPECT_EQ(items.size(), 6u + kScriptFormCommandCount);
  EXPECT_FALSE(items[ID_SCRIPT_RUN]->isEnabled());  // empty text
  EXPECT_FALSE(items[ID_SCRIPT_STEP]->isEnabled());
  EXPECT_FALSE(items[ID_EDIT_CUT]->isEnabled());     // nothing selected
  EXPECT_FALSE(items[32852]->isEnabled());           // KF8A100 has no RAM exchange
  EXPECT_TRUE(items[32811]->isEnabled());            // Read
  EXPECT_TRUE(items[32912]->isEnabled());            // Goto

  // Read inserts its keyword and selects the argument template.
  items[32811]->trigger();
  EXPECT_EQ(Text(), "RD,[Start Address],[End Address],[Flash Type(B/N)]\n");
  EXPECT_EQ(ui::FromQt(View()->textCursor().selectedText()),
            "[Start Address],[End Address],[Flash Type(B/N)]");
  View()->insertPlainText("4000,40FF,N");
  EXPECT_EQ(Text(), "RD,4000,40FF,N\n");
  delete menu;

  // The menu as the user sees it, with its form list open.
  menu = View()->BuildContextMenu();
  Frame()->resize(640, 420);
  menu->popup(View()->mapToGlobal(QPoint(40, 40)));
  QMenu* forms = nullptr;
  for (QAction* a : menu->actions())
    if (a->menu()) forms = a->menu();
  ASSERT_NE(forms, nullptr);
  menu->setActiveAction(forms->menuAction());
  forms->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
  QCoreApplication::processEvents();
  EXPECT_TRUE(uitest::Screenshot(Frame(), "script-window"));
  EXPECT_TRUE(uitest::Screenshot(menu, "script-window-context-menu"));
  EXPECT_TRUE(uitest::Screenshot(forms, "script-window-command-forms"));
  forms->close();
  menu->close();
  delete menu;
}

// Sum Read is offered when the device has the sum read command, as the
// main menu's Sum Read is, whatever its read command.
TEST_F(ScriptWindow, TheSumReadFormFollowsTheDevicesSumReadCommand) {
  const auto enabled = [this](DWORD id) {
    QMenu* menu = View()->BuildContextMenu();
    bool state = false;
    for (QAction* a : menu->actions()) {
      if (!a->menu()) continue;
      for (QAction* f : a->menu()->actions())
        if (f->data().toUInt() == id) state = f->isEnabled();
    }
    delete menu;
    return state;
  };
  CMcuDevice& device = Document().m_mcuInfo.devices[Document().m_mcuInfo.selectedDevice];
  for (const int present : {0, 1}) {
    device.bootSumReadPresent = present;
    EXPECT_EQ(enabled(32942), present == 1);
    EXPECT_TRUE(enabled(32811));  // Read
  }
}

TEST_F(ScriptWindow, ClosingAModifiedScriptAsksAndYesSaves) {
  const std::string path = File("keep.pbt");
  platform_test::WriteBytes(path, "TIMEOFF\r\n");
  ASSERT_TRUE(View()->LoadScript(path));
  SetText("TIMEON\n");
  ui::SetQuestionHandler([this](const std::string& text, const std::string&) {
    questions.push_back(text);
    return true;
  });
  EXPECT_TRUE(Frame()->close());
  EXPECT_EQ(questions, std::vector<std::string>{kScriptSaveQuestion});
  EXPECT_EQ(uitest::ReadFile(path), "TIMEON\r\n");
  QCoreApplication::processEvents();
  EXPECT_EQ(app->FindView(ViewKind::kBatch), nullptr);
}

// A script file keeps every byte through load, run and save, edited or not:
// one that is valid UTF-8 shows as such, any other byte for byte; what is
// typed into it is written the way the file holds its text.
TEST_F(ScriptWindow, ScriptFilesKeepEveryByteThroughLoadEditAndSave) {
  std::string high;
  for (int b = 0x80; b <= 0xFF; ++b) high += static_cast<char>(b);
  struct Case {
    const char* name;
    std::string firstLine;  // shown as `shown` in the editor
    QString shown;
    std::string rest;       // more lines, with bytes the editor cannot hold as they are
    std::string typed;      // "é" typed at the start, as written
  };
  const Case cases[] = {
      {"bytes", "; caf\xE9 \x93\x96", QString::fromLatin1("; caf\xE9 \x93\x96"),
       "DL,MAP/caf\xE9.mot\r\n; " + high + "\r\nA\rB\r\n" + std::string("N\0L", 3) + "\r\n",
       "\xE9"},
      {"UTF-8", "; caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
       QString::fromUtf8("; caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"),
       "\xEF\xBB\xBF; BOM\r\nA\rB\xE2\x80\xA9" "C\xEF\xB7\x90\xEF\xB7\x91\r\n", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = c.firstLine + "\r\n" + c.rest;
    const std::string path = File(std::string(c.name) + ".pbt");
    platform_test::WriteBytes(path, original);
    ASSERT_TRUE(View()->LoadScript(path));
    EXPECT_EQ(View()->document()->firstBlock().text(), c.shown);
    EXPECT_TRUE(uitest::Screenshot(Frame(), QString("script-window-") + c.name));
    EXPECT_EQ(View()->LineText(0), c.firstLine);
    // A line of its own for each line end, and the empty one after the last.
    EXPECT_EQ(View()->LineCount(), 2 + std::count(c.rest.begin(), c.rest.end(), '\n'));
    ASSERT_TRUE(View()->OnFileSave());  // unchanged
    EXPECT_EQ(uitest::ReadFile(path), original);

    QTextCursor cursor(View()->document());
    cursor.insertText(QString::fromUtf8("\xC3\xA9\n"));
    ASSERT_TRUE(View()->OnFileSave());
    EXPECT_EQ(uitest::ReadFile(path), c.typed + "\r\n" + original);
  }
}

// The script window's File menu saves, and so does Ctrl+S in the window.
TEST_F(ScriptWindow, SaveIsInTheWindowsFileMenuAndOnCtrlS) {
  const std::string path = File("menu.pbt");
  platform_test::WriteBytes(path, "TIMEOFF\r\n");
  ASSERT_TRUE(View()->LoadScript(path));
  QMenuBar* bar = Frame()->MenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), "File(&F)");
  ASSERT_EQ(file->actions().size(), 1);
  QAction* save = file->actions()[0];
  EXPECT_EQ(save->text(), "Save(&S)\tCtrl+S");
  EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+S"));

  // Through the menu as the user opens it.
  MainFrame().show();
  MainFrame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&MainFrame()));
  Frame()->resize(640, 420);
  SetText("TIMEON\n");
  bar->setActiveAction(bar->actions()[0]);
  ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 5000));
  EXPECT_TRUE(save->isEnabled());
  {
    QImage shot = Frame()->grab().toImage();
    QPainter painter(&shot);
    painter.drawPixmap(Frame()->mapFromGlobal(file->mapToGlobal(QPoint(0, 0))), file->grab());
    painter.end();
    EXPECT_TRUE(uitest::SaveScreenshot(shot, "script-window-file-menu"));
  }
  file->setActiveAction(save);
  QTest::keyClick(file, Qt::Key_Return);
  EXPECT_EQ(uitest::ReadFile(path), "TIMEON\r\n");
  EXPECT_FALSE(View()->document()->isModified());
  EXPECT_EQ(Frame()->Title(), "Script : " + path);

  // Through the key, with the focus in the editor.
  SetText("TIMEOFF\nTIMEON\n");
  View()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return View()->hasFocus(); }, 5000));
  QTest::keyClick(View(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(uitest::ReadFile(path), "TIMEOFF\r\nTIMEON\r\n");
  EXPECT_FALSE(View()->document()->isModified());
  EXPECT_EQ(Text(), "TIMEOFF\nTIMEON\n");  // the key typed nothing

  SetText("");  // always enabled, with nothing to save too
  Frame()->RefreshToolBar();
  EXPECT_TRUE(save->isEnabled());
}


// Exit while PAUSE waits: the key wait is rejected, the run stops after
// that line and the main window closes then.
TEST_F(ScriptWindow, ExitDuringPauseRejectsTheKeyWaitAndClosesAfterTheLine) {
  EXPECT_EQ(RunWithPause("PAUSE\nTIMEOFF\n", [this] { EXPECT_FALSE(MainFrame().close()); }),
            QDialog::Rejected);
  EXPECT_TRUE(closed_);
  EXPECT_EQ(LogText().find(">TIMEOFF"), std::string::npos) << LogText();
}

// The programmer with the simulated target of the fixture device.
class ScriptWindowOnTarget : public ScriptWindow {
 protected:
  static emu::ProgrammerOptions WithTarget() {
    emu::ProgrammerOptions options;
    options.home = devtest::FixturesDir();
    return options;
  }
  ScriptWindowOnTarget() : ScriptWindow(WithTarget()) {}
};

// An end asked for from outside (a signal) while PAUSE waits for its key:
// the key wait is rejected, the run stops after that line, the device's
// entry is switched off and the main window closes.
TEST_F(ScriptWindowOnTarget, AnEndRequestDuringPauseRejectsTheKeyWaitAndEndsWithTheEntryOff) {
  EXPECT_EQ(RunWithPause("DEVICE_ENTRY_ON\nPAUSE\nTIMEOFF\n", [this] { app->RequestEnd(); }),
            QDialog::Rejected);
  EXPECT_TRUE(closed_);
  EXPECT_EQ(Document().m_mcuInfo.deviceEntryOn, 0);
  const std::string log = LogText();
  EXPECT_EQ(log.find(">TIMEOFF"), std::string::npos) << log;
  EXPECT_NE(log.find(">Device entry Off", log.find(">PAUSE")), std::string::npos) << log;
  const std::vector<std::string> frames = programmer.RecentFrames();
  std::string lastEntry;
  for (const std::string& frame : frames)
    if (frame.compare(3, 2, "80") == 0) lastEntry = frame;
  ASSERT_FALSE(lastEntry.empty());
  EXPECT_EQ(std::stoi(lastEntry.substr(5, 2), nullptr, 16) & 1, 1) << lastEntry;  // entry off
}

class ScriptWindowReopens : public apptest::AppTestBed {
 protected:
  // A normal start: the Environment Setting and Offset dialogs answered OK.
  bool StartNormally() {
    programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
    if (!StartEmulator()) return false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    timer.start(0);
    return Start({});
  }
};

// QT run from the editor outside script mode: unsaved text is asked about,
// as the script window's Close asks, before the program ends.
TEST_F(ScriptWindowReopens, QuitFromAModifiedScriptAsksTheSaveQuestion) {
  WriteProfile(ProfileText());
  ASSERT_TRUE(StartNormally()) << (boxes.empty() ? "" : boxes[0]);
  ASSERT_TRUE(app->OnCommand(ID_SCRIPT_WINDOW));
  auto* view = dynamic_cast<CBatchView*>(app->FindView(ViewKind::kBatch));
  ASSERT_NE(view, nullptr);
  view->setPlainText("TIMEOFF\nQT\n");
  view->document()->setModified(true);
  view->SetCaretLine(0);
  bool closed = false;
  QObject::connect(&MainFrame(), &CMainFrame::closed, [&] { closed = true; });
  ASSERT_TRUE(view->OnViewCommand(ID_SCRIPT_RUN));
  QDeadlineTimer deadline(10000);
  while (!closed && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(closed);
  EXPECT_EQ(questions, std::vector<std::string>{kScriptSaveQuestion});
}

TEST_F(ScriptWindowReopens, TheScriptWindowOfTheLastRunComesBackInANormalStart) {
  WriteProfile(ProfileText("32847, 32780, "));
  programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
  ASSERT_TRUE(StartEmulator());
  // The Environment Setting and Offset dialogs of a normal start.
  int accepted = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialog->accept();
      ++accepted;
    }
  });
  timer.start(0);
  ASSERT_TRUE(Start({})) << (boxes.empty() ? "" : boxes[0]);
  timer.stop();
  EXPECT_EQ(FrameTitles(), (std::vector<std::string>{"Script : ", "Device Status", "KVZ-S2 Log"}));
  EXPECT_EQ(CChildFrame::OpenWindows().Ids(), (std::vector<DWORD>{32847, 32780, 32784}));
  EXPECT_FALSE(app->GetDocument()->m_mcuInfo.hasStartupScript);
}

}  // namespace
