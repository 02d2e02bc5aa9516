#pragma once
// The cells of the dump window: raised cells in the colours of the
// platform's style, the selected cell inverted, the text clipped to its cell.
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

class CCellPainter {
 public:
  enum Alignment { kLeft = 0, kCentre = 1, kRight = 2 };

  // The colours and border widths of `widget`'s style; the character width
  // of its font.
  void Setup(const QWidget* widget, int charWidth);

  // A raised cell: light edge at the top and left, shadow at the bottom and
  // right, the button face inside (the highlight when selected), with the
  // text in the highlight text colour when selected and engraved otherwise.
  void DrawCell(QPainter& painter, const QRect& rect, const QString& text, bool selected,
                Alignment alignment) const;
  // The same cell with its top left corner at `at`, as large as its text
  // needs (a character's room beside the text, the borders around it);
  // returns the rectangle drawn.
  QRect DrawCell(QPainter& painter, const QPoint& at, const QString& text, bool selected) const;
  // Plain text on the window background; when selected, inverted.
  void DrawText(QPainter& painter, const QRect& rect, const QString& text, bool selected) const;

 private:
  QPalette m_palette;
  int m_border = 1;
  int m_charWidth = 8;
};
