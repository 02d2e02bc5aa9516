// The dump window in the running program against the emulated programmer:
// what it reads and when, where a click lands, keys and wheel, the Dump
// Address dialog, a double click that sets a cell, dropped files, a read
// error, and screenshots of its modes.
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "operations/Offsets.h"
#include "settings/WindowRecords.h"
#include "support/TempFolder.h"
#include "ui/AppTestBed.h"
#include "ui/CommandIds.h"
#include "ui/LayoutCheck.h"
#include "ui/MemoryView.h"
#include "ui/dialogs/DumpAddressDlg.h"
#include "ui/dialogs/RamDialogs.h"

namespace {

using apptest::ProfileText;
using Bytes = std::vector<std::uint8_t>;

// Acts on the next modal dialog once it shows.
void WhenModal(std::function<void(QDialog*)> act) {
  // Opening a modal dialog blocks its caller, so the action has to be queued before the key or
  // click that opens the dialog. The timer then fires inside the dialog's own event loop. It is a
  // child of qApp because it must outlive this call, and whatever `act` captures by reference must
  // live until the dialog has closed.
  auto* timer = new QTimer(qApp);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // No modal dialog yet: the timer keeps running and looks again on the next pass of the event
    // loop.
    if (!dialog) return;
    // The timer is inside its own timeout signal here, so it is deleted later rather than at once.
    timer->deleteLater();
    act(dialog);
  });
  timer->start();
}

class DumpWindow : public apptest::AppTestBed {
 protected:
  // The profile must be on disk and the emulator up before the program starts, which reads the one
  // and talks to the other. A fatal failure here keeps the test body from running.
  void SetUp() override {
    WriteProfile(ProfileText());
    ASSERT_TRUE(StartEmulator());
    ASSERT_TRUE(Start());
    // The remembered text is held outside any one dialog and outlives it, so an earlier test's
    // entry would otherwise appear as this test's first text.
    CDumpAddressDlg::RememberedText() = "00000000";
  }
  // Opens the window through its menu command at a fixed size and returns null if no memory view
  // came up, which callers must check before using it. The fixed size gives the tests a window
  // high enough for several rows.
  CMemoryView* Open() {
    EXPECT_TRUE(app->OnCommand(ID_DUMP_WINDOW));
    auto* view = dynamic_cast<CMemoryView*>(app->FindView(ViewKind::kMemory));
    if (!view) return nullptr;
    CChildFrame* frame = app->FindFrame(ViewKind::kMemory);
    frame->resize(760, 420);
    // Lets the resize and the first paint happen before a test counts rows or reads.
    QApplication::processEvents();
    return view;
  }
  // Looks the view up again. A pointer kept from Open() must not be used once the window may have
  // been closed or replaced.
  CMemoryView* View() { return dynamic_cast<CMemoryView*>(app->FindView(ViewKind::kMemory)); }
  // repaint() paints before it returns, unlike update(), so the read counter can be compared on
  // the next line.
  void Paint(CMemoryView* view) { view->viewport()->repaint(); }
};

TEST_F(DumpWindow, RowsAreReadOnceBeforeTheyShowAndAgainAfterTheRamChanged) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(MainFrame().MenuAction(ID_DUMP_WINDOW)->isChecked());
  EXPECT_EQ(view->RangeStart(), Document().m_mcuInfo.ramViewStart);
  EXPECT_EQ(view->RangeEnd(), Document().m_mcuInfo.ramViewEnd);
  const int rows = view->VisibleRows();
  ASSERT_GT(rows, 5);
  // The counter goes up by one per row read, not per byte, which is why it can be compared with
  // the number of visible rows.
  const long cold = view->Cache().Reads();
  EXPECT_GE(cold, rows);
  EXPECT_LE(cold, rows + 1);  // the rows that show, one of them in part
  Paint(view);
  Paint(view);
  EXPECT_EQ(view->Cache().Reads(), cold);  // a repaint reads nothing

  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->TopRow(), 1);
  EXPECT_EQ(view->Cache().Reads(), cold + 1);  // one new row
  QTest::keyClick(view, Qt::Key_Up);
  Paint(view);
  EXPECT_EQ(view->Cache().Reads(), cold + 1);  // scrolling back reads nothing

  Document().UpdateAllViews(HINT_RAM_CHANGED);  // as after a download
  // The hint drops the cached rows and the visible ones are read at once, without a paint in
  // between. With cold = 20 the counter stood at 21 after the scrolling and is now 20 + 1 + 20 =
  // 41.
  EXPECT_EQ(view->Cache().Reads(), 2 * cold + 1);
}

