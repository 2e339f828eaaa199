/*
 * Draws a menu as a paper slip, with an optional shadow around it. The constructor decides once
 * whether the shadow is drawn, installs a PaperMenuStyle that the menu owns, and pads the window
 * by the shadow's reach. paintEvent paints the shadow, the paper and its grain, then lets QMenu
 * draw the items through that style. Presses in the padding close the menu, and initStyleOption
 * colours each item's text from a property on its action.
 */
#include "theme/paper_menu.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/paper_menu_style.h"
#include "theme/shadow.h"
#include "theme/shadow_effect.h"
#include "theme/textures.h"
#include "theme/window_blending.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace qf::theme {

namespace {

const char *const dangerousProperty = "qf-dangerous";

} // namespace

// Never always gives false, and Always always gives true; only the default setting asks the window
// system.
PaperMenu::PaperMenu(QWidget *parent, int minimumPaperWidth, Shadow shadow)
    : QMenu(parent), m_shadow(shadow == Shadow::Always || (shadow == Shadow::IfTheWindowSystemBlends && windowsBlend())) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // A translucent window only when a shadow is drawn, so the padding shows what lies beneath the
    // menu.
    if (m_shadow) setAttribute(Qt::WA_TranslucentBackground);
    // Parenting the style to the menu ties the style's life to the menu's.
    auto *style = new PaperMenuStyle;
    style->setParent(this);
    setStyle(style);
    setFont(faceFont(Face::Interface, 14));
    // The items are laid out inside the paper, clear of the shadow's room.
    setContentsMargins(shadowRoom());
    // The room on both sides is added so the paper itself is at least minimumPaperWidth wide.
    setMinimumWidth(minimumPaperWidth + shadowRoom().left() + shadowRoom().right());
}

// Rounds up to whole pixels; for liftShadow the reach works out to 60 on the left and right, 42 at
// the top and 78 at the bottom.
QMargins PaperMenu::shadowRoom() const {
    if (!m_shadow) return {};
    const QMarginsF reach = shadowReach(liftShadow());
    return {int(std::ceil(reach.left())), int(std::ceil(reach.top())), int(std::ceil(reach.right())),
            int(std::ceil(reach.bottom()))};
}

QAction *PaperMenu::addItem(const QString &label, const QString &tag) {
    // QMenu treats text after a tab as shortcut text and reserves a column for it; the style draws
    // that part right-aligned as the tag.
    return addAction(tag.isEmpty() ? label : label + u'\t' + tag);
}

QAction *PaperMenu::addDangerousItem(const QString &label) {
    QAction *action = addItem(label);
    // Read back by initStyleOption each time an item is drawn.
    action->setProperty(dangerousProperty, true);
    return action;
}

QRect PaperMenu::paperRect() const { return rect().marginsRemoved(shadowRoom()); }

// sizeHint includes the contents margins, so removing the shadow room leaves the paper's size.
QSize PaperMenu::paperSize() const { return sizeHint().shrunkBy(shadowRoom()); }

void PaperMenu::popupPaperAt(const QPoint &globalPosition) {
    // Shifts by the room's left and top, so the paper's corner lands at the position and the
    // window's corner does not.
    popup(globalPosition - QPoint(shadowRoom().left(), shadowRoom().top()));
}

void PaperMenu::paintEvent(QPaintEvent *event) {
    {
        // This painter is scoped so that it ends before QMenu::paintEvent opens its own painter on
        // the same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath paper = roundedBox(paperRect(), paperRadius);
        if (m_shadow)
            paintShadow(painter, paper, liftShadow());
        else
            painter.fillRect(rect(), color(Token::Paper)); // no see-through corners either
        painter.fillPath(paper, color(Token::Paper));
        // The grain is anchored at the paper's corner, not at the window's.
        fillWithTexture(painter, paper, Texture::Grain, paperRect().topLeft());
    }
    QMenu::paintEvent(event); // the items, through the paper style
}

void PaperMenu::mousePressEvent(QMouseEvent *event) {
    // The shadow's room is not the menu's: a press there is a press outside.
    if (!paperRect().contains(event->position().toPoint())) {
        close();
        return;
    }
    QMenu::mousePressEvent(event);
}

void PaperMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const {
    QMenu::initStyleOption(option, action);
    // The style's drawItem pens the item's text with this Text role: Ribbon for dangerous items
    // and Ink for all others.
    option->palette.setColor(QPalette::Text,
                             color(action->property(dangerousProperty).toBool() ? Token::Ribbon : Token::Ink));
}

} // namespace qf::theme
