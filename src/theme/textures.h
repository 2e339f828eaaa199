#pragma once

#include <QImage>
#include <QPointF>

class QPainter;
class QPainterPath;

namespace qf::theme {

// The tiling noise images: paper grain, folder fibre, desk grain and the ink unevenness of stamps.
enum class Texture { Grain, Fiber, DeskGrain, StampMask };

// Draws the tile afresh from its fixed parameters and seed; the same image on every call.
QImage makeTexture(Texture texture);

// The tile, made once per run.
const QImage &texture(Texture texture);

// Covers the shape with the tile, repeated from `origin`.
void fillWithTexture(QPainter &painter, const QPainterPath &shape, Texture texture, QPointF origin);

} // namespace qf::theme
