// The raised cell of the dump window, in both forms: in a rectangle, and at a
// point sized to its text.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/CellPainter.h"

namespace {

TEST(CellPainter, ACellAtAPointIsAsLargeAsItsTextAndRaised) {
  QWidget widget;
  CCellPainter cells;
  cells.Setup(&widget, 8);
  QImage image(200, 60, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  const QRect shortCell = cells.DrawCell(painter, QPoint(10, 5), "AB", false);
  const QRect longCell = cells.DrawCell(painter, QPoint(10, 30), "ABCD", true);
  const int lineHeight = painter.fontMetrics().height();
  painter.end();

  EXPECT_EQ(shortCell.topLeft(), QPoint(10, 5));
  // Two more characters make the cell two character widths wider.
  EXPECT_EQ(longCell.width() - shortCell.width(), 16);
  EXPECT_GE(shortCell.width(), 3 * 8);
  EXPECT_GT(shortCell.height(), lineHeight);
  const QPalette palette = widget.palette();
  // Light edge at the top left, shadow at the bottom right, face inside;
  // the selected cell is filled with the highlight.
  EXPECT_EQ(image.pixel(shortCell.topLeft()), palette.color(QPalette::Light).rgb());
  EXPECT_EQ(image.pixel(shortCell.bottomRight()), palette.color(QPalette::Dark).rgb());
  EXPECT_EQ(image.pixel(shortCell.right() - 2, shortCell.top() + 2),
            palette.color(QPalette::Button).rgb());
  EXPECT_EQ(image.pixel(longCell.right() - 2, longCell.top() + 2),
            palette.color(QPalette::Highlight).rgb());
  // Nothing is drawn outside the cell.
  EXPECT_EQ(image.pixel(shortCell.right() + 2, shortCell.top() + 2), QColor(Qt::black).rgb());
}

}  // namespace
