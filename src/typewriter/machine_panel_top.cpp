/*
 * Builds the top panel. The way out sits at the left, then a stretch, then the word counter, the
 * status tape and the Esc note, all in one row layout. The title line is not in that layout.
 * placeTitle positions it by hand in the room left between the way out and the widgets at the
 * right. It runs again whenever one of those widgets moves or resizes, which an event filter
 * reports, and whenever the panel itself resizes. VisitTitleLine paints the book's name and its
 * location on one shared baseline, cut to fit by shownTexts.
 */
#include "typewriter/machine_panel_top.h"

#include "theme/back_link.h"
#include "theme/faces.h"
#include "theme/key_cap.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/tape_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qf {

using theme::Face;
using theme::Token;

namespace {

constexpr int sidePadding = 28;
constexpr int rightGap = 16;
constexpr double titleGap = 12;
constexpr double statusTilt = -1.5;
constexpr double statusShare = 0.25; // of the panel's width, at most

const theme::Shadow &topShadow() {
    static const theme::Shadow shadow{{{0, 8}, 24, theme::hexColor(u"#00000040")}};
    return shadow;
}

QFont bookNameFont() { return theme::faceFont(Face::Display, 21); }
QFont locationFont() { return theme::faceFont(Face::Interface, 14); }

QLabel *desktopLabel(const QString &text, double pixelSize, Token ink, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(theme::faceFont(Face::Interface, pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme::color(ink));
    label->setPalette(palette);
    return label;
}

} // namespace

VisitTitleLine::VisitTitleLine(QWidget *parent) : QWidget(parent) {
    // The title line is painted over the panel and lets pointer input pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VisitTitleLine::setTexts(const QString &bookName, const QString &location) {
    m_bookName = bookName;
    m_location = location;
    // Both texts are joined into the accessible name, because the widget paints its text itself
    // and has no child labels to carry it.
    setAccessibleName(bookName + u' ' + location);
    // The size hint depends on the texts, so the layout system is told that it changed.
    updateGeometry();
    update();
}

QPair<QString, QString> VisitTitleLine::shownTexts(int width) const {
    const QFontMetricsF nameMetrics(bookNameFont()), placeMetrics(locationFont());
    // An empty location needs no gap; otherwise the place asks for the gap plus its full advance.
    const double placeWidth = m_location.isEmpty() ? 0 : titleGap + placeMetrics.horizontalAdvance(m_location);
    // At a width of 400, a place that needs 250 gives max(200, 150) = 200, so the name is never
    // cut below half the width.
    const double nameRoom = std::max(width / 2.0, width - placeWidth);
    const QString name = nameMetrics.elidedText(m_bookName, Qt::ElideRight, nameRoom);
    // The place's room is measured from the name as actually cut, so a short name leaves its spare
    // width to the place. With no room left, the place is dropped.
    const double placeRoom = width - nameMetrics.horizontalAdvance(name) - titleGap;
    const QString place = placeRoom > 0 ? placeMetrics.elidedText(m_location, Qt::ElideRight, placeRoom) : QString();
    return {name, place};
}

QSize VisitTitleLine::sizeHint() const {
    const QSizeF name = theme::lineSize(bookNameFont(), m_bookName);
    const QSizeF place = theme::lineSize(locationFont(), m_location);
    return theme::ceilSize({name.width() + titleGap + place.width(), std::max(name.height(), place.height())});
}

void VisitTitleLine::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QFontMetricsF nameMetrics(bookNameFont()), placeMetrics(locationFont());
    const double ascent = std::max(nameMetrics.ascent(), placeMetrics.ascent());
    const double descent = std::max(nameMetrics.descent(), placeMetrics.descent());
    // The combined ascent and descent of both fonts are centred vertically. With height 54, ascent
    // 20 and descent 6, the baseline is (54 − 26) / 2 + 20 = 34.
    const double baseline = (height() - ascent - descent) / 2 + ascent;
    const auto [name, place] = shownTexts(width());
    painter.setFont(bookNameFont());
    painter.setPen(theme::color(Token::OnDesk));
    painter.drawText(QPointF(0, baseline), name);
    if (place.isEmpty()) return;
    painter.setFont(locationFont());
    painter.setPen(theme::color(Token::OnDeskMuted));
    painter.drawText(QPointF(nameMetrics.horizontalAdvance(name) + titleGap, baseline), place);
}

