/*
 * Turns the writer's input on the platen knob into line steps. A click on the grip's upper or
 * lower half, a vertical drag past a small slop, the wheel, and the Up and Down keys each end in a
 * lineTurned signal; all of them except the drag's own moves go through step or turnTo, which ease
 * m_turn to a new target one detent per line. Painting combines a cached body image (shadows plus
 * the parts that never turn) with a grip image cached per angle, then adds the hover arrows, the
 * tip text and a focus outline. One 16 ms timer drives the turn and the three fades, all read from
 * the same injectable clock, and the timer stops itself once they have all settled.
 */
#include "typewriter/platen_knob.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qf {

namespace {

constexpr int fadeMs = 180;
// The wheel distance, in wheelDistance's units, that makes one step within a burst; one standard
// notch gives 100, so a single notch always passes it.
constexpr double wheelStepDistance = 40;
// A wheel event that comes more than this long after the last step starts a fresh burst and steps
// at once, however small its distance.
constexpr qint64 wheelPauseMs = 90;
// Vertical movement up to this many px after a press still counts as a click, not a drag.
constexpr double dragSlopPx = 3;
const QColor arrowColor(0xd9, 0xb7, 0x74, 217);
const QColor tipColor(0xa8, 0x9a, 0x86);
const QColor focusColor(0xd9, 0xb7, 0x74);

QFont tipFont() {
    QFont font({"PT Sans Narrow", "PT Sans", "sans-serif"});
    font.setPixelSize(11); // 10.5 px, to the whole pixel
    font.setBold(true);
    font.setCapitalization(QFont::AllUppercase);
    // The spacing is 0.16 of the nominal 10.5 px size, not of the rounded 11.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.16 * 10.5);
    return font;
}

// A wheel turn as a page measures it: positive away from the reader's eyes, i.e. downward scrolling.
double wheelDistance(const QWheelEvent &event) {
    // Pixel deltas are used as they are; otherwise a standard 120-unit notch becomes 100. Both are
    // negated, so scrolling down gives a positive distance.
    if (!event.pixelDelta().isNull()) return -event.pixelDelta().y();
    return -event.angleDelta().y() * 100.0 / 120.0;
}

// An isosceles triangle with its apex at apex and a base of the given width on baseY.
QPolygonF triangle(QPointF apex, double baseY, double width) {
    return QPolygonF({apex, QPointF(apex.x() - width / 2, baseY), QPointF(apex.x() + width / 2, baseY)});
}

} // namespace

PlatenKnob::PlatenKnob(const Options &options, QWidget *parent) : QWidget(parent), m_options(options) {
    m_turn.stopAt(options.angle);
    m_frames.setInterval(16);
    m_frames.setTimerType(Qt::PreciseTimer);
    // Each tick repaints; once the turn and all three fades have finished, the timer stops until
    // fadeTo or turnTo starts it again.
    connect(&m_frames, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock();
        if (!m_turn.runningAt(now) && !m_upArrow.runningAt(now) && !m_downArrow.runningAt(now) &&
            !m_tipFade.runningAt(now))
            m_frames.stop();
        update();
    });
    setAttribute(Qt::WA_TranslucentBackground);
    // Only an interactive knob takes tab focus and hover-tracking moves; a passive one lets mouse
    // events through.
    if (options.interactive) {
        setFocusPolicy(Qt::TabFocus);
        setMouseTracking(true);
    } else {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A fixed hover option shows the arrows and tip from the start, and setHoverState keeps them
    // that way.
    if (options.hover != KnobHover::None) setHoverState(true, options.hover);
    // This also sets the margins that every geometry method reads, so it has to run before the
    // first paint.
    setKnobSize(options.size);
}

void PlatenKnob::setKnobSize(double size) {
    m_options.size = size;
    const double s = scale();
    const double tipWidth = QFontMetricsF(tipFont()).horizontalAdvance(m_options.tip.toUpper());
    const double side = 24;
    // The left margin widens past 24 px when the tip, right-aligned to the grip's right edge at
    // 164 units, would start less than 4 px from the widget's left. The top margin shrinks as the
    // knob grows but never drops below 8: size 58 gives scale 0.58 and a top of 38 - 9.28 = 28.72.
    m_margins = QMarginsF(std::max(side, tipWidth - 164 * s + 4), std::max(8.0, 38 - 16 * s), side, 28);
    const QSizeF frame(170 * s, 232 * s);
    // The extra pixel covers what rounding the fractional size may cut off.
    setFixedSize((frame + QSizeF(m_margins.left() + m_margins.right(), m_margins.top() + m_margins.bottom()))
                     .toSize() + QSize(1, 1));
    // Both cached images depend on the size, so they are dropped here and rebuilt on the next
    // paint.
    m_body = m_grip = QImage();
    update();
}

