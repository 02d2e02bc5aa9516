#include "ui/ProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

constexpr char kIconResource[] = ":/icons/winkvz2.svg";

// Draws the picture afresh for every size, so that it stays sharp at each.
class SvgIconEngine : public QIconEngine {
 public:
  SvgIconEngine() : renderer_(QString::fromLatin1(kIconResource)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    renderer_.render(painter, QRectF(rect));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }
  QIconEngine* clone() const override { return new SvgIconEngine; }
  QString key() const override { return QStringLiteral("WinKVZ2ProgramIcon"); }
  bool isNull() override { return !renderer_.isValid(); }

 private:
  QSvgRenderer renderer_;
};

}  // namespace

QIcon ProgramIcon() {
  Q_INIT_RESOURCE(icons);  // resources/icons.qrc, kept in the ui library
  return QIcon(new SvgIconEngine);
}
