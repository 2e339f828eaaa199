/*
 * Drags a sheet view between the visible sheet strips of an outline tree, with gluing as a second
 * outcome. The constructor records the strip and index the view starts at, hides it, floats a
 * shadowed copy in the top window and inserts a faded placeholder. On each move, a pointer over
 * the drawing of another sheet in the starting strip marks that sheet as the glue target and
 * leaves the placeholder where it is. Otherwise sheetDropSpot picks a spot from the strips' drop
 * lists, and the placeholder moves only when the spot changes. Release fires the glue callback or
 * the move callback, or restores the view when nothing changed.
 */
#include "book/structure/sheet_drag.h"

#include "book/objects/sheet_view.h"
#include "book/structure/outline_tree.h"
#include "book/structure/row_drag.h"
#include "book/structure/sheet_strip.h"
#include "book/structure/strip_flow.h"
#include "theme/palette.h"
#include "theme/shadow.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qf {

using namespace theme;

namespace {

// Reach for a closed strip or one with no other sheet, so it can still catch the pointer though it
// has no items to measure.
constexpr int nearReach = 48;

// The copy that follows the pointer: the drawing lifted, with a deeper shadow under it.
QPixmap liftedSheet(SheetView &view) {
    const QPixmap shot = pictureOf(view);
    QPixmap image(shot.size());
    // The shot's pixel ratio is kept so the copy is drawn at the view's size.
    image.setDevicePixelRatio(shot.devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shifting by the view's position puts the drawing's box in the same coordinates as the shot,
    // so the shadow lines up with it.
    const QRectF drawing = view.drawnBox().translated(-view.pos());
    QPainterPath shape;
    shape.addRect(drawing);
    // The shadow is painted first, then the shot is painted over it at floatingOpacity.
    paintShadow(painter, shape, {{QPointF(4, 8), 18, hexColor(u"#00000059")}});
    painter.setOpacity(floatingOpacity);
    painter.drawPixmap(0, 0, shot);
    return image;
}

} // namespace

SheetDrag::SheetDrag(OutlineTree &tree, SheetView &view, QPoint globalPosition)
    : m_tree(tree), m_view(view), m_slides(tree) {
    // If the view is in no visible strip, m_startStrip stays null and glue is never offered.
    const QList<SheetStrip *> all = strips();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QList<SheetView *> views = all[i]->views();
        if (!views.contains(&view)) continue;
        m_startStrip = all[i];
        m_start = {i, views.indexOf(&view)};
    }
    m_spot = m_start;
    m_placeholder = new DragPlaceholder(pictureOf(view));

    QWidget *top = tree.window();
    m_grabOffset = view.mapFromGlobal(globalPosition);
    m_floating = new QLabel(top);
    m_floating->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_floating->setPixmap(liftedSheet(view));
    m_floating->adjustSize();
    // No margin is subtracted here: the lifted copy is the same size as the shot.
    m_floating->move(top->mapFromGlobal(globalPosition) - m_grabOffset);
    m_floating->show();
    m_floating->raise();

    view.hide();
    place(all, m_spot);
}

SheetDrag::~SheetDrag() {
    delete m_floating;
    delete m_placeholder;
}

QWidget *SheetDrag::placeholder() const { return m_placeholder; }

// Visible strips only, in findChildren order; a DropSpot's list indexes this list, so release
// looks it up again the same way.
QList<SheetStrip *> SheetDrag::strips() const {
    QList<SheetStrip *> found;
    for (SheetStrip *strip : m_tree.findChildren<SheetStrip *>())
        if (strip->isVisible()) found.append(strip);
    return found;
}

QList<SheetView *> SheetDrag::othersIn(const SheetStrip &strip) const {
    QList<SheetView *> others = strip.views();
    others.removeAll(&m_view);
    return others;
}

QList<DropList> SheetDrag::dropLists(const QList<SheetStrip *> &all) const {
    QList<DropList> lists;
    for (const SheetStrip *strip : all) {
        DropList list;
        // The band's resting corner and m_slides.offsetOf move each other sheet's drawing box into
        // the tree's coordinates, matching the pointer passed to sheetDropSpot.
        const QRect band = m_slides.restingBoxIn(strip->band(), &m_tree);
        const QPoint offset = band.topLeft();
        list.area = QRectF(band);
        const QList<SheetView *> others = othersIn(*strip);
        if (!strip->isOpen() || others.isEmpty()) list.reach = nearReach;
        for (const SheetView *other : others)
            list.items.append(other->drawnBox().translated(offset - m_slides.offsetOf(other)));
        lists.append(list);
    }
    return lists;
}