TEST_F(DumpWindow, TheRowsShowTheProgrammersRam) {
  // Written before the window opens, so the first read finds it. Bytes written behind an open
  // window would need HINT_RAM_CHANGED to show.
  programmer.WriteRam(Document().m_mcuInfo.ramViewStart, {0x12, 0x34, 0x41, 0x42});
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  // Find() takes the first and last address of a row, both inclusive, and gives null for a row
  // that is not cached.
  const RamBlock* block = view->Cache().Find(view->RangeStart(), view->RangeStart() + 15);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->cells[0], 0x12);
  EXPECT_EQ(block->cells[3], 0x42);
}

TEST_F(DumpWindow, TheAddressColumnShowsTheShownAddressInOffsetDumpView) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  CMcuInfo& info = Document().m_mcuInfo;
  // Eight hexadecimal digits and two spaces make the ten characters before the first cell, which
  // the click test below counts on.
  EXPECT_EQ(view->AddressText(0x1230), "00001230  ");
  info.offsetDumpView = 1;
  info.ramOffsetDiff1 = 0x1000;  // RAM address = shown address + 0x1000
  // The difference is subtracted for display: 0x1230 - 0x1000 = 0x230. The change to the
  // document's settings shows at once, without opening the window again.
  EXPECT_EQ(view->AddressText(0x1230), "00000230  ");
  // "Ram Base Addr1" 00010000 with "Ram Offset Addr1" 00000000: RAM 0x18000
  // is shown at 0x8000, in offset dump view only, that is at flag 1 alone.
  info.ramOffsetDiff1 = RamOffsetDifference(0x00010000, 0x00000000);
  EXPECT_EQ(view->AddressText(0x18000), "00008000  ");
  info.offsetDumpView = 2;
  EXPECT_EQ(view->AddressText(0x18000), "00018000  ");
  info.offsetDumpView = 0;
  info.ramOffsetDiff1 = 0;
}

TEST(DumpFont, TheProfilesFontOrTheFixedFont) {
  LogFont none;
  const QFontMetrics metrics(DumpFontOf(none));
  // A narrow and a wide letter of equal width show a fixed pitch, on which the column arithmetic
  // of the dump depends.
  EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));  // fixed pitch
  LogFont chosen;
  std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "DejaVu Sans Mono");
  // A negative height in a LogFont gives the character height in pixels, without its sign, hence
  // the pixel size 14 below.
  chosen.lfHeight = -14;
  chosen.lfWeight = 700;
  const QFont font = DumpFontOf(chosen);
  // family() returns the name asked for, not the font the system matched, so this line does not
  // depend on the font being installed.
  EXPECT_EQ(font.family(), "DejaVu Sans Mono");
  EXPECT_EQ(font.pixelSize(), 14);
  EXPECT_TRUE(font.bold());
}

TEST_F(DumpWindow, ClicksLandOnTheCellUnderThemOnlyInTheDataColumns) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  const DWORD top = view->TopAddress();
  const int rowHeight = view->RowHeight();
  const int cw = view->CharWidth();
  // In 8-bit mode a cell takes three characters, a space and two digits, after the ten of the
  // address. Cell 5 therefore starts at character 10 + 3 * 5 = 25, and one more lands on its first
  // digit. The 16 cells end at 10 + 48 = 58, where the ASCII column follows. Row 0 is the header,
  // so data starts one row height down.
  struct Case {
    QPoint point;
    std::optional<DWORD> address;
  } eightBit[] = {
      {QPoint(12 * cw, rowHeight / 2), std::nullopt},       // the header row
      {QPoint(4 * cw, rowHeight + 2), std::nullopt},        // the address column
      {QPoint(11 * cw, rowHeight + 2), top},                // first cell of the first row
      {QPoint((10 + 3 * 5 + 1) * cw, 2 * rowHeight + 2), top + 16 + 5},
      {QPoint((10 + 48 + 4) * cw, rowHeight + 2), std::nullopt},  // the ASCII column
  };
  for (const Case& c : eightBit) EXPECT_EQ(view->CellAt(c.point), c.address) << c.point.x();
  view->OnViewCommand(ID_DUMP_16BIT);
  // CellCentre() counts data rows from 1, as the header is row 0, and cells from 0. Cell 3 of two
  // bytes each lies at 3 * 2 = 6.
  EXPECT_EQ(view->CellAt(view->CellCentre(1, 3)), top + 6);
  view->OnViewCommand(ID_DUMP_32BIT);
  // The second data row adds 16, and cell 1 of four bytes adds 4.
  EXPECT_EQ(view->CellAt(view->CellCentre(2, 1)), top + 16 + 4);
}

