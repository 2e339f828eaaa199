/*
 * Paints the bottom panel's own buttons: zoom, spacing lever, ribbon swatch and sound switch. Each
 * is a QAbstractButton that takes no focus and draws itself from theme colours and fonts. Each
 * size hint is computed from the same fonts and constants its paint code uses, so the two stay in
 * step. The checkable ones read isChecked() while painting. The switch also keeps its text in step
 * with its state, so its caption reads on or off.
 */
#include "typewriter/machine_panel_controls.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/shadow.h"
#include "typewriter/machine_panel_fade.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace qf {

using theme::Face;
using theme::Token;

namespace {

constexpr double zoomDiameter = 36;
constexpr double disabledOpacity = 0.35;

constexpr QSizeF swatchSize(48, 18);
constexpr double swatchCaptionGap = 7;
constexpr double swatchLift = 2;
constexpr double swatchRoom = 6; // around the swatch, for its shadow and ring

constexpr QSizeF trackSize(36, 20);
constexpr double knobDiameter = 16;
constexpr double switchCaptionGap = 8;

QFont leverFont() { return theme::faceFont(Face::Display, 15); }
QFont swatchCaptionFont() { return theme::capitalsFont(Face::Label, 10.5, QFont::Bold, 0.14); }
QFont switchCaptionFont() { return theme::faceFont(Face::Interface, 13); }

// Black and correction use fixed colours, while red follows the theme. The final return only
// covers values outside the enum.
QColor ribbonGround(Ribbon ribbon) {
    switch (ribbon) {
    case Ribbon::Black: return theme::hexColor(u"#1d1a17");
    case Ribbon::Red: return theme::color(Token::Ribbon);
    case Ribbon::Correction: return theme::hexColor(u"#eee7d6");
    }
    return {};
}

// The fine diagonal weave of a ribbon's fabric.
void paintWeave(QPainter &painter, const QRectF &box) {
    painter.save();
    painter.setClipRect(box);
    // Lines start along the top from d = 0 up to width + height, so the slanted ones still reach
    // the left part; a 48×18 box takes 22 steps of 3 px (0 to 63), each a pair of crossing
    // diagonals, and the clip trims the overhang.
    const double span = box.width() + box.height();
    for (double d = 0; d < span; d += 3) {
        painter.setPen(QPen(theme::hexColor(u"#ffffff14"), 1));
        painter.drawLine(QPointF(box.left() + d, box.top()), QPointF(box.left() + d - box.height(), box.bottom()));
        painter.setPen(QPen(theme::hexColor(u"#0000001f"), 1));
        painter.drawLine(QPointF(box.left() + d - box.height(), box.top()), QPointF(box.left() + d, box.bottom()));
    }
    painter.restore();
}

} // namespace

ZoomButton::ZoomButton(const QString &sign, const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent) {
    setText(sign);
    setAccessibleName(accessibleName);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Fixed at 36×36 from sizeHint(), so layouts never stretch the circle.
    setFixedSize(sizeHint());
    // The shadow is given an ellipse for the box, so it follows the circle rather than the square
    // widget.
    setGraphicsEffect(new ShadowOpacityEffect(
        theme::sheetShadow(), [](const QRectF &box) { QPainterPath circle; circle.addEllipse(box); return circle; },
        this));
}

QSize ZoomButton::sizeHint() const { return QSize(int(zoomDiameter), int(zoomDiameter)); }

void ZoomButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::EnabledChange)
        static_cast<ShadowOpacityEffect *>(graphicsEffect())->setOpacity(isEnabled() ? 1 : disabledOpacity);
    QAbstractButton::changeEvent(event);
}

void ZoomButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // WA_Hover, set in the constructor, brings a repaint as the mouse enters and leaves; a
    // disabled button never lights up.
    const bool hover = isEnabled() && underMouse();
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(hover ? Token::Paper : Token::PaperAged));
    painter.drawEllipse(QRectF(rect()));
    painter.setPen(theme::color(Token::Ink));
    painter.setFont(theme::faceFont(Face::Display, 22));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

LeverOption::LeverOption(const QString &label, double spacing, QWidget *parent)
    : QAbstractButton(parent), m_spacing(spacing) {
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Line spacing %1").arg(label));
}

QSize LeverOption::sizeHint() const {
    // The text plus 10 px on each side and 4 px above and below, rounded up; a 20×18 line gives
    // 40×26.
    return theme::ceilSize(theme::lineSize(leverFont(), text()) + QSizeF(2 * 10, 2 * 4));
}

void LeverOption::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setFont(leverFont());
    painter.setPen(theme::color(isChecked() ? Token::OnDesk : Token::OnDeskFaint));
    painter.drawText(rect(), Qt::AlignCenter, text());
    // A 2 px bar along the bottom edge marks the chosen option.
    if (isChecked()) painter.fillRect(QRectF(0, height() - 2, width(), 2), theme::color(Token::Brass));
}

RibbonSwatch::RibbonSwatch(Ribbon ribbon, QWidget *parent) : QAbstractButton(parent), m_ribbon(ribbon) {
    setText(ribbonKey(ribbon));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Ribbon %1").arg(ribbonKey(ribbon)));
}

