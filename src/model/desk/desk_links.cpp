/*
 * Handles the threads tying desk objects together. Sides map to stored one-letter keys, to ports
 * at the middle of each edge, and to unit directions. normalizeLink fills unreadable sides from
 * how the two objects face each other. findLinkTarget and nearestPort decide where a thread being
 * drawn would tie, and threadPath bends the drawn curve out of each port. addLink and removeLink
 * return a changed copy of the desk.
 */
#include "model/desk/desk_links.h"

#include "model/desk/desk_geometry.h"

#include <algorithm>
#include <cmath>

namespace qf {

namespace {

constexpr double portSnapDistance = 24;
constexpr double minimumThreadBend = 36;
constexpr double threadBendShare = 0.4;
// Used both to parse keys and to search ports; in the nearest-port search, its order settles ties
// among N, S and W.
constexpr Side portOrder[] = {Side::N, Side::E, Side::S, Side::W};

double squaredDistance(const QPointF &a, const QPointF &b) {
    const QPointF d = b - a;
    return QPointF::dotProduct(d, d);
}

const DeskItem *findItem(const QList<DeskItem> &items, const QString &id) {
    auto found = std::find_if(items.cbegin(), items.cend(), [&](const DeskItem &item) { return item.id == id; });
    // The pointer points into `items` and holds only while that list is unchanged.
    return found == items.cend() ? nullptr : &*found;
}

} // namespace

QPointF sideDirection(Side side) {
    switch (side) {
    case Side::N: return {0, -1};
    case Side::E: return {1, 0};
    case Side::S: return {0, 1};
    case Side::W: return {-1, 0};
    }
    return {};
}

QString sideKey(Side side) {
    switch (side) {
    case Side::N: return QStringLiteral("n");
    case Side::E: return QStringLiteral("e");
    case Side::S: return QStringLiteral("s");
    case Side::W: return QStringLiteral("w");
    }
    return {};
}

std::optional<Side> sideFromKey(const QString &key) {
    for (Side side : portOrder)
        if (key == sideKey(side))
            return side;
    return std::nullopt;
}

QPointF portPoint(const DeskItem &item, Side side) {
    const QRectF box = deskItemBox(item);
    switch (side) {
    case Side::N: return {box.center().x(), box.top()};
    case Side::E: return {box.right(), box.center().y()};
    case Side::S: return {box.center().x(), box.bottom()};
    case Side::W: return {box.left(), box.center().y()};
    }
    return {};
}

Side nearestPort(const DeskItem &item, const QPointF &point) {
    // Starting at E and replacing only on a strictly smaller distance lets E win every tie.
    Side nearest = Side::E;
    double nearestDistance = squaredDistance(portPoint(item, nearest), point);
    for (Side side : portOrder) {
        const double distance = squaredDistance(portPoint(item, side), point);
        if (distance < nearestDistance) {
            nearest = side;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::pair<Side, Side> sidesBetween(const DeskItem &from, const DeskItem &to) {
    const QPointF d = deskItemBox(to).center() - deskItemBox(from).center();
    // Equal spans, including coinciding centres, choose the vertical pair. Example: a target
    // centre 200 to the right and 50 below gives E and W.
    if (std::abs(d.x()) > std::abs(d.y()))
        return d.x() > 0 ? std::pair{Side::E, Side::W} : std::pair{Side::W, Side::E};
    return d.y() > 0 ? std::pair{Side::S, Side::N} : std::pair{Side::N, Side::S};
}

DeskLink normalizeLink(const DeskLink &link, const QList<DeskItem> &items) {
    const std::optional<Side> fromSide = sideFromKey(link.fromSide);
    const std::optional<Side> toSide = sideFromKey(link.toSide);
    // Only when both keys parse is the link returned untouched.
    if (fromSide && toSide)
        return link;
    const DeskItem *from = findItem(items, link.fromId);
    const DeskItem *to = findItem(items, link.toId);
    const auto [facingFrom, facingTo] = from && to ? sidesBetween(*from, *to) : std::pair{Side::E, Side::W};
    DeskLink normalized = link;
    // A side that parsed is kept even while the other is filled in from the facing pair.
    normalized.fromSide = sideKey(fromSide.value_or(facingFrom));
    normalized.toSide = sideKey(toSide.value_or(facingTo));
    return normalized;
}

std::optional<LinkTarget> findLinkTarget(const QList<DeskItem> &items, const QPointF &point, const QString &sourceId) {
    // A port within snap distance of the pointer always lies inside its object's box grown by that
    // distance, so the box test alone finds every target.
    const QMarginsF snap(portSnapDistance, portSnapDistance, portSnapDistance, portSnapDistance);
    for (const DeskItem &item : items) {
        if (item.id == sourceId)
            continue;
        const QRectF grown = deskItemBox(item) + snap;
        // Edges count as inside. The first item in list order wins, even where a later one
        // overlaps it.
        if (point.x() >= grown.left() && point.x() <= grown.right() && point.y() >= grown.top()
            && point.y() <= grown.bottom())
            return LinkTarget{item.id, nearestPort(item, point)};
    }
    return std::nullopt;
}

ThreadCurve threadPath(const QPointF &start, Side startSide, const QPointF &end, Side endSide) {
    // The bend is 40% of the straight distance, never under 36. A distance of 200 gives 80; a
    // distance of 50 gives 36.
    const double bend = std::max(minimumThreadBend, threadBendShare * std::sqrt(squaredDistance(start, end)));
    return {start, start + bend * sideDirection(startSide), end + bend * sideDirection(endSide), end};
}

Desk addLink(const Desk &desk, const QString &fromId, const QString &toId, Side fromSide, Side toSide,
             const IdSource &newId) {
    // The id stays empty during the duplicate test. The test depends on direction, so A to B does
    // not repeat B to A.
    const DeskLink link{QString(), fromId, toId, sideKey(fromSide), sideKey(toSide)};
    const bool repeated = std::any_of(desk.links.cbegin(), desk.links.cend(), [&](const DeskLink &other) {
        return other.fromId == link.fromId && other.toId == link.toId && other.fromSide == link.fromSide
            && other.toSide == link.toSide;
    });
    // newId is called only when a thread is really added.
    if (fromId == toId || repeated)
        return desk;
    Desk linked = desk;
    linked.links.append(link);
    linked.links.last().id = newId();
    return linked;
}

Desk removeLink(const Desk &desk, const QString &linkId) {
    Desk unlinked = desk;
    // An unknown id yields an unchanged copy.
    unlinked.links.removeIf([&](const DeskLink &link) { return link.id == linkId; });
    return unlinked;
}

} // namespace qf
