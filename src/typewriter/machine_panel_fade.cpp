/*
 * Fades a panel in and out at its edge. One eased animation carries a progress value from 0 to 1,
 * and applyProgress turns each value into the shadow effect's opacity, an offset from the rest
 * rectangle and visibility. The effect scales the painter's opacity before its base draws, so the
 * widget and its shadow fade together. setShown records the target at once, so isShown reports
 * where the panel is heading rather than where it is.
 */
#include "typewriter/machine_panel_fade.h"

#include "theme/motion.h"
#include "theme/palette.h"

#include <QLinearGradient>
#include <QPainter>

namespace qf {

ShadowOpacityEffect::ShadowOpacityEffect(const theme::Shadow &shadow, ShapeOf shape, QObject *parent)
    : theme::ShadowEffect(shadow, std::move(shape), parent) {}

void ShadowOpacityEffect::setOpacity(double opacity) {
    // Skipping an unchanged value saves a repaint when the animation repeats a value.
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    update();
}

void ShadowOpacityEffect::draw(QPainter *painter) {
    if (m_opacity <= 0) return;
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    theme::ShadowEffect::draw(painter);
    painter->restore();
}

FadingPanel::FadingPanel(Edge edge, const theme::Shadow &shadow, QWidget *parent)
    : QWidget(parent), m_edge(edge),
      m_effect(new ShadowOpacityEffect(shadow, [](const QRectF &box) { return theme::roundedBox(box, 0); }, this)) {
    setGraphicsEffect(m_effect);
    setCursor(Qt::ArrowCursor);
    m_fade.setEasingCurve(theme::standardEase());
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        applyProgress(value.toDouble());
    });
    applyProgress(0);
}

void FadingPanel::setShown(bool shown, bool animate) {
    // Only an animated request is dropped; a request that does not animate always jumps, so
    // start-up can force the end state even when m_shown already matches.
    if (shown == m_shown && animate) return; // already there or on the way
    m_shown = shown;
    m_fade.stop();
    const double target = shown ? 1 : 0;
    if (animate) {
        m_fade.setDuration(shown ? showMs : hideMs);
        // Starting from the current progress makes a reversal continue from where the panel is:
        // hiding at 0.6 eases from 0.6 to 0 over 420 ms.
        m_fade.setStartValue(m_progress);
        m_fade.setEndValue(target);
        m_fade.start();
    } else {
        applyProgress(target);
    }
    shownChanged();
}

void FadingPanel::setRestGeometry(const QRect &rest) {
    m_rest = rest;
    applyProgress(m_progress);
}

void FadingPanel::applyProgress(double shown) {
    m_progress = shown;
    m_effect->setOpacity(shown);
    // At progress 0.5 the panel sits lround(4.0) = 4 px away, up for the top edge and down for the
    // bottom edge.
    const int away = int(std::lround((1 - shown) * travelPx));
    setGeometry(m_rest.translated(0, m_edge == Edge::Top ? -away : away));
    // Only a shown panel takes the pointer; a faded one lets it through to the machine.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_shown);
    // A panel on its way in is there from the start, so the keyboard can be given to it at once.
    setVisible(shown > 0 || m_shown);
}

void FadingPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool top = m_edge == Edge::Top;
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, theme::hexColor(top ? u"#16130ff0" : u"#16130fe0"));
    ground.setColorAt(1, theme::hexColor(top ? u"#16130fdb" : u"#16130ff5"));
    painter.fillRect(rect(), ground);
    painter.fillRect(QRect(0, top ? height() - 1 : 0, width(), 1), theme::color(theme::Token::Hair));
}

} // namespace qf
