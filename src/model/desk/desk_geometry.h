#pragma once

#include "model/desk/desk.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace qf {

// Base sizes and distances of the desk. Geometry ignores the tilt and a drawn stack's extra size.
inline constexpr QSizeF paperSize(123, 174);
inline constexpr QSizeF stickerSize(256, 154);
inline constexpr double neighbourGap = 18;
inline constexpr double collisionMargin = 6;
inline constexpr QSizeF minimumCanvas(320, 240);
inline constexpr double canvasMargin = 48;           // around the objects, and when scrolling one into view
inline constexpr QPointF searchStartOffset(28, 28); // from the visible corner, for a new object

// Every kind other than a paper takes a sticker's size.
QSizeF deskItemSize(const QString &kind);
QRectF deskItemBox(const DeskItem &item);

// A tilt of -3.00 to +3.00 degrees drawn from a hash of the id, so an object keeps its tilt.
double tiltFromId(const QString &id);
// The stored tilt, or the one drawn from the id for objects of older files.
double rotationOf(const DeskItem &item);

// Whether two boxes come closer than `margin`.
bool itemsOverlap(const QRectF &a, const QRectF &b, double margin);

// Slot `index` of the desk's loose grid from `start`: four columns, slightly jittered.
QPointF gridSlot(const QPointF &start, int index);

// The first grid slot from `start` where an object of the kind touches nothing; below all rows when
// every slot is taken.
QPointF findFreeSpot(const QList<DeskItem> &items, const QPointF &start, const QString &kind);

// A free corner right of, below, right-below or left of the anchor, else a free spot below it.
QPointF placeNextTo(const QList<DeskItem> &items, const DeskItem &anchor, const QString &kind);

// The canvas size the objects need, with a margin, never below the minimum.
QSizeF deskExtent(const QList<DeskItem> &items);

// The visible corner of a view of `visible` moved just far enough, along each axis, to show the box
// with the margin around it; never below 0.
QPointF scrollToShow(const QRectF &visible, const QRectF &box);

} // namespace qf