QRectF PlatenKnob::frameRect() const {
    return QRectF(m_margins.left(), m_margins.top(), 170 * scale(), 232 * scale());
}

// The turning axis is at unit 116, the middle of the 232-unit frame.
double PlatenKnob::axisY() const { return m_margins.top() + 116 * scale(); }

QRectF PlatenKnob::gripRect() const {
    const double s = scale();
    // The grip spans units 94 to 164 across and 100 above and below the axis; presses and the
    // resize cursor count only inside it.
    return QRectF(m_margins.left() + 94 * s, axisY() - 100 * s, 70 * s, 200 * s);
}

double PlatenKnob::angle() const { return m_turn.valueAt(m_clock()); }

void PlatenKnob::setAngle(double degrees) {
    m_turn.stopAt(degrees);
    update();
}

// Ending the running turn at its target now makes the next turn or drag start where the last one
// was headed, so quick repeated steps add up instead of being cut short.
void PlatenKnob::settleTurn() { m_turn.stopAt(m_turn.target()); }

void PlatenKnob::turnTo(double target) {
    settleTurn();
    // turnEase overshoots by 6 percent and settles back, so the grip springs past the detent.
    static const QEasingCurve ease = [] {
        QEasingCurve curve;
        curve.setCustomType(turnEase);
        return curve;
    }();
    m_turn.start(m_turn.target(), target, m_clock(), knobTurnMs, ease);
    m_frames.start();
    update();
}

void PlatenKnob::step(double lines, TurnSource source) {
    // One line is one detent, and feeding forward lowers the angle. The signal goes out at once,
    // not when the animation ends.
    turnTo(m_turn.target() - lines * knobDetentDegrees);
    emit lineTurned(lines, source);
}

void PlatenKnob::mousePressEvent(QMouseEvent *event) {
    // A press with another button or outside the grip is passed on; no drag starts, so the release
    // does nothing.
    if (event->button() != Qt::LeftButton || !gripRect().contains(event->position())) {
        event->ignore();
        return;
    }
    settleTurn();
    const double start = m_turn.target();
    m_drag = Drag{event->position().y(), start, roundHalfUp(start / knobDetentDegrees), false,
                  event->position().y() < axisY(), bool(event->modifiers() & Qt::AltModifier)};
}

void PlatenKnob::mouseMoveEvent(QMouseEvent *event) {
    updateCursor(event->position());
    if (!m_drag) {
        const bool over = frameRect().contains(event->position());
        setHoverState(over, over ? (event->position().y() < axisY() ? KnobHover::Up : KnobHover::Down)
                                 : KnobHover::None);
        return;
    }
    const double dy = event->position().y() - m_drag->pressY;
    // Inside the slop the press is still a click; once it has moved, it stays a drag even if the
    // pointer comes back.
    if (!m_drag->moved && std::abs(dy) <= dragSlopPx) return;
    m_drag->moved = true;
    // The grip acts as a drum of radius 100 units: dy px is dy / (100 * scale) radians, converted
    // to degrees, and moving down lowers the angle.
    const double free = m_drag->startAngle - dy / (100 * scale()) * 180 / M_PI;
    // Starting at detent 0, once the free angle passes half a detent downward the index becomes -1
    // and 0 - (-1) = 1 line forward is reported. A jump across several detents is reported as one
    // signal of several lines.
    const double detent = roundHalfUp(free / knobDetentDegrees);
    if (detent != m_drag->lastDetent) {
        const double lines = m_drag->lastDetent - detent;
        m_drag->lastDetent = detent;
        emit lineTurned(lines, TurnSource::Drag);
    }
    // The drawn angle follows the pointer but is pulled toward the nearest detent, so the grip
    // seems to click into place.
    m_turn.stopAt(detentShape(free));
    update();
}

void PlatenKnob::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_drag || event->button() != Qt::LeftButton) return;
    const Drag drag = *m_drag;
    m_drag.reset();
    if (drag.moved) {
        // The drag has already reported its lines, so it only eases to the last detent it reached.
        turnTo(drag.lastDetent * knobDetentDegrees);
    } else {
        // Alt counts whether it was held at the press or at the release.
        const bool half = drag.altAtPress || (event->modifiers() & Qt::AltModifier);
        // A click on the upper half feeds one line forward and a click on the lower half feeds one
        // line back.
        step((drag.upperHalf ? 1 : -1) * (half ? 0.5 : 1), TurnSource::Click);
    }
    // A mouse turn ends any focus on the knob, and its keyboard outline with it.
    if (hasFocus()) clearFocus();
}

