#include "theme/desk_surface.h"

#include "theme/ellipse_gradient.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/textures.h"

#include <QPainter>

namespace qf::theme {

namespace {

// The grain over the desk's colour, as one opaque tile: covering the desk is then one pass without blending.
const QImage &groundTile() {
    static const QImage tile = [] {
        const QImage &grain = texture(Texture::DeskGrain);
        QImage ground(grain.size(), QImage::Format_ARGB32_Premultiplied);
        ground.fill(color(Token::Desk));
        QPainter(&ground).drawImage(0, 0, grain);
        return ground;
    }();
    return tile;
}

// The vignette and the lamp's glow change slowly across the desk: drawn at an eighth of its size and stretched
// over it, they look the same and cost one pass of the desk instead of two.
constexpr double lightScale = 8;

} // namespace

void paintDeskSurface(QPainter &painter, const QRectF &area) {
    QBrush ground(groundTile());
    ground.setTransform(QTransform::fromTranslate(area.left(), area.top()));
    painter.fillRect(area, ground);

    const QRectF small(0, 0, area.width() / lightScale, area.height() / lightScale);
    // A pixel more each way than the stretch reads, so that its last pixels blend with light, not nothing.
    QImage light(small.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    light.fill(Qt::transparent);
    QPainter lamp(&light);
    const QRectF all = light.rect();
    lamp.fillRect(all, ellipseGradient(small, {0.5, 0.4}, {1.2, 1.0}, vignetteStops(hexColor(u"#0a08068c"), 0.55)));
    lamp.fillRect(all, ellipseGradient(small, {0.42, 0.08}, {0.7, 0.6}, glowStops(color(Token::Lamp), 0.7)));
    lamp.end();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, light, small);
    painter.restore();
}

QPalette deskPalette() {
    return groundPalette(Token::Desk, Token::OnDesk, Token::OnDeskFaint, Token::Brass, Token::DeskDeep);
}

DeskSurface::DeskSurface(QWidget *parent) : QWidget(parent) {
    setPalette(deskPalette());
    setFont(faceFont(Face::Interface, remPx));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DeskSurface::paintEvent(QPaintEvent *) {
    const qreal scale = devicePixelRatioF();
    const QSize pixels = size() * scale;
    const bool kept = m_ground.size() == pixels;
    // The first frame at a size is drawn straight on, only where it is exposed: the start does not wait for
    // a desk-sized image, which for a tall desk in a scroll area is several screens of it. Parts repainted
    // later, as a widget above it changes or the desk scrolls, come from the kept image made then.
    if (!kept && m_drawnStraight != pixels) {
        m_drawnStraight = pixels;
        QPainter ground(this); // clipped to the exposed region already
        paintDeskSurface(ground, rect());
        return;
    }
    if (!kept) {
        m_ground = QPixmap(pixels);
        m_ground.setDevicePixelRatio(scale);
        QPainter ground(&m_ground);
        paintDeskSurface(ground, rect());
    }
    QPainter(this).drawPixmap(0, 0, m_ground);
}

} // namespace qf::theme
