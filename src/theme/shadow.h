#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPointF>

class QPainter;
class QPainterPath;

namespace qf::theme {

// One layer of a box shadow: offset, blur (a Gaussian of deviation blur / 2, as style sheets blur) and colour.
struct ShadowLayer {
    QPointF offset;
    double blur = 0;
    QColor color;
};
using Shadow = QList<ShadowLayer>;

const Shadow &sheetShadow(); // a sheet lying on the desk
const Shadow &liftShadow();  // a lifted object: menus, dragged things
const Shadow &smallShadow(); // tape labels: 0 1 px 1 px
const Shadow &sheetViewShadow();   // a sheet drawn by the sheet view, and each sheet of its pile
const Shadow &looseObjectShadow(); // a sheet or card lying loose among others: unsorted sheets, cut pile

// How far the shadow reaches past the shape on each side.
QMarginsF shadowReach(const Shadow &shadow);

// Paints the shadow of the shape (under it, so draw the shape afterwards). The blurred images are made once per
// shape, size and screen scale and kept in the pixmap cache.
void paintShadow(QPainter &painter, const QPainterPath &shape, const Shadow &shadow);

} // namespace qf::theme
