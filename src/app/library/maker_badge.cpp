/*
 * Draws the maker's credit as a clickable button and links it to the maker's site. The artwork is
 * laid out in its own fixed units and scaled to the height the badge was built with. A
 * QVariantAnimation moves m_lift between 0 and 1 whenever hover or focus changes, and paintEvent
 * reads m_lift both to raise the opacity and to shift the drawing up. wireBadges hooks every badge
 * already under a widget to openMakerSite, which tries the shell's URL opener before falling back
 * to QDesktopServices.
 */
#include "app/library/maker_badge.h"

#include "shell/url_opener.h"
#include "theme/faces.h"
#include "theme/focus_ring.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVariantAnimation>

#include <cmath>

namespace qf {

using namespace theme;

namespace {

// The drawing's own units.
constexpr double artWidth = 219.6;
constexpr double artHeight = 64;
constexpr double line = 3;
constexpr int margin = MakerBadge::outlineRoom; // the focus outline is 4 px off and 1 px wide
constexpr double restingOpacity = 0.72;

// The disc with the monogram cut out of it.
QPainterPath monogramDisc() {
    QPainterPath disc;
    // The disc is centred in the 64-unit-high art with radius 22, leaving the rest of the height
    // clear.
    disc.addEllipse(QPointF(32, 32), 22, 22);
    QFont face = faceFont(Face::Display, 30, QFont::Bold);
    QPainterPath letter;
    letter.addText(0, 0, face, QStringLiteral("T"));
    const QRectF bounds = letter.boundingRect();
    // The glyph path is built at the origin, then moved so its bounding box centre sits on the
    // disc centre; subtracting it leaves the letter as a hole.
    letter.translate(QPointF(32, 32) - bounds.center());
    return disc.subtracted(letter);
}

void paintArt(QPainter &painter, const QColor &ink) {
    painter.setPen(QPen(ink, line));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width so the stroke stays inside artWidth by artHeight; a corner
    // radius of half the height makes the ends round.
    const QRectF pill(line / 2, line / 2, artWidth - line, artHeight - line);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setPen(Qt::NoPen);
    painter.fillPath(monogramDisc(), ink);
    painter.setPen(ink);
    painter.setFont(capitalsFont(Face::Label, 11, QFont::Bold, 0.18));
    painter.drawText(QPointF(66, 27), QStringLiteral("Crafted by"));
    painter.setFont(faceFont(Face::Display, 24));
    painter.drawText(QPointF(65, 50), QStringLiteral("Tallowmere"));
}

} // namespace

QString makerSiteAddress() {
    QString address = makerSiteUrl;
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

MakerBadge::MakerBadge(int height, Rest rest, QWidget *parent)
    : QAbstractButton(parent), m_height(height), m_rest(rest), m_motion(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("crafted-by"));
    setAccessibleName(QStringLiteral("Crafted by Tallowmere"));
    setToolTip(makerSiteAddress());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_motion->setDuration(200);
    // Each animation step copies its value into m_lift and repaints, so paintEvent always draws
    // the current lift.
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_lift = value.toDouble();
        update();
    });
}

QSize MakerBadge::sizeHint() const {
    // Width follows the art's aspect ratio, rounded up, plus the outline room on both sides. For
    // height 28: 28 * 219.6 / 64 = 96.075, ceil 97, plus 10 gives 107 by 38.
    return {int(std::ceil(m_height * artWidth / artHeight)) + 2 * margin, m_height + 2 * margin};
}

void MakerBadge::settle() {
    // Starting from the current m_lift, not from 0 or 1, lets a reversal mid-motion carry on
    // smoothly from where it is.
    const double target = underMouse() || hasFocus() ? 1 : 0;
    m_motion->stop();
    m_motion->setStartValue(m_lift);
    m_motion->setEndValue(target);
    m_motion->start();
}

void MakerBadge::enterEvent(QEnterEvent *event) {
    QAbstractButton::enterEvent(event);
    settle();
}

void MakerBadge::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    settle();
}

void MakerBadge::focusInEvent(QFocusEvent *event) {
    QAbstractButton::focusInEvent(event);
    settle();
}

void MakerBadge::focusOutEvent(QFocusEvent *event) {
    QAbstractButton::focusOutEvent(event);
    settle();
}

void MakerBadge::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const double rest = m_rest == Rest::Dimmed ? restingOpacity : 1;
    // Dimmed rests at 0.72 and reaches 1 at full lift; halfway it is 0.72 + 0.28 * 0.5 = 0.86.
    // Opaque stays at 1 throughout.
    painter.setOpacity(rest + (1 - rest) * m_lift);
    const double width = m_height * artWidth / artHeight;
    // The rise is applied before scaling, so at full lift the drawing moves up by exactly one
    // pixel.
    painter.translate(margin, margin - m_lift);
    if (showsFocusRing(*this)) {
        QPen dashes(ink, 1, Qt::DashLine);
        painter.setPen(dashes);
        // Drawn in pixels before the scale, 4.5 px outside the art so the 1 px pen falls on pixel
        // centres and stays within the 5 px margin.
        painter.drawRect(QRectF(-4.5, -4.5, width + 9, m_height + 9));
    }
    // Maps art units to pixels; at height 28 the factor is 28 / 64 = 0.4375.
    painter.scale(m_height / artHeight, m_height / artHeight);
    paintArt(painter, ink);
}

void openMakerSite() {
    const QString address = makerSiteAddress();
    SystemUrlOpener opener;
    if (!opener.open(address)) QDesktopServices::openUrl(QUrl(address));
}

void wireBadges(QWidget *area) {
    // Only badges present at the time of the call are wired. The badge serves as the context, so
    // the connection ends with it.
    for (MakerBadge *badge : area->findChildren<MakerBadge *>())
        QObject::connect(badge, &QAbstractButton::clicked, badge, &openMakerSite);
}

} // namespace qf
