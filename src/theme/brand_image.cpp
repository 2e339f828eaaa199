/*
 * Maps each brand image to its bundled SVG resource, parses each drawing once on first use, and
 * renders it to pixmaps sized by height. brandImageSize and brandPixmap share one lazily built
 * renderer per image. Rendered pixmaps go into Qt's global pixmap cache, keyed by image, height
 * and pixel ratio, so repeated paints at one size reuse one bitmap. BrandImageView fixes its size
 * from the drawing's proportions when it is built, then paints the cached pixmap.
 */
#include "theme/brand_image.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <memory>

namespace qf::theme {

QString brandImagePath(BrandImage image) {
    switch (image) {
    case BrandImage::HorizontalDark: return QStringLiteral(":/assets/images/lockup-horizontal-dark.svg");
    case BrandImage::HorizontalLight: return QStringLiteral(":/assets/images/lockup-horizontal-light.svg");
    case BrandImage::StackedDark: return QStringLiteral(":/assets/images/lockup-stacked-dark.svg");
    case BrandImage::StackedLight: return QStringLiteral(":/assets/images/lockup-stacked-light.svg");
    case BrandImage::KeyMark: return QStringLiteral(":/assets/images/key-mark.svg");
    case BrandImage::AppIcon: return QStringLiteral(":/assets/images/icon.svg");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

namespace {

// Relies on AppIcon being the last enumerator, so every enumerator indexes the array.
constexpr std::size_t brandImageCount = std::size_t(BrandImage::AppIcon) + 1;

// Each drawing is read once a run: its size lays out the widget that shows it, and the same reading paints it.
QSvgRenderer &drawingOf(BrandImage image) {
    // The array is allocated and never deleted here, so the renderers outlive static destruction.
    static std::array<std::unique_ptr<QSvgRenderer>, brandImageCount> *const drawings =
        new std::array<std::unique_ptr<QSvgRenderer>, brandImageCount>;
    std::unique_ptr<QSvgRenderer> &drawing = (*drawings)[std::size_t(image)];
    if (!drawing) drawing = std::make_unique<QSvgRenderer>(brandImagePath(image));
    return *drawing;
}

} // namespace

QSize brandImageSize(BrandImage image) { return drawingOf(image).defaultSize(); }

QPixmap brandPixmap(BrandImage image, int height, qreal devicePixelRatio) {
    const QString key = QStringLiteral("qf-brand %1 %2 %3").arg(int(image)).arg(height).arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    QSvgRenderer &renderer = drawingOf(image);
    const QSize own = renderer.defaultSize();
    // An unreadable drawing or a non-positive height gives a null pixmap, which is not cached.
    if (own.isEmpty() || height <= 0) return {};
    // Width follows the drawing's proportions: a 400×100 drawing at height 32 shows 128×32, and at
    // pixel ratio 2 the pixmap holds 256×64 pixels.
    const QSizeF shown(double(height) * own.width() / own.height(), height);
    pixmap = QPixmap((shown * devicePixelRatio).toSize());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), shown));
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

BrandImageView::BrandImageView(BrandImage image, int height, QWidget *parent) : QWidget(parent), m_image(image) {
    const QSize own = brandImageSize(image);
    m_shownSize = own.isEmpty() ? QSize(0, height) : QSize(int(std::lround(double(height) * own.width() / own.height())), height);
    setAccessibleName(productName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BrandImageView::sizeHint() const { return m_shownSize; }

void BrandImageView::paintEvent(QPaintEvent *) {
    // Rendered before this widget's painter opens: under a shadow effect the widget paints into a shared
    // pixmap painter, and a second painter opened meanwhile fails.
    const QPixmap image = brandPixmap(m_image, m_shownSize.height(), devicePixelRatioF());
    QPainter(this).drawPixmap(0, 0, image);
}

} // namespace qf::theme
