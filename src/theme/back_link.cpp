/*
 * Draws a borderless back button: an arrow in the display face, then its text in the interface
 * face, both on one baseline. sizeHint and paintEvent measure with the same two font helpers and
 * the same gap, so the hinted width matches what is painted. The ink brightens under the pointer
 * or while pressed, and fades to 0.45 alpha when disabled.
 */
#include "theme/back_link.h"

#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace qf::theme {

namespace {

const QString arrow = QStringLiteral("←");
constexpr double arrowGap = 8, arrowRaise = 1;

QFont arrowFont() { return faceFont(Face::Display, 18); }
QFont wordsFont() { return faceFont(Face::Interface, 14, QFont::Normal, 0.01); }

} // namespace

BackLink::BackLink(const QString &text, QWidget *parent) : QAbstractButton(parent) {
    setText(text);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BackLink::sizeHint() const {
    // Width adds the arrow, the 8 px gap and the words; height takes the taller of the two lines.
    const QSizeF a = lineSize(arrowFont(), arrow), w = lineSize(wordsFont(), text());
    return ceilSize({a.width() + arrowGap + w.width(), std::max(a.height(), w.height())});
}

void BackLink::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = color(underMouse() || isDown() ? Token::OnDesk : Token::OnDeskMuted);
    if (!isEnabled()) ink.setAlphaF(0.45f);
    painter.setPen(ink);

    const QFontMetricsF arrowMetrics(arrowFont()), wordsMetrics(wordsFont());
    // Arrow and words share a baseline, centred in the height; the arrow sits 1 px higher.
    const double ascent = std::max(arrowMetrics.ascent(), wordsMetrics.ascent());
    const double descent = std::max(arrowMetrics.descent(), wordsMetrics.descent());
    // Example: height 24, ascent 15, descent 5: the 20 px line starts 2 px down, so the baseline
    // falls at 17.
    const double baseline = (height() - ascent - descent) / 2 + ascent;
    painter.setFont(arrowFont());
    painter.drawText(QPointF(0, baseline - arrowRaise), arrow);
    painter.setFont(wordsFont());
    painter.drawText(QPointF(arrowMetrics.horizontalAdvance(arrow) + arrowGap, baseline), text());
    if (showsFocusRing(*this)) paintFocusRing(painter, rect(), controlRadius);
}

} // namespace qf::theme
