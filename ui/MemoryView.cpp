#include "ui/MemoryView.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "link/LogMessage.h"
#include "operations/DocumentUi.h"
#include "operations/Offsets.h"
#include "operations/WinKVZDoc.h"
#include "settings/AppSettings.h"
#include "ui/AppDocumentUi.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/Messages.h"
#include "ui/WinKVZApp.h"
#include "ui/dialogs/DumpAddressDlg.h"
#include "ui/dialogs/RamDialogs.h"

namespace {

constexpr int kAddressChars = 10;  // "%08X  "
constexpr int kMaxColumn = 80;

}  // namespace

QFont DumpFontOf(const LogFont& logFont) {
  if (logFont.lfFaceName[0] == '\0') {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(fixed);
    if (metrics.horizontalAdvance('i') != metrics.horizontalAdvance('W')) {
      // A platform without a fixed font of its own (the offscreen one).
      fixed = QFont("Monospace");
      fixed.setStyleHint(QFont::TypeWriter);
      fixed.setFixedPitch(true);
    }
    return fixed;
  }
  QFont font(QString::fromLatin1(logFont.lfFaceName));
  font.setStyleHint(QFont::Monospace);
  if (logFont.lfHeight != 0) font.setPixelSize(std::abs(logFont.lfHeight));
  if (logFont.lfWeight >= 600) font.setBold(true);
  font.setItalic(logFont.lfItalic != 0);
  return font;
}

CMemoryView::CMemoryView(CWinKVZDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_document(document),
      m_cache([&document](DWORD start, DWORD end, WORD* cells) {
        return document.ReadRamData(start, end, cells, false);
      }) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QScrollBar* bar = verticalScrollBar();
  // While the thumb is dragged the rows show their addresses only: no read.
  connect(bar, &QScrollBar::sliderPressed, this, [this] { m_tracking = true; });
  connect(bar, &QScrollBar::sliderReleased, this, [this] {
    m_tracking = false;
    (void)FetchVisibleRows();  // a read error is reported there and closes the window
    viewport()->update();
  });
}

CMemoryView::~CMemoryView() = default;

void CMemoryView::OnInitialUpdate() {
  const CMcuInfo& info = m_document.m_mcuInfo;
  m_dataWidth = info.GetDumpBitWidth();
  // The range views show: the usable data RAM (a 9- or 10-bit device's
  // cells only).
  m_start = info.ramViewStart;
  m_end = std::max(info.ramViewEnd, info.ramViewStart);
  m_lines = static_cast<qint64>((m_end - m_start) / 16) + 2;
  LogFont logFont;
  CWinKVZAppSettings::LoadDumpFont(logFont);
  m_font = DumpFontOf(logFont);
  // The columns are laid out by whole characters of the advance of a digit
  // (the fonts here report an average width that differs from the advance
  // even in fixed-pitch faces). A face whose advance is not a whole number
  // of pixels gets the letter spacing that makes it one, so that a header or
  // ASCII text drawn in one piece stays over its cells.
  const qreal advance = QFontMetricsF(m_font).horizontalAdvance(QLatin1Char('0'));
  m_charWidth = std::max(1, qRound(advance));
  m_font.setLetterSpacing(QFont::AbsoluteSpacing, m_charWidth - advance);
  setFont(m_font);
  viewport()->setFont(m_font);
  const QFontMetrics metrics(m_font);
  m_lineHeight = metrics.height() + metrics.leading();
  m_painter.Setup(viewport(), m_charWidth);
  m_format.SetEndianMode(info.GetEndianMode(info.selectedDevice));
  m_format.SetDataWidth(m_dataWidth);
  m_selected = m_start;
  m_ready = true;
  UpdateScrollRanges();
}

void CMemoryView::OnUpdate(int hint) {
  if (hint == HINT_RAM_CHANGED) {
    m_cache.Reset();
    if (!m_closed) (void)FetchVisibleRows();  // as above
    viewport()->update();
  } else if (hint == HINT_SETTING_CHANGED) {
    // Opened again for the device now chosen, once the hint has passed.
    QTimer::singleShot(0, qApp, [] {
      CWinKVZApp* app = CWinKVZApp::Get();
      if (!app || !app->CloseViewWindow(ViewKind::kMemory)) return;
      (void)app->OnCommand(ID_DUMP_WINDOW);  // disabled: nothing happens, as from the menu
    });
  }
}

void CMemoryView::SetDataWidth(int bits) {
  m_dataWidth = bits;
  m_format.SetDataWidth(bits);
  viewport()->update();
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CChildFrame*>(w)) {
      frame->RefreshToolBar();  // the width buttons' checks
      break;
    }
  }
}

qint64 CMemoryView::TopRow() const { return verticalScrollBar()->value(); }

int CMemoryView::Column() const {
  return std::min(kMaxColumn, horizontalScrollBar()->value() / m_charWidth);
}

int CMemoryView::VisibleRows() const {
  return std::max(0, viewport()->height() / RowHeight() - 1);
}