SheetView *SheetDrag::viewUnder(const SheetStrip &strip, QPoint globalPosition) const {
    // The first other sheet whose drawing the pointer hits wins; the dragged view is never a
    // candidate.
    for (SheetView *other : othersIn(strip))
        if (other->hitsDrawing(other->mapFromGlobal(QPointF(globalPosition)))) return other;
    return nullptr;
}

void SheetDrag::markTarget(SheetView *target) {
    // At most one sheet carries the glue flag: the old one is cleared before the new one is set.
    // Since m_target is a QPointer, a destroyed target reads as null.
    if (m_target == target) return;
    if (m_target) m_target->setGlueTarget(false);
    m_target = target;
    if (target) target->setGlueTarget(true);
}

QList<QWidget *> SheetDrag::slidingWidgets() const {
    // Every row and every sheet in the visible strips may shift when the placeholder moves.
    QList<QWidget *> widgets;
    for (OutlineRow *row : m_tree.rows()) widgets.append(row);
    for (SheetStrip *strip : strips())
        for (SheetView *view : strip->views()) widgets.append(view);
    return widgets;
}

void SheetDrag::place(const QList<SheetStrip *> &all, DropSpot spot) {
    m_spot = spot;
    m_slides.relayout(slidingWidgets(), [&] {
        QWidget *left = m_placeholder->parentWidget();
        if (left && left->layout()) left->layout()->removeWidget(m_placeholder);
        StripFlow *flow = all[spot.list]->flow();
        // A closed chapter takes the sheets at its end without showing where.
        if (!flow) {
            m_placeholder->hide();
            m_tree.relayout({left});
            return;
        }
        flow->insertWidget(positionAfter<SheetView>(*flow, spot.index, &m_view), m_placeholder);
        m_placeholder->show();
        m_tree.relayout({left, m_placeholder->parentWidget()});
    });
}

void SheetDrag::move(QPoint globalPosition) {
    m_lastPosition = globalPosition;
    if (m_floating) m_floating->move(m_floating->parentWidget()->mapFromGlobal(globalPosition) - m_grabOffset);
    // Over another sheet of the strip it came from, the sheet is glued there and the strip holds still.
    SheetView *target = m_startStrip ? viewUnder(*m_startStrip, globalPosition) : nullptr;
    markTarget(target);
    if (target) return;
    const QList<SheetStrip *> all = strips();
    const DropSpot spot = sheetDropSpot(dropLists(all), QPointF(m_tree.mapFromGlobal(globalPosition)), m_spot);
    if (spot != m_spot) place(all, spot);
}

// The drop does what the marks show: a sheet marked for glue, with the pointer not moved since, stays
// the target even where the sheets still sliding aside carry it from under the pointer.
void SheetDrag::release(QPoint globalPosition) {
    // With a target marked and the pointer still since, the final move is skipped, since sheets
    // still sliding could carry the target out from under the pointer.
    if (!m_target || globalPosition != m_lastPosition) move(globalPosition);
    const BookCallbacks &callbacks = m_tree.callbacks();
    if (m_target) {
        const QStringList targetIds = m_target->sheetIds();
        // The flag is cleared before firing, so it is not left on the sheet.
        markTarget(nullptr);
        fire(callbacks.onGlueSheets, m_view.sheetIds(), targetIds);
        return;
    }
    if (m_spot == m_start) {
        m_placeholder->hide();
        m_view.show();
        m_tree.update();
        return;
    }
    const SheetStrip &strip = *strips()[m_spot.list];
    const QList<SheetView *> others = othersIn(strip);
    // The drop goes before the first sheet id of whatever sits at the index: with others [S1, S2,
    // S3], index 1 places it before S2, and index 3 gives no id, meaning the chapter's end.
    const std::optional<QString> before =
        m_spot.index < others.size() ? std::optional(others[m_spot.index]->sheetIds().first()) : std::nullopt;
    fire(callbacks.onMoveSheetInStructure, m_view.sheetIds(), strip.chapterId(), before);
}

} // namespace qf
