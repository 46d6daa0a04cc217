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
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QRectF(2, 2, 13, 13));
  p.drawLine(QPointF(13, 13), QPointF(21, 21));
  p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
  if (plus) p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
  return QCursor(pm, 8, 8);
}

// The selection tools' cross-hair with the mark of their combine mode beside it, and the fill
// tools' plain one.
enum class Mark { None, Plus, Minus, Cross, Ring, Lasso, LassoPlus, LassoMinus };

QCursor Crosshair(Mark mark) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  auto stroke = [&](auto draw) {
    p.setPen(QPen(Qt::white, 3));
    draw();
    p.setPen(QPen(Qt::black, 1));
    draw();
  };
  const bool lasso = mark == Mark::Lasso || mark == Mark::LassoPlus || mark == Mark::LassoMinus;
  if (lasso) {
    stroke([&] { p.drawEllipse(QRectF(1.5, 1.5, 12, 8)); });
    stroke([&] { p.drawLine(QPointF(4.5, 9.5), QPointF(2.5, 14.5)); });
  } else {
    stroke([&] {
      p.drawLine(QPointF(7.5, 0.5), QPointF(7.5, 14.5));
      p.drawLine(QPointF(0.5, 7.5), QPointF(14.5, 7.5));
    });
  }
  const QPointF c(18.5, 18.5);
  switch (mark) {
    case Mark::Plus:
    case Mark::LassoPlus:
      stroke([&] {
        p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
        p.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
      });
      break;
    case Mark::Minus:
    case Mark::LassoMinus: stroke([&] { p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0)); }); break;
    case Mark::Cross:
      stroke([&] {
        p.drawLine(c - QPointF(3, 3), c + QPointF(3, 3));
        p.drawLine(c - QPointF(3, -3), c + QPointF(3, -3));
      });
      break;
    case Mark::Ring: stroke([&] { p.drawEllipse(c, 3, 3); }); break;
    default: break;
  }
  return lasso ? QCursor(pm, 3, 15) : QCursor(pm, 7, 7);
}

}  // namespace

QCursor CursorForId(int id) {
  switch (id) {
    case 104: return QCursor(Qt::CrossCursor);  // the tesselation tool: points are placed
    case 1233: return QCursor(Qt::ClosedHandCursor);
    case 1234: return QCursor(Qt::OpenHandCursor);
    case 1319: {
      static const QCursor in = Magnifier(true);
      return in;
    }
    case 1318: {
      static const QCursor out = Magnifier(false);
      return out;
    }
    // The selection tools by combine mode: replace, add, subtract, intersect, exclusive; the
    // freehand tools' own for the first three; the fill tools' plain cross.
    case 1378: return Crosshair(Mark::None);
    case 1379: return Crosshair(Mark::Plus);
    case 1382: return Crosshair(Mark::Minus);
    case 1381: return Crosshair(Mark::Cross);
    case 1383: return Crosshair(Mark::Ring);
    case 1272: return Crosshair(Mark::Lasso);
    case 1273: return Crosshair(Mark::LassoPlus);
    case 1274: return Crosshair(Mark::LassoMinus);
    case 1216: return QCursor(Qt::PointingHandCursor);  // the flood fill: where the fill starts
    case 1459: return QCursor(Qt::ClosedHandCursor);    // moving the selection
    case 1460: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace ferrow