QSize RibbonSwatch::sizeHint() const {
    // Measured on the upper-case text, the same string the paint code draws.
    const QSizeF caption = theme::lineSize(swatchCaptionFont(), text().toUpper());
    // The width is the wider of the swatch with room on both sides (48 + 12 = 60) and the caption.
    // The height stacks room, swatch, gap and caption, e.g. 6 + 18 + 7 + 13 = 44 for a 13 px
    // caption.
    return theme::ceilSize({std::max(swatchSize.width() + 2 * swatchRoom, caption.width()),
                            swatchRoom + swatchSize.height() + swatchCaptionGap + caption.height()});
}

QRectF RibbonSwatch::swatchRect() const {
    // Centred across the widget; a checked swatch rises 2 px into the room above it, from 6 to 4.
    return QRectF(QPointF((width() - swatchSize.width()) / 2, swatchRoom - (isChecked() ? swatchLift : 0)),
                  swatchSize);
}

void RibbonSwatch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF swatch = swatchRect();
    const QPainterPath shape = theme::roundedBox(swatch, theme::paperRadius);
    // A checked swatch casts a deeper, wider shadow to match its lift.
    const theme::Shadow shadow{isChecked() ? theme::ShadowLayer{{0, 4}, 8, theme::hexColor(u"#00000080")}
                                           : theme::ShadowLayer{{0, 1}, 2, theme::hexColor(u"#00000080")}};
    theme::paintShadow(painter, shape, shadow);
    painter.fillPath(shape, ribbonGround(m_ribbon));
    paintWeave(painter, swatch);
    if (isChecked()) {
        painter.setPen(QPen(theme::color(Token::BrassHi), 1));
        painter.setBrush(Qt::NoBrush);
        // Grown by half a pixel, so the 1 px ring sits just outside the swatch's edge rather than
        // over the fabric.
        painter.drawRoundedRect(swatch.adjusted(-0.5, -0.5, 0.5, 0.5), theme::paperRadius, theme::paperRadius);
    }
    painter.setFont(swatchCaptionFont());
    painter.setPen(theme::color(isChecked() ? Token::OnDesk : Token::OnDeskFaint));
    // Uses the unlifted position, so the caption stays put when the swatch rises.
    const double captionTop = swatchRoom + swatchSize.height() + swatchCaptionGap;
    painter.drawText(QRectF(0, captionTop, width(), height() - captionTop), Qt::AlignHCenter | Qt::AlignTop,
                     text().toUpper());
}

SoundSwitch::SoundSwitch(QWidget *parent) : QAbstractButton(parent) {
    setCheckable(true);
    setChecked(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Sound"));
    // The text follows each toggle after this point, but setChecked(true) above ran before this
    // connection existed.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        setText(on ? QStringLiteral("on") : QStringLiteral("off"));
    });
    // Hence the first text is set by hand.
    setText(QStringLiteral("on"));
}

QSize SoundSwitch::sizeHint() const {
    // Measured on off, the longer caption, so the switch keeps its size when toggled.
    const double caption = theme::lineSize(switchCaptionFont(), QStringLiteral("off")).width();
    return theme::ceilSize({trackSize.width() + switchCaptionGap + caption, trackSize.height()});
}

void SoundSwitch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track is centred vertically in whatever height the layout gives.
    const QRectF track(QPointF(0, (height() - trackSize.height()) / 2), trackSize);
    const double radius = trackSize.height() / 2;
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, radius, radius);
    painter.fillPath(trackShape, theme::hexColor(u"#120f0c"));
    // The inner shadow along the top, then the ring.
    painter.save();
    painter.setClipPath(trackShape);
    // A 4 px gradient from dark to clear along the top, clipped to the rounded track.
    QLinearGradient inner(track.topLeft(), track.topLeft() + QPointF(0, 4));
    inner.setColorAt(0, theme::hexColor(u"#000c"));
    inner.setColorAt(1, Qt::transparent);
    painter.fillRect(track, inner);
    painter.restore();
    painter.setPen(QPen(theme::color(Token::Hair), 1));
    painter.setBrush(Qt::NoBrush);
    // The hairline is inset half a pixel, with the radius reduced to match, so it lies inside the
    // track.
    painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    // The knob is 2 px in when off and 18 when on: 18 + 16 = 34 leaves 2 px of the 36 px track,
    // and 2 + 16 = 18 leaves 2 of its 20 px height.
    const QRectF knob(track.left() + (isChecked() ? 18 : 2), track.top() + 2, knobDiameter, knobDiameter);
    // The highlight sits toward the knob's upper left, with a radius of 0.8 × 16 = 12.8 px.
    QRadialGradient brass(knob.left() + 0.36 * knob.width(), knob.top() + 0.30 * knob.height(), knobDiameter * 0.8);
    brass.setColorAt(0, theme::hexColor(u"#ebd9a9"));
    brass.setColorAt(0.55, theme::color(Token::Brass));
    brass.setColorAt(1, theme::hexColor(u"#7d6233"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(brass);
    painter.drawEllipse(knob);

    painter.setFont(switchCaptionFont());
    painter.setPen(theme::color(Token::OnDeskMuted));
    // The caption starts 8 px after the track, and the widget's edge clips the over-wide rect.
    painter.drawText(QRectF(track.right() + switchCaptionGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

} // namespace qf
