// The toolbar buttons' pictures in the running program: every toolbar of the
// main window and of the log, script and dump windows shows one picture per
// command, none blank and no two alike at any size; our own drawings stand
// in where the desktop has no icon theme, the theme's picture is taken where
// it has one, and each toolbar has a screenshot at one and at two device
// pixels per pixel.
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QToolBar>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "support/TempFolder.h"
#include "ui/AppTestBed.h"
#include "ui/CommandIds.h"
#include "ui/ToolIcons.h"

namespace {

// The icon theme of the process for one test, put back afterwards.
class ScopedIconTheme {
 public:
  ScopedIconTheme(const QString& name, const QStringList& searchPaths)
      : name_(QIcon::themeName()), paths_(QIcon::themeSearchPaths()),
        fallbackPaths_(QIcon::fallbackSearchPaths()) {
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(name);
  }
  ~ScopedIconTheme() {
    QIcon::setThemeSearchPaths(paths_);
    QIcon::setFallbackSearchPaths(fallbackPaths_);
    QIcon::setThemeName(name_);
  }

 private:
  QString name_;
  QStringList paths_;
  QStringList fallbackPaths_;
};

QImage Picture(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal, qreal ratio = 1.0) {
  return icon.pixmap(QSize(size, size), ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return true;
    }
  }
  return false;
}

class ToolBarPictures : public apptest::AppTestBed {
 protected:
  void SetUp() override {
    // The toolbars are built under a theme that has none of the names.
    noTheme_.emplace(QStringLiteral("none"), Themes());
    WriteProfile(apptest::ProfileText());
    ASSERT_TRUE(StartEmulator());
    ASSERT_TRUE(Start());
    for (auto [kind, command] : {std::pair{ViewKind::kLog, ID_LOG_WINDOW},
                                 std::pair{ViewKind::kBatch, ID_SCRIPT_WINDOW},
                                 std::pair{ViewKind::kMemory, ID_DUMP_WINDOW}}) {
      if (!app->FindFrame(kind)) {
        ASSERT_TRUE(app->OnCommand(command));
      }
      ASSERT_NE(app->FindFrame(kind), nullptr);
    }
    QCoreApplication::processEvents();
  }

  struct Bar {
    const char* name;
    QToolBar* bar;
  };
  std::vector<Bar> Bars() {
    return {{"main", MainFrame().MainToolBar()},
            {"log", app->FindFrame(ViewKind::kLog)->ToolBar()},
            {"script", app->FindFrame(ViewKind::kBatch)->ToolBar()},
            {"dump", app->FindFrame(ViewKind::kMemory)->ToolBar()}};
  }
  static std::vector<QAction*> Buttons(QToolBar* bar) {
    std::vector<QAction*> buttons;
    for (QAction* action : bar->actions()) {
      if (!action->isSeparator()) buttons.push_back(action);
    }
    return buttons;
  }

  QStringList Themes() const { return {QString::fromStdString(themes_.Path())}; }

  platform_test::TempFolder themes_;
  std::optional<ScopedIconTheme> noTheme_;
};

TEST_F(ToolBarPictures, WithoutAThemeEachButtonHasADistinctDrawingAtEverySize) {
  const std::vector<std::pair<const char*, std::size_t>> counts = {
      {"main", 26}, {"log", 2}, {"script", 6}, {"dump", 5}};
  for (std::size_t b = 0; b < counts.size(); ++b) {
    const Bar bar = Bars()[b];
    ASSERT_NE(bar.bar, nullptr) << bar.name;
    const std::vector<QAction*> buttons = Buttons(bar.bar);
    ASSERT_EQ(buttons.size(), counts[b].second) << bar.name;
    for (int size : {16, 24, 32, 48}) {
      std::vector<QImage> pictures;
      for (QAction* button : buttons) {
        const QString tip = button->toolTip();
        ASSERT_FALSE(button->icon().isNull()) << bar.name << " " << tip.toStdString();
        const QImage picture = Picture(button->icon(), size);
        ASSERT_EQ(picture.size(), QSize(size, size)) << tip.toStdString();
        EXPECT_TRUE(HasInk(picture)) << tip.toStdString() << " at " << size;
        // A greyed button shows a picture of its own, not the live one.
        EXPECT_NE(Picture(button->icon(), size, QIcon::Disabled), picture) << tip.toStdString();
        pictures.push_back(picture);
      }
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
          EXPECT_NE(pictures[i], pictures[j])
              << bar.name << ": " << buttons[i]->toolTip().toStdString() << " and "
              << buttons[j]->toolTip().toStdString() << " at " << size;
        }
      }
    }
  }
}

