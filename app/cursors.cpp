/*
 * Maps a tool's cursor id to a stock Qt shape or to a magnifier that is painted on first request
 * and then reused.
 */
#include "app/cursors.h"

#include <QPainter>
#include <QPixmap>

namespace ferrow {
namespace {

QCursor Magnifier(bool plus) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QRectF(2, 2, 13, 13));
  p.drawLine(QPointF(13, 13), QPointF(21, 21));
  // The thinner black pass over the white one leaves a light rim, so the glass stays visible on
  // dark pictures.
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QRectF(2, 2, 13, 13));
  p.drawLine(QPointF(13, 13), QPointF(21, 21));
  p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
  if (plus) p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
  return QCursor(pm, 8, 8);
}

}  // namespace

QCursor CursorForId(int id) {
  switch (id) {
    case 104: return QCursor(Qt::CrossCursor);  // the tesselation tool: points are placed
    case 1233: return QCursor(Qt::ClosedHandCursor);
    case 1234: return QCursor(Qt::OpenHandCursor);
    case 1319: {
      // Built at the first call, because a QPixmap needs the application object to exist.
      static const QCursor in = Magnifier(true);
      return in;
    }
    case 1318: {
      static const QCursor out = Magnifier(false);
      return out;
    }
    default: return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace ferrow
