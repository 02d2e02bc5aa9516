#pragma once
// The layout check of the dialog tests: a text that is cut (a label, button,
// tab, group title or list item that has less room than its size hint asks
// for) fails the test.
//
//   EXPECT_TRUE(uitest::NothingCut(&dialog));          // the dialog as it is
//   EXPECT_TRUE(uitest::NothingCutInAnyFont([&] {      // built anew per font
//     return std::make_unique<CMyDlg>(document);
//   }));
//
// Both show the widget and walk every page of every tab widget and stacked
// widget in it (the current page is restored afterwards).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

namespace layoutcheck {

inline std::string Name(const QWidget* widget) {
  std::string name = widget->metaObject()->className();
  if (!widget->objectName().isEmpty()) name += " " + widget->objectName().toStdString();
  const QVariant id = widget->property("controlId");
  if (id.isValid()) name += " (id " + std::to_string(id.toInt()) + ")";
  return name;
}

inline std::string SizeText(const QSize& size) {
  return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// TRUE when `widget` is laid inside the viewport of a scroll area, where
// being outside the visible part means scrolled, not cut.
inline bool InScrollViewport(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget())) {
      if (area->viewport() == w) return true;
    }
  }
  return false;
}

inline void CheckItemView(QAbstractItemView* view, std::vector<std::string>& cut) {
  const QRect visible = view->viewport()->rect();
  QAbstractItemModel* model = view->model();
  if (!model) return;
  auto* tree = qobject_cast<QTreeView*>(view);
  const int columns = model->columnCount();
  for (int row = 0; row < model->rowCount(); ++row) {
    for (int column = 0; column < columns; ++column) {
      if (tree && tree->isColumnHidden(column)) continue;
      const QModelIndex index = model->index(row, column);
      const QRect rect = view->visualRect(index);
      const QString text = index.data().toString();
      if (!rect.isValid() || !rect.intersects(visible)) continue;
      const QSize wanted = view->sizeHintForIndex(index);
      const std::string what = Name(view) + " row " + std::to_string(row) + " column " +
                               std::to_string(column) + " \"" + text.toStdString() + "\"";
      // A row that shows only in part is cut; one scrolled out of sight is not.
      if (rect.top() < visible.top() || rect.bottom() > visible.bottom()) {
        cut.push_back(what + ": shown in part");
      } else if (!text.isEmpty() && (wanted.width() > rect.width() ||
                                     rect.right() > visible.right() + 1)) {
        cut.push_back(what + ": needs " + SizeText(wanted) + ", has " + SizeText(rect.size()));
      }
    }
  }
  if (auto* header = tree ? tree->header() : nullptr; header && !header->isHidden()) {
    for (int column = 0; column < columns; ++column) {
      const QString title = model->headerData(column, Qt::Horizontal).toString();
      if (title.isEmpty() || tree->isColumnHidden(column)) continue;
      const int needed = header->sectionSizeHint(column);
      const int has = header->sectionSize(column);
      const int left = header->sectionViewportPosition(column);
      if (needed > has || left + has > visible.right() + 1) {
        cut.push_back(Name(view) + " header \"" + title.toStdString() + "\": needs " +
                      std::to_string(needed) + ", has " + std::to_string(has));
      }
    }
  }
}

inline void CheckCombo(QComboBox* combo, std::vector<std::string>& cut) {
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  option.frame = combo->hasFrame();
  const QRect field =
      combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  const QFontMetrics metrics(combo->font());
  for (int i = 0; i < combo->count(); ++i) {
    const QString text = combo->itemText(i);
    const int needed = metrics.horizontalAdvance(text);
    if (needed > field.width()) {
      cut.push_back(Name(combo) + " item \"" + text.toStdString() + "\": needs " +
                    std::to_string(needed) + ", has " + std::to_string(field.width()));
    }
  }
}

inline void CheckTabs(QTabBar* bar, std::vector<std::string>& cut) {
  for (int i = 0; i < bar->count(); ++i) {
    const QRect rect = bar->tabRect(i);
    // The size the tab bar asks for a tab with its whole text.
    QStyleOptionTab option;
    option.initFrom(bar);
    option.shape = bar->shape();
    option.text = bar->tabText(i);
    option.documentMode = bar->documentMode();
    const QFontMetrics metrics(bar->font());
    const QSize text(metrics.horizontalAdvance(option.text) +
                         bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar),
                     metrics.height() +
                         bar->style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, bar));
    const QSize wanted = bar->style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, bar);
    const bool outside = rect.left() < 0 || rect.right() > bar->width() - 1;
    if (rect.width() < wanted.width() || outside) {
      cut.push_back(Name(bar) + " tab \"" + bar->tabText(i).toStdString() + "\": needs " +
                    SizeText(wanted) + ", has " + SizeText(rect.size()) +
                    (outside ? " (outside the bar)" : ""));
    }
  }
}

