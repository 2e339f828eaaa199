/*
 * Makes menu metrics fit the paper menu: no panel frame or horizontal margin, a small vertical
 * pad, and items sized with padding and a gap before the tag. QMenu sizes its items through
 * sizeFromContents, then paints each one through drawControl, which hands it to drawItem. Panel,
 * frame and empty-area drawing are suppressed because PaperMenu paints the paper itself. Each
 * item's text colour comes from the option prepared in PaperMenu::initStyleOption.
 */
#include "theme/paper_menu_style.h"

#include "theme/faces.h"
#include "theme/muted_label.h"
#include "theme/palette.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace qf::theme {

namespace {

// These sizes are in pixels.
constexpr int itemPadX = 16, itemPadY = 9;
constexpr int tagGap = 18;
constexpr int separatorGap = 5;
constexpr int paperPadY = 6;
constexpr int highlightBar = 3;

QFont tagFont() { return faceFont(Face::Interface, rem(0.85)); }

void drawItem(const QStyleOptionMenuItem &item, QPainter &painter) {
    const QRect box = item.rect;
    // A separator is a one-pixel line separatorGap below the top of its box, centred in the 2 × 5
    // + 1 = 11 pixels that sizeFromContents gives it.
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        painter.fillRect(QRect(box.left(), box.top() + separatorGap, box.width(), 1), color(Token::PaperShade));
        return;
    }
    const bool enabled = item.state & QStyle::State_Enabled;
    // Only an enabled item that is selected gets the tint and the bar along its left edge.
    if (enabled && (item.state & QStyle::State_Selected)) {
        painter.fillRect(box, hexColor(u"#8b1e1e17"));
        painter.fillRect(QRect(box.left(), box.top(), highlightBar, box.height()), color(Token::Ribbon));
    }
    // A disabled item is drawn at 45 % opacity, both its label and its tag.
    painter.setOpacity(enabled ? 1 : 0.45);
    const QRect text = box.adjusted(itemPadX, itemPadY, -itemPadX, -itemPadY);
    // When there is no tab, indexOf returns -1 and left(-1) yields the whole text, so the label
    // still shows.
    const qsizetype tab = item.text.indexOf(u'\t');
    painter.setFont(item.font);
    painter.setPen(item.palette.color(QPalette::Text));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text.left(tab));
    if (tab >= 0) {
        painter.setFont(tagFont());
        painter.setPen(mutedColor(Ground::Paper));
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, item.text.mid(tab + 1));
    }
    painter.setOpacity(1);
}

} // namespace

int PaperMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const {
    switch (metric) {
    // Zero margins let the items span the paper from edge to edge, so the highlight bar touches
    // the paper's left edge.
    case PM_MenuPanelWidth:
    case PM_MenuHMargin:
    case PM_MenuDesktopFrameWidth:
    case PM_SubMenuOverlap: return 0;
    case PM_MenuVMargin: return paperPadY;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize PaperMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                       const QWidget *widget) const {
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !item) return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    // Separators keep their width but take a fixed 11 pixels of height.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) return {contentsSize.width(), 2 * separatorGap + 1};
    // The menu adds the widest tag's width itself; the gap before it is ours.
    const int gap = item->reservedShortcutWidth > 0 ? tagGap : 0;
    // For example, a 100 × 17 label with a tag becomes 100 + 32 + 18 = 150 wide and 17 + 18 = 35
    // high.
    return {contentsSize.width() + 2 * itemPadX + gap, contentsSize.height() + 2 * itemPadY};
}

void PaperMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const {
    // The menu paints its own paper.
    if (element == PE_PanelMenu || element == PE_FrameMenu) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PaperMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const {
    // Drawing nothing here leaves the paper that PaperMenu painted visible below the last item.
    if (element == CE_MenuEmptyArea) return;
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element == CE_MenuItem && item) {
        // drawItem changes the font, the pen and the opacity, so the painter's state is restored
        // for the proxied drawing that follows.
        painter->save();
        drawItem(*item, *painter);
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace qf::theme
