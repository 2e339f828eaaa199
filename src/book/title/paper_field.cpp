/*
 * Builds the paper-styled one-line field and the small faded labels that head field rows, and lays
 * a label, a field and an optional extra widget into one row of a three-column grid. PaperField
 * lets its base line edit paint first and then draws a dashed underline over it; each addFieldRow
 * call places its widgets on the row index the grid reports as its row count.
 */
#include "book/title/paper_field.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace qf {

using namespace theme;

namespace {
constexpr double labelOpacity = 0.75;
}

PaperField::PaperField(const QString &text, const QString &placeholder, QWidget *parent)
    : ElidingLineEdit(text, parent) {
    setFrame(false);
    setPlaceholderText(placeholder);
    setFont(faceFont(Face::Paper, 15));
    QPalette palette = paperPalette();
    // A transparent base lets the paper surface show through behind the text instead of the
    // palette's fill.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, color(Token::InkSheet));
    setPalette(palette);
    // With the cursor at 0, the line edit shows the start of a text that is wider than the field.
    setCursorPosition(0);
}

void PaperField::paintEvent(QPaintEvent *event) {
    ElidingLineEdit::paintEvent(event);
    QPainter painter(this);
    QPen dashed(color(Token::InkMuted), 1, Qt::DashLine);
    painter.setPen(dashed);
    // Half a pixel up puts the 1-pixel pen on the widget's last pixel row, not across its bottom
    // edge.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

QLabel *fieldRowLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(faceFont(Face::Paper, rem(0.8)));
    QPalette palette = paperPalette();
    QColor faded = color(Token::Ink);
    faded.setAlphaF(labelOpacity);
    palette.setColor(QPalette::WindowText, faded);
    label->setPalette(palette);
    return label;
}

void addFieldRow(QGridLayout &grid, const QString &label, QWidget *field, QWidget *extra) {
    const int row = grid.rowCount();
    grid.setColumnMinimumWidth(0, int(rem(5)));
    grid.addWidget(fieldRowLabel(label), row, 0, Qt::AlignVCenter);
    // Without an extra widget the field spans columns 1 and 2, so it ends at the same right edge
    // as a field that has one.
    if (extra) {
        grid.addWidget(field, row, 1);
        grid.addWidget(extra, row, 2);
    } else {
        grid.addWidget(field, row, 1, 1, 2);
    }
}

} // namespace qf
