#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace qf {

// One list that a dragged object may land in, in the drag's coordinates: the box it is drawn in, and
// the boxes of the objects it holds besides the dragged one, in drawn order.
struct DropList {
    QRectF area;
    QList<QRectF> items;
    double reach = 0; // how near the pointer must come to the area for the list to take the object
};

// Where a dragged object stands: a list and the position in it.
struct DropSpot {
    qsizetype list = 0;
    qsizetype index = 0;
    bool operator==(const DropSpot &) const = default;
};

// Where a dragged row lands, its placeholder now at `current`. The last list whose area, widened by its
// reach, holds the pointer takes it (so lists drawn inside others come after them), else the first.
// Within its list a row gives way once the pointer has crossed 65 % of it; in a list it enters anew,
// the row stands after every row whose 65 % the pointer is past.
DropSpot rowDropSpot(const QList<DropList> &lists, QPointF pointer, DropSpot current);

// The same for sheets of a wrapping strip: a sheet gives way once the pointer has crossed 65 % of its
// width on its line; a line is the one the pointer is on, else the nearest above it.
DropSpot sheetDropSpot(const QList<DropList> &lists, QPointF pointer, DropSpot current);

// The list under the pointer as `rowDropSpot` finds it; none when no list is within reach.
std::optional<qsizetype> listUnder(const QList<DropList> &lists, QPointF pointer);

} // namespace qf