TEST_F(DumpWindow, KeysAndWheelScrollByRowsAndHalfPages) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  // At least one row, so that a page key still moves in a very low window.
  const int half = std::max(1, view->VisibleRows() / 2);
  QTest::keyClick(view, Qt::Key_PageDown);
  EXPECT_EQ(view->TopRow(), half);
  QTest::keyClick(view, Qt::Key_PageUp);
  EXPECT_EQ(view->TopRow(), 0);
  QTest::keyClick(view, Qt::Key_End);
  // A failed read closes the view, so this shows that the last rows could be read.
  EXPECT_FALSE(view->IsClosed());
  EXPECT_EQ(view->TopRow(), view->verticalScrollBar()->maximum());
  EXPECT_EQ(view->TopRow(), view->Lines() - view->VisibleRows());
  // Moves the horizontal bar off 0 first, so that Home can be seen to reset both directions.
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(view->horizontalScrollBar()->value(), 1);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(view->TopRow(), 0);
  EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
  // One wheel notch is 120 units and a negative turn scrolls down. From row 0 the three turns go
  // to rows 1, 2 and back to 1.
  for (int turn : {-120, -120, 120}) {
    QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, turn), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
  }
  EXPECT_EQ(view->TopRow(), 1);
  QTest::keyClick(view, Qt::Key_W);
  EXPECT_EQ(view->DataWidth(), 16);
  QTest::keyClick(view, Qt::Key_D);
  EXPECT_EQ(view->DataWidth(), 32);
  QTest::keyClick(view, Qt::Key_B);
  EXPECT_EQ(view->DataWidth(), 8);
}

TEST_F(DumpWindow, DumpAddressScrollsToTheRowAndRemembersTheText) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  CMcuInfo& info = Document().m_mcuInfo;
  // Deliberately not on a row boundary: with a view start of 0 the target 0x123 has to bring the
  // row 0x120 to the top.
  const DWORD target = info.ramViewStart + 0x123;
  WhenModal([&](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Dump Address Setting");
    auto* edit = qobject_cast<QLineEdit*>(ui::FindControl(dialog, dumpaddrctl::StartAddress));
    EXPECT_EQ(edit->text(), "00000000");
    edit->setText(QString::number(target, 16));
    dialog->accept();
  });
  // Returns once the dialog has closed, so the result can be checked on the next line.
  QTest::keyClick(view, Qt::Key_A);
  EXPECT_EQ(view->TopAddress(), target & ~DWORD{15});
  EXPECT_EQ(CDumpAddressDlg::RememberedText(), QString::number(target, 16).toStdString());
}