void CMemoryView::UpdateScrollRanges() {
  // The position counts rows, so that any range fits the scroll bar.
  const int rows = std::max(1, VisibleRows());
  const qint64 last = std::max<qint64>(0, m_lines - rows);
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, static_cast<int>(std::min<qint64>(last, INT32_MAX)));
  bar->setSingleStep(1);
  bar->setPageStep(std::max(1, rows / 2));
  QScrollBar* across = horizontalScrollBar();
  across->setRange(0, kMaxColumn * m_charWidth);
  across->setSingleStep(1);
  across->setPageStep(m_charWidth);
}

bool CMemoryView::FetchVisibleRows() {
  if (!m_ready || m_closed || m_tracking) return !m_closed;
  if (CAppDocumentUi::JobRunning()) {
    // A transfer may be inside a programmer command: the rows not read yet
    // stay blank and are read once it has ended.
    if (!m_fetchPending) {
      m_fetchPending = true;
      QTimer::singleShot(kFetchRetryMs, this, [this] {
        m_fetchPending = false;
        if (FetchVisibleRows()) viewport()->update();
      });
    }
    return true;
  }
  const qint64 top = TopRow();
  // One row more than fit whole: a row shown in part is painted too.
  for (qint64 row = 0; row <= VisibleRows(); ++row) {
    const qint64 address = static_cast<qint64>(m_start) + 16 * (top + row);
    if (address > static_cast<qint64>(m_end)) break;
    const DWORD start = static_cast<DWORD>(address);
    const DWORD end = static_cast<DWORD>(std::min<qint64>(address + 15, m_end));
    if (m_cache.Find(start, end) || m_cache.Load(start, end)) continue;
    ReadFailed();
    return false;
  }
  return true;
}

void CMemoryView::ReadFailed() {
  m_closed = true;
  viewport()->update();
  std::string error = theLogMessage.error;
  if (error.empty()) error = ErrorTextOfStatus(m_document.GetStatus());
  // After the paint that is due: the message, then the window ends.
  QTimer::singleShot(0, this, [this, error] {
    m_document.ShowMessage(error + kDumpFinishedText, true, ui::kErrorCaption);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
      if (auto* frame = qobject_cast<CChildFrame*>(w)) {
        frame->close();
        break;
      }
    }
  });
}

void CMemoryView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  if (m_closed || !m_ready) return;
  painter.setFont(m_font);
  const int cw = m_charWidth;
  const int rowHeight = RowHeight();
  const int width = viewport()->width();
  const int shift = Column() * cw;
  const int addressWidth = kAddressChars * cw;
  const DumpMode& mode = m_format.Mode();
  const int units = m_format.Units();

  m_painter.DrawCell(painter, QRect(0, 0, addressWidth, rowHeight), "Address", false,
                     CCellPainter::kCentre);
  const QString header = QString::fromLatin1(m_format.Header()).mid(Column());
  m_painter.DrawCell(painter, QRect(addressWidth, 0, std::max(0, width - addressWidth), rowHeight),
                     header, false, CCellPainter::kLeft);

  const qint64 top = TopRow();
  for (int row = 1; row * rowHeight < viewport()->height() + rowHeight; ++row) {
    const qint64 address = static_cast<qint64>(m_start) + 16 * (top + row - 1);
    if (address > static_cast<qint64>(m_end)) break;
    const DWORD start = static_cast<DWORD>(address);
    const DWORD end = static_cast<DWORD>(std::min<qint64>(address + 15, m_end));
    const int y = row * rowHeight;
    if (!m_tracking) {
      // Filled before the paint: a block missing here is left blank.
      if (const RamBlock* block = m_cache.Find(start, end)) {
        WORD cells[16] = {};
        std::copy_n(block->cells.begin() + (start - block->start), end - start + 1, cells);
        const std::vector<std::string> texts = m_format.FormatRow(cells, 16);
        for (int unit = 0; unit < units; ++unit) {
          const int x = addressWidth + unit * mode.charsPerUnit * cw - shift;
          const DWORD unitAddress = start + static_cast<DWORD>(unit * mode.bytesPerUnit);
          if (unitAddress > end) break;
          const bool selected = m_selecting && m_selected >= unitAddress &&
                                m_selected < unitAddress + static_cast<DWORD>(mode.bytesPerUnit);
          m_painter.DrawText(painter, QRect(x, y, mode.charsPerUnit * cw, rowHeight),
                             QString::fromLatin1(texts[static_cast<std::size_t>(unit)]), selected);
        }
        if (mode.ascii) {
          const int x = addressWidth + (units * mode.charsPerUnit + 2) * cw - shift;
          const std::string& ascii = texts.back();
          m_painter.DrawText(painter, QRect(x, y, 16 * cw, rowHeight),
                             QString::fromLatin1(ascii.data(), static_cast<int>(end - start + 1)),
                             false);
        }
      }
    }
    // The address column stays in place over the data scrolled sideways.
    m_painter.DrawCell(painter, QRect(0, y, addressWidth, rowHeight), AddressText(start), false,
                       CCellPainter::kCentre);
  }
}

QString CMemoryView::AddressText(DWORD start) const {
  const CMcuInfo& info = m_document.m_mcuInfo;
  const DWORD shown = info.offsetDumpView == 1 ? RamToShown(start, info.ramOffsetDiff1) : start;
  char text[16];
  std::snprintf(text, sizeof text, "%08X  ", shown);
  return QString::fromLatin1(text);
}

