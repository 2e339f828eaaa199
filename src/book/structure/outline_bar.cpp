/*
 * Draws the pieces of an outline row's bar. OutlineBar lays out an OutlineChevron, an OutlineTitle
 * that takes the spare width, and an OutlineGrip, and emits clicked on a left release inside it.
 * The tree connects the pieces' signals. The title edits the name in place and emits committed
 * only for a changed title, while the grip emits pressed with a global position to start a drag.
 */
#include "book/structure/outline_bar.h"

#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/motion.h"
#include "theme/palette.h"
#include "theme/shadow_effect.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace qf {

using namespace theme;

namespace {

constexpr double chevronSize = rem(1.25), chevronArm = rem(0.45);
constexpr double openAngle = 45, closedAngle = -45; // pointing down, pointing right
constexpr double gripWidth = rem(1.1), gripHeight = rem(1.35);
constexpr double barRadius = 1;
constexpr int tabWidth = 18;

QColor partGround() { return hexColor(u"#d6bd86"); }
QColor chapterGround() { return hexColor(u"#f5efdf"); }
QColor tapeTab() { return hexColor(u"#e2d3ae"); }

} // namespace

OutlineChevron::OutlineChevron(bool open, bool turning, QWidget *parent)
    : QAbstractButton(parent), m_open(open), m_angle(open ? openAngle : closedAngle) {
    setAccessibleName(QStringLiteral("Expand"));
    setCheckable(false);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(int(chevronSize), int(chevronSize));
    // Only a chevron drawn right after a toggle animates; the others stay at their final angle.
    if (!turning) return;
    m_turn.setDuration(turnMs);
    m_turn.setStartValue(open ? closedAngle : openAngle);
    m_turn.setEndValue(m_angle);
    m_turn.setEasingCurve(standardEase());
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        update();
    });
    // The end value was already taken from m_angle; m_angle now goes back to the other way, so the
    // chevron draws from there until the animation turns it.
    m_angle = open ? closedAngle : openAngle;
    m_turn.start();
}

void OutlineChevron::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    // A right angle whose corner points the way the row opens.
    painter.rotate(m_angle);
    painter.setPen(QPen(hexColor(u"#4a433c"), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const double half = chevronArm / 2;
    // Unrotated, the corner at (half, half) points down and right; turning by +45 makes it point
    // down and by −45 makes it point right.
    painter.drawPolyline(QPolygonF({QPointF(half, -half), QPointF(half, half), QPointF(-half, half)}));
    if (showsFocusRing(*this)) {
        painter.resetTransform();
        paintFocusRing(painter, rect(), controlRadius);
    }
}

OutlineGrip::OutlineGrip(QWidget *parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Drag"));
    setToolTip(QStringLiteral("Drag"));
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(int(gripWidth), int(gripHeight));
}

void OutlineGrip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool hovered = underMouse();
    if (hovered) painter.fillRect(rect(), hexColor(u"#0000000f"));
    painter.setOpacity(hovered ? 0.9 : 0.55);
    const QColor groove = hexColor(u"#00000038");
    // Two 2-pixel grooves, the first at width / 2 − 3 and the second 4 pixels further, each
    // spanning the middle 60% of the height.
    const double left = width() / 2.0 - 3;
    const double top = height() * 0.2;
    painter.fillRect(QRectF(left, top, 2, height() * 0.6), groove);
    painter.fillRect(QRectF(left + 4, top, 2, height() * 0.6), groove);
    if (showsFocusRing(*this)) {
        painter.setOpacity(1);
        paintFocusRing(painter, rect(), controlRadius);
    }
}

void OutlineGrip::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    emit pressed(event->globalPosition().toPoint());
}

void OutlineGrip::enterEvent(QEnterEvent *) { update(); }
void OutlineGrip::leaveEvent(QEvent *) { update(); }

OutlineTitle::OutlineTitle(const QString &title, const QString &fallback, bool rowFocused, QWidget *parent)
    : QLineEdit(title, parent), m_title(title), m_fallback(fallback), m_rowFocused(rowFocused) {
    setFrame(false);
    setFont(faceFont(Face::Paper, rem(0.95)));
    QPalette ink = palette();
    ink.setColor(QPalette::Text, hexColor(u"#3a3228"));
    ink.setColor(QPalette::Base, Qt::transparent);
    setPalette(ink);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setCursorPosition(0);
}

