/*
 * Paints the paper panels behind the cover and the contents, and builds the contents list as a
 * two-column grid. Numbers stand right-aligned in the indent column and titles stretch in the
 * second. Chapters with sheets become ContentsLink widgets that emit chapterChosen with the
 * chapter's id on a click or a key. Empty chapters are faded plain labels, and parts span both
 * columns in bold between spacer rows.
 */
#include "book/bound/bound_contents.h"

#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/plain_label.h"
#include "theme/shadow_effect.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace qf {

using namespace theme;

namespace {

// Labels and links alike get a fixed height of 1.5 times this size, so every row of the grid is
// the same height.
constexpr double listFontPx = rem(0.92);
constexpr double listIndent = rem(1.25);

// The shadow is built once on first use and shared by every panel.
const Shadow &panelShadow() {
    static const Shadow shadow{{{0, 8}, 24, hexColor(u"#00000033")}};
    return shadow;
}

QFont listFont(QFont::Weight weight = QFont::Normal) { return faceFont(Face::Interface, listFontPx, weight); }

// A line of the list: its own text at the list's line height of 1.5.
QLabel *listLabel(const QString &text, QFont::Weight weight, QColor colour) {
    QLabel *label = plainLabel(text, listFont(weight), colour);
    label->setFixedHeight(int(listFontPx * 1.5));
    return label;
}

// A chapter's line: ink, underlined under the pointer, taken by a click or by Enter.
class ContentsLink : public QLabel {
public:
    // m_follow is the action run when the link is taken by pointer or keyboard.
    ContentsLink(const QString &title, std::function<void()> follow) : m_follow(std::move(follow)) {
        setText(title);
        setTextFormat(Qt::PlainText);
        setFont(listFont());
        setFixedHeight(int(listFontPx * 1.5));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(title);
        setAccessibleDescription(QStringLiteral("Link"));
    }

protected:
    void enterEvent(QEnterEvent *) override { underline(true); }
    void leaveEvent(QEvent *) override { underline(false); }
    // The link follows only if the button is released inside it, so pressing and then dragging off
    // does nothing.
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (rect().contains(event->position().toPoint())) m_follow();
    }
    // Return, Enter and Space follow the link. Any other key goes to QLabel.
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            m_follow();
        else
            QLabel::keyPressEvent(event);
    }
    // The focus ring is drawn over the label, hugging the title: its width is the text's advance
    // plus 6 pixels, but never wider than the widget.
    void paintEvent(QPaintEvent *event) override {
        QLabel::paintEvent(event);
        if (!showsFocusRing(*this)) return;
        QPainter painter(this);
        const int words = fontMetrics().horizontalAdvance(text());
        paintFocusRing(painter, QRectF(0, 0, std::min(width(), words + 6), height()), controlRadius);
    }

private:
    // The underline is shown by toggling the font's underline flag and setting the font again.
    void underline(bool on) {
        QFont shown = font();
        shown.setUnderline(on);
        setFont(shown);
    }

    std::function<void()> m_follow;
};

} // namespace

PaperPanel::PaperPanel(QWidget *parent) : QWidget(parent) {
    setPalette(paperPalette());
    // The shadow effect is parented to the panel, so it is destroyed with it.
    setGraphicsEffect(new ShadowEffect(panelShadow(), paperRadius, this));
}

// The whole surface is repainted on every paint event, whatever area the event names.
void PaperPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintPaperSurface(painter, rect());
}

BoundContents::BoundContents(const QList<ReadingEntry> &sequence, QWidget *parent) : PaperPanel(parent) {
    setAccessibleName(QStringLiteral("Contents"));
    auto *column = new QVBoxLayout(this);
    const int padding = int(rem(1.25));
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    column->addWidget(plainLabel(QStringLiteral("Contents"), faceFont(Face::Display, rem(1.05), QFont::DemiBold),
                                 color(Token::Ink)));
    column->addSpacing(int(rem(0.75)));

    // Numbers stand in the indent, before the chapter's title; a part's line begins where they do.
    auto *list = new QGridLayout;
    list->setContentsMargins(0, 0, 0, 0);
    list->setHorizontalSpacing(int(rem(0.35)));
    list->setVerticalSpacing(0);
    // The number column's minimum is the indent less the horizontal spacing, so number plus
    // spacing together take up listIndent.
    list->setColumnMinimumWidth(0, int(listIndent - rem(0.35)));
    list->setColumnStretch(1, 1);
    QColor faded = color(Token::Ink);
    faded.setAlphaF(0.45);
    // number grows for every entry, parts included. For a part followed by two chapters, the
    // chapters read "2." and "3.".
    int number = 0;
    int row = 0;
    for (const ReadingEntry &entry : sequence) {
        ++number;
        const QString &title = entry.item.title;
        if (entry.isPart) {
            // A part takes three grid rows: a 0.5 rem spacer, its bold title spanning both
            // columns, and a 0.25 rem spacer.
            list->setRowMinimumHeight(row++, int(rem(0.5)));
            list->addWidget(listLabel(title, QFont::DemiBold, color(Token::Ink)), row++, 0, 1, 2);
            list->setRowMinimumHeight(row++, int(rem(0.25)));
            continue;
        }
        QLabel *marker = listLabel(QStringLiteral("%1.").arg(number), QFont::Normal, entry.empty ? faded : color(Token::Ink));
        marker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list->addWidget(marker, row, 0);
        // The cast gives both branches of the conditional one type.
        QWidget *line = entry.empty ? static_cast<QWidget *>(listLabel(title, QFont::Normal, faded))
                                    : new ContentsLink(title, [this, id = entry.item.id] { emit chapterChosen(id); });
        list->addWidget(line, row++, 1);
    }
    column->addLayout(list);
}

} // namespace qf
