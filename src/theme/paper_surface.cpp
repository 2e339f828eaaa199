/*
 * Paints a paper sheet in three layers on one rounded shape: a flat tone, then grain, then a soft
 * vignette gradient. paperPalette gives ink-on-paper widget colours. PaperSurface combines both
 * and adds its shadow through a ShadowEffect.
 */
#include "theme/paper_surface.h"

#include "theme/ellipse_gradient.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/shadow_effect.h"
#include "theme/textures.h"

#include <QPainter>

namespace qf::theme {

void paintPaperSurface(QPainter &painter, const QRectF &sheet, PaperTone tone) {
    const QPainterPath shape = roundedBox(sheet, paperRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // An aged sheet only changes the base tone; the grain and the vignette stay the same.
    painter.fillPath(shape, color(tone == PaperTone::Aged ? Token::PaperAged : Token::Paper));
    fillWithTexture(painter, shape, Texture::Grain, sheet.topLeft());
    painter.fillPath(shape, farthestCornerGradient(sheet, {0.5, 0.4}, vignetteStops(hexColor(u"#9678461a"), 0.6)));
    painter.restore();
}

QPalette paperPalette() {
    // A selection shows as paper-coloured text on a Ribbon highlight.
    return groundPalette(Token::Paper, Token::Ink, Token::InkMuted, Token::Ribbon, Token::Paper);
}

PaperSurface::PaperSurface(PaperTone tone, QWidget *parent) : QWidget(parent), m_tone(tone) {
    setPalette(paperPalette());
    // The effect is parented to the widget, so it is deleted with it; it draws the sheet shadow
    // outside the widget's rectangle.
    setGraphicsEffect(new ShadowEffect(sheetShadow(), paperRadius, this));
}

void PaperSurface::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintPaperSurface(painter, rect(), m_tone);
}

} // namespace qf::theme
