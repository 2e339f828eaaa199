/*
 * Moves a grabbed desk object with the pointer and tracks which sheet it would be glued onto. A
 * caller makes an ObjectDrag at the press, calls follow on each pointer move, passes
 * glueTargetFor's answer to markTarget, and calls end on release. The object and the target are
 * both held through QPointer, so either may be deleted during the drag.
 */
#include "book/objects/object_drag.h"

#include "book/objects/sheet_view.h"
#include "book/objects/tilted_object.h"
#include "model/desk/stacks.h"

namespace qf {

ObjectDrag::ObjectDrag(TiltedObject *object, const QPointF &pressedAt)
    : m_object(object), m_pressedAt(pressedAt), m_startedAt(object->drawingPosition()) {}

bool ObjectDrag::follow(const QPointF &global) {
    if (!m_object) return false;
    const QPointF travel = global - m_pressedAt;
    if (!m_moving) {
        // A press becomes a drag once travel reaches the threshold on either axis: with threshold
        // 5, travel (4, -3) stays a press, while (5, 0) starts the drag.
        if (std::abs(travel.x()) < threshold && std::abs(travel.y()) < threshold) return false;
        m_moving = true;
        m_object->raise();
        m_object->setCursor(Qt::ClosedHandCursor);
    }
    // The corner is the start position plus the travel, not the pointer's own position, so the
    // pointer keeps the offset from the object that it had at the press.
    const QPointF corner = m_startedAt + travel;
    m_object->placeDrawingAt({std::max(0.0, corner.x()), std::max(0.0, corner.y())});
    return true;
}

void ObjectDrag::markTarget(SheetView *target) {
    // Marking the same sheet again does nothing, so a pointer move does not repaint the target.
    if (m_target == target) return;
    if (m_target) m_target->setGlueTarget(false);
    m_target = target;
    if (target) target->setGlueTarget(true);
}

void ObjectDrag::end() {
    if (m_object && m_moving) m_object->setCursor(Qt::OpenHandCursor);
    if (m_target) m_target->setGlueTarget(false);
}

SheetView *glueTargetFor(const TiltedObject *object, const QList<SheetView *> &candidates) {
    QList<QRectF> boxes;
    for (const SheetView *candidate : candidates) boxes.append(candidate->drawnBox());
    // The boxes are built in the order of `candidates`, so the chosen index picks the matching
    // sheet.
    const std::optional<qsizetype> best = bestStackTarget(object->drawnBox(), boxes);
    return best ? candidates[*best] : nullptr;
}

} // namespace qf
