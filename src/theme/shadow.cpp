/*
 * Paints soft box shadows as a list of layers. Each layer's shape is filled into an alpha image,
 * blurred with a separable Gaussian, then tinted with the layer's colour. The result is kept in
 * QPixmapCache under a key made from the shape relative to its own corner, the blur, the colour
 * and the screen scale. paintShadow draws each layer at its offset. shadowReach tells callers how
 * much room around the shape to reserve.
 */
#include "theme/shadow.h"

#include "theme/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace qf::theme {

namespace {

// A Gaussian is spent after three deviations.
double blurExtent(double blur) { return 1.5 * blur; }

// Where a layer's image starts, relative to the top-left of the shape's bounds.
double layerPad(const ShadowLayer &layer) { return blurExtent(layer.blur) + 1; }

// Separable Gaussian blur of an alpha image.
void gaussianBlur(QImage &alpha8, double sigma) {
    // A deviation this small would leave the image unchanged, so no work is done.
    if (sigma < 0.1) return;
    // The kernel reaches three deviations each way, so sigma 1 gives radius 3 and seven taps.
    // Normalising the taps keeps a solid area fully opaque.
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> kernel(2 * radius + 1);
    for (int i = -radius; i <= radius; ++i) kernel[i + radius] = std::exp(-i * i / (2 * sigma * sigma));
    const double total = std::accumulate(kernel.begin(), kernel.end(), 0.0);
    for (double &k : kernel) k /= total;

    const int w = alpha8.width(), h = alpha8.height();
    std::vector<double> line;
    // Each line is copied first, so values written back in place never feed later taps. Taps that
    // fall past an end are skipped and not renormalised, so alpha fades towards the image's edges.
    const auto pass = [&](int count, int lines, auto at) {
        line.resize(count);
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < count; ++i) line[i] = at(l, i);
            for (int i = 0; i < count; ++i) {
                double sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    if (i + k >= 0 && i + k < count) sum += line[i + k] * kernel[k + radius];
                at(l, i) = uchar(std::lround(sum));
            }
        }
    };
    // A horizontal pass over the rows, then a vertical pass over the columns, gives the full 2-D
    // blur.
    pass(w, h, [&](int y, int x) -> uchar & { return alpha8.scanLine(y)[x]; });
    pass(h, w, [&](int x, int y) -> uchar & { return alpha8.scanLine(y)[x]; });
}

// One blurred layer as an image of the shape's bounds grown by the layer's pad on every side.
QImage blurredLayer(const QPainterPath &shape, const ShadowLayer &layer, double scale) {
    // A wide blur has no fine detail, so it is worked out small and scaled up when drawn.
    const double sigma = layer.blur / 2;
    // A wide blur is worked out at a reduced resolution where its deviation is 2 image pixels. For
    // example, liftShadow's blur of 40 has sigma 20; at scale 2 that gives 40 > 2, so work = 0.1
    // and the image is a tenth of the size.
    const double work = sigma * scale > 2 ? 2 / sigma : scale;
    const double pad = layerPad(layer);
    const QRectF area = shape.boundingRect().adjusted(-pad, -pad, pad, pad);
    // The extra pixel covers the size lost when toSize rounds.
    QImage alpha((area.size() * work).toSize() + QSize(1, 1), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(work, work);
        p.translate(-area.topLeft());
        // Only the alpha channel is kept in this format, so the colour of the fill does not
        // matter.
        p.fillPath(shape, Qt::black);
    }
    // The deviation is converted to the pixels of the reduced image.
    gaussianBlur(alpha, sigma * work);

    QImage tinted(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(layer.color);
    QPainter p(&tinted);
    // DestinationIn keeps the solid tint only where the blurred mask has alpha, scaled by that
    // alpha.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    p.end();
    // Setting the ratio to work gives the image its logical size back, so paintShadow can draw it
    // at the size of the padded area.
    tinted.setDevicePixelRatio(work);
    return tinted;
}

// Element coordinates are rounded to two decimals, so shapes differing by less than that share one
// image.
QString cacheKey(const QPainterPath &shape, const ShadowLayer &layer, double scale) {
    // The shape relative to its own corner: the same shape anywhere shares one image.
    const QPointF corner = shape.boundingRect().topLeft();
    QString key = QStringLiteral("qf-shadow %1 %2 %3 %4").arg(layer.blur).arg(layer.color.rgba()).arg(scale);
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        key += QStringLiteral(" %1,%2").arg(e.x - corner.x(), 0, 'f', 2).arg(e.y - corner.y(), 0, 'f', 2);
    }
    return key;
}

} // namespace

// Each layer lists its offset, then its blur, then its colour; every function here builds its list
// once and keeps it.
const Shadow &sheetShadow() {
    static const Shadow shadow{{{0, 1}, 1, hexColor(u"#00000040")}, {{0, 10}, 24, hexColor(u"#00000059")}};
    return shadow;
}

const Shadow &liftShadow() {
    static const Shadow shadow{{{0, 2}, 2, hexColor(u"#00000040")}, {{0, 18}, 40, hexColor(u"#00000073")}};
    return shadow;
}

const Shadow &smallShadow() {
    static const Shadow shadow{{{0, 1}, 1, hexColor(u"#00000040")}};
    return shadow;
}

const Shadow &sheetViewShadow() {
    static const Shadow shadow{{{2, 4}, 10, hexColor(u"#00000040")}};
    return shadow;
}

const Shadow &looseObjectShadow() {
    static const Shadow shadow{{{2, 4}, 12, hexColor(u"#00000059")}};
    return shadow;
}

// Takes the largest reach over all layers on each side; for sheetShadow that is 36 on the left and
// right, 26 at the top and 46 at the bottom. The values start at zero, so none is negative.
QMarginsF shadowReach(const Shadow &shadow) {
    QMarginsF reach;
    for (const ShadowLayer &layer : shadow) {
        const double extent = blurExtent(layer.blur);
        reach.setLeft(std::max(reach.left(), extent - layer.offset.x()));
        reach.setRight(std::max(reach.right(), extent + layer.offset.x()));
        reach.setTop(std::max(reach.top(), extent - layer.offset.y()));
        reach.setBottom(std::max(reach.bottom(), extent + layer.offset.y()));
    }
    return reach;
}

void paintShadow(QPainter &painter, const QPainterPath &shape, const Shadow &shadow) {
    // Without a paint device, the scale falls back to 1.
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF corner = shape.boundingRect().topLeft();
    for (const ShadowLayer &layer : shadow) {
        const QString key = cacheKey(shape, layer, scale);
        QPixmap image;
        if (!QPixmapCache::find(key, &image)) {
            image = QPixmap::fromImage(blurredLayer(shape, layer, scale));
            QPixmapCache::insert(key, image);
        }
        // The image begins one pad before the shape's corner, moved by the layer's offset.
        const QPointF topLeft = corner + layer.offset - QPointF(layerPad(layer), layerPad(layer));
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawn at its logical size; smooth scaling hides the reduced resolution of wide blurs.
        painter.drawPixmap(QRectF(topLeft, image.deviceIndependentSize()), image, QRectF(image.rect()));
        painter.restore();
    }
}

} // namespace qf::theme
