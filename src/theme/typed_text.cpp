/*
 * Draws typed text in two passes, a faint offset copy and then the sheet ink on top. TypedLabel
 * asks for its full line, shrinks to an ellipsis at minimum and elides to its width when painted.
 */
#include "theme/typed_text.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qf::theme {

QFont typedFont(double pixelSize) { return faceFont(Face::Paper, pixelSize); }

void paintTypedText(QPainter &painter, const QRectF &box, int alignment, const QString &text, const QFont &font) {
    // Offsets scale with the font: at 15 px the bleed lies 0.3 px right and 0.375 px down. A font
    // sized in points reports −1 here.
    const double em = font.pixelSize();
    painter.save();
    painter.setFont(font);
    painter.setPen(hexColor(u"#2a26221f"));
    painter.drawText(box.translated(0.02 * em, 0.025 * em), alignment, text);
    painter.setPen(color(Token::InkSheet));
    painter.drawText(box, alignment, text);
    painter.restore();
}

TypedLabel::TypedLabel(const QString &text, double pixelSize, QWidget *parent)
    : TextWidget(text, parent), m_pixelSize(pixelSize) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TypedLabel::sizeHint() const {
    return ceilSize(lineSize(typedFont(m_pixelSize), text()));
}

QSize TypedLabel::minimumSizeHint() const {
    // One ellipsis is the least room, so the label can shrink until only "…" shows.
    return ceilSize(lineSize(typedFont(m_pixelSize), QStringLiteral("…")));
}

void TypedLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QFont font = typedFont(m_pixelSize);
    // Elided to the widget's current width, so a label given less than its hint still shows a
    // complete line ending in "…".
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, width());
    paintTypedText(painter, rect(), Qt::AlignLeft | Qt::AlignVCenter, shown, font);
}

} // namespace qf::theme
