#include "ui/ProgramIcon.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap DrawProgramIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);

  // The socket plate.
  painter.setPen(QPen(QColor(0x1B4F72), 2));
  painter.setBrush(QColor(0x2E86C1));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

  // The pins, four a side.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xE5E8E8));
  for (int pin = 0; pin < 4; ++pin) {
    const double y = 17 + pin * 9;
    painter.drawRect(QRectF(9, y, 8, 4));
    painter.drawRect(QRectF(47, y, 8, 4));
  }

  // The chip with its notch.
  painter.setPen(QPen(QColor(0x111111), 1.5));
  painter.setBrush(QColor(0x2C2C2C));
  painter.drawRoundedRect(QRectF(16, 10, 32, 44), 3, 3);
  painter.setBrush(QColor(0x2E86C1));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(28, 7, 8, 8));

  // The programmer's mark.
  QFont font;
  font.setBold(true);
  font.setPixelSize(15);
  painter.setFont(font);
  painter.setPen(QColor(0xF4D03F));
  painter.drawText(QRectF(16, 18, 32, 32), Qt::AlignCenter, "S2");
  painter.end();
  return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(DrawProgramIcon(size));
  return icon;
}
