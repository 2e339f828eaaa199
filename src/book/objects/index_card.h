#pragma once

#include <QWidget>

class QLabel;
class QPainter;
class QVBoxLayout;

namespace qf {

// The index card: card ground with grain, ruled lines under a header strip closed by a red rule.
void paintIndexCard(QPainter &painter, const QRectF &card, const QString &heading, const QColor &headingInk = {},
                    const QColor &ground = {});

// A note card lying loose: its shadow, the card on `ground` headed "Note…" in faded ink, and its
// text with its line breaks, each line written on a ruled line, clipped to the body.
void paintNoteCard(QPainter &painter, const QRectF &card, const QString &text, const QColor &ground = {});

// An index card with a heading; its body is laid out below the header strip.
class IndexCard : public QWidget {
    Q_OBJECT
public:
    explicit IndexCard(const QString &heading, QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_body; }
    // Makes a line of the body as tall as the space between two rules, its text sitting on the lower one.
    static void setOnRule(QLabel *line);

    static constexpr int headerHeight = 42;
    static constexpr int lineStep = 22;
    static constexpr int sidePadding = 16;
    static constexpr double noteTextSize = 13; // a note card's text

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_heading;
    QVBoxLayout *m_body;
};

} // namespace qf