void PlatenKnob::wheelEvent(QWheelEvent *event) {
    // The event is accepted before the interactive check, so it is not passed to the parent.
    event->accept();
    if (!m_options.interactive) return;
    const double distance = wheelDistance(*event);
    if (distance == 0) return; // a sideways scroll does not turn the platen
    m_wheelAccumulated += distance;
    const qint64 now = m_clock();
    // The first wheel event, or one after a pause, steps at once; within a burst, a step waits
    // until wheelStepDistance has gathered.
    const bool paused = m_lastWheelStep < 0 || now - m_lastWheelStep > wheelPauseMs;
    if (std::abs(m_wheelAccumulated) < wheelStepDistance && !paused) return;
    // Whatever was gathered makes a single step of one line, or half with Alt; a positive
    // (downward) distance turns the paper back.
    const double lines = ((event->modifiers() & Qt::AltModifier) ? 0.5 : 1) * (m_wheelAccumulated > 0 ? -1 : 1);
    // Resetting drops any excess, so even a fast spin gives at most one step per event.
    m_wheelAccumulated = 0;
    m_lastWheelStep = now;
    step(lines, TurnSource::Wheel);
}

void PlatenKnob::keyPressEvent(QKeyEvent *event) {
    // Up feeds forward and Down back, half a line with Alt; other keys go to QWidget.
    const double half = (event->modifiers() & Qt::AltModifier) ? 0.5 : 1;
    if (event->key() == Qt::Key_Up)
        step(half, TurnSource::Key);
    else if (event->key() == Qt::Key_Down)
        step(-half, TurnSource::Key);
    else
        QWidget::keyPressEvent(event);
}

void PlatenKnob::enterEvent(QEnterEvent *event) {
    // Hover and cursor are set from the entry point at once, before any move event arrives.
    const bool over = frameRect().contains(event->position());
    setHoverState(over, over ? (event->position().y() < axisY() ? KnobHover::Up : KnobHover::Down)
                             : KnobHover::None);
    updateCursor(event->position());
}

void PlatenKnob::leaveEvent(QEvent *) { setHoverState(false, KnobHover::None); }

void PlatenKnob::focusInEvent(QFocusEvent *event) {
    const Qt::FocusReason reason = event->reason();
    // The outline is drawn only for focus that came from Tab, Backtab or a shortcut.
    m_keyboardFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QWidget::focusInEvent(event);
}

void PlatenKnob::focusOutEvent(QFocusEvent *event) {
    m_keyboardFocus = false;
    QWidget::focusOutEvent(event);
}

void PlatenKnob::setHoverState(bool hovered, KnobHover hot) {
    // A fixed hover option overrides the pointer, so the arrows and tip stay shown.
    if (m_options.hover != KnobHover::None) {
        hovered = true;
        hot = m_options.hover;
    }
    // The arrow on the hovered half shows strongly and the other faintly; both are hidden when the
    // pointer is off the frame.
    fadeTo(m_upArrow, hot == KnobHover::Up ? 0.95 : hovered ? 0.38 : 0);
    fadeTo(m_downArrow, hot == KnobHover::Down ? 0.95 : hovered ? 0.38 : 0);
    fadeTo(m_tipFade, hovered ? 1 : 0);
}

void PlatenKnob::fadeTo(Motion &fade, double value) {
    // A fade already heading to this value is left alone, so repeated move events do not restart
    // it.
    if (fade.target() == value) return;
    static const QEasingCurve ease = cubicBezier(0.25, 0.1, 0.25, 1);
    // The fade starts from the value drawn now, so a reversed fade carries on smoothly.
    fade.start(fade.valueAt(m_clock()), value, m_clock(), fadeMs, ease);
    m_frames.start();
}

