#pragma once

#include "book/objects/sheet_view.h"

#include <QList>
#include <QPointF>
#include <QPointer>

namespace qf {

// An object of a desk grabbed by the pointer: it follows once the pointer has travelled past the
// threshold, never left of or above the desk, and marks the sheet it would be glued onto.
class ObjectDrag {
public:
    // Pointer travel below which a press is no drag, along either axis.
    static constexpr int threshold = 5;

    ObjectDrag(TiltedObject *object, const QPointF &pressedAt);

    TiltedObject *object() const { return m_object; }
    bool isMoving() const { return m_moving; }
    SheetView *target() const { return m_target; }

    // Moves the object with the pointer, at a global position; false while within the threshold.
    bool follow(const QPointF &global);
    // Marks the object the grabbed one would be glued onto, dropping the earlier mark; none clears it.
    void markTarget(SheetView *target);
    // Lets the object go: the grab cursor back and the mark gone.
    void end();

private:
    QPointer<TiltedObject> m_object;
    QPointF m_pressedAt; // global
    QPointF m_startedAt; // the object's drawing corner
    bool m_moving = false;
    QPointer<SheetView> m_target;
};

// The sheet among `candidates` that the object would be glued onto where it lies now, if any.
SheetView *glueTargetFor(const TiltedObject *object, const QList<SheetView *> &candidates);

} // namespace qf
