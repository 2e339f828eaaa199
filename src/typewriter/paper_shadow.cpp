/*
 * Builds a soft shadow once into a tinted image. The shape's silhouette, or a drawing's alpha, is
 * copied into a byte map padded on every side, blurred by three box passes across and three down,
 * then tinted with the shadow colour. The image is tagged with the scale so it paints at layer
 * size. Its stored top-left already includes the padding and the offset, so paint only has to add
 * the shape's origin.
 */
#include "typewriter/paper_shadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qf {

namespace {

// An alpha channel as plain bytes, so the blur runs over memory rather than through a painter.
struct AlphaMap {
    int width = 0;
    int height = 0;
    std::vector<quint8> values;

    // Values are row-major, `width` bytes to a row.
    quint8 *row(int y) { return values.data() + size_t(y) * width; }
};

// One horizontal running-sum box pass of width 2r + 1 over every row.
void boxRows(AlphaMap &map, int r) {
    std::vector<quint8> line(size_t(map.width));
    const int box = 2 * r + 1;
    for (int y = 0; y < map.height; ++y) {
        quint8 *out = map.row(y);
        std::copy(out, out + map.width, line.begin());
        int sum = 0;
        // The first window is centred on x = 0: it holds pixels 0 to r, and pixels beyond the edge
        // count as zero.
        for (int i = 0; i <= r && i < map.width; ++i) sum += line[i];
        for (int x = 0; x < map.width; ++x) {
            // Dividing by the full box width even at the edges lets the alpha fade out towards the
            // borders; adding box / 2 rounds to the nearest value.
            out[x] = quint8((sum + box / 2) / box);
            if (x + r + 1 < map.width) sum += line[x + r + 1];
            if (x - r >= 0) sum -= line[x - r];
        }
    }
}

// The same down every column, keeping one running sum per column so memory is read row by row.
void boxColumns(AlphaMap &map, int r) {
    const int w = map.width, h = map.height, box = 2 * r + 1;
    // The blur reads from a copy because the output rows overwrite the map while later sums still
    // need the unblurred rows.
    const std::vector<quint8> source = map.values;
    const auto in = [&](int y) { return source.data() + size_t(y) * w; };
    std::vector<int> sum(size_t(w), 0);
    for (int y = 0; y <= r && y < h; ++y)
        for (int x = 0; x < w; ++x) sum[x] += in(y)[x];
    for (int y = 0; y < h; ++y) {
        quint8 *out = map.row(y);
        for (int x = 0; x < w; ++x) out[x] = quint8((sum[x] + box / 2) / box);
        if (y + r + 1 < h)
            for (int x = 0; x < w; ++x) sum[x] += in(y + r + 1)[x];
        if (y - r >= 0)
            for (int x = 0; x < w; ++x) sum[x] -= in(y - r)[x];
    }
}

// Three box passes each way come close to a Gaussian of deviation `sigma`.
void blur(AlphaMap &map, double sigma) {
    if (sigma <= 0.2) return;
    // The box radius comes from the deviation. For sigma = 2: sqrt(17) = 4.12, then (4.12 − 1) / 2
    // = 1.56, which rounds to r = 2, a box of 5.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(map, r);
        boxColumns(map, r);
    }
}

QImage alphaOfPath(const QPainterPath &shape, double scale) {
    const QRectF box = shape.boundingRect();
    // The two spare pixels leave room for antialiased edges that fall past the rounded size.
    QImage alpha((box.size() * scale).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    alpha.fill(Qt::transparent);
    QPainter p(&alpha);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.translate(-box.topLeft());
    p.fillPath(shape, Qt::black);
    return alpha;
}

} // namespace

SoftShadow::SoftShadow(const QPainterPath &shape, QPointF offset, double blur, const QColor &color, double scale)
    : SoftShadow(alphaOfPath(shape, scale), shape.boundingRect().topLeft(), offset, blur, color, scale) {}

SoftShadow::SoftShadow(const QImage &drawing, QPointF drawingTopLeft, QPointF offset, double blurRadius,
                       const QColor &color, double scale) {
    const QImage source = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // This is the padding the blur spreads into. With blur 40 at scale 1 it is ceil(1.5 × 40 + 2)
    // = 62 px on each side.
    const int reach = int(std::ceil((1.5 * blurRadius + 2) * scale));
    AlphaMap map{source.width() + 2 * reach, source.height() + 2 * reach, {}};
    map.values.assign(size_t(map.width) * map.height, 0);
    for (int y = 0; y < source.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        quint8 *out = map.row(y + reach) + reach;
        for (int x = 0; x < source.width(); ++x) out[x] = quint8(qAlpha(line[x]));
    }
    // The blur radius maps to a deviation of radius / 2, measured in device pixels.
    blur(map, blurRadius / 2 * scale);

    m_image = QImage(map.width, map.height, QImage::Format_ARGB32_Premultiplied);
    const QRgb tint = color.rgba();
    for (int y = 0; y < map.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        const quint8 *alpha = map.row(y);
        for (int x = 0; x < map.width; ++x) {
            // The blurred coverage scales the colour's own alpha: coverage 128 with alpha 0x73
            // (115) gives 57.
            const int a = alpha[x] * qAlpha(tint) / 255;
            line[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), a));
        }
    }
    m_image.setDevicePixelRatio(scale);
    // The device pixel ratio makes the image paint at layer size, so the padding is also converted
    // back to layer px before it is taken off.
    m_topLeft = drawingTopLeft + offset - QPointF(reach, reach) / scale;
}

void SoftShadow::paint(QPainter &painter, QPointF origin) const {
    if (!m_image.isNull()) painter.drawImage(origin + m_topLeft, m_image);
}

} // namespace qf
