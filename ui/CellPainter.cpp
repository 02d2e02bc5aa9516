#include "ui/CellPainter.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

void CCellPainter::Setup(const QWidget* widget, int charWidth) {
  m_palette = widget->palette();
  m_border = std::max(1, widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) / 2);
  m_charWidth = std::max(1, charWidth);
}

void CCellPainter::DrawCell(QPainter& painter, const QRect& rect, const QString& text,
                            bool selected, Alignment alignment) const {
  painter.save();
  painter.fillRect(rect, m_palette.color(selected ? QPalette::Highlight : QPalette::Button));
  const QColor light = m_palette.color(QPalette::Light);
  const QColor shadow = m_palette.color(QPalette::Dark);
  for (int i = 0; i < m_border; ++i) {
    const QRect edge = rect.adjusted(i, i, -i, -i);
    painter.setPen(light);
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(shadow);
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
  }
  painter.setClipRect(rect);
  const int length = static_cast<int>(text.size());
  int x = rect.left();
  if (alignment == kCentre) x = (rect.left() + rect.right() - length * m_charWidth) / 2;
  else if (alignment == kRight) x = rect.right() - (length + 1) * m_charWidth;
  const QRect textRect(x, rect.top(), length * m_charWidth + m_charWidth, rect.height());
  if (selected) {
    painter.setPen(m_palette.color(QPalette::HighlightedText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
  } else {
    // Engraved: the light colour one pixel down and right, the text above it.
    painter.setPen(light);
    painter.drawText(textRect.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(m_palette.color(QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  painter.restore();
}

QRect CCellPainter::DrawCell(QPainter& painter, const QPoint& at, const QString& text,
                             bool selected) const {
  const int length = static_cast<int>(text.size());
  const QSize size((length + 1) * m_charWidth + 2 * m_border,
                   painter.fontMetrics().height() + 2 * m_border);
  const QRect rect(at, size);
  DrawCell(painter, rect, text, selected, kCentre);
  return rect;
}

void CCellPainter::DrawText(QPainter& painter, const QRect& rect, const QString& text,
                            bool selected) const {
  if (selected) painter.fillRect(rect, m_palette.color(QPalette::Highlight));
  painter.setPen(m_palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
}
