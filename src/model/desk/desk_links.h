#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/fresh.h"

#include <QPointF>

#include <optional>
#include <utility>

namespace qf {

// The edge of a desk object at which a thread is tied: its port lies at the edge's middle.
enum class Side { N, E, S, W };

// "n", "e", "s" or "w".
QString sideKey(Side side);
std::optional<Side> sideFromKey(const QString &key);
// The unit step leaving the object through that edge.
QPointF sideDirection(Side side);

QPointF portPoint(const DeskItem &item, Side side);
// The side whose port is nearest; "e" wins a tie with any other, then n, s, w in that order.
Side nearestPort(const DeskItem &item, const QPointF &point);
// Sides facing each other: across the wider of the horizontal and vertical distances of the centres.
std::pair<Side, Side> sidesBetween(const DeskItem &from, const DeskItem &to);

// The link with a valid side at both ends: missing ones face the other object, or are "e" and "w"
// when an object is not on the desk.
DeskLink normalizeLink(const DeskLink &link, const QList<DeskItem> &items);

struct LinkTarget {
    QString itemId;
    Side side;
};

// The object a thread being drawn would tie to at the pointer: the first one, other than the source,
// within snap distance of the pointer, at its port nearest to it.
std::optional<LinkTarget> findLinkTarget(const QList<DeskItem> &items, const QPointF &point, const QString &sourceId);

// A cubic curve leaving and entering each object at right angles to the edge.
struct ThreadCurve {
    QPointF start;
    QPointF startControl;
    QPointF endControl;
    QPointF end;
};

ThreadCurve threadPath(const QPointF &start, Side startSide, const QPointF &end, Side endSide);

// The desk with a new thread, unless it would tie an object to itself or repeat a thread with the
// same ends and sides.
Desk addLink(const Desk &desk, const QString &fromId, const QString &toId, Side fromSide, Side toSide,
             const IdSource &newId = randomId);
Desk removeLink(const Desk &desk, const QString &linkId);

} // namespace qf
