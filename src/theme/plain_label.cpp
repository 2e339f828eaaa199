#include "theme/plain_label.h"

#include <QPainter>

#include <QLabel>

namespace qf {

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

QLabel *wrappedLabel(const QString &text, const QFont &font, const QColor &colour) {
    QLabel *label = plainLabel(text, font, colour);
    label->setWordWrap(true);
    return label;
}

namespace {

// Paints its own line: a filled background would open a second painter on the shared pixmap of a
// shadowed box around it, which fails.
class RuleLine : public QWidget {
public:
    explicit RuleLine(const QColor &colour) : m_colour(colour) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

} // namespace

QWidget *ruleLine(const QColor &colour) { return new RuleLine(colour); }

} // namespace qf
