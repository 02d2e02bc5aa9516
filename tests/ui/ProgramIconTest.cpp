// The program's icon is the picture that the desktop entry installs
// (resources/winkvz2.svg), drawn afresh at each size it is asked for.
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include "ui/ProgramIcon.h"

namespace {

QImage Drawn(QSvgRenderer& renderer, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, size, size));
  return image;
}

TEST(ProgramIconTest, IsTheInstalledPictureDrawnAtEachSize) {
  QSvgRenderer source(QString::fromUtf8(WINKVZ_SOURCE_DIR "/resources/winkvz2.svg"));
  ASSERT_TRUE(source.isValid());
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  for (int size : {16, 22, 48, 100, 256}) {
    const QImage shown =
        icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown.size(), QSize(size, size));
    EXPECT_EQ(shown, Drawn(source, size)) << size;
  }
}

}  // namespace
