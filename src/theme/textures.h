#pragma once

#include "theme/texture_tiles.h"

#include <QImage>
#include <QPointF>

class QPainter;
class QPainterPath;

namespace qf::theme {

// The tile as the build made it, the same image as makeTexture's.
const QImage &texture(Texture texture);

// Covers the shape with the tile, repeated from `origin`.
void fillWithTexture(QPainter &painter, const QPainterPath &shape, Texture texture, QPointF origin);

} // namespace qf::theme