EscNote::EscNote(QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new theme::KeyCap(QStringLiteral("Esc"), this));
    row->addWidget(desktopLabel(QStringLiteral("panel"), 12, Token::OnDeskFaint, this));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TopPanel::TopPanel(QWidget *parent)
    : FadingPanel(Edge::Top, topShadow(), parent),
      m_wayOut(new theme::BackLink(QStringLiteral("Set manuscript aside"), this)), m_title(new VisitTitleLine(this)),
      m_wordCounter(desktopLabel({}, 13, Token::OnDeskMuted, this)), m_status(new theme::TapeLabel({}, this)),
      m_escNote(new EscNote(this)) {
    setAccessibleName(QStringLiteral("typewriter panel"));
    // Clicks and Tab do not put the keyboard on the way out; offerWayOut calls setFocus on it
    // directly.
    m_wayOut->setFocusPolicy(Qt::NoFocus);
    m_status->setLook({.pixelSize = 12});
    m_status->setTilt(statusTilt);
    m_status->hide();
    m_wordCounter->setTextFormat(Qt::RichText);
    // The counter is filled before the first count arrives, so it already has its size when the
    // layout first runs.
    setWordCount(0);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(sidePadding, 0, sidePadding, 0);
    row->setSpacing(rightGap);
    row->addWidget(m_wayOut);
    row->addStretch(1);
    row->addWidget(m_wordCounter);
    row->addWidget(m_status);
    row->addWidget(m_escNote);
    connect(m_wayOut, &QAbstractButton::clicked, this, &TopPanel::leaveRequested);
    // The title is placed by hand, so it must be placed again whenever any of these four widgets
    // moves or changes size.
    for (QWidget *beside : {static_cast<QWidget *>(m_wayOut), static_cast<QWidget *>(m_wordCounter),
                            static_cast<QWidget *>(m_status), static_cast<QWidget *>(m_escNote)})
        beside->installEventFilter(this);
}

void TopPanel::setTitle(const QString &bookName, const QString &location) {
    m_title->setTexts(bookName, location);
    placeTitle();
}

void TopPanel::setWordCount(int words) {
    m_words = words;
    m_wordCounter->setText(QStringLiteral("<b>%1</b> words this session").arg(words));
}

void TopPanel::setStatus(const QString &text) {
    m_status->setText(text);
    // Empty text hides the tape, and placeTitle then hands its room back to the title.
    m_status->setVisible(!text.isEmpty());
}

void TopPanel::clearStatus() {
    m_status->setText({});
    m_status->hide();
}

QString TopPanel::status() const { return m_status->text(); }

bool TopPanel::statusShown() const { return !m_status->isHidden(); }

void TopPanel::offerWayOut() { m_wayOut->setFocus(Qt::ShortcutFocusReason); }

bool TopPanel::holdsKeyboard() const { return m_wayOut->hasFocus(); }

// A hidden panel gives the keyboard back to the machine.
void TopPanel::shownChanged() {
    // Focus goes back to the parent only when the way out holds it, so hiding never takes the
    // keyboard from another widget. This runs as soon as the hide begins.
    if (!isShown() && holdsKeyboard() && parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
}

// The texts beside the title moved or changed size (a status written, a count grown, the panel shown).
bool TopPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) placeTitle();
    // The base result is returned, so the watched widgets still receive their move and resize
    // events.
    return FadingPanel::eventFilter(watched, event);
}

void TopPanel::resizeEvent(QResizeEvent *event) {
    // A long status gives way in a narrow window, so the book's name keeps some room.
    m_status->setMaximumStripWidth(width() * statusShare);
    FadingPanel::resizeEvent(event);
    placeTitle();
}

// Centred on the screen, at most half its width, in the room between the way out and the texts at the
// right; where that room does not reach the middle, centred in the room instead.
void TopPanel::placeTitle() {
    // The room starts just past the way out's right edge, plus the gap.
    int left = m_wayOut->geometry().right() + 1 + rightGap, right = width();
    for (const QWidget *beside : {static_cast<QWidget *>(m_wordCounter), static_cast<QWidget *>(m_status),
                                  static_cast<QWidget *>(m_escNote)})
        if (!beside->isHidden()) right = std::min(right, beside->geometry().left() - rightGap);
    const int room = std::max(0, right - left);
    // The width is the smallest of the title's wish, half the panel and the room. A crowded panel,
    // where the room is clamped to 0, gives the title no width.
    const int titleWidth = std::min({m_title->sizeHint().width(), width() / 2, room});
    int x = (width() - titleWidth) / 2;
    // With width 1000, room 200 to 600 and title 400, the centred x of 300 would end at 700, past
    // the room, so x becomes 200 + (400 − 400) / 2 = 200.
    if (x < left || x + titleWidth > right) x = left + (room - titleWidth) / 2;
    m_title->setGeometry(x, 0, titleWidth, height());
}

} // namespace qf
