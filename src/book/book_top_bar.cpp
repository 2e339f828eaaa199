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

constexpr int leftColumnWidth = 280, leftPadding = 24, lockupHeight = 46, lockupGap = 6;
constexpr int titleAreaPadding = 32, titleItemGap = 18, rightPadding = 28, actionGap = 12;
constexpr int separatorRoom = 8;
constexpr int titleMaxWidth = 320;

QLabel *crumbLabel(const QString &text, Token ink) { return plainLabel(text, faceFont(Face::Interface, 14), color(ink)); }

// The crumbs: "· Heading · hint", the hint cut with an ellipsis when room runs short.
class Crumbs : public QWidget {
public:
    explicit Crumbs(const BookSpace &space) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(separatorRoom);
        row->addWidget(crumbLabel(QStringLiteral("·"), Token::OnDeskFaint));
        row->addWidget(crumbLabel(placeHeading(space), Token::OnDeskMuted));
        row->addWidget(crumbLabel(QStringLiteral("·"), Token::OnDeskFaint));
        m_hint = crumbLabel(space.hint, Token::OnDeskMuted);
        m_hint->setMinimumWidth(0);
        m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_fullHint = space.hint;
        row->addWidget(m_hint, 1);
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        m_hint->setText(m_hint->fontMetrics().elidedText(m_fullHint, Qt::ElideRight, m_hint->width()));
    }

private:
    QLabel *m_hint;
    QString m_fullHint;
};

} // namespace

QString shownBookTitle(const QString &title, const QString &sparkText) {
    if (!title.isEmpty()) return title;
    if (!sparkText.isEmpty()) return sparkText.left(40);
    return QStringLiteral("Untitled");
}

BookTitleField::BookTitleField(const QString &text, QWidget *parent) : QLineEdit(text, parent) {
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
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
}

QSize BookTitleField::sizeHint() const {
    const int textWidth = int(std::ceil(lineSize(font(), text()).width())) + 8;
    return {std::clamp(textWidth, minimumWidth(), maximumWidth()), QLineEdit::sizeHint().height()};
}

void BookTitleField::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), color(Token::Brass));
}

BookTopBar::BookTopBar(const QString &title, const BookSpace &space, const BookCallbacks &callbacks, QWidget *parent)
    : QWidget(parent) {
    setFixedHeight(barHeight);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, rightPadding, 1);
    row->setSpacing(0);

    auto *leftColumn = new QWidget;
    leftColumn->setFixedWidth(leftColumnWidth);
    auto *left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(leftPadding, 0, 0, 0);
    left->setSpacing(lockupGap);
    left->addStretch();
    left->addWidget(new BrandImageView(BrandImage::HorizontalDark, lockupHeight), 0, Qt::AlignLeft);
    auto *back = new BackLink(QStringLiteral("Library"));
    left->addWidget(back, 0, Qt::AlignLeft);
    left->addStretch();
    row->addWidget(leftColumn);

    auto *titleArea = new QHBoxLayout;
    titleArea->setContentsMargins(titleAreaPadding, 0, 0, 0);
    titleArea->setSpacing(titleItemGap);
    auto *field = new BookTitleField(title);
    titleArea->addWidget(field, 0, Qt::AlignVCenter);
    titleArea->addWidget(new Crumbs(space), 1, Qt::AlignVCenter);
    row->addLayout(titleArea, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(actionGap);
    if (space.key == spaceDesk) {
        auto *settings = new ThemeButton(ButtonLook::Text, QStringLiteral("Desk settings"));
        connect(settings, &QPushButton::clicked, this, [callbacks] { fire(callbacks.onDeskSettings); });
        actions->addWidget(settings);
    }
    auto *type = new ThemeButton(ButtonLook::Primary, QStringLiteral("To the typewriter"));
    actions->addWidget(type);
    row->addLayout(actions);

    connect(back, &QAbstractButton::clicked, this, [callbacks] { fire(callbacks.onBack); });
    connect(type, &QPushButton::clicked, this, [callbacks] { fire(callbacks.onType); });
    connect(field, &QLineEdit::editingFinished, this,
            [callbacks, field] { fire(callbacks.onTitleChange, field->text()); });
}

void BookTopBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), color(Token::Hair));
}

} // namespace qf
