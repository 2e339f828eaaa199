/*
 * Builds the continue card: a fresh paper sheet below a top margin, with a painted paper clip laid
 * over the sheet's top edge as a separate child. The sheet's grid has the kicker across both
 * columns, then the title and a single-line meta. An optional date stamp spans those two rows on
 * the right, and the button sits on the last row. Clicking the button emits toTypewriter with the
 * card's book id.
 */
#include "app/library/continue_card_view.h"

#include "app/library/corner_path.h"
#include "theme/elided_label.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/plain_label.h"
#include "theme/shadow.h"
#include "theme/stamp.h"
#include "theme/theme_button.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

namespace {

// Clip geometry in pixels. The clip sits at y 0 in the card while the sheet starts clipOverTop
// lower, so its 48-pixel wire reaches 14 pixels above the sheet and covers the sheet's top edge
// below that; clipLeft is its distance from the card's left.
constexpr int clipWidth = 18, clipHeight = 48, clipLeft = 28, clipOverTop = 14;

// The paper clip that holds the card: a bent wire seen from above.
class PaperClip : public QWidget {
public:
    explicit PaperClip(QWidget *parent) : QWidget(parent) {
        // Mouse events pass through the clip to the sheet beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The six spare pixels on each axis leave room around the wire for its offset shadow.
        setFixedSize(clipWidth + 6, clipHeight + 6);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        static const Shadow shadow{{{2, 2}, 0, hexColor(u"#0003")}};
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The wire's outline has large radii at the top and small ones at the bottom, inset by one
        // pixel within the widget.
        const QPainterPath wire = roundedCorners(QRectF(1, 1, clipWidth - 2, clipHeight - 2), 12, 12, 2, 2);
        // The outline is turned into a 2-pixel-wide stroke shape, so the shadow and the fill
        // follow the wire and not the area it encloses.
        const QPainterPath stroke = QPainterPathStroker(QPen(Qt::black, 2)).createStroke(wire);
        paintShadow(painter, stroke, shadow);
        painter.fillPath(stroke, color(Token::Rule));
    }
};

} // namespace

ContinueCardView::ContinueCardView(const ContinueCard &card, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("library-continue-wrap"));
    setMaximumWidth(640);
    auto *wrap = new QVBoxLayout(this);
    wrap->setContentsMargins(0, clipOverTop, 0, 0);

    auto *sheet = new PaperSurface(PaperTone::Fresh);
    sheet->setAccessibleName(QStringLiteral("Continue typing"));
    wrap->addWidget(sheet);
    auto *grid = new QGridLayout(sheet);
    grid->setContentsMargins(qRound(rem(1.5)), qRound(rem(1.25)), qRound(rem(1.5)), qRound(rem(1.1)));
    grid->setHorizontalSpacing(qRound(rem(0.35)));
    grid->setVerticalSpacing(qRound(rem(0.35)));
    grid->setColumnStretch(0, 1);

    QFont kickerFont = faceFont(Face::Label, 11, QFont::Bold, 0.16);
    kickerFont.setCapitalization(QFont::AllUppercase);
    QLabel *kicker = wrappedLabel(QStringLiteral("Continue typing"), kickerFont, color(Token::InkMuted));
    // The clip reaches down over the card's top: the kicker starts just right of it instead of under it.
    kicker->setContentsMargins(clipLeft + clipWidth + qRound(rem(0.5)) - grid->contentsMargins().left(), 0, 0, 0);
    grid->addWidget(kicker, 0, 0, 1, 2);
    grid->addWidget(wrappedLabel(card.title, faceFont(Face::Display, 23), color(Token::Ink)), 1, 0);
    // One line whatever the preview holds (blank lines, line breaks), cut at the card's width: the card
    // keeps its height.
    auto *meta = new ElidedLabel(card.meta);
    meta->setFont(faceFont(Face::Interface, 13));
    QPalette muted = meta->palette();
    muted.setColor(QPalette::WindowText, mutedColor(Ground::Paper));
    meta->setPalette(muted);
    meta->setObjectName(QStringLiteral("continue-meta"));
    grid->addWidget(meta, 2, 0);
    // A zero openedAt gets no stamp, and column 0's stretch then gives the title and meta the
    // width.
    if (card.openedAt != 0)
        grid->addWidget(new Stamp(stampDateText(card.openedAt), {StampInk::Violet, StampSize::Small}), 1, 1, 2, 1,
                        Qt::AlignRight | Qt::AlignVCenter);
    auto *type = new ThemeButton(ButtonLook::Primary, QStringLiteral("To the typewriter"));
    grid->addWidget(type, 3, 0, 1, 2, Qt::AlignLeft);
    // The row is kept half a rem taller than the button, and the button is aligned to the row's
    // bottom, so the extra space falls above it.
    grid->setRowMinimumHeight(3, type->sizeHint().height() + qRound(rem(0.5)));
    grid->setAlignment(type, Qt::AlignLeft | Qt::AlignBottom);

    // The clip is parented to the card rather than the sheet or a layout, so it is placed by hand
    // and can reach above the sheet. raise keeps it over the sheet, which was created earlier.
    auto *clip = new PaperClip(this);
    clip->move(clipLeft, 0);
    clip->raise();

    // The id is copied into the lambda, so the signal does not depend on the card record outliving
    // the view.
    connect(type, &QPushButton::clicked, this, [this, id = card.bookId] { emit toTypewriter(id); });
}

} // namespace qf
