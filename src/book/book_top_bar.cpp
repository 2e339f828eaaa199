/*
 * Builds the bar over the book screen: brand lockup and back link in a fixed left column, the
 * title field and crumbs in the middle, and action buttons on the right. showPlace is called on
 * each drawing; it replaces the stored callbacks and updates the texts in the same widgets. Button
 * signals read m_callbacks when they fire, so a click reaches whichever callbacks were stored
 * last.
 */
#include "book/book_top_bar.h"

#include "theme/plain_label.h"

#include "theme/back_link.h"
#include "theme/brand_image.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/theme_button.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qf {

using namespace theme;

namespace {

// Sizes in pixels.
constexpr int leftColumnWidth = 280, leftPadding = 24, lockupHeight = 46, lockupGap = 6;
constexpr int titleAreaPadding = 32, titleItemGap = 18, rightPadding = 28, actionGap = 12;
constexpr int separatorRoom = 8;
constexpr int titleMaxWidth = 320;

QLabel *crumbLabel(const QString &text, Token ink) { return plainLabel(text, faceFont(Face::Interface, 14), color(ink)); }

} // namespace

// The crumbs: "· Heading · hint", the hint cut with an ellipsis when room runs short.
class BookCrumbs : public QWidget {
public:
    BookCrumbs() {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(separatorRoom);
        row->addWidget(crumbLabel(QStringLiteral("·"), Token::OnDeskFaint));
        m_heading = crumbLabel(QString(), Token::OnDeskMuted);
        row->addWidget(m_heading);
        row->addWidget(crumbLabel(QStringLiteral("·"), Token::OnDeskFaint));
        m_hint = crumbLabel(QString(), Token::OnDeskMuted);
        m_hint->setMinimumWidth(0);
        // An ignored horizontal policy with zero minimum width lets the hint shrink to nothing
        // instead of widening the bar. Stretch 1 gives it the leftover room.
        m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(m_hint, 1);
    }

    void setSpace(const BookSpace &space) {
        m_heading->setText(placeHeading(space));
        m_fullHint = space.hint;
        // The label keeps only the cut text, so the full hint is kept apart and re-elided here and
        // on every resize.
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        elide();
    }

private:
    void elide() { m_hint->setText(m_hint->fontMetrics().elidedText(m_fullHint, Qt::ElideRight, m_hint->width())); }

    QLabel *m_heading;
    QLabel *m_hint;
    QString m_fullHint;
};


QString shownBookTitle(const QString &title, const QString &sparkText) {
    if (!title.isEmpty()) return title;
    // For example, an untitled book with a 100-character spark shows the spark's first 40
    // characters.
    if (!sparkText.isEmpty()) return sparkText.left(40);
    return QStringLiteral("Untitled");
}

BookTitleField::BookTitleField(const QString &text, QWidget *parent) : ElidingLineEdit(text, parent) {
    setFrame(false);
    setFont(faceFont(Face::Display, 30));
    setAccessibleName(QStringLiteral("Manuscript title"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, color(Token::OnDesk));
    setPalette(palette);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumWidth(int(rem(4)));
    setMaximumWidth(titleMaxWidth);
    setCursorPosition(0);
    // Asking for new geometry on each change makes the layout query sizeHint again, so the field
    // grows or shrinks with its text.
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
}

QSize BookTitleField::sizeHint() const {
    // The text's width plus 8 px, clamped between the minimum and the 320 px maximum. A 500 px
    // title asks for 320.
    const int textWidth = int(std::ceil(lineSize(font(), text()).width())) + 8;
    return {std::clamp(textWidth, minimumWidth(), maximumWidth()), ElidingLineEdit::sizeHint().height()};
}

void BookTitleField::paintEvent(QPaintEvent *event) {
    ElidingLineEdit::paintEvent(event);
    // The one-pixel brass line along the bottom edge is drawn only while the field has focus.
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), color(Token::Brass));
}

BookTopBar::BookTopBar(QWidget *parent) : QWidget(parent) {
    setFixedHeight(barHeight);

    auto *row = new QHBoxLayout(this);
    // The one-pixel bottom margin keeps child widgets off the hairline that paintEvent draws.
    row->setContentsMargins(0, 0, rightPadding, 1);
    row->setSpacing(0);

    auto *leftColumn = new QWidget;
    leftColumn->setFixedWidth(leftColumnWidth);
    auto *left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(leftPadding, 0, 0, 0);
    left->setSpacing(lockupGap);
    // The stretches above and below centre the lockup and back link vertically in the column.
    left->addStretch();
    left->addWidget(new BrandImageView(BrandImage::HorizontalDark, lockupHeight), 0, Qt::AlignLeft);
    auto *back = new BackLink(QStringLiteral("Library"));
    left->addWidget(back, 0, Qt::AlignLeft);
    left->addStretch();
    row->addWidget(leftColumn);

    auto *titleArea = new QHBoxLayout;
    titleArea->setContentsMargins(titleAreaPadding, 0, 0, 0);
    titleArea->setSpacing(titleItemGap);
    m_title = new BookTitleField(QString());
    titleArea->addWidget(m_title, 0, Qt::AlignVCenter);
    m_crumbs = new BookCrumbs;
    titleArea->addWidget(m_crumbs, 1, Qt::AlignVCenter);
    row->addLayout(titleArea, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(actionGap);
    auto *deskSettings = new ThemeButton(ButtonLook::Text, QStringLiteral("Desk settings"));
    m_deskSettings = deskSettings;
    actions->addWidget(deskSettings);
    auto *type = new ThemeButton(ButtonLook::Primary, QStringLiteral("To the typewriter"));
    actions->addWidget(type);
    row->addLayout(actions);

    // The callbacks of the latest drawing, whichever that is.
    connect(back, &QAbstractButton::clicked, this, [this] { fire(m_callbacks.onBack); });
    connect(type, &QPushButton::clicked, this, [this] { fire(m_callbacks.onType); });
    connect(deskSettings, &QPushButton::clicked, this, [this] { fire(m_callbacks.onDeskSettings); });
    // The title is handed on once editing finishes, not on every keystroke.
    connect(m_title, &QLineEdit::editingFinished, this, [this] { fire(m_callbacks.onTitleChange, m_title->text()); });
}

void BookTopBar::showPlace(const QString &title, const BookSpace &space, const BookCallbacks &callbacks) {
    m_callbacks = callbacks;
    // A title being typed is the writer's; it reaches the book when the field is left.
    if (!m_title->hasFocus() && m_title->text() != title) {
        // The text is replaced only when it differs. The cursor goes back to 0, so the start of a
        // long title is what shows.
        m_title->setText(title);
        m_title->setCursorPosition(0);
    }
    m_crumbs->setSpace(space);
    // Desk settings appears only on the desk space.
    m_deskSettings->setVisible(space.key == spaceDesk);
}

void BookTopBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), color(Token::Hair));
}

} // namespace qf
