/*
 * Computes where desk objects go and how large the desk must be, always from unrotated boxes of
 * the kind's base size. New objects come from a jittered four-column grid, taking the first slot
 * whose box keeps collisionMargin from every item. placeNextTo tries four spots around an anchor
 * before it falls back to that grid search. deskExtent and scrollToShow size and scroll the canvas
 * using the same canvasMargin.
 */
#include "model/desk/desk_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace qf {

namespace {

constexpr int gridColumns = 4;
constexpr double gridColumnStep = 141; // paper width plus the gap
constexpr double gridRowStep = 192;    // the taller of paper and sticker, plus the gap
constexpr int freeSpotTries = 120;

// The candidate gets the size of the new object's kind, and any item within 6 pixels of it makes
// the spot taken.
bool isTaken(const QList<DeskItem> &items, const QPointF &corner, const QString &kind) {
    const QRectF box(corner, deskItemSize(kind));
    return std::any_of(items.cbegin(), items.cend(), [&](const DeskItem &item) {
        return itemsOverlap(box, deskItemBox(item), collisionMargin);
    });
}

// One axis of scrolling into view: the view's start for a span of `length` showing [low, high].
double scrolledStart(double start, double length, double low, double high) {
    // Showing the low edge wins when the box is larger than the view. Example: start 100, length
    // 200, box [120, 400]: 120 - 48 = 72 is below 100, so the start becomes 72.
    if (low - canvasMargin < start) return std::max(0.0, low - canvasMargin);
    if (high + canvasMargin > start + length) return std::max(0.0, high + canvasMargin - length);
    return start;
}

} // namespace

QSizeF deskItemSize(const QString &kind) { return kind == kindPaper ? paperSize : stickerSize; }

QRectF deskItemBox(const DeskItem &item) { return {QPointF(item.x, item.y), deskItemSize(item.kind)}; }

double tiltFromId(const QString &id) {
    quint32 hash = 0; // unsigned arithmetic wraps as the signed 32-bit hash is meant to
    for (QChar unit : id)
        hash = hash * 31 + unit.unicode();
    // The value is read as signed before taking its magnitude, and widening to 64 bits keeps abs
    // defined for the most negative value. The remainder 0..600 maps to -3.00..+3.00. Example: id
    // "a" hashes to 97, giving 0.97 - 3 = -2.03 degrees.
    const qint64 magnitude = std::llabs(qint64(qint32(hash)));
    return double(magnitude % 601) / 100 - 3;
}

double rotationOf(const DeskItem &item) { return item.rotation.value_or(tiltFromId(item.id)); }

bool itemsOverlap(const QRectF &a, const QRectF &b, double margin) {
    return a.x() < b.x() + b.width() + margin && a.x() + a.width() + margin > b.x()
        && a.y() < b.y() + b.height() + margin && a.y() + a.height() + margin > b.y();
}

QPointF gridSlot(const QPointF &start, int index) {
    // The jitter stays within -6..6 horizontally and -5..5 vertically. Example: index 5 gives
    // jitter (1, 0), column 1 and row 1, so start + (142, 192).
    const int jitterX = (index * 17) % 13 - 6;
    const int jitterY = (index * 23) % 11 - 5;
    return start + QPointF((index % gridColumns) * gridColumnStep + jitterX,
                           (index / gridColumns) * gridRowStep + jitterY);
}

QPointF findFreeSpot(const QList<DeskItem> &items, const QPointF &start, const QString &kind) {
    for (int attempt = 0; attempt < freeSpotTries; ++attempt) {
        const QPointF candidate = gridSlot(start, attempt);
        if (!isTaken(items, candidate, kind))
            return candidate;
    }
    // One row per existing item below the start; this spot is not checked for overlap.
    return start + QPointF(0, double(items.size()) * gridRowStep);
}

QPointF placeNextTo(const QList<DeskItem> &items, const DeskItem &anchor, const QString &kind) {
    const QSizeF anchorSize = deskItemSize(anchor.kind);
    const QSizeF size = deskItemSize(kind);
    const double right = anchor.x + anchorSize.width() + neighbourGap;
    const double below = anchor.y + anchorSize.height() + neighbourGap;
    const QPointF candidates[] = {
        {right, anchor.y},
        {anchor.x, below},
        {right, below},
        {anchor.x - size.width() - neighbourGap, anchor.y},
    };
    // Spots with a negative coordinate would leave the desk's top or left edge, so they are
    // skipped.
    for (const QPointF &candidate : candidates)
        if (candidate.x() >= 0 && candidate.y() >= 0 && !isTaken(items, candidate, kind))
            return candidate;
    // The fallback grid starts at the anchor's column, just below it.
    return findFreeSpot(items, QPointF(anchor.x, below), kind);
}

QSizeF deskExtent(const QList<DeskItem> &items) {
    QSizeF extent = minimumCanvas;
    for (const DeskItem &item : items) {
        const QRectF box = deskItemBox(item);
        extent = extent.expandedTo(QSizeF(box.right() + canvasMargin, box.bottom() + canvasMargin));
    }
    return extent;
}

QPointF scrollToShow(const QRectF &visible, const QRectF &box) {
    return {scrolledStart(visible.left(), visible.width(), box.left(), box.right()),
            scrolledStart(visible.top(), visible.height(), box.top(), box.bottom())};
}

} // namespace qf
