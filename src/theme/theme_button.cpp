/*
 * Paints a QPushButton in one of the themed looks. buttonSkin gives fonts, padding and border for
 * a look and size, and buttonColors gives colours for a look and state. sizeHint and paintEvent
 * measure the text as the same runs, so "+" signs can take their own font without the widths
 * disagreeing. Painting lays down ground, inner highlight and shade, border, centred icon and
 * text, and last the focus ring at full opacity. Primary buttons get their shadow from a
 * ShadowCaster.
 */
#include "theme/theme_button.h"

#include "theme/button_look.h"
#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/shadow_caster.h"
#include "theme/shadow_effect.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qf::theme {

namespace {

// The text in runs: "+" signs apart from the words when the look sets them in their own face.
struct Run {
    QString text;
    bool plus;
};

// With a separate plus font each "+" becomes a run of its own and other characters share runs: "+
// NEW" gives "+" and " NEW", "++A" gives "+", "+" and "A".
QList<Run> runsOf(const QString &text, const ButtonSkin &skin) {
    if (skin.plusFont == skin.font) return {{text, false}};
    QList<Run> runs;
    for (const QChar c : text) {
        const bool plus = c == u'+';
        if (runs.isEmpty() || runs.last().plus != plus || plus) runs.append({QString(), plus});
        runs.last().text += c;
    }
    return runs;
}

double runsWidth(const QList<Run> &runs, const ButtonSkin &skin) {
    double width = 0;
    // Each run is measured in its own font, the same way the paint loop advances, so the hint
    // matches the drawn width.
    for (const Run &run : runs) width += lineSize(run.plus ? skin.plusFont : skin.font, run.text).width();
    return width;
}

// Disabled outranks pressed, and pressed outranks hover.
ButtonState stateOf(const QPushButton &button) {
    if (!button.isEnabled()) return ButtonState::Disabled;
    if (button.isDown()) return ButtonState::Pressed;
    return button.underMouse() ? ButtonState::Hover : ButtonState::Normal;
}

const Shadow &primaryShadow() {
    static const Shadow shadow{{{0, 1}, 2, hexColor(u"#0006")}};
    return shadow;
}

} // namespace

ThemeButton::ThemeButton(ButtonLook look, const QString &text, QWidget *parent)
    : ThemeButton(look, ButtonSize::Regular, text, parent) {}

ThemeButton::ThemeButton(ButtonLook look, ButtonSize size, const QString &text, QWidget *parent)
    : QPushButton(text, parent), m_look(look), m_size(size) {
    // Hover events make the widget repaint on entering and leaving, so the hover colours appear.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Primary buttons sit in shadowed boxes, so their own shadow cannot be a second effect.
    if (look == ButtonLook::Primary) new ShadowCaster(this, primaryShadow(), controlRadius);
}

QSize ThemeButton::sizeHint() const {
    const ButtonSkin skin = buttonSkin(m_look, m_size);
    double width = runsWidth(runsOf(text(), skin), skin);
    double height = skin.lineHeight;
    if (!icon().isNull()) {
        // The icon gap is counted only when text follows the icon.
        width += iconSize().width() + (text().isEmpty() ? 0 : skin.iconGap);
        height = std::max(height, double(iconSize().height()));
    }
    const QMarginsF edge = skin.padding + QMarginsF(skin.border, skin.border, skin.border, skin.border);
    return ceilSize({width + edge.left() + edge.right(), height + edge.top() + edge.bottom()});
}

// With the fixed size policy, layouts never squeeze the button below its natural size.
QSize ThemeButton::minimumSizeHint() const { return sizeHint(); }

void ThemeButton::paintEvent(QPaintEvent *) {
    const ButtonSkin skin = buttonSkin(m_look, m_size);
    const ButtonColors colors = buttonColors(m_look, stateOf(*this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(colors.opacity);

    const QRectF box = rect();
    const QPainterPath face = roundedBox(box, controlRadius);
    // A fully transparent ground is skipped rather than filled.
    if (colors.ground.alpha() > 0) painter.fillPath(face, colors.ground);
    const QRectF inside = box.adjusted(skin.border, skin.border, -skin.border, -skin.border);
    if (colors.edges) {
        painter.save();
        // Clipped to the inner rounded box, its radius shrunk by the border and kept at zero or
        // above, so the 1 px top highlight and 2 px bottom shade follow the corners.
        painter.setClipPath(roundedBox(inside, std::max(0.0, controlRadius - skin.border)));
        painter.fillRect(QRectF(inside.left(), inside.top(), inside.width(), 1), hexColor(u"#ffffff1f"));
        painter.fillRect(QRectF(inside.left(), inside.bottom() - 2, inside.width(), 2), hexColor(u"#00000040"));
        painter.restore();
    }
    if (colors.border.isValid()) {
        // A border takes room; an outline (no border) lies just inside the edge. Both are 1 px lines.
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the 1 px pen on whole pixels, so the line stays sharp.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), controlRadius, controlRadius);
    }

    // Content centred in the box, moved down a little while pressed.
    const QList<Run> runs = runsOf(text(), skin);
    const bool hasIcon = !icon().isNull();
    const double contentWidth = runsWidth(runs, skin) +
                                (hasIcon ? iconSize().width() + (text().isEmpty() ? 0 : skin.iconGap) : 0);
    double x = inside.left() + (inside.width() - contentWidth) / 2;
    // Centre of the padded area, shifted by sink so the content moves while pressed.
    const double centreY = inside.top() + skin.padding.top() +
                           (inside.height() - skin.padding.top() - skin.padding.bottom()) / 2 + colors.sink;
    if (hasIcon) {
        const QRectF iconBox(QPointF(x, centreY - iconSize().height() / 2.0), QSizeF(iconSize()));
        // toAlignedRect snaps the icon to whole pixels; disabled buttons use the icon's disabled
        // mode.
        icon().paint(&painter, iconBox.toAlignedRect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += iconSize().width() + skin.iconGap;
    }
    const QFontMetricsF metrics(skin.font);
    // The baseline comes from the main font alone, so plus runs sit on the same line as the words.
    const double baseline = centreY + (metrics.ascent() - metrics.descent()) / 2;
    for (const Run &run : runs) {
        const QFont &font = run.plus ? skin.plusFont : skin.font;
        painter.setFont(font);
        painter.setPen(run.plus ? colors.plus : colors.text);
        painter.drawText(QPointF(x, baseline), run.text);
        x += lineSize(font, run.text).width();
    }

    if (showsFocusRing(*this)) {
        // The ring is drawn fully opaque even on a faded button.
        painter.setOpacity(1);
        paintFocusRing(painter, box, controlRadius);
    }
}

} // namespace qf::theme
