/*
 * Wraps the Fusion style to draw scroll bars as a bare track with a rounded thumb, and to paint
 * focus rectangles as the theme's focus ring. pixelMetric sets the bar's width and the minimum
 * thumb length. subControlRect lays the thumb and page areas along the whole bar, with no arrow
 * buttons, and drawComplexControl paints only the thumb from that same geometry. Every other
 * control and primitive falls through to Fusion.
 */
#include "theme/desk_style.h"

#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace qf::theme {

namespace {

constexpr int thumbMinimum = 32;
constexpr double thumbInset = 2;

// The thumb's ink: the ground's own text colour, faint, firmer under the pointer and while held.
QColor thumbColour(const QStyleOptionSlider &bar) {
    // The bar's window colour decides the ink: lightness above 0.5 counts as paper and takes dark
    // ink, anything else the muted desk text.
    const bool onPaper = bar.palette.color(QPalette::Window).lightnessF() > 0.5;
    QColor ink = onPaper ? color(Token::Ink) : color(Token::OnDeskMuted);
    const bool held = bar.activeSubControls & QStyle::SC_ScrollBarSlider && bar.state & QStyle::State_Sunken;
    const bool hovered = bar.activeSubControls & QStyle::SC_ScrollBarSlider && bar.state & QStyle::State_MouseOver;
    // Alpha rises from rest to hover to held: 0.38 on paper or 0.45 on the desk at rest, 0.6
    // hovered, 0.75 held.
    ink.setAlphaF(held ? 0.75f : hovered ? 0.6f : onPaper ? 0.38f : 0.45f);
    return ink;
}

} // namespace

DeskStyle::DeskStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int DeskStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const {
    switch (metric) {
    case PM_ScrollBarExtent: return barWidth;
    case PM_ScrollBarSliderMin: return thumbMinimum;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// The whole bar is track: no buttons at its ends.
QRect DeskStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                                const QWidget *widget) const {
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect track = bar->rect;
    const bool across = bar->orientation == Qt::Horizontal;
    const int length = across ? track.width() : track.height();
    int thumb = length;
    if (bar->maximum > bar->minimum) {
        // 64-bit so that the range and pageStep times length cannot overflow int.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        // The thumb takes the visible share: range 900, page 100, track 200 gives 100*200/1000 =
        // 20, which the clamp raises to 32.
        thumb = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
        // The minimum is capped at the track length, so on a track shorter than 32 px the thumb
        // does not run past it.
        thumb = std::clamp(thumb, std::min(thumbMinimum, length), length);
    }
    // The start maps the slider position into the free length, track minus thumb, honouring
    // upsideDown.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
                                              bar->upsideDown);
    const auto along = [&](int from, int size) {
        return across ? QRect(track.left() + from, track.top(), size, track.height())
                      : QRect(track.left(), track.top() + from, track.width(), size);
    };
    switch (part) {
    case SC_ScrollBarSlider: return along(start, thumb);
    case SC_ScrollBarSubPage: return along(0, start);
    case SC_ScrollBarAddPage: return along(start + thumb, length - start - thumb);
    case SC_ScrollBarGroove: return track;
    default: return {}; // the line buttons and the first and last positions
    }
}

void DeskStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                   const QWidget *widget) const {
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (bar->maximum <= bar->minimum) return; // nothing to scroll: an empty track
    // Inset by 2 px on each side, so a 10 px bar shows a 6 px wide thumb with fully round ends.
    const QRectF thumb = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                             .adjusted(thumbInset, thumbInset, -thumbInset, -thumbInset);
    const double radius = std::min(thumb.width(), thumb.height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(thumb, radius, radius);
    painter->fillPath(shape, thumbColour(*bar));
    painter->restore();
}

void DeskStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const {
    if (element != PE_FrameFocusRect) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Without a widget the ring is painted; a widget that does not show the ring gets nothing.
    if (widget && !showsFocusRing(*widget)) return;
    paintFocusRing(*painter, QRectF(option->rect).adjusted(-1, -1, 1, 1), controlRadius);
}

} // namespace qf::theme
