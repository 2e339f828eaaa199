/*
 * Paints the index card look with QPainter, shared by the IndexCard widget and the loose note
 * cards of the desk. The ruling, the header and the text places all derive from IndexCard's
 * constants, so painted note text and the widget's labels set by setOnRule sit on the same rules.
 */
#include "book/objects/index_card.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/shadow.h"
#include "theme/shadow_effect.h"
#include "theme/textures.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qf {

using namespace theme;

namespace {

constexpr double headerLineHeight = 44, headerTextSize = 12.5;
constexpr double redRuleTop = 40, redRuleThickness = 2, redRuleOpacity = 0.75;
constexpr double ruleClearance = 2; // between a line's baseline and its rule

QColor ruledLineColor() { return hexColor(u"#8ca0aa73"); }

// The y of the baseline of the card's line `index` (from 0): just above its rule, as handwriting sits.
double ruledBaseline(const QRectF &card, int index) {
    return card.top() + IndexCard::headerHeight + IndexCard::lineStep * (index + 1) - 1 - ruleClearance;
}

} // namespace

void paintIndexCard(QPainter &painter, const QRectF &card, const QString &heading, const QColor &headingInk,
                    const QColor &ground) {
    painter.save();
    const QPainterPath shape = roundedBox(card, paperRadius);
    painter.setClipPath(shape);
    // An invalid ground falls back to the theme's card colour.
    painter.fillPath(shape, ground.isValid() ? ground : color(Token::Card));
    fillWithTexture(painter, shape, Texture::Grain, card.topLeft());
    // The first rule lies at top + 63, then one every 22 px down to the card's bottom, all clipped
    // to the rounded shape.
    for (double y = card.top() + IndexCard::headerHeight + IndexCard::lineStep - 1; y < card.bottom();
         y += IndexCard::lineStep)
        painter.fillRect(QRectF(card.left(), y, card.width(), 1), ruledLineColor());
    QColor red = color(Token::CardHead);
    red.setAlphaF(redRuleOpacity);
    painter.fillRect(QRectF(card.left(), card.top() + redRuleTop, card.width(), redRuleThickness), red);
    painter.setFont(faceFont(Face::Paper, headerTextSize));
    painter.setPen(headingInk.isValid() ? headingInk : color(Token::InkSheet));
    const QRectF strip(card.left() + IndexCard::sidePadding, card.top(), card.width() - 2 * IndexCard::sidePadding,
                       headerLineHeight);
    // Intersecting keeps the rounded clip and also confines the single-line heading to the header
    // strip.
    painter.setClipRect(strip, Qt::IntersectClip);
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, heading);
    painter.restore();
}

void paintNoteCard(QPainter &painter, const QRectF &card, const QString &text, const QColor &ground) {
    paintShadow(painter, roundedBox(card, paperRadius), looseObjectShadow());
    paintIndexCard(painter, card, QStringLiteral("Note…"), hexColor(u"#3a322866"), ground);
    const QRectF body = card.adjusted(IndexCard::sidePadding, IndexCard::headerHeight, -IndexCard::sidePadding,
                                      -IndexCard::sidePadding / 2);
    QString lines = text;
    // Breaks become line separators, so one paragraph holds all the text and every line steps onto
    // the next rule.
    lines.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(lines, faceFont(Face::Paper, IndexCard::noteTextSize));
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (int index = 0;; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(body.width());
        line.setPosition({0, ruledBaseline(card, index) - body.top() - line.ascent()});
        // Laying out stops at the first line that starts below the body; the clip below cuts one
        // that only partly fits.
        if (line.y() > body.height()) break;
    }
    layout.endLayout();
    painter.save();
    painter.setClipRect(body);
    painter.setPen(color(Token::InkSheet));
    layout.draw(&painter, body.topLeft());
    painter.restore();
}

IndexCard::IndexCard(const QString &heading, QWidget *parent) : QWidget(parent), m_heading(heading) {
    setAccessibleName(heading);
    setPalette(paperPalette());
    setGraphicsEffect(new ShadowEffect(sheetShadow(), paperRadius, this));
    m_body = new QVBoxLayout(this);
    // The bottom margin of one line step keeps the body's last line clear of the card's edge.
    m_body->setContentsMargins(sidePadding, headerHeight, sidePadding, lineStep);
    m_body->setSpacing(0);
}

void IndexCard::setOnRule(QLabel *line) {
    line->setFixedHeight(lineStep);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Label height 22 and ascent 12 give a top margin of 22 - 1 - 2 - 12 = 7, putting the baseline
    // 2 px above the rule that ends the label; a large font clamps the margin to 0.
    const int top = int(std::lround(lineStep - 1 - ruleClearance - QFontMetricsF(line->font()).ascent()));
    line->setContentsMargins(0, std::max(0, top), 0, 0);
}

void IndexCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Default ink and ground: the theme's sheet ink and card colour.
    paintIndexCard(painter, rect(), m_heading);
}

} // namespace qf