TEST_F(DumpWindow, DumpAddressChecksTheRangeAndAddsTheOffset) {
  CMcuInfo& info = Document().m_mcuInfo;
  struct Case {
    const char* text;
    int offsetView;  // the flag; the offset is added at 1 only
    bool accepted;
    DWORD result;
  } cases[] = {
      {"", 0, false, 0},
      {"10", 0, true, 0x10},
      {"0", 2, true, 0},
      {"0", 1, true, 0x1000},
      {"FFFFFFFF", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    info.offsetDumpView = c.offsetView;
    // The difference is set for flag 2 as well. The case "0" at flag 2 thus shows that the flag,
    // not a zero difference, leaves the offset out.
    info.ramOffsetDiff1 = c.offsetView ? 0x1000 : 0;
    const int before = beeps;
    CDumpAddressDlg dialog(info);
    // Shown with show() rather than exec(), so the test keeps control and can click OK itself.
    dialog.show();
    auto* edit = qobject_cast<QLineEdit*>(ui::FindControl(&dialog, dumpaddrctl::StartAddress));
    edit->setText(c.text);
    QTest::mouseClick(qobject_cast<QPushButton*>(ui::FindControl(&dialog, dumpaddrctl::IDOK)),
                      Qt::LeftButton);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    // result() is also Rejected for a dialog that was not closed yet, so visibility is what tells
    // a refused entry, where the dialog stays open for a correction, from a cancelled one.
    EXPECT_EQ(dialog.isVisible(), !c.accepted);
    EXPECT_EQ(beeps, before + (c.accepted ? 0 : 1));
    if (c.accepted) {
      EXPECT_EQ(dialog.ResultAddress(), c.result);
    }
  }
  // The fourth case was the last one accepted. The refused "FFFFFFFF" after it must not replace
  // the remembered text.
  EXPECT_EQ(CDumpAddressDlg::RememberedText(), "0");
  info.offsetDumpView = 0;
  info.ramOffsetDiff1 = 0;
  CDumpAddressDlg again(info);  // shows the text accepted the time before
  EXPECT_EQ(qobject_cast<QLineEdit*>(ui::FindControl(&again, dumpaddrctl::StartAddress))->text(), "0");
  EXPECT_TRUE(uitest::NothingCutInAnyFont([&] { return std::make_unique<CDumpAddressDlg>(info); }));
}

TEST_F(DumpWindow, ADoubleClickSetsTheCellThroughTheProgrammer) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  // Second data row, third cell: the same cell as CellCentre(2, 2) below.
  const DWORD address = view->TopAddress() + 16 + 2;
  bool inverted = false;
  WhenModal([&](QDialog* dialog) {
    // Recorded while the dialog is open, because the selection is gone once it closes.
    inverted = view->IsSelecting() && view->SelectedAddress() == address;
    EXPECT_TRUE(uitest::Screenshot(app->FindFrame(ViewKind::kMemory), "dump-window-selected-cell"));
    EXPECT_EQ(dialog->focusWidget(), ui::FindControl(dialog, ramctl::SetData));
    qobject_cast<QLineEdit*>(ui::FindControl(dialog, ramctl::SetData))->setText("5A");
    QTest::mouseClick(qobject_cast<QPushButton*>(ui::FindControl(dialog, ramctl::IDOK)),
                      Qt::LeftButton);
  });
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellCentre(2, 2));
  EXPECT_TRUE(inverted);
  EXPECT_FALSE(view->IsSelecting());
  // Asks the emulator directly. The cache is checked apart from it, as it could hold the new value
  // without the programmer having received it.
  EXPECT_EQ(programmer.ReadRam(address, 1), Bytes{0x5A});
  // The address is the row start + 2, so address - 2 to address + 13 spans the 16 bytes of the
  // row, and the cell has index 2.
  const RamBlock* block = view->Cache().Find(address - 2, address + 13);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->cells[2], 0x5A);  // read again after the change
}

TEST_F(DumpWindow, DroppedFilesAreDownloadedInTurnAndABadOneIsRefused) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  const DWORD base = Document().m_mcuInfo.ramViewStart;
  platform_test::TempFolder folder;
  char record[64];
  // An Intel HEX checksum makes the sum of all record bytes 0 modulo 256. For base 0 the bytes add
  // up to 2 + 0xA5 + 0x5A = 0x101, so the checksum is 0x100 - 0x01 = 0xFF. The outer mask turns
  // 0x100 into 0 when the sum is already a multiple of 256.
  const unsigned sum = (0x100 - ((2 + (base >> 8) + base + 0xA5 + 0x5A) & 0xFF)) & 0xFF;
  // The record carries 16 address bits and no extended address record precedes it, so the test
  // relies on a view start below 0x10000.
  std::snprintf(record, sizeof record, ":02%04X00A55A%02X\n:00000001FF\n",
                static_cast<unsigned>(base & 0xFFFF), sum);
  const std::string good = folder.Write("good.hex", record);
  const std::string bad = folder.Write("bad.hex", "not a hex file\n");
  auto* frame = qobject_cast<CMemoryFrame*>(app->FindFrame(ViewKind::kMemory));
  ASSERT_NE(frame, nullptr);
  // The bad file goes first, to show that its refusal does not keep the next one from being
  // downloaded.
  frame->DownloadFiles({bad, good});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(captions[0], "Error:");
  EXPECT_EQ(programmer.ReadRam(base, 2), (Bytes{0xA5, 0x5A}));
  const RamBlock* block = view->Cache().Find(base, base + 15);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->cells[0], 0xA5);
}

