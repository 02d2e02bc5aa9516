// The job windows: the progress window of the HEX transfers and the Command
// Cancel window of the device dump, as widgets and in the application.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AppTestBed.h"
#include "device/HexRecords.h"
#include "operations/CancelableOperation.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/LayoutCheck.h"
#include "ui/MemoryView.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/DumpAddressDlg.h"
#include "ui/dialogs/JobWindows.h"

namespace {

// Lets the deletion of a closed window happen.
void Settle() {
  // Processing events does not by itself carry out a deleteLater() asked for outside an event
  // loop. Sending this event type explicitly does, so a QPointer to the closed window is null
  // afterwards.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Gives the job windows a visible parent to disable and a flag to raise. The windows hold on to
// the flag's address, so it is a member and lasts for the whole test.
class JobWindowTest : public ::testing::Test {
 protected:
  JobWindowTest() {
    parent.resize(400, 300);
    parent.show();
  }
  QWidget parent;
  int flag = 0;
};

TEST_F(JobWindowTest, TheProgressWindowShowsItsBarOverADisabledParent) {
  // The window deletes itself after closing; the QPointer turns null then and lets the test see
  // it.
  QPointer<CProgressDlg> dialog = CProgressDlg::Show(&flag, &parent);
  ASSERT_TRUE(dialog);
  dialog->Setup("The file is downloading...", "Download progression", 0);
  EXPECT_FALSE(parent.isEnabled());
  EXPECT_TRUE(dialog->isEnabled());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Download progression");
  EXPECT_EQ(dialog->Message()->text(), "The file is downloading...");
  // The controls can also be reached by number: 1020 is the bar, 1021 the message and 2 the Cancel
  // button.
  EXPECT_EQ(dialog->Control(1020), dialog->Bar());
  EXPECT_EQ(dialog->Control(1021), dialog->Message());
  EXPECT_EQ(dialog->Control(2), dialog->CancelButton());
  dialog->SetProgress(33);
  EXPECT_EQ(dialog->Bar()->value(), 33);
  // The window under the job is not closed while the job runs.
  EXPECT_FALSE(parent.close());
  EXPECT_TRUE(parent.isVisible());
  // exec() has to return at once; if it started a loop of its own, the job that opened the window
  // could not go on.
  EXPECT_EQ(dialog->exec(), -1);  // never modal
  // Enter does nothing.
  QTest::keyClick(dialog.data(), Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(flag, 0);
  dialog->adjustSize();
  QCoreApplication::processEvents();
  EXPECT_TRUE(uitest::Screenshot(dialog.data(), "progress-window"));
  EXPECT_TRUE(uitest::NothingCut(dialog.data()));
  // Cancel: the flag, the parent back, the window gone.
  QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(parent.isEnabled());
  Settle();
  EXPECT_TRUE(dialog.isNull());
  EXPECT_TRUE(parent.close());
}

// Closing must put back the parent's earlier state and not simply enable it, or a window disabled
// for another reason would come back to life.
TEST_F(JobWindowTest, AParentDisabledBeforeStaysDisabled) {
  parent.setEnabled(false);
  QPointer<CProgressDlg> dialog = CProgressDlg::Show(&flag, &parent);
  ASSERT_TRUE(dialog);
  dialog->OnCancel();
  // The pointer is still good here because the deletion waits until Settle() runs.
  dialog->OnCancel();  // a second close does nothing
  EXPECT_FALSE(parent.isEnabled());
  Settle();
  EXPECT_TRUE(dialog.isNull());
  // With no flag there is nothing to cancel through, so no window is made.
  EXPECT_EQ(CProgressDlg::Show(nullptr, &parent), nullptr);
}

TEST_F(JobWindowTest, TheCommandCancelWindowHasOneButtonAndIsDraggedByItsClientArea) {
  EXPECT_EQ(CCommandCancelDlg::Create(nullptr, &parent), nullptr);
  QPointer<CCommandCancelDlg> dialog = CCommandCancelDlg::Create(&flag, &parent);
  ASSERT_TRUE(dialog);
  dialog->setWindowTitle("Dumping...");
  EXPECT_FALSE(parent.isEnabled());
  EXPECT_TRUE(dialog->isEnabled());
  EXPECT_EQ(dialog->CancelButton()->text(), "Cancel");
  EXPECT_TRUE(dialog->CancelButton()->isDefault());
  // Cancel is the default button, yet Enter must not press it, or a stray key would stop the dump.
  QTest::keyClick(dialog.data(), Qt::Key_Enter);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(flag, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(uitest::Screenshot(dialog.data(), "command-cancel-window"));
  EXPECT_TRUE(uitest::NothingCut(dialog.data()));

  const QPoint before = dialog->pos();
  // A point near the corner, away from the button, so that the press reaches the window itself.
  const QPointF inside(2, 2);
  const QPointF global = dialog->mapToGlobal(inside);
  // The events are built by hand to fix both the local and the global position exactly.
  QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(dialog.data(), &press);
  // A move event names no button of its own; the held left button is in the next argument, which
  // is how a drag is told from a plain move.
  QMouseEvent move(QEvent::MouseMove, inside + QPointF(30, 20), global + QPointF(30, 20),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dialog.data(), &move);
  // The window moves by the same 30 and 20 pixels as the mouse.
  EXPECT_EQ(dialog->pos(), before + QPoint(30, 20));

  // Esc is Cancel.
  QTest::keyClick(dialog.data(), Qt::Key_Escape);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(parent.isEnabled());
  Settle();
  EXPECT_TRUE(dialog.isNull());
}

// ---- In the application: the document's jobs open them ----

// Acts once on the first visible job window of its kind, from a timer that
// the job's events run.
template <class Window>
class WhenShown {
 public:
  // The callback captures this, so the object must stay where it is while the timer runs. The
  // timer is a member, which ends the connection when the object goes.
  explicit WhenShown(std::function<void(Window*)> act) {
    // An interval of 0 fires whenever events are processed, so the action runs inside the job's
    // own event handling.
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Window*>(w);
        if (!window || !window->isVisible() || m_done) continue;
        // Set before the action because the action may process events and bring the timer back in
        // here; otherwise it could run twice.
        m_done = true;
        act(window);
      }
    });
    m_timer.start();
  }
  // To be checked after the job: if no window appeared, the expectations inside the action did not
  // run and would pass unnoticed.
  bool Done() const { return m_done; }

 private:
  QTimer m_timer;
  bool m_done = false;
};

class JobWindowsInTheApp : public apptest::AppTestBed {};

TEST_F(JobWindowsInTheApp, ADumpShowsItsCancelWindowOverTheMainWindowAndCancelStopsIt) {
  WriteProfile(apptest::ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  CMainFrame& frame = MainFrame();
  ASSERT_TRUE(frame.isEnabled());
  // Noted while the window is up, because the frame is enabled again by the time Dump() returns.
  bool parentDisabled = false;
  // Cancel once the window is up: the events run between the rows.
  WhenShown<CCommandCancelDlg> cancel([&](CCommandCancelDlg* dialog) {
    parentDisabled = !frame.isEnabled();
    EXPECT_EQ(dialog->windowTitle(), "Dumping...");
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  });
  // Limits the search below to the text this dump adds to the log.
  const std::size_t before = LogText().size();
  // A cancelled dump still returns true, unlike the cancelled download in the next test.
  EXPECT_TRUE(Document().Dump(0x0000, 0x0FFF, 0, true));
  EXPECT_TRUE(cancel.Done());
  EXPECT_TRUE(parentDisabled);
  EXPECT_TRUE(frame.isEnabled());
  const std::string dump = LogText().substr(before);
  EXPECT_NE(dump.find(" 00000000H "), std::string::npos) << dump;
  // 0FF0 is the last of the 256 rows from 0000 to 0FFF, so its absence shows that the dump ended
  // early. The closing line is written all the same.
  EXPECT_EQ(dump.find(" 00000FF0H "), std::string::npos) << "stopped after the current row";
  EXPECT_NE(dump.find(" *** finished ***"), std::string::npos) << dump;
}

TEST_F(JobWindowsInTheApp, ADownloadShowsItsProgressWindowAndItsCancelStopsIt) {
  WriteProfile(apptest::ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  platform_test::TempFolder folder;
  std::string text;
  // Makes 1024 records of 16 bytes, enough for events to run before the transfer ends. The
  // temporary vector lives until the whole expression is done, so its data pointer is good for the
  // call.
  for (int a = 0; a < 0x4000; a += 16)
    text += hexrec::IntelRecord(0, static_cast<WORD>(a), std::vector<BYTE>(16, 0x3C).data(), 16) +
            "\r\n";
  platform_test::WriteBytes(folder / "big.hex", text + ":00000001FF\r\n");
  // RAM is filled with FF so that bytes the download wrote, all 3C, can be told from those it did
  // not reach.
  programmer.WriteRam(0, std::vector<std::uint8_t>(0x4000, 0xFF));
  int percent = -1;
  WhenShown<CProgressDlg> cancel([&](CProgressDlg* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Download progression");
    percent = dialog->Bar()->value();
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(Document().Download(folder / "big.hex", true));
  EXPECT_TRUE(cancel.Done());
  // A value above 0 shows that the bar had already moved when the window was first seen; -1 would
  // mean that the action did not run.
  EXPECT_GT(percent, 0);
  EXPECT_EQ(Document().GetStatus(), 0u);  // the log took the status
  EXPECT_NE(LogText().find(CCancelableOperation::kCancelledText), std::string::npos) << LogText();
  // 3FF0 is where the last record goes. It still holds FF, so the cancel took effect before the
  // end of the file.
  EXPECT_EQ(programmer.ReadRam(0x3FF0, 1)[0], 0xFF);
  EXPECT_TRUE(MainFrame().isEnabled());
}

// The dump window made taller while an upload's one read command runs (its
// progress window lets the events run): the window reads nothing in the
// middle of the command, and reads the rows it now shows once the upload
// has ended.
TEST_F(JobWindowsInTheApp, TheDumpWindowReadsNothingInsideAnUpload) {
  WriteProfile(apptest::ProfileText());
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(Start());
  std::vector<BYTE> bytes(0x4000);
  // The added high part makes each 256-byte page differ: address 0000 holds 00 and 0100 holds 01.
  // Data from a wrong page would show in the comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7 + (i >> 8));
  programmer.WriteRam(0, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  // The dump window starts at address 0, which the row sums below count on.
  CDumpAddressDlg::RememberedText() = "00000000";
  ASSERT_TRUE(app->OnCommand(ID_DUMP_WINDOW));
  auto* view = dynamic_cast<CMemoryView*>(app->FindView(ViewKind::kMemory));
  ASSERT_TRUE(view);
  CChildFrame* frame = app->FindFrame(ViewKind::kMemory);
  frame->resize(700, 150);
  QApplication::processEvents();
  // The first address below the visible rows, at 16 bytes a row; ten rows would give A0.
  const DWORD lastShown = static_cast<DWORD>(16 * view->VisibleRows());
  ASSERT_LT(lastShown, 0x400u);
  // The action resizes and does not cancel, so the upload runs to its end with the larger window
  // waiting for data.
  WhenShown<CProgressDlg> resize([&](CProgressDlg*) { frame->resize(700, 700); });  // more rows
  platform_test::TempFolder folder;
  const std::string path = folder / "up.hex";
  EXPECT_TRUE(Document().Upload(path, 0x0, 0x3FFF, 0, true)) << LogText();
  EXPECT_TRUE(resize.Done());
  // The file opens with a segment record for segment 0, then has the data in rows of 16 and the
  // end record. A read slipped into the middle of the upload would disturb these bytes.
  std::string expected = ":020000020000FC\r\n";
  for (DWORD a = 0; a < 0x4000; a += 16)
    expected += hexrec::IntelRecord(0, static_cast<WORD>(a), bytes.data() + a, 16) + "\r\n";
  expected += ":00000001FF\r\n";
  EXPECT_TRUE(platform_test::ReadBytes(path) == expected);
  // The rows shown now are read after the upload.
  const auto lastRow = [&] { return static_cast<DWORD>(16 * (view->VisibleRows() - 1)); };
  // The read comes through the event loop after the upload, so the test waits for up to five
  // seconds instead of looking once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->Cache().Find(lastRow(), lastRow() + 15); }, 5000));
  EXPECT_FALSE(view->IsClosed());
  const DWORD row = static_cast<DWORD>(16 * (view->VisibleRows() - 1));
  // Makes sure that the row checked was outside the small window; otherwise it could have been in
  // the cache since before the upload.
  EXPECT_GT(row, lastShown);
  EXPECT_TRUE(view->Cache().Find(row, row + 15));
}

}  // namespace
