/*
 * Draws a target widget's shadow from a sibling widget stacked just beneath it. An event filter on
 * the target re-runs follow after each move, resize, show, hide, restack or reparent, which keeps
 * the sibling's geometry and stacking in step. The caster paints the target's rounded box inside
 * its own padded area, and it is deleted after its target.
 */
#include "theme/shadow_caster.h"

#include "theme/shadow_effect.h"

#include <QEvent>
#include <QPainter>

namespace qf::theme {

ShadowCaster::ShadowCaster(QWidget *target, Shadow shadow, double cornerRadius)
    : QWidget(target->parentWidget()), m_target(target), m_shadow(std::move(shadow)), m_cornerRadius(cornerRadius) {
    // Clicks pass through the shadow to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    // The target owns the caster's life, though not its place among widgets.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

bool ShadowCaster::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::ParentChange:
            // Moves along with the target so it stays a sibling, which stackUnder needs.
            setParent(m_target->parentWidget());
            follow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowCaster::follow() {
    // Hides when the target is gone, when the target has no parent, or when the target is hidden.
    if (!m_target || !parentWidget() || m_target->isHidden()) {
        hide();
        return;
    }
    // toMargins rounds the fractional reach, so a pixel is added on every side.
    const QMargins reach = shadowReach(m_shadow).toMargins() + QMargins(1, 1, 1, 1);
    setGeometry(m_target->geometry() + reach);
    stackUnder(m_target);
    show();
}

void ShadowCaster::paintEvent(QPaintEvent *) {
    if (!m_target) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The target's rectangle expressed in the caster's own coordinates.
    const QRectF box(m_target->geometry().translated(-pos()));
    paintShadow(painter, roundedBox(box, m_cornerRadius), m_shadow);
}

} // namespace qf::theme