TEST_F(DumpWindow, AReadErrorIsReportedOnceAfterThePaintAndEndsTheWindow) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  // With the port closed the next read fails. The hint that follows forces such a read by dropping
  // the cached rows.
  Document().ClosePort();
  Document().UpdateAllViews(HINT_RAM_CHANGED);
  EXPECT_TRUE(view->IsClosed());
  EXPECT_TRUE(boxes.empty());  // not yet: after the paint
  // The message and the closing of the window arrive through the event loop. After this the
  // application is asked about the window, and the old view pointer is left alone.
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("\n Dump window is finished."), std::string::npos) << boxes[0];
  EXPECT_FALSE(app->IsViewOpen(ViewKind::kMemory));
}

TEST_F(DumpWindow, ScreenshotsOfTheModes) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  Bytes pattern;
  // Each byte value once, filling 16 rows, so the pictures cover printable and unprintable
  // characters.
  for (int i = 0; i < 256; ++i) pattern.push_back(static_cast<std::uint8_t>(i));
  programmer.WriteRam(view->RangeStart(), pattern);
  Document().UpdateAllViews(HINT_RAM_CHANGED);
  CChildFrame* frame = app->FindFrame(ViewKind::kMemory);
  for (DWORD id : {ID_DUMP_8BIT, ID_DUMP_16BIT, ID_DUMP_32BIT}) {
    view->OnViewCommand(id);
    QApplication::processEvents();
    EXPECT_TRUE(uitest::Screenshot(frame, QString("dump-window-%1-bit").arg(view->DataWidth())));
  }
}

TEST_F(DumpWindow, HeaderAndAsciiTextsKeepToTheCharacterColumns) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  // Drawn in one piece, a text must end where its characters' columns end.
  const QFontMetricsF metrics(view->font());
  for (int bits : {8, 9, 16, 32}) {
    SCOPED_TRACE(bits);
    for (int endian : {0, 1}) {
      CDumpFormat format(endian);
      format.SetDataWidth(bits);
      const QString header = QString::fromLatin1(format.Header());
      // The tolerance is for the whole text, not for each character. An error of 0.1 pixel per
      // character would add up to 6 pixels over 60 characters and fail.
      EXPECT_NEAR(metrics.horizontalAdvance(header), header.size() * view->CharWidth(), 1.0);
    }
  }
  const QString ascii = QString::fromLatin1(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_NEAR(metrics.horizontalAdvance(ascii), ascii.size() * view->CharWidth(), 1.0);
}

TEST_F(DumpWindow, DraggingTheThumbReadsNothingUntilItIsReleased) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  QScrollBar* bar = view->verticalScrollBar();
  const long before = view->Cache().Reads();
  // Puts the bar into the state it has while the user holds the thumb, so the values set next
  // count as dragging.
  bar->setSliderDown(true);
  bar->setValue(500);
  bar->setValue(900);
  Paint(view);
  EXPECT_EQ(view->Cache().Reads(), before);
  bar->setSliderDown(false);
  EXPECT_EQ(view->TopRow(), 900);
  EXPECT_GT(view->Cache().Reads(), before);
  // Only the rows at the final position may be read. Had the rows at 500 been fetched on the way,
  // the count would go well past one window of rows.
  EXPECT_LE(view->Cache().Reads() - before, view->VisibleRows() + 1);
}