void PlatenKnob::updateCursor(QPointF pos) {
    if (gripRect().contains(pos))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void PlatenKnob::ensureFrames() {
    const double dpr = devicePixelRatioF();
    // The body is rebuilt only when setKnobSize has cleared it or the device pixel ratio has
    // changed.
    if (!m_body.isNull() && m_body.devicePixelRatio() == dpr) return;
    const QRectF frame = frameRect();
    const double s = scale();
    // Maps drawing units to px: the origin goes to the frame's top-left, then the scale is
    // applied, then y = 0 is moved down onto the axis at 116 units.
    const auto toFrame = [&](QPainter &p, QPointF origin) {
        p.translate(origin);
        p.scale(s, s);
        p.translate(0, 116);
    };

    // The silhouette for the shadows: the whole drawing, in device pixels.
    QImage drawing((frame.size() * dpr).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    // The silhouette holds the body and the grip at angle 0 without the marker, and is used only
    // to cast the shadows.
    drawing.fill(Qt::transparent);
    {
        QPainter p(&drawing);
        p.scale(dpr, dpr);
        toFrame(p, QPointF());
        paintKnobBody(p, m_options.stub);
        paintKnobGrip(p, 0, false);
    }

    m_body = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_body.setDevicePixelRatio(dpr);
    m_body.fill(Qt::transparent);
    QPainter p(&m_body);
    // A wide shadow offset 14 down and a tight one offset 2 go beneath the body. The grip is not
    // part of m_body; it is drawn over it on every paint.
    SoftShadow(drawing, frame.topLeft(), {0, 14}, 14, QColor(0, 0, 0, 0x73), dpr).paint(p, {});
    SoftShadow(drawing, frame.topLeft(), {0, 2}, 2, QColor(0, 0, 0, 0x80), dpr).paint(p, {});
    toFrame(p, frame.topLeft());
    paintKnobBody(p, m_options.stub);
}

const QImage &PlatenKnob::gripAt(double angle) {
    const double dpr = devicePixelRatioF();
    // The grip is redrawn only when the angle or the device pixel ratio changes; setKnobSize
    // clears it on a resize.
    if (!m_grip.isNull() && m_gripAngle == angle && m_grip.devicePixelRatio() == dpr) return m_grip;
    const QRectF grip = gripRect();
    m_grip = QImage((grip.size() * dpr).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    m_grip.setDevicePixelRatio(dpr);
    m_grip.fill(Qt::transparent);
    QPainter p(&m_grip);
    p.scale(scale(), scale());
    // Shifting by knobGrip's top-left puts that corner of the drawing at the image's origin.
    p.translate(-knobGrip.left(), -knobGrip.top());
    paintKnobGrip(p, angle, m_options.marker);
    m_gripAngle = angle;
    return m_grip;
}

void PlatenKnob::paintEvent(QPaintEvent *) {
    ensureFrames();
    const qint64 now = m_clock();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QPointF(), m_body);

    // While a turn runs, the angle changes on every tick, so each frame builds a new grip image.
    painter.drawImage(gripRect().topLeft(), gripAt(m_turn.valueAt(now)));
    paintArrows(painter, now);
    paintTip(painter, now);
    if (m_keyboardFocus) {
        QPen pen(focusColor, 1.5, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The dashed outline sits 6.75 px outside the frame.
        painter.drawRect(frameRect().adjusted(-6.75, -6.75, 6.75, 6.75));
    }
}

// Both arrows are centred over the grip: the up arrow above its top edge points up, and the down
// arrow below its bottom edge points down. Each is skipped while fully faded.
void PlatenKnob::paintArrows(QPainter &painter, qint64 now) {
    const QRectF grip = gripRect();
    const double x = grip.center().x();
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrowColor);
    if (const double up = m_upArrow.valueAt(now); up > 0) {
        painter.setOpacity(up);
        painter.drawPolygon(triangle({x, grip.top() - 17}, grip.top() - 10, 12));
    }
    if (const double down = m_downArrow.valueAt(now); down > 0) {
        painter.setOpacity(down);
        painter.drawPolygon(triangle({x, grip.bottom() + 15}, grip.bottom() + 8, 12));
    }
    painter.setOpacity(1);
}

void PlatenKnob::paintTip(QPainter &painter, qint64 now) {
    const double shown = m_tipFade.valueAt(now);
    if (shown <= 0 || m_options.tip.isEmpty()) return;
    const QFont font = tipFont();
    const QFontMetricsF metrics(font);
    const QString text = m_options.tip.toUpper();
    const QRectF grip = gripRect();
    painter.setOpacity(shown);
    painter.setFont(font);
    painter.setPen(tipColor);
    // The tip is right-aligned to the grip's right edge with its top 34 px above the grip;
    // setKnobSize widened the left margin so it fits.
    painter.drawText(QPointF(grip.right() - metrics.horizontalAdvance(text), grip.top() - 34 + metrics.ascent()), text);
    painter.setOpacity(1);
}

} // namespace qf
