#include "ui/dialogs/ListFit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>
#include <algorithm>

namespace ui {

namespace {

int RowHeight(QTreeWidget* list) {
  if (list->topLevelItemCount() > 0) {
    const int height = list->sizeHintForRow(0);
    if (height > 0) return height;
  }
  // An empty list: the height a row of text will have.
  auto* probe = new QTreeWidgetItem(list, QStringList{"Xg"});
  const int height = list->sizeHintForRow(0);
  delete probe;
  return std::max(height, list->fontMetrics().height());
}

}  // namespace

void FitColumns(QTreeWidget* list, int minimumColumnWidth) {
  int width = 0;
  for (int column = 0; column < list->columnCount(); ++column) {
    list->resizeColumnToContents(column);
    const int size = std::max(list->header()->sectionSize(column), minimumColumnWidth);
    list->header()->resizeSection(column, size);
    width += size;
  }
  width += 2 * list->frameWidth();
  if (list->verticalScrollBar()->maximum() > 0 ||
      list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
    width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  }
  list->setMinimumWidth(width);
}

void FitRows(QTreeWidget* list, int rows) {
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  const int header = list->header()->isHidden() ? 0 : list->header()->sizeHint().height();
  int frame = 2 * list->frameWidth();
  if (list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
    frame += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  }
  list->setFixedHeight(header + rows * RowHeight(list) + frame);
}

void FitComboWidth(QComboBox* combo) {
  const QFontMetrics metrics(combo->font());
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i) {
    int width = metrics.horizontalAdvance(combo->itemText(i));
    if (!combo->itemIcon(i).isNull()) width += combo->iconSize().width() + 4;
    widest = std::max(widest, width);
  }
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  option.frame = combo->hasFrame();
  const QSize contents(widest, std::max(metrics.height(), combo->iconSize().height()));
  combo->setMinimumWidth(
      combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width());
}

}  // namespace ui
