#include "theme/desk_surface.h"

#include "theme/ellipse_gradient.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/textures.h"

#include <QPainter>
#include <QPainterPath>

namespace qf::theme {

void paintDeskSurface(QPainter &painter, const QRectF &area) {
    QPainterPath all;
    all.addRect(area);
    painter.fillRect(area, color(Token::Desk));
    fillWithTexture(painter, all, Texture::DeskGrain, area.topLeft());
    painter.fillRect(area, ellipseGradient(area, {0.5, 0.4}, {1.2, 1.0}, vignetteStops(hexColor(u"#0a08068c"), 0.55)));
    painter.fillRect(area, ellipseGradient(area, {0.42, 0.08}, {0.7, 0.6}, glowStops(color(Token::Lamp), 0.7)));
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
