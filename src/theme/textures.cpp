#include "theme/textures.h"

#include <QPainter>
#include <QPainterPath>
#include <QResource>

#include <array>
#include <optional>

namespace qf::theme {

namespace {

// The tile the build made, read in place from the program's pages; made here only if it is not there.
QImage builtTile(Texture texture) {
    const QResource file(QStringLiteral(":/assets/textures/%1.argb").arg(tileName(texture)));
    const QSize size = tileSize(texture);
    if (!file.isValid() || file.compressionAlgorithm() != QResource::NoCompression ||
        file.size() != qint64(size.width()) * size.height() * 4)
        return makeTexture(texture);
    return QImage(file.data(), size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
}

} // namespace

const QImage &texture(Texture texture) {
    static std::array<std::optional<QImage>, allTextures.size()> tiles;
    std::optional<QImage> &tile = tiles[std::size_t(texture)];
    if (!tile) tile = builtTile(texture);
    return *tile;
}

void fillWithTexture(QPainter &painter, const QPainterPath &shape, Texture which, QPointF origin) {
    QBrush brush(texture(which));
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    painter.fillPath(shape, brush);
}

} // namespace qf::theme
