/*
 * Draws a strip of paper tape with torn ends and a typed label. The proportional outline is first
 * shadowed, then filled with the tape colour and grain, and the text is typed inside, elided when
 * too long. tapeLabelSize measures the strip. TapeLabel grows that by the small shadow's reach and
 * by the tilt to get its size hint, then paints the strip centred and turned. Each setter stores
 * its value and calls lookChanged so layout and painting refresh.
 */
#include "theme/tape_label.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/shadow.h"
#include "theme/textures.h"
#include "theme/typed_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace qf::theme {

namespace {

constexpr double padTop = 4, padSide = 8, padBottom = 3;

QFont labelFont(const TapeLabelLook &look) {
    QFont font = faceFont(Face::Paper, look.pixelSize, QFont::Normal, look.letterSpacingEm);
    if (look.capitals) font.setCapitalization(QFont::AllUppercase);
    return font;
}

} // namespace

QPainterPath tornTapeOutline(const QRectF &strip) {
    // Fractions of the strip's width and height; the points just off 0 and 1 make the ragged ends.
    // On a 100×20 strip the second point is (3, 0).
    static const QPointF corners[] = {{0, 0.08},  {0.03, 0},    {0.97, 0.04}, {1, 0},
                                      {0.99, 0.92}, {1, 1}, {0.02, 0.96}, {0, 1}};
    QPolygonF outline;
    for (const QPointF &corner : corners)
        outline << strip.topLeft() + QPointF(corner.x() * strip.width(), corner.y() * strip.height());
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QSizeF tapeLabelSize(const QString &text, const TapeLabelLook &look, double maximumWidth) {
    // The line is exactly one size high (line height 1).
    const double width = lineSize(labelFont(look), text).width() + 2 * padSide;
    // Height uses the pixel size, not font metrics: a 12 px look is 4 + 12 + 3 = 19 high. The
    // default infinite maximum leaves the width uncapped.
    return {std::min(width, maximumWidth), padTop + look.pixelSize + padBottom};
}

void paintTapeLabel(QPainter &painter, const QRectF &strip, const QString &text, const TapeLabelLook &look) {
    const QPainterPath outline = tornTapeOutline(strip);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shadow first so the tape covers it; the grain is anchored at the strip's corner so it moves
    // with the strip.
    paintShadow(painter, outline, smallShadow());
    painter.fillPath(outline, color(Token::Tape));
    fillWithTexture(painter, outline, Texture::Grain, strip.topLeft());
    painter.restore();

    const QFont font = labelFont(look);
    const QRectF line(strip.left() + padSide, strip.top() + padTop, strip.width() - 2 * padSide, look.pixelSize);
    // Half a pixel of slack keeps a text that just fits from being cut by rounding.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, line.width() + 0.5);
    paintTypedText(painter, line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shown, font);
}

TapeLabel::TapeLabel(const QString &text, QWidget *parent) : TextWidget(text, parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TapeLabel::setLook(const TapeLabelLook &look) {
    m_look = look;
    lookChanged();
}

void TapeLabel::setMaximumStripWidth(double width) {
    m_maximumStripWidth = width;
    lookChanged();
}

void TapeLabel::setTilt(double degrees) {
    m_tilt = degrees;
    lookChanged();
}

QSizeF TapeLabel::stripSize() const { return tapeLabelSize(text(), m_look, m_maximumStripWidth); }

QSize TapeLabel::sizeHint() const {
    const QRectF strip(QPointF(0, 0), stripSize());
    // Adding margins grows the strip by the shadow's reach; mapRect of the turned rectangle gives
    // the room the tilted strip needs.
    const QRectF shadowed = strip + shadowReach(smallShadow());
    return ceilSize(QTransform().rotate(m_tilt).mapRect(shadowed).size());
}

void TapeLabel::paintEvent(QPaintEvent *) {
    // The strip sits centred, leaving the shadow its room; a narrower widget cuts the text.
    const QSizeF strip = stripSize();
    const QMarginsF reach = shadowReach(smallShadow());
    // The strip shrinks to what the widget leaves after the shadow margins; paintTapeLabel then
    // elides the text to the narrower strip.
    const double stripWidth = std::min(strip.width(), width() - reach.left() - reach.right());
    QPainter painter(this);
    painter.translate(QRectF(rect()).center());
    painter.rotate(m_tilt);
    // Applied after the rotation, so it moves the strip within its own turned frame by half the
    // difference of opposite shadow margins, centring strip and shadow together.
    painter.translate((reach.left() - reach.right()) / 2, (reach.top() - reach.bottom()) / 2);
    paintTapeLabel(painter, QRectF(-stripWidth / 2, -strip.height() / 2, stripWidth, strip.height()), text(), m_look);
}

} // namespace qf::theme