TEST_F(DumpWindow, ANewSettingOpensTheWindowAgainForTheDevice) {
  CMemoryView* view = Open();
  ASSERT_NE(view, nullptr);
  // Leaves the 8-bit mode, so that the width found later shows whether the view is a new one or
  // the old one kept.
  view->OnViewCommand(ID_DUMP_16BIT);
  Document().UpdateAllViews(HINT_SETTING_CHANGED);
  // Closing and opening again is spread over several passes of the event loop.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  CMemoryView* again = View();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->DataWidth(), 8);  // a new view, as the device's
  EXPECT_EQ(MainFrame().ChildFrames().size(), 3u);  // log, script, dump
}

// A HEX file of one data record: `bytes` at `address`.
std::string HexFile(const platform_test::TempFolder& folder, const std::string& name,
                    DWORD address, const Bytes& bytes) {
  char text[16];
  std::string line = ":";
  // The sum starts with the byte count and both address bytes. The record type is 00 and adds
  // nothing.
  unsigned sum = static_cast<unsigned>(bytes.size()) + ((address >> 8) & 0xFF) + (address & 0xFF);
  std::snprintf(text, sizeof text, "%02X%04X00", static_cast<unsigned>(bytes.size()),
                static_cast<unsigned>(address & 0xFFFF));
  line += text;
  for (std::uint8_t b : bytes) {
    std::snprintf(text, sizeof text, "%02X", b);
    line += text;
    sum += b;
  }
  // For 11 22 33 at 0x0040 the sum is 3 + 0x40 + 0x66 = 0xA9, so the checksum is 0x100 - 0xA9 =
  // 0x57.
  std::snprintf(text, sizeof text, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return folder.Write(name, line + text + "\n:00000001FF\n");
}

TEST_F(DumpWindow, AFileDroppedOnTheWindowIsDownloaded) {
  ASSERT_NE(Open(), nullptr);
  const DWORD base = Document().m_mcuInfo.ramViewStart + 0x40;
  platform_test::TempFolder folder;
  const std::string path = HexFile(folder, "drop.hex", base, {0x11, 0x22, 0x33});
  CChildFrame* frame = app->FindFrame(ViewKind::kMemory);
  EXPECT_TRUE(frame->acceptDrops());
  // Both events below keep just a pointer to this object, so it has to outlive them.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  const QPointF at(frame->width() / 2.0, frame->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &enter);
  // In a real drag Qt delivers the drop only after an accepted enter. sendEvent() does not enforce
  // that, so it is checked here.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &drop);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  // The streamed boxes[0] is evaluated only if the check fails, that is when a box exists.
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_EQ(programmer.ReadRam(base, 3), (Bytes{0x11, 0x22, 0x33}));
}

TEST_F(DumpWindow, AFileDroppedWhileADownloadRunsWaitsForIt) {
  ASSERT_NE(Open(), nullptr);
  const DWORD base = Document().m_mcuInfo.ramViewStart + 0x80;
  platform_test::TempFolder folder;
  // Both files write to the same address with different bytes, so the RAM tells which one was
  // written last.
  const std::string first = HexFile(folder, "first.hex", base, {0x01, 0x01});
  const std::string second = HexFile(folder, "second.hex", base, {0x02, 0x02});
  auto* frame = qobject_cast<CMemoryFrame*>(app->FindFrame(ViewKind::kMemory));
  // The second drop comes while the first download lets events run.
  QTimer::singleShot(0, frame, [frame, second] { frame->DownloadFiles({second}); });
  // No events are processed between this call and the checks, so the waiting file must be finished
  // before the outer call returns. A lost second file, or one written ahead of the first, would
  // leave 01 01.
  frame->DownloadFiles({first});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(programmer.ReadRam(base, 2), (Bytes{0x02, 0x02}));  // the second came last
}

// The dump window of a device of two-plane data words (unit 02): the
// programmer keeps the low bits of a word at its address and the high bits
// in a second plane.
class TwoPlaneDumpWindow : public apptest::AppTestBed {
 protected:
  TwoPlaneDumpWindow() : AppTestBed({}, UnitTwo()) {}
  // Static, because the constructor calls it for the base class's argument, before the fixture
  // itself is constructed.
  static emu::ProgrammerOptions UnitTwo() {
    emu::ProgrammerOptions options;
    options.unitCode = 0x0002;
    return options;
  }
  // Does the work of SetUp() here, since the profile depends on the device of each case. RAM
  // contents can be written before this call.
  CMemoryView* Open(const std::string& device) {
    WriteProfile("[COM I/F]\nI/F Type=RS-232C\nCom Port=1\nBaud Rate=115200\n"
                 "[M16-SERIAL]\nDevice Type=" + device + "\n");
    if (!StartEmulator() || !Start()) return nullptr;
    // Without this check a device name the program did not take over would let the test run on a
    // different device.
    if (Document().m_mcuInfo.GetDeviceName(Document().m_mcuInfo.selectedDevice) != device)
      return nullptr;
    if (!app->OnCommand(ID_DUMP_WINDOW)) return nullptr;
    auto* view = dynamic_cast<CMemoryView*>(app->FindView(ViewKind::kMemory));
    if (!view) return nullptr;
    app->FindFrame(ViewKind::kMemory)->resize(760, 420);
    QApplication::processEvents();
    return view;
  }
};

struct TwoPlaneCase {
  const char* device;
  int bits;
  DWORD planeOffset, viewEnd;
  Bytes low, high;  // at 0x20 and at 0x20 + the plane offset
  std::vector<WORD> words;
  std::vector<std::string> texts;
  const char* entered;  // by a double click on the cell at 0x20
  Bytes lowWritten, highWritten;
};

// googletest finds this by argument type and prints the device name in place of the raw bytes of
// the struct.
void PrintTo(const TwoPlaneCase& c, std::ostream* out) { *out << c.device; }

class TwoPlaneDumpWindowOf : public TwoPlaneDumpWindow,
                             public testing::WithParamInterface<TwoPlaneCase> {};

TEST_P(TwoPlaneDumpWindowOf, CellsJoinTheirTwoPlanes) {
  const TwoPlaneCase& c = GetParam();
  programmer.WriteRam(0x20, c.low);
  programmer.WriteRam(0x20 + c.planeOffset, c.high);
  CMemoryView* view = Open(c.device);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->DataWidth(), c.bits);
  EXPECT_EQ(view->RangeStart(), 0u);
  EXPECT_EQ(view->RangeEnd(), c.viewEnd);  // the words only, not their high plane
  // The device fixes the word width, so the three width commands must be disabled.
  for (DWORD id : {ID_DUMP_8BIT, ID_DUMP_16BIT, ID_DUMP_32BIT})
    EXPECT_FALSE(view->ViewCommandState(id).enabled) << id;
  const RamBlock* block = view->Cache().Find(0x20, 0x2F);
  ASSERT_NE(block, nullptr);
  // With 9 bits, low 0x55 and high 0x01 give 0x155, while high 0xFE adds nothing as its bit 0 is
  // clear. With 10 bits, low 0xE5 keeps its five bits 0x05 and high 0x1F moves up by five to
  // 0x3E0, together 0x3E5.
  EXPECT_EQ(std::vector<WORD>(block->cells.begin(), block->cells.begin() + 4), c.words);
  EXPECT_EQ(block->cells[4], c.bits == 9 ? 0x1FF : 0x3FF);  // erased RAM in both planes
  CDumpFormat format;
  format.SetDataWidth(c.bits);
  const std::vector<std::string> row = format.FormatRow(block->cells.data());
  ASSERT_EQ(row.size(), 16u);  // no ASCII column
  EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 4), c.texts);
  EXPECT_TRUE(uitest::Screenshot(app->FindFrame(ViewKind::kMemory),
                                 QString("dump-window-%1-bit").arg(c.bits)));

  // A double click writes both planes of the word.
  WhenModal([&](QDialog* dialog) {
    qobject_cast<QLineEdit*>(ui::FindControl(dialog, ramctl::SetData))->setText(c.entered);
    QTest::mouseClick(qobject_cast<QPushButton*>(ui::FindControl(dialog, ramctl::IDOK)),
                      Qt::LeftButton);
  });
  // The range starts at 0, so the third data row is 0x20, the address filled above.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellCentre(3, 0));
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  // "1A5" splits into 0xA5 and bit 8 as 0x01. "2A7" splits into its lower five bits 0x07 and 0x2A7
  // >> 5 = 0x15.
  EXPECT_EQ(programmer.ReadRam(0x20, 1), c.lowWritten);
  EXPECT_EQ(programmer.ReadRam(0x20 + c.planeOffset, 1), c.highWritten);
  // Looked up again, because the write made the row be read anew and the earlier pointer may no
  // longer be valid.
  block = view->Cache().Find(0x20, 0x2F);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->cells[0], std::stoul(c.entered, nullptr, 16));

  // The last row of words is read without touching the end of the RAM.
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_FALSE(view->IsClosed());
  EXPECT_NE(view->Cache().Find(c.viewEnd - 15, c.viewEnd), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TwoPlaneDumpWindowOf,
    testing::Values(
        // Only bit 0 of the high plane belongs to a 9-bit word.
        TwoPlaneCase{"KM9W720", 9, 0x1000, 0xFFF, {0xFF, 0x00, 0x55, 0x00},
                     {0x01, 0x00, 0x01, 0xFE}, {0x1FF, 0x000, 0x155, 0x000},
                     {" 1FF", " 000", " 155", " 000"}, "1A5", {0xA5}, {0x01}},
        // Five bits of each plane make a 10-bit word.
        TwoPlaneCase{"KM10W4500", 10, 0x4000, 0x3FFF, {0xE5, 0x1F, 0x00, 0x01},
                     {0x1F, 0xE0, 0x01, 0x00}, {0x3E5, 0x01F, 0x020, 0x001},
                     {" 3E5", " 01F", " 020", " 001"}, "2A7", {0x07}, {0x15}}),
    [](const testing::TestParamInfo<TwoPlaneCase>& info) { return std::string(info.param.device); });

}  // namespace