void CMemoryView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRanges();
  (void)FetchVisibleRows();  // a read error is reported there
}

void CMemoryView::scrollContentsBy(int, int) {
  (void)FetchVisibleRows();  // as above
  viewport()->update();
}

bool CMemoryView::ScrollToAddress(DWORD address) {
  if (address < m_start || address > m_end) {
    ui::Beep();
    return false;
  }
  verticalScrollBar()->setValue(static_cast<int>((address - m_start) / 16));
  return true;
}

std::optional<DWORD> CMemoryView::CellAt(const QPoint& point) const {
  const int rowHeight = RowHeight();
  if (point.y() < rowHeight || point.x() < kAddressChars * m_charWidth) return std::nullopt;
  const int row = point.y() / rowHeight;
  const int chars = (point.x() - kAddressChars * m_charWidth) / m_charWidth + Column();
  const DumpMode& mode = m_format.Mode();
  const int unit = chars / mode.charsPerUnit;
  if (unit >= m_format.Units()) return std::nullopt;
  const qint64 address = static_cast<qint64>(m_start) + 16 * (TopRow() + row - 1);
  if (address > static_cast<qint64>(m_end)) return std::nullopt;
  return static_cast<DWORD>(
      std::min<qint64>(address + unit * mode.bytesPerUnit, static_cast<qint64>(m_end)));
}

QPoint CMemoryView::CellCentre(int row, int unit) const {
  const DumpMode& mode = m_format.Mode();
  const int x = (kAddressChars + unit * mode.charsPerUnit - Column()) * m_charWidth +
                mode.charsPerUnit * m_charWidth / 2;
  return {x, row * RowHeight() + RowHeight() / 2};
}

void CMemoryView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  QScrollBar* across = horizontalScrollBar();
  switch (event->key()) {
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_End: bar->setValue(bar->maximum()); break;
    case Qt::Key_Home:
      bar->setValue(0);
      across->setValue(0);
      break;
    case Qt::Key_Left: across->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: across->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_A: OnViewCommand(ID_DUMP_START_ADDRESS); break;
    case Qt::Key_B: OnViewCommand(ID_DUMP_8BIT); break;
    case Qt::Key_D: OnViewCommand(ID_DUMP_32BIT); break;
    case Qt::Key_S: OnViewCommand(ID_DUMP_SET_RAM_DATA); break;
    case Qt::Key_W: OnViewCommand(ID_DUMP_16BIT); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

void CMemoryView::wheelEvent(QWheelEvent* event) {
  const int turn = event->angleDelta().y();
  if (turn == 0) return;
  verticalScrollBar()->triggerAction(turn > 0 ? QAbstractSlider::SliderSingleStepSub
                                              : QAbstractSlider::SliderSingleStepAdd);
  event->accept();
}

void CMemoryView::mouseDoubleClickEvent(QMouseEvent* event) {
  const std::optional<DWORD> address = CellAt(event->position().toPoint());
  if (!address) return;
  OpenSetRamData(*address, ramctl::SetData);
}

void CMemoryView::OpenSetRamData(DWORD address, int focusId) {
  m_selected = address;
  m_selecting = true;
  viewport()->update();
  CSetRamDataDlg dialog(m_document, this);
  dialog.Setup(address, m_dataWidth, focusId);
  dialog.exec();
  m_selecting = false;
  viewport()->update();
}

void CMemoryView::OnDumpAddress() {
  CDumpAddressDlg dialog(m_document.m_mcuInfo, this);
  if (dialog.exec() != QDialog::Accepted) return;
  (void)ScrollToAddress(dialog.ResultAddress());  // the dialog took only addresses in range
}

bool CMemoryView::OnViewCommand(DWORD id) {
  if (!ViewCommandState(id).enabled) return false;
  switch (id) {
    case ID_DUMP_START_ADDRESS: OnDumpAddress(); return true;
    case ID_DUMP_SET_RAM_DATA: OpenSetRamData(m_selected, ramctl::SetAddress); return true;
    case ID_DUMP_8BIT: SetDataWidth(8); return true;
    case ID_DUMP_16BIT: SetDataWidth(16); return true;
    case ID_DUMP_32BIT: SetDataWidth(32); return true;
    default: return false;
  }
}

CommandUiState CMemoryView::ViewCommandState(DWORD id) const {
  const bool wideCells = m_document.m_mcuInfo.GetDumpBitWidth() == 9 ||
                         m_document.m_mcuInfo.GetDumpBitWidth() == 10;
  switch (id) {
    case ID_DUMP_START_ADDRESS:
    case ID_DUMP_SET_RAM_DATA: return {!m_closed, false};
    case ID_DUMP_8BIT: return {!wideCells && !m_closed, m_dataWidth == 8};
    case ID_DUMP_16BIT: return {!wideCells && !m_closed, m_dataWidth == 16};
    case ID_DUMP_32BIT: return {!wideCells && !m_closed, m_dataWidth == 32};
    default: return {};
  }
}