// The cut texts of the widgets of `root` as they show now.
inline void CheckShown(QWidget* root, std::vector<std::string>& cut) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    if (!widget->isVisible()) continue;
    // The edit part of an editable combo box is framed by the combo, which
    // is checked itself.
    if (qobject_cast<QComboBox*>(widget->parentWidget())) continue;
    const QSize size = widget->size();
    const std::string name = Name(widget);
    QWidget* parent = widget->parentWidget();
    if (widget != root && parent && !widget->isWindow() && !InScrollViewport(widget) &&
        !qobject_cast<QAbstractScrollArea*>(parent) &&
        !parent->rect().contains(widget->geometry())) {
      cut.push_back(name + ": lies outside its parent " + Name(parent));
    }
    const QSize minimum = widget->minimumSizeHint();
    auto tooSmall = [&](const QSize& wanted) {
      return wanted.isValid() && (wanted.width() > size.width() || wanted.height() > size.height());
    };
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->text().isEmpty() && !label->pixmap().isNull()) continue;
      if (label->text().isEmpty()) continue;
      const QSize wanted = label->wordWrap()
                               ? QSize(minimum.width(), label->heightForWidth(size.width()))
                               : label->sizeHint();
      if (tooSmall(wanted)) {
        cut.push_back(name + " \"" + label->text().toStdString() + "\": needs " + SizeText(wanted) +
                      ", has " + SizeText(size));
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      if (qobject_cast<QTabBar*>(parent)) continue;  // the tab bar's scroll buttons
      if (tooSmall(button->sizeHint()) && !button->text().isEmpty()) {
        cut.push_back(name + " \"" + button->text().toStdString() + "\": needs " +
                      SizeText(button->sizeHint()) + ", has " + SizeText(size));
      } else if (tooSmall(minimum)) {
        cut.push_back(name + ": needs " + SizeText(minimum) + ", has " + SizeText(size));
      }
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      const int title = group->fontMetrics().horizontalAdvance(group->title()) + 16;
      if (!group->title().isEmpty() && title > size.width()) {
        cut.push_back(name + " title \"" + group->title().toStdString() + "\": needs " +
                      std::to_string(title) + ", has " + std::to_string(size.width()));
      }
      if (tooSmall(minimum)) {
        cut.push_back(name + ": needs " + SizeText(minimum) + ", has " + SizeText(size));
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      CheckCombo(combo, cut);
    } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
      CheckTabs(bar, cut);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
      CheckItemView(view, cut);
    } else if (tooSmall(minimum) && !qobject_cast<QAbstractScrollArea*>(widget) &&
               widget->layout() == nullptr) {
      cut.push_back(name + ": needs " + SizeText(minimum) + ", has " + SizeText(size));
    }
  }
}

inline int Depth(const QWidget* widget) {
  int depth = 0;
  for (const QWidget* w = widget; w; w = w->parentWidget()) ++depth;
  return depth;
}

// Lets every layout under `root` place its widgets anew, outer ones first,
// as the event loop would once the pending layout requests are handled.
inline void Settle(QWidget* root) {
  // A size hint computed during a pass (lists that size to their contents)
  // may ask for another one: a few passes, the last one after the events.
  for (int pass = 0; pass < 3; ++pass) {
    QApplication::processEvents();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](QWidget* a, QWidget* b) { return Depth(a) < Depth(b); });
    for (QWidget* widget : widgets) {
      if (widget->layout()) widget->layout()->invalidate();
    }
    for (QWidget* widget : widgets) {
      if (widget->layout()) widget->layout()->activate();
    }
  }
}

// Walks the pages of every tab and stacked widget under `root`, depth first,
// and checks each combination that shows.
inline void CheckPages(QWidget* root, const QList<QStackedWidget*>& stacks, int next,
                       std::vector<std::string>& cut) {
  if (next == stacks.size()) {
    CheckShown(root, cut);
    return;
  }
  QStackedWidget* stack = stacks[next];
  if (!stack->isVisible()) {
    CheckPages(root, stacks, next + 1, cut);
    return;
  }
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  const int current = stack->currentIndex();
  for (int page = 0; page < stack->count(); ++page) {
    if (tabs) tabs->setCurrentIndex(page);
    else stack->setCurrentIndex(page);
    Settle(root);
    CheckPages(root, stacks, next + 1, cut);
  }
  if (tabs) tabs->setCurrentIndex(current);
  else stack->setCurrentIndex(current);
  Settle(root);
}

inline ::testing::AssertionResult Result(const std::vector<std::string>& cut) {
  if (cut.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  result << cut.size() << " cut text(s):";
  for (const std::string& line : cut) result << "\n  " << line;
  return result;
}

}  // namespace layoutcheck

// Every text of `root` (shown first when hidden) on every page. The list of
// what is cut, empty when nothing is.
inline std::vector<std::string> CutTexts(QWidget* root) {
  if (!root->isVisible()) root->show();
  layoutcheck::Settle(root);
  std::vector<std::string> cut;
  layoutcheck::CheckPages(root, root->findChildren<QStackedWidget*>(), 0, cut);
  return cut;
}

inline ::testing::AssertionResult NothingCut(QWidget* root) {
  return layoutcheck::Result(CutTexts(root));
}

// The fonts the layout must hold in: the default font, a small and a large size.
inline std::vector<QFont> TestFonts() {
  const QFont base = QApplication::font();
  std::vector<QFont> fonts{base};
  for (int points : {7, 16}) {
    QFont font = base;
    font.setPointSize(points);
    fonts.push_back(font);
  }
  return fonts;
}

// Builds the widget with `make` in each test font (the application font is
// restored afterwards); `prepare`, when given, is run on each before the check
// and may bring the widget into the state to check (it may check states itself
// with CutTexts).
inline ::testing::AssertionResult NothingCutInAnyFont(
    const std::function<std::unique_ptr<QWidget>()>& make,
    const std::function<void(QWidget*, std::vector<std::string>&)>& prepare = {}) {
  const QFont original = QApplication::font();
  std::vector<std::string> cut;
  for (const QFont& font : TestFonts()) {
    QApplication::setFont(font);
    std::unique_ptr<QWidget> widget = make();
    widget->show();
    layoutcheck::Settle(widget.get());
    std::vector<std::string> found;
    if (prepare) prepare(widget.get(), found);
    for (const std::string& line : CutTexts(widget.get())) found.push_back(line);
    for (const std::string& line : found) {
      cut.push_back(std::to_string(font.pointSize()) + "pt: " + line);
    }
  }
  QApplication::setFont(original);
  return layoutcheck::Result(cut);
}

}  // namespace uitest