// A range of the whole 32-bit address space: the scroll bar counts rows, so
// the last row can be reached.
TEST(DumpView, TheWholeAddressSpaceFitsTheScrollRange) {
  // Runs without emulator or fixture: the document gets one blank device record, so that selected
  // device 0 exists, and the reader below stands for the programmer.
  CWinKVZDoc document;
  CMcuInfo& info = document.m_mcuInfo;
  CMcuDevice device;
  CMcuInfo::ResetDeviceRecord(device);
  info.devices = {device};
  info.selectedDevice = 0;
  info.ramViewStart = 0;
  info.ramViewEnd = 0xFFFFFFFF;
  CMemoryView view(document);
  long reads = 0;
  // Has to be set before OnInitialUpdate() and show(), so that the first rows already come from
  // it.
  view.Cache().SetReader([&reads](DWORD start, DWORD end, WORD* cells) {
    ++reads;
    for (DWORD a = start;; ++a) {
      cells[a - start] = static_cast<WORD>(a >> 24);
      // The loop ends on equality. With end = 0xFFFFFFFF a condition a <= end would hold for every
      // DWORD, and the address would wrap to 0 and run on.
      if (a == end) break;
    }
    return true;
  });
  view.resize(600, 300);
  view.OnInitialUpdate();
  view.show();
  QApplication::processEvents();
  // 2^32 bytes in rows of 16 are 0x10000000 rows, and one more line is counted. This fits the int
  // range of a scroll bar, which a count of bytes would not.
  EXPECT_EQ(view.Lines(), qint64{0x10000001});
  QTest::keyClick(&view, Qt::Key_End);
  EXPECT_EQ(view.TopRow(), view.Lines() - view.VisibleRows());
  // Number of the last data row within the window, counted from 1 as CellCentre() expects. A top
  // address of 0xFFFFFF00 would give 0xF0 / 16 + 1 = 16.
  const qint64 lastRow = (qint64{0xFFFFFFF0} - view.TopAddress()) / 16 + 1;
  ASSERT_LE(lastRow, view.VisibleRows());
  EXPECT_EQ(view.CellAt(view.CellCentre(static_cast<int>(lastRow), 15)), DWORD{0xFFFFFFFF});
  // The row below the end has no cells. An address that wrapped round would give 0 here instead.
  EXPECT_EQ(view.CellAt(view.CellCentre(static_cast<int>(lastRow) + 1, 0)), std::nullopt);
  EXPECT_GT(reads, 0);
}
