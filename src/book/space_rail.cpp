/*
 * Draws the rail of the book's spaces. SpaceRail builds one RailItem per entry of bookSpaces()
 * only once, with a GroupHeading before the first manuscript entry. After that, showPlace only
 * changes each item's label and active mark and swaps the stored callbacks. A click reads
 * m_callbacks when it happens, so it reaches whatever the latest showPlace gave. RailItem sizes
 * itself by height for width, measuring its wrapped hint so each entry gets room for every hint
 * line.
 */
#include "book/space_rail.h"

#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/shadow.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qf {

using namespace theme;

namespace {

constexpr double padTop = 11, padRight = 18, padBottom = 11, padLeft = 24, nestedPadLeft = 36;
constexpr double labelSize = 18, labelLine = 1.15, hintSize = 12.5, hintLine = 1.3, hintGap = 4;
constexpr double activeBarWidth = 4;
constexpr int railTopPadding = 22;
constexpr double headingPadTop = 26, headingPadSide = 24, headingPadBottom = 10, headingRuleGap = 8;

QFont labelFont() { return faceFont(Face::Display, labelSize); }
QFont hintFont() { return faceFont(Face::Interface, hintSize); }
QFont headingFont() { return capitalsFont(Face::Label, 12, QFont::Bold, 0.2); }

// The rail's ground: the desk darkened by a third.
QColor railGround() { return hexColor(u"#14110d59"); }

const Shadow &activeItemShadow() {
    static const Shadow shadow{{QPointF(0, 1), 3, hexColor(u"#00000059")}};
    return shadow;
}

// "MANUSCRIPT" followed on its line by a rule to the edge.
class GroupHeading : public QWidget {
public:
    explicit GroupHeading(const QString &text) : m_text(text) {
        setAccessibleName(text);
        const QSizeF line = lineSize(headingFont(), text);
        setFixedHeight(int(std::ceil(headingPadTop + line.height() + headingPadBottom)));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setFont(headingFont());
        painter.setPen(color(Token::OnDeskFaint));
        const QSizeF line = lineSize(headingFont(), m_text);
        const QRectF textBox(headingPadSide, headingPadTop, line.width(), line.height());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, m_text);
        // The rule starts a gap past the text and stops the same gap short of the right edge; a
        // width too narrow for both skips it.
        const double ruleLeft = textBox.right() + headingRuleGap;
        const double ruleRight = width() - headingRuleGap;
        if (ruleRight > ruleLeft)
            painter.fillRect(QRectF(ruleLeft, textBox.center().y(), ruleRight - ruleLeft, 1), color(Token::Hair));
    }

private:
    QString m_text;
};

} // namespace

RailItem::RailItem(const BookSpace &space, const QString &label, bool active, QWidget *parent)
    : QAbstractButton(parent), m_space(space) {
    setToolTip(space.hint);
    setAccessibleDescription(space.hint);
    mark(label, active);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void RailItem::mark(const QString &label, bool active) {
    // Nothing is set or repainted when neither label nor active state differs, so showPlace over
    // an unchanged place leaves items alone.
    if (label == text() && active == m_active) return;
    setText(label);
    setAccessibleName(label);
    m_active = active;
    update();
}

QRectF RailItem::hintBox(double width) const {
    const double left = m_space.inManuscript ? nestedPadLeft : padLeft;
    // The hint starts below one label line: 11 + 18 × 1.15 + 4 = 35.7 pixels from the top.
    const double top = padTop + labelSize * labelLine + hintGap;
    const double textWidth = std::max(1.0, width - left - padRight);
    const QFontMetricsF metrics(hintFont());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, m_space.hint);
    // The wrapped height over the font's line spacing gives the line count, at least one even for
    // an empty hint. The box height then uses the rail's own line height of 12.5 × 1.3 = 16.25 per
    // line.
    const int lines = std::max(1, int(std::round(bounds.height() / metrics.lineSpacing())));
    return {left, top, textWidth, lines * hintSize * hintLine};
}

// For example, a two-line hint gives 35.7 + 32.5 + 11 = 79.2, rounded up to 80.
int RailItem::heightForWidth(int width) const { return int(std::ceil(hintBox(width).bottom() + padBottom)); }

QSize RailItem::sizeHint() const { return {SpaceRail::railWidth, heightForWidth(SpaceRail::railWidth)}; }

void RailItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Only the active item gets the shadowed paper slip and the bar at its left edge; the others
    // draw their text straight on the rail's ground.
    if (m_active) {
        QPainterPath shape;
        shape.addRect(box);
        paintShadow(painter, shape, activeItemShadow());
        paintPaperSurface(painter, box);
        painter.fillRect(QRectF(0, 0, activeBarWidth, box.height()), color(Token::Ribbon));
    }
    const double left = m_space.inManuscript ? nestedPadLeft : padLeft;
    painter.setFont(labelFont());
    painter.setPen(color(m_active ? Token::Ink : Token::OnDesk));
    painter.drawText(QRectF(left, padTop, box.width() - left - padRight, labelSize * labelLine),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    painter.setFont(hintFont());
    painter.setPen(color(m_active ? Token::InkMuted : Token::OnDeskFaint));
    painter.drawText(hintBox(box.width()), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_space.hint);
    if (showsFocusRing(*this)) paintFocusRing(painter, box, 0);
}

SpaceRail::SpaceRail(QWidget *parent) : QWidget(parent) {
    setFixedWidth(railWidth);
    setAccessibleName(QStringLiteral("Spaces"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, railTopPadding, 1, 0);
    column->setSpacing(0);
    // The heading is added once, before the first manuscript space; a manuscript space that came
    // after a non-manuscript one would get no heading of its own.
    bool groupShown = false;
    for (const BookSpace &space : bookSpaces()) {
        if (space.inManuscript && !groupShown) {
            column->addWidget(new GroupHeading(QStringLiteral("Manuscript")));
            groupShown = true;
        }
        auto *item = new RailItem(space, railLabel(space, 0), false);
        // The callbacks of the latest drawing, whichever that is.
        connect(item, &QAbstractButton::clicked, this, [this, space] {
            // A space with no leaf reports its key; one with a leaf reports the leaf instead.
            if (space.leaf.isEmpty())
                fire(m_callbacks.onSpace, space.key);
            else
                fire(m_callbacks.onManuscriptLeaf, space.leaf);
        });
        column->addWidget(item);
        m_items.append(item);
    }
    column->addStretch();
}

void SpaceRail::showPlace(const QString &currentSpace, const QString &currentLeaf, int cutCount,
                          const BookCallbacks &callbacks) {
    m_callbacks = callbacks;
    for (RailItem *item : std::as_const(m_items)) {
        const BookSpace &space = item->space();
        // Active when the key matches and the item either has no leaf or has the current one; so
        // while a leaf is shown, a leafless item of the same space is active too.
        const bool active = space.key == currentSpace && (space.leaf.isEmpty() || space.leaf == currentLeaf);
        item->mark(railLabel(space, cutCount), active);
    }
}

void SpaceRail::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), railGround());
    // The hair line sits in the one-pixel column the layout's right margin leaves free.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), color(Token::Hair));
}

} // namespace qf
