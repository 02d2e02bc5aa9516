#include "ui/SvgIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

class SvgIconEngine : public QIconEngine {
 public:
  explicit SvgIconEngine(const QString& resource) : resource_(resource), renderer_(resource) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer_.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    if (mode == QIcon::Normal || !qApp) return pixmap;
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
  }
  QIconEngine* clone() const override { return new SvgIconEngine(resource_); }
  QString key() const override { return QStringLiteral("WinKVZ2SvgIcon"); }
  bool isNull() override { return !renderer_.isValid(); }

 private:
  QString resource_;
  QSvgRenderer renderer_;
};

}  // namespace

QIcon SvgIcon(const QString& resource) { return QIcon(new SvgIconEngine(resource)); }