TEST_F(ToolBarPictures, DrawingsStaySharpAtTwoDevicePixelsPerPixel) {
  for (DWORD id : {ID_TB_PROGRAM, ID_TB_ERASE, ID_SCRIPT_RUN, ID_DUMP_32BIT}) {
    const QIcon icon = ToolIcon(id);
    const QPixmap doubled = icon.pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(doubled.size(), QSize(48, 48)) << id;
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0) << id;
    // drawn at 48 pixels, not the 24-pixel picture enlarged
    EXPECT_EQ(doubled.toImage().convertToFormat(QImage::Format_ARGB32), Picture(icon, 48)) << id;
  }
}

TEST_F(ToolBarPictures, TheDesktopThemesPictureIsTakenWhereItHasTheName) {
  // A theme of one picture: a plain red "edit-find".
  const std::string root = themes_.Path() + "/probe";
  QDir().mkpath(QString::fromStdString(root + "/24x24/actions"));
  platform_test::WriteBytes(root + "/index.theme",
                            "[Icon Theme]\nName=probe\nDirectories=24x24/actions\n\n"
                            "[24x24/actions]\nSize=24\nType=Fixed\n");
  QImage red(24, 24, QImage::Format_ARGB32);
  red.fill(QColor(Qt::red));
  ASSERT_TRUE(red.save(QString::fromStdString(root + "/24x24/actions/edit-find.png")));

  const QImage ownFind = Picture(ToolIcon(ID_TB_RAM_FIND), 24);
  const QImage ownErase = Picture(ToolIcon(ID_TB_ERASE), 24);
  const ScopedIconTheme probe(QStringLiteral("probe"), Themes());
  EXPECT_EQ(Picture(ToolIcon(ID_TB_RAM_FIND), 24), red.convertToFormat(QImage::Format_ARGB32));
  EXPECT_NE(ownFind, red);
  EXPECT_EQ(Picture(ToolIcon(ID_TB_ERASE), 24), ownErase);  // no standard name: always ours
  EXPECT_TRUE(ToolIcon(0).isNull());  // no such command
}

TEST_F(ToolBarPictures, ScreenshotsOfEachToolBarAtOneAndTwoDevicePixelsPerPixel) {
  for (const Bar& bar : Bars()) {
    ASSERT_NE(bar.bar, nullptr) << bar.name;
    bar.bar->adjustSize();
    // As the window shows it now, and with every command available.
    for (const char* state : {"", "-available"}) {
      if (*state) {
        for (QAction* button : Buttons(bar.bar)) button->setEnabled(true);
      }
      for (int ratio : {1, 2}) {
        QImage shot(bar.bar->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(ratio);
        shot.fill(bar.bar->palette().window().color());
        bar.bar->render(&shot);
        const QString name =
            QString("toolbar-%1%2%3").arg(bar.name, state, ratio == 2 ? "@2x" : "");
        EXPECT_TRUE(uitest::SaveScreenshot(shot, name)) << name.toStdString();
      }
    }
  }
}

// Every button's picture side by side at 48, 32, 24 and 16 pixels, greyed
// at 24 beside them.
TEST_F(ToolBarPictures, ScreenshotOfEveryPictureAtEachSize) {
  std::vector<QAction*> buttons;
  for (const Bar& bar : Bars()) {
    for (QAction* button : Buttons(bar.bar)) buttons.push_back(button);
  }
  constexpr int kColumns = 8, kCellWidth = 170, kCellHeight = 60;
  const int rows = static_cast<int>(buttons.size() + kColumns - 1) / kColumns;
  QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QPoint at(static_cast<int>(i % kColumns) * kCellWidth + 6, static_cast<int>(i / kColumns) * kCellHeight + 6);
    for (int size : {48, 32, 24, 16}) {
      painter.drawPixmap(at, buttons[i]->icon().pixmap(size, size));
      at.rx() += size + 4;
    }
    painter.drawPixmap(at, buttons[i]->icon().pixmap(QSize(24, 24), QIcon::Disabled));
  }
  painter.end();
  EXPECT_TRUE(uitest::SaveScreenshot(sheet, "toolbar-pictures"));
}

}  // namespace
