#pragma once
// The dump window's view: programmer RAM of the device's range as rows of
// 16 addresses in hexadecimal, with an ASCII column in the 8-, 16- and
// 32-bit modes. Rows come from a block cache that is filled before a paint
// (a paint never reads RAM); a read error is reported once, after the
// paint, and ends the window. A double click on a cell sets its data.
#include <QAbstractScrollArea>
#include <QFont>
#include <optional>

#include "platform/Types.h"
#include "ui/AppView.h"
#include "ui/CellPainter.h"
#include "ui/DumpFormat.h"
#include "ui/RamBlockCache.h"

class CWinKVZDoc;
struct LogFont;

inline constexpr char kDumpFinishedText[] = "\n Dump window is finished.";

// The dump font of the profile as a font; the system's fixed font when the
// profile names no face.
QFont DumpFontOf(const LogFont& font);

class CMemoryView : public QAbstractScrollArea, public IAppView {
  Q_OBJECT
 public:
  explicit CMemoryView(CWinKVZDoc& document, QWidget* parent = nullptr);
  ~CMemoryView() override;

  ViewKind Kind() const override { return ViewKind::kMemory; }
  QWidget* Widget() override { return this; }
  void OnInitialUpdate() override;
  // HINT_RAM_CHANGED: every row is read again; HINT_SETTING_CHANGED: the
  // window closes and opens again for the device now chosen.
  void OnUpdate(int hint) override;
  bool OnViewCommand(DWORD id) override;
  CommandUiState ViewCommandState(DWORD id) const override;

  // Bits per unit shown (8, 9, 10, 16 or 32).
  int DataWidth() const { return m_dataWidth; }
  void SetDataWidth(int bits);
  DWORD RangeStart() const { return m_start; }
  DWORD RangeEnd() const { return m_end; }
  // Rows of the range (one more than its 16-address rows, as the scroll
  // range allows one row past the end).
  qint64 Lines() const { return m_lines; }
  qint64 TopRow() const;
  DWORD TopAddress() const { return static_cast<DWORD>(m_start + 16 * TopRow()); }
  int Column() const;
  // Whole data rows below the header that fit the window.
  int VisibleRows() const;
  int RowHeight() const { return m_lineHeight + 1; }
  int CharWidth() const { return m_charWidth; }
  // Makes the row of `address` the top row; FALSE (and a beep) when the
  // address is outside the range.
  [[nodiscard]] bool ScrollToAddress(DWORD address);
  // The RAM address of the data cell at `point` of the viewport; nothing in
  // the header row, the address and ASCII columns and below the range.
  std::optional<DWORD> CellAt(const QPoint& point) const;
  // The centre of the data cell of `unit` in data row `row` (from 1).
  QPoint CellCentre(int row, int unit) const;
  // The address column's text of the row that starts at RAM address
  // `start`: the shown address while the offset dump view is on.
  QString AddressText(DWORD start) const;
  DWORD SelectedAddress() const { return m_selected; }
  [[nodiscard]] bool IsSelecting() const { return m_selecting; }
  [[nodiscard]] bool IsClosed() const { return m_closed; }
  CRamBlockCache& Cache() { return m_cache; }
  // Fills the cache with the rows that show; FALSE after a read error
  // (reported once, then the window closes).
  [[nodiscard]] bool FetchVisibleRows();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollRanges();
  void OpenSetRamData(DWORD address, int focusId);
  void OnDumpAddress();
  void ReadFailed();

  CWinKVZDoc& m_document;
  CRamBlockCache m_cache;
  CDumpFormat m_format;
  CCellPainter m_painter;
  QFont m_font;
  int m_charWidth = 8;
  int m_lineHeight = 16;
  int m_dataWidth = 8;
  DWORD m_start = 0;
  DWORD m_end = 0;
  qint64 m_lines = 0;
  DWORD m_selected = 0;
  bool m_selecting = false;
  bool m_tracking = false;
  bool m_closed = false;
  bool m_fetchPending = false;  // a read put off while a transfer runs
  static constexpr int kFetchRetryMs = 50;
  bool m_ready = false;  // after the initial update
};
