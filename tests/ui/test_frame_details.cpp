// Details of the main window as the user meets them: the status bar's
// prompts and key indicators, the program's icon, and the windows of the
// last run that come back.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <memory>
#include <set>
#include <gtest/gtest.h>

#include "ui/AppTestBed.h"
#include "settings/AppSettings.h"
#include "ui/BatchView.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/KeyStatePanes.h"
#include "ui/ProgramIcon.h"
#include "ui/StatusViews.h"
#include "ui/dialogs/OffsetDlg.h"

namespace {

using apptest::ProfileText;

class FrameDetails : public apptest::AppTestBed {
 protected:
  void StartScriptMode(const std::string& resume = "") {
    WriteProfile(ProfileText(resume));
    ASSERT_TRUE(StartEmulator());
    ASSERT_TRUE(Start());
  }
};

QImage Picture(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

TEST_F(FrameDetails, TheStatusBarShowsThePromptOfTheHighlightedMenuItem) {
  StartScriptMode();
  QAction* fileItem = MainFrame().menuBar()->actions().first();
  QMenu* fileMenu = fileItem->menu();
  ASSERT_NE(fileMenu, nullptr);
  MainFrame().menuBar()->setActiveAction(fileItem);  // opens the menu from the menu bar
  QApplication::processEvents();
  ASSERT_TRUE(fileMenu->isVisible());
  int checked = 0;
  for (QAction* action : fileMenu->actions()) {
    if (action->isSeparator() || !action->isEnabled()) continue;  // only enabled items highlight
    EXPECT_FALSE(action->statusTip().isEmpty()) << action->text().toStdString();
    fileMenu->setActiveAction(action);
    EXPECT_EQ(MainFrame().statusBar()->currentMessage(), action->statusTip()) << action->text().toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 0);
  fileMenu->hide();
  // Each menu item has its prompt.
  const QAction* download = MainFrame().MenuAction(ID_DOWNLOAD);
  ASSERT_NE(download, nullptr);
  EXPECT_EQ(download->statusTip().toStdString(), ToolTipOf(ID_DOWNLOAD));
}

TEST_F(FrameDetails, KeyIndicatorsFollowTheKeysOrAreHiddenWhereNothingTellsThem) {
  StartScriptMode();
  CKeyStatePanes* panes = MainFrame().KeyPanes();
  ASSERT_NE(panes, nullptr);
  platform_test::TempFolder leds;
  panes->SetLedFolder(leds / "none");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(panes->Pane(i)->isVisibleTo(&MainFrame())) << i;

  leds.Write("input2::capslock/brightness", "1\n");
  leds.Write("input2::numlock/brightness", "0\n");
  panes->SetLedFolder(leds.Path());
  EXPECT_FALSE(panes->Pane(0)->isVisibleTo(&MainFrame()));  // no kana light
  EXPECT_TRUE(panes->Pane(1)->isVisibleTo(&MainFrame()));
  EXPECT_EQ(panes->Pane(1)->text(), "CAP");
  EXPECT_TRUE(panes->Pane(2)->isVisibleTo(&MainFrame()));
  EXPECT_EQ(panes->Pane(2)->text(), "");
  leds.Write("input2::numlock/brightness", "1\n");
  leds.Write("input2::capslock/brightness", "0\n");
  panes->Update();
  EXPECT_EQ(panes->Pane(1)->text(), "");
  EXPECT_EQ(panes->Pane(2)->text(), "NUM");
}

TEST_F(FrameDetails, TheProgramItsFramesAndDialogsCarryTheProgramIcon) {
  StartScriptMode();
  const QImage own = Picture(ProgramIcon());
  ASSERT_FALSE(own.isNull());
  EXPECT_EQ(Picture(QApplication::windowIcon()), own);
  EXPECT_EQ(Picture(MainFrame().windowIcon()), own);
  for (CChildFrame* frame : MainFrame().ChildFrames()) {
    EXPECT_EQ(Picture(frame->windowIcon()), own) << frame->Title();
  }
  COffsetDlg dialog(Document());
  EXPECT_EQ(Picture(dialog.windowIcon()), own);
  EXPECT_TRUE(uitest::Screenshot(&MainFrame(), "main-frame-icon"));
  QLabel picture;
  picture.setPixmap(ProgramIcon().pixmap(128, 128));
  picture.show();
  EXPECT_TRUE(uitest::Screenshot(&picture, "program-icon"));
}

// Answers the modal windows as they come up with OK.
void AcceptModals(int count) {
  apptest::AnswerModals(std::vector<bool>(static_cast<std::size_t>(count), true));
}

TEST_F(FrameDetails, TheWindowsOfTheLastRunReopenWithTheirViews) {
  WriteProfile(ProfileText("32802, 32847, 32780, "));
  programmer.WithState([](emu::ProgrammerState& s) { s.monitorVersion = {0x01, 0x10, 0x00}; });
  ASSERT_TRUE(StartEmulator());
  AcceptModals(2);
  ASSERT_TRUE(Start({})) << (boxes.empty() ? "" : boxes[0]);
  EXPECT_EQ(FrameTitles(),
            (std::vector<std::string>{"Com I/F Status", "Script : ", "Device Status", "KVZ-S2 Log"}));
  EXPECT_EQ(CChildFrame::OpenWindows().Ids(), (std::vector<DWORD>{32802, 32847, 32780, 32784}));
  // Each window of the run holds the view of its kind.
  const std::vector<CChildFrame*> frames = MainFrame().ChildFrames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_NE(dynamic_cast<CSerialView*>(frames[0]->View()), nullptr);
  EXPECT_NE(dynamic_cast<CBatchView*>(frames[1]->View()), nullptr);
  EXPECT_NE(dynamic_cast<CMCUView*>(frames[2]->View()), nullptr);
  EXPECT_NE(dynamic_cast<CLogView*>(frames[3]->View()), nullptr);
}

}  // namespace

namespace {

// Every accelerator of the main window reaches its command while a child
// window is active: the child frames' own window menus take none of them.
TEST_F(FrameDetails, AcceleratorsReachTheirCommandsWhileAChildWindowIsActive) {
  StartScriptMode();
  ASSERT_NE(LogView(), nullptr);
  MainFrame().show();
  MainFrame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&MainFrame()));
  ASSERT_NE(app->FindView(ViewKind::kLog), nullptr);
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &MainFrame();
  QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
  EXPECT_NE(app->FindView(ViewKind::kMemory), nullptr) << "Ctrl+W opened no dump window";