QString OutlineTitle::settledTitle() const {
    const QString typed = text().trimmed();
    // For example, "  Act one " settles to "Act one"; a blank field falls back to the last title,
    // or to the fallback if the row had none.
    if (!typed.isEmpty()) return typed;
    return m_title.isEmpty() ? m_fallback : m_title;
}

void OutlineTitle::commit() {
    const QString title = settledTitle();
    // The field is tidied to the settled text even when nothing changed, so blank or padded typing
    // is put right before the equality check returns.
    setText(title);
    setCursorPosition(0);
    if (title == m_title) return;
    m_title = title;
    emit committed(title);
}

void OutlineTitle::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commit();
        // Clearing focus runs focusOutEvent, which commits again; the title now equals m_title, so
        // nothing is emitted twice.
        clearFocus();
        return;
    case Qt::Key_Escape:
        // Restored before focus leaves, so the commit run on focus out finds nothing changed.
        setText(m_title);
        clearFocus();
        return;
    default: break;
    }
    // Alt with an arrow moves the row: left to the outline.
    if (event->modifiers() & Qt::AltModifier) return event->ignore();
    QLineEdit::keyPressEvent(event);
}

void OutlineTitle::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    commit();
}

void OutlineTitle::mousePressEvent(QMouseEvent *event) {
    // While the row is not focused, a press only asks for the row's focus and does not place the
    // cursor.
    if (!m_rowFocused) {
        event->accept();
        emit focusRowAsked();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void OutlineTitle::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    if (!hasFocus() && !underMouse()) return;
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), hexColor(u"#b5473a"));
}

void OutlineTitle::enterEvent(QEnterEvent *event) {
    QLineEdit::enterEvent(event);
    update();
}

void OutlineTitle::leaveEvent(QEvent *event) {
    QLineEdit::leaveEvent(event);
    update();
}

OutlineBar::OutlineBar(Kind kind, const QString &title, Look look, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_focused(look.focused) {
    const bool part = kind == Kind::Part;
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(part ? QStringLiteral("Part") : QStringLiteral("Chapter"));
    setAccessibleDescription(title);
    if (look.selectable) setCursor(Qt::PointingHandCursor);
    setGraphicsEffect(new ShadowEffect(sheetShadow(), barRadius, this));
    if (part) setMinimumHeight(int(rem(2.5)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(rem(0.75)), int(rem(0.55)), int(rem(0.75)), int(rem(0.55)));
    row->setSpacing(int(rem(0.5)));
    m_chevron = new OutlineChevron(look.open, look.turning);
    m_title = new OutlineTitle(title, part ? QStringLiteral("Part") : QStringLiteral("Chapter"), look.focused);
    m_title->setAccessibleName(part ? QStringLiteral("Part title") : QStringLiteral("Chapter title"));
    m_grip = new OutlineGrip;
    row->addWidget(m_chevron);
    row->addWidget(m_title, 1);
    row->addWidget(m_grip);
}

void OutlineBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_kind == Kind::Part ? partGround() : chapterGround());
    painter.drawRoundedRect(QRectF(rect()), barRadius, barRadius);
    if (showsFocusRing(*this)) paintFocusRing(painter, rect(), barRadius);
}

// Accepting the press keeps it from passing to the parent, so the bar gets the matching release.
void OutlineBar::mousePressEvent(QMouseEvent *event) { event->accept(); }

void OutlineBar::mouseReleaseEvent(QMouseEvent *event) {
    // A left release outside the bar counts as no click, so dragging off the bar cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// The tape tab of a chapter bar is painted by the row around it, which has room at its left.
void paintChapterTab(QPainter &painter, const QRect &bar) {
    const double height = bar.height() * 0.7;
    QPainterPath tab;
    // The tab starts chapterTabReach pixels left of the bar and 6 below its top, and is tabWidth +
    // 2 = 20 wide, so 10 pixels stick out. Its height is 70% of the bar's; the bar paints over the
    // rest.
    tab.addRoundedRect(QRectF(bar.left() - chapterTabReach, bar.top() + 6, tabWidth + 2, height), 2, 2);
    painter.fillPath(tab, tapeTab());
}

} // namespace qf
