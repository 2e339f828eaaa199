#pragma once

#include "model/desk/desk.h"

#include <QPointF>

// A bare desk object of a kind at a corner, for geometry cases.
inline qf::DeskItem itemAt(const QString &kind, QPointF at, const QString &id = "x") {
    qf::DeskItem item;
    item.id = id;
    item.kind = kind;
    item.x = at.x();
    item.y = at.y();
    return item;
}