  std::set<QString> accelerators;
  for (const CommandInfo& command : CommandTable())
    if (*command.shortcut) accelerators.insert(QKeySequence(command.shortcut).toString());
  for (CChildFrame* frame : MainFrame().ChildFrames()) {
    ASSERT_NE(frame->systemMenu(), nullptr);
    for (QAction* action : frame->systemMenu()->actions())
      for (const QKeySequence& key : action->shortcuts())
        EXPECT_EQ(accelerators.count(key.toString()), 0u)
            << frame->Title() << ": " << action->text().toStdString() << " takes "
            << key.toString().toStdString();
  }
}

// The main window's accelerators come before the keys of the script editor
// and the Log window: Ctrl+A there opens Verify and selects nothing; with
// Verify disabled the view keeps its key.
TEST_F(FrameDetails, TheMainWindowsAcceleratorsComeBeforeTheKeysOfTheViews) {
  WriteProfile(ProfileText("", 115200, "KF8B200"));  // a device without manual entry
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  QCoreApplication::processEvents();  // the start-up script runs
  MainFrame().show();
  for (ViewKind kind : {ViewKind::kBatch, ViewKind::kLog}) {
    auto* view = dynamic_cast<QPlainTextEdit*>(app->FindView(kind));
    ASSERT_NE(view, nullptr);
    SCOPED_TRACE(app->FindFrame(kind)->Title());
    MainFrame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&MainFrame()));
    view->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view);
    view->moveCursor(QTextCursor::End);
    Document().m_bPortOpen = true;
    MainFrame().RefreshCommands();  // as the menus and toolbar are refreshed
    ASSERT_TRUE(MainFrame().MenuAction(ID_VERIFY)->isEnabled());
    auto title = std::make_shared<std::string>();  // of the dialog the key opened
    QTimer::singleShot(0, view, [title] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        *title = dialog->windowTitle().toStdString();
        dialog->reject();
      }
    });
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(*title, "Verify");
    EXPECT_FALSE(view->textCursor().hasSelection());

    Document().m_bPortOpen = false;  // Verify is disabled now
    MainFrame().RefreshCommands();
    ASSERT_FALSE(MainFrame().MenuAction(ID_VERIFY)->isEnabled());
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(view->textCursor().hasSelection());
  }
  Document().m_bPortOpen = true;
}

}  // namespace

namespace {

// A child window maximized when it closes keeps the placement it had saved
// before; one closed in its normal state saves where it stands.
TEST_F(FrameDetails, AChildWindowMaximizedAtItsCloseKeepsItsEarlierPlacement) {
  StartScriptMode();
  ASSERT_NE(LogView(), nullptr);
  CChildFrame* log = nullptr;
  for (CChildFrame* frame : MainFrame().ChildFrames())
    if (frame->View() && frame->View()->Kind() == ViewKind::kLog) log = frame;
  ASSERT_NE(log, nullptr);
  const std::string key = log->Traits().placementKey;

  log->showNormal();
  log->setGeometry(30, 40, 420, 260);
  QApplication::processEvents();
  ASSERT_TRUE(log->SavePlacement());
  WindowPlacement before;
  ASSERT_TRUE(CWinKVZAppSettings::LoadWindowPlacement(key, &before));

  log->showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(log->isMaximized());
  EXPECT_FALSE(log->SavePlacement());
  log->close();
  QApplication::processEvents();
  WindowPlacement after;
  ASSERT_TRUE(CWinKVZAppSettings::LoadWindowPlacement(key, &after));
  EXPECT_EQ(after, before);
}

}  // namespace
