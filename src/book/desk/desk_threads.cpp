/*
 * Draws the desk's threads as cubic curves on a transparent overlay, with shadow, body and dashed
 * highlight, and the brass dots at the objects' edges. It keeps its own copy of the items, with an
 * id-to-index map, and lays each link into a `Thread` holding its curve, a flattened polyline, a
 * bounding box and a repaint region. `linkAt` and `portAt` do hit-testing for the desk, because
 * the overlay itself takes no mouse events. A thread being drawn lives in `m_rubber` between
 * `startRubber`, `moveRubber` and `endRubber`. While `setMovingItem` names an object, the threads
 * not touching it are cached in a pixmap, and every change that alters them calls `forgetStill`.
 */
#include "book/desk/desk_threads.h"

#include "model/desk/desk_geometry.h"
#include "theme/palette.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace qf {

using theme::hexColor;

namespace {

// A hit counts within half this band of the polyline, so 9 px on each side.
constexpr double pickingBand = 18;
constexpr double dotSize = 12;
constexpr double dotOutside = 1;   // the dot's centre lies this far outside the edge
// Dot scale factors for the source and target ends of a thread being drawn.
constexpr double sourceScale = 1.35;
constexpr double targetScale = 1.25;
constexpr double markRing = 3;
constexpr int fadeMs = 120;
// The shadow falls 2 px right and 4 px down.
constexpr QPointF shadowShift(2, 4);
// The widest stroke and the shadow's shift, around a curve's own box.
constexpr double strokeRoom = 4;

// Round caps and joins keep curve ends and the polyline's bends from looking cut.
QPen roundPen(const QColor &color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Dashes given in px, as the pen wants them in widths.
QPen dashedPen(const QColor &color, double width, double dash, double gap) {
    QPen pen = roundPen(color, width);
    // For dash 8, gap 5 and width 2.8 the pattern becomes about 2.86 and 1.79 widths.
    pen.setDashPattern({dash / width, gap / width});
    return pen;
}

QPainterPath curvePath(const ThreadCurve &curve) {
    QPainterPath path(curve.start);
    path.cubicTo(curve.startControl, curve.endControl, curve.end);
    return path;
}

// Projects `p` onto the segment and clamps the projection to its ends; p=(5,5), a=(0,0), b=(10,0)
// gives t=0.5, d=(0,5), result 25. A zero-length segment measures to `a`.
double squaredDistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b) {
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

QPointF dotCentre(const DeskItem &item, Side side) { return portPoint(item, side) + dotOutside * sideDirection(side); }

// A brass dot, lit from the upper left; a marked one is larger and ringed.
void paintDot(QPainter &painter, const QPointF &centre, double scale, const QColor &ring) {
    // A radius of 6 px at scale 1, or 8.1 px at the source scale.
    const double radius = dotSize / 2 * scale;
    // A default, invalid colour means no ring.
    if (ring.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        painter.drawEllipse(centre, radius + markRing, radius + markRing);
    }
    const QRectF box(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    // The highlight sits 35% across and 30% down the box, and the gradient reaches the
    // bottom-right corner.
    const QPointF light = box.topLeft() + QPointF(0.35 * box.width(), 0.30 * box.height());
    QRadialGradient brass(light, QLineF(light, box.bottomRight()).length());
    brass.setColorAt(0, hexColor(u"#d9b774"));
    brass.setColorAt(0.55, hexColor(u"#b8914f"));
    brass.setColorAt(1, hexColor(u"#7d6233"));
    painter.setBrush(brass);
    painter.setPen(QPen(hexColor(u"#5a4630"), 1));
    // Inset by half a pixel so the 1 px outline stays inside the box.
    painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

DeskThreads::DeskThreads(const QList<DeskItem> &items, const QList<DeskLink> &links, QWidget *parent)
    : QWidget(parent), m_items(items) {
    // Clicks pass through to what lies below; the desk asks `linkAt` and `portAt` instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    // With a duplicate id the later index replaces the earlier one.
    for (qsizetype i = 0; i < items.size(); ++i) m_itemIndex.insert(items[i].id, i);
    // Each stored link is first normalized against the items.
    for (const DeskLink &link : links) addLink(normalizeLink(link, items));
}

const DeskItem *DeskThreads::item(const QString &id) const {
    // An unknown id maps to -1 and so to null.
    const qsizetype index = m_itemIndex.value(id, -1);
    return index < 0 ? nullptr : &m_items[index];
}

void DeskThreads::lay(Thread &thread) const {
    const DeskItem *from = item(thread.link.fromId);
    const DeskItem *to = item(thread.link.toId);
    const std::optional<Side> fromSide = sideFromKey(thread.link.fromSide);
    const std::optional<Side> toSide = sideFromKey(thread.link.toSide);
    // Everything is cleared first, so a thread left undrawn keeps no stale geometry.
    thread.curve.reset();
    thread.line.clear();
    thread.bounds = {};
    thread.area = {};
    // A thread whose object is gone stays stored, undrawn.
    if (!from || !to || !fromSide || !toSide) return;
    thread.curve = curvePath(threadPath(portPoint(*from, *fromSide), *fromSide, portPoint(*to, *toSide), *toSide));
    // The first flattened polygon serves both hit-testing and the repaint region.
    thread.line = thread.curve->toSubpathPolygons().value(0);
    const QRectF box = thread.curve->controlPointRect();
    // Grown by the stroke room on every side, plus the shadow to the right and below: box
    // (0,0,100,50) becomes x -4..106, y -4..58.
    thread.bounds = box.adjusted(-strokeRoom, -strokeRoom, strokeRoom + shadowShift.x(), strokeRoom + shadowShift.y());
    // A long thread crosses much of the desk: repainting its box would repaint everything under it.
    for (qsizetype i = 1; i < thread.line.size(); ++i)
        thread.area += QRectF(thread.line[i - 1], thread.line[i])
                           .normalized()
                           .adjusted(-strokeRoom, -strokeRoom, strokeRoom + shadowShift.x(), strokeRoom + shadowShift.y())
                           .toAlignedRect();
}

std::optional<QString> DeskThreads::linkAt(const QPointF &point) const {
    const double reach = pickingBand / 2;
    // Backwards, so the thread appended last and painted on top is picked first.
    for (auto thread = m_threads.crbegin(); thread != m_threads.crend(); ++thread) {
        // The grown box rejects far threads before any segment is measured.
        if (!thread->curve || !thread->bounds.adjusted(-reach, -reach, reach, reach).contains(point)) continue;
        for (qsizetype i = 1; i < thread->line.size(); ++i)
            if (squaredDistanceToSegment(point, thread->line[i - 1], thread->line[i]) <= reach * reach)
                return thread->link.id;
    }
    return std::nullopt;
}

std::optional<Side> DeskThreads::portAt(const QString &itemId, const QPointF &point) const {
    const DeskItem *object = item(itemId);
    if (!object) return std::nullopt;
    for (Side side : {Side::N, Side::E, Side::S, Side::W}) {
        const QPointF d = point - dotCentre(*object, side);
        // dotSize²/4 is 36, a 6 px radius at base scale, even when the dot is drawn larger.
        if (QPointF::dotProduct(d, d) <= dotSize * dotSize / 4) return side;
    }
    return std::nullopt;
}

void DeskThreads::select(const std::optional<QString> &linkId) {
    // Selecting the same link again repaints nothing.
    if (m_selected == linkId) return;
    // Only the old and new selected threads are repainted.
    for (const Thread &thread : m_threads)
        if (thread.link.id == m_selected || thread.link.id == linkId) update(thread.area);
    m_selected = linkId;
    // The cached image holds the old selection's colours.
    forgetStill();
}

void DeskThreads::addLink(const DeskLink &link) {
    m_links.append(link);
    Thread thread{link, {}, {}, {}};
    // Laid before the repaint so the new area is known.
    lay(thread);
    forgetStill();
    update(thread.area);
    m_threads.append(std::move(thread));
}

void DeskThreads::removeLink(const QString &linkId) {
    // Removing the selected link also clears the selection.
    if (m_selected == linkId) m_selected.reset();
    forgetStill();
    m_links.removeIf([&](const DeskLink &link) { return link.id == linkId; });
    m_threads.removeIf([&](const Thread &thread) {
        if (thread.link.id != linkId) return false;
        // The area is repainted inside the predicate, before the thread is dropped.
        update(thread.area);
        return true;
    });
}

void DeskThreads::itemMoved(const QString &itemId) {
    // The moving object's own threads are painted live, so its moves keep the cache; any other
    // object's move drops it.
    if (itemId != m_movingItem) forgetStill();
    QRegion changed;
    for (Thread &thread : m_threads) {
        if (thread.link.fromId != itemId && thread.link.toId != itemId) continue;
        // Both the old and the new region are repainted.
        changed += thread.area;
        lay(thread);
        changed += thread.area;
    }
    // Dots are repainted when they are showing or fading, or while a thread is drawn and all dots
    // show.
    if (m_portOpacity.contains(itemId) || isLinking()) changed += portsArea(itemId).toAlignedRect();
    update(changed);
}

void DeskThreads::setMovingItem(const std::optional<QString> &itemId) {
    m_movingItem = itemId;
    forgetStill();
}

bool DeskThreads::isMoving(const Thread &thread) const {
    return m_movingItem && (thread.link.fromId == *m_movingItem || thread.link.toId == *m_movingItem);
}

void DeskThreads::forgetStill() {
    m_still = QPixmap();
    m_stillArea = {};
}

void DeskThreads::keepStill(const QRect &visible) {
    // The pixmap is sized in device pixels and holds only the threads that stay still, for the
    // visible rectangle.
    const qreal ratio = devicePixelRatioF();
    m_still = QPixmap(visible.size() * ratio);
    m_still.setDevicePixelRatio(ratio);
    m_still.fill(Qt::transparent);
    m_stillArea = visible;
    QPainter painter(&m_still);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-visible.topLeft());
    paintThreads(painter, QRegion(visible), false);
}

QRectF DeskThreads::portsArea(const QString &itemId) const {
    const DeskItem *object = item(itemId);
    if (!object) return {};
    // Room for the largest dot with its ring around the box.
    const double reach = dotOutside + dotSize / 2 * sourceScale + markRing + 1;
    return deskItemBox(*object).adjusted(-reach, -reach, reach, reach);
}

void DeskThreads::showPorts(const QString &itemId, bool shown) {
    // A reference into the map, so the new animation replaces the old one; stopping the old one
    // keeps two fades from fighting.
    QPointer<QVariantAnimation> &fade = m_fades[itemId];
    if (fade) fade->stop();
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(fadeMs);
    // Starting from the current opacity lets a reversed fade go on from where it stood.
    animation->setStartValue(m_portOpacity.value(itemId, 0.0));
    animation->setEndValue(shown ? 1.0 : 0.0);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, itemId](const QVariant &value) { setPortOpacity(itemId, value.toDouble()); });
    fade = animation;
    // The animation deletes itself when stopped, and the `QPointer` in the map then reads null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DeskThreads::setPortOpacity(const QString &itemId, double opacity) {
    // An invisible item is dropped from the map, so `paintPorts` no longer visits it.
    if (opacity <= 0)
        m_portOpacity.remove(itemId);
    else
        m_portOpacity.insert(itemId, opacity);
    update(portsArea(itemId).toAlignedRect());
}

void DeskThreads::startRubber(const QString &sourceId, Side side) {
    // Drawing a thread clears any selection.
    select(std::nullopt);
    m_rubber = Rubber{sourceId, side, std::nullopt, {}};
    // Every object shows its dots while a thread is drawn.
    update();
}

void DeskThreads::moveRubber(const QPointF &pointer, const std::optional<LinkTarget> &target) {
    // Expects `startRubber` to have run: `m_rubber` is dereferenced unchecked.
    const DeskItem *source = item(m_rubber->sourceId);
    if (!source) return;
    const QRectF before = rubberArea();
    m_rubber->target = target;
    const DeskItem *to = target ? item(target->itemId) : nullptr;
    // The free end snaps to the target's port; without a target it follows the pointer and is
    // treated as a west side.
    const QPointF end = to ? portPoint(*to, target->side) : pointer;
    m_rubber->curve = curvePath(threadPath(portPoint(*source, m_rubber->side), m_rubber->side, end,
                                           to ? target->side : Side::W));
    update(QRegion(before.toAlignedRect()) + rubberArea().toAlignedRect());
}

QRectF DeskThreads::rubberArea() const {
    if (!m_rubber) return {};
    QRectF area = m_rubber->curve.controlPointRect().adjusted(-strokeRoom, -strokeRoom, strokeRoom, strokeRoom);
    // Includes the target's dots so its enlarged dot is repainted and later cleared.
    if (m_rubber->target) area |= portsArea(m_rubber->target->itemId);
    return area;
}

void DeskThreads::endRubber() {
    m_rubber.reset();
    update();
}

void DeskThreads::paintPorts(QPainter &painter, const QRectF &area) const {
    const auto paintOf = [&](const DeskItem &object, double opacity) {
        // Objects whose dot area misses the paint rectangle are skipped.
        if (!portsArea(object.id).intersects(area)) return;
        painter.setOpacity(opacity);
        for (Side side : {Side::N, Side::E, Side::S, Side::W}) {
            const bool source = m_rubber && m_rubber->sourceId == object.id && m_rubber->side == side;
            const bool target = m_rubber && m_rubber->target && m_rubber->target->itemId == object.id &&
                                m_rubber->target->side == side;
            if (source)
                paintDot(painter, dotCentre(object, side), sourceScale, hexColor(u"#d9b77473"));
            else if (target)
                paintDot(painter, dotCentre(object, side), targetScale, hexColor(u"#d9b7748c"));
            else
                paintDot(painter, dotCentre(object, side), 1, {});
        }
    };
    // While a thread is drawn every object's dots show fully; otherwise only the fading or shown
    // ones, at their opacity.
    if (m_rubber) {
        for (const DeskItem &object : m_items) paintOf(object, 1);
    } else {
        for (auto shown = m_portOpacity.cbegin(); shown != m_portOpacity.cend(); ++shown)
            if (const DeskItem *object = item(shown.key())) paintOf(*object, shown.value());
    }
    painter.setOpacity(1);
}

void DeskThreads::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = event->rect();
    paintPorts(painter, area);
    // While an object moves the threads that stay are blitted from their image, kept for what is visible.
    const QRect visible = visibleRegion().boundingRect();
    // The cache is used only when the whole paint rectangle is visible; it is rebuilt when its
    // area does not cover the rectangle.
    if (m_movingItem && visible.contains(event->rect())) {
        if (!m_stillArea.contains(event->rect())) keepStill(visible);
        // Source coordinates are scaled to device pixels: at ratio 2, rect (110,60) 20×10 over a
        // cache at (100,50) reads from (20,20), 40×20.
        painter.drawPixmap(event->rect(), m_still,
                           QRectF(QPointF(event->rect().topLeft() - m_stillArea.topLeft()) * m_still.devicePixelRatio(),
                                  QSizeF(event->rect().size()) * m_still.devicePixelRatio()));
        paintThreads(painter, event->region(), true);
    } else {
        // Without the cache, the still threads go first and the moving ones on top.
        paintThreads(painter, event->region(), false);
        paintThreads(painter, event->region(), true);
    }
    // The thread being drawn lies over all others.
    if (m_rubber && !m_rubber->curve.isEmpty()) {
        painter.setPen(dashedPen(hexColor(u"#ef6a52"), 2.8, 8, 5));
        painter.drawPath(m_rubber->curve);
    }
}

// The threads of the moving object, or all the others.
void DeskThreads::paintThreads(QPainter &painter, const QRegion &region, bool moving) const {
    painter.setBrush(Qt::NoBrush);
    const QRectF area = region.boundingRect();
    for (const Thread &thread : m_threads) {
        // The box is a quick test, and the per-segment region the exact one.
        if (!thread.curve || isMoving(thread) != moving || !thread.bounds.intersects(area) ||
            !thread.area.intersects(region))
            continue;
        const bool selected = thread.link.id == m_selected;
        // Shadow first, then the body, then the dashed highlight at 0.95 opacity.
        painter.setPen(roundPen(hexColor(u"#00000080"), 3.4));
        painter.drawPath(thread.curve->translated(shadowShift));
        // The selected thread is wider and lighter.
        painter.setPen(selected ? roundPen(hexColor(u"#ef6a52"), 3.4) : roundPen(hexColor(u"#c44a38"), 2.8));
        painter.drawPath(*thread.curve);
        painter.setOpacity(0.95);
        painter.setPen(dashedPen(hexColor(u"#e8a090"), 1.15, 2.4, 3.2));
        painter.drawPath(*thread.curve);
        painter.setOpacity(1);
    }
}

} // namespace qf
