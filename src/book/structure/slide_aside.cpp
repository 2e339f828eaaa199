/*
 * Animates widgets from where they were drawn to where a layout change puts them, over one eased
 * animation of durationMs. relayout records the drawn positions, snaps any slide still running to
 * rest, runs the change, and stores each moved widget's offset. step then moves the widgets back
 * toward rest and repaints the canvas. offsetOf and restingBoxIn subtract the offset that remains,
 * so hit tests read resting places.
 */
#include "book/structure/slide_aside.h"

#include "theme/motion.h"

namespace qf {

SlideAside::SlideAside(QWidget &canvas) : m_canvas(canvas) {
    m_motion.setDuration(durationMs);
    m_motion.setStartValue(0.0);
    m_motion.setEndValue(1.0);
    m_motion.setEasingCurve(theme::standardEase());
    connect(&m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { step(value.toDouble()); });
    connect(&m_motion, &QAbstractAnimation::finished, this, [this] {
        // step(1) puts every widget exactly at rest before its slide is forgotten.
        step(1);
        m_slides.clear();
    });
}

void SlideAside::relayout(const QList<QWidget *> &widgets, const std::function<void()> &change) {
    QHash<const QWidget *, QPoint> drawn;
    for (const QWidget *widget : widgets) drawn.insert(widget, widget->pos());
    // Back where the layout put them, so that the change starts from their resting places: a layout
    // that is not redone leaves its widgets where they are.
    m_motion.stop();
    for (const Slide &slide : std::as_const(m_slides))
        if (slide.widget) slide.widget->move(slide.resting);
    m_slides.clear();
    change();
    for (QWidget *widget : widgets) {
        const QPoint offset = drawn.value(widget) - widget->pos();
        // Widgets that did not move, or are hidden, are not animated.
        if (offset.isNull() || !widget->isVisible()) continue;
        m_slides.insert(widget, {widget, widget->pos(), offset});
    }
    if (m_slides.isEmpty()) return;
    step(0);
    m_motion.start();
}

void SlideAside::step(double progress) {
    for (const Slide &slide : std::as_const(m_slides))
        if (slide.widget) slide.widget->move(slide.resting + slide.from * (1 - progress));
    m_canvas.update();
}

QPoint SlideAside::offsetOf(const QWidget *widget) const {
    const auto slide = m_slides.constFind(widget);
    return slide == m_slides.cend() ? QPoint() : widget->pos() - slide->resting;
}

QRect SlideAside::restingBoxIn(const QWidget *widget, const QWidget *ancestor) const {
    QPoint at;
    for (const QWidget *each = widget; each && each != ancestor; each = each->parentWidget())
        at += each->pos() - offsetOf(each);
    return {at, widget->size()};
}

} // namespace qf
