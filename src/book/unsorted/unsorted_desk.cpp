/*
 * Lays the unsorted sheets on a SlotDesk and handles dragging them. The sheets are grouped into
 * stacks, each group becomes a SheetView at its own slot, and the typewriter sheet, if there is
 * one, takes the next slot. An event filter watches each group's mouse events. A left press on the
 * drawing starts an ObjectDrag, each move updates the glue target, and release either glues the
 * object onto the target or puts it back in its slot. The add button floats at the top-right
 * corner.
 */
#include "book/unsorted/unsorted_desk.h"

#include "book/objects/round_add_button.h"
#include "book/objects/sheet_previews.h"
#include "book/objects/sheet_view.h"
#include "book/unsorted/slot_desk.h"
#include "model/desk/desk_geometry.h"
#include "storage/cut_record.h"
#include "theme/metrics.h"

#include <QBoxLayout>
#include <QMouseEvent>

namespace qf {

using namespace theme;

namespace {
constexpr double addButtonInset = rem(0.75);
} // namespace

UnsortedDesk::UnsortedDesk(const QStringList &unsorted, const StackMap &stackMap, const BookCallbacks &callbacks,
                           const std::optional<QString> &inTypewriter, QWidget *parent)
    : QWidget(parent), m_callbacks(callbacks), m_desk(new SlotDesk(this)),
      m_previews(new SheetPreviews(callbacks.loadSheetTexts, this)) {
    setAccessibleName(QStringLiteral("Unsorted sheets"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_desk);

    const SheetViewHandlers handlers{
        callbacks.onUnsortedOpenSheet, callbacks.onUnstackSheets,
        [cut = callbacks.onCutSheets](const QStringList &ids) { fire(cut, ids, QString(originUnsorted)); }, {}};
    const SheetViewStyle style{PreviewCut::FirstLines, false, true, m_previews->request()};
    const QList<SheetGroup> groups = groupStacks(unsorted, stackLookup(stackMap));
    for (qsizetype i = 0; i < groups.size(); ++i) {
        auto *object = new SheetView(groups[i].sheetIds, groups[i].stackId, handlers, style, m_desk->canvas());
        object->setTilt(tiltFromId(groups[i].sheetIds.first()));
        object->placeDrawingAt(SlotDesk::slotCorner(int(i)));
        // Only group objects get the filter; the typewriter sheet does not, so it never starts a
        // drag or becomes part of others.
        object->installEventFilter(this);
        m_objects.append(object);
    }
    int taken = int(groups.size());
    if (inTypewriter) {
        // The typewriter sheet gets only the open handler, so it offers no unstack, cut or fourth
        // action.
        m_inTypewriter = new SheetView({*inTypewriter}, std::nullopt, {callbacks.onUnsortedOpenSheet, {}, {}, {}}, style,
                                       m_desk->canvas());
        m_inTypewriter->markInTypewriter(true);
        m_inTypewriter->setTilt(tiltFromId(*inTypewriter));
        // The typewriter sheet takes the slot after the last group, and the post-increment counts
        // it in the slot count.
        m_inTypewriter->placeDrawingAt(SlotDesk::slotCorner(taken++));
    }
    m_desk->setSlotCount(taken);

    auto *add = new RoundAddButton(QStringLiteral("Add sheet"), this);
    connect(add, &QAbstractButton::clicked, this, [this] { fire(m_callbacks.onUnsortedAddSheet); });
    m_addButton = add;
}

void UnsortedDesk::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // On every resize the button moves to stay inset from the top-right corner, and raise keeps it
    // above the desk.
    m_addButton->move(width() - m_addButton->width() - int(addButtonInset), int(addButtonInset));
    m_addButton->raise();
}

bool UnsortedDesk::eventFilter(QObject *watched, QEvent *event) {
    auto *object = qobject_cast<SheetView *>(watched);
    if (!object) return false;
    // The cast gives null for events that are not mouse events; it is used only in the mouse cases
    // below.
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton && object->hitsDrawing(mouse->position())) {
            m_drag.emplace(object, mouse->globalPosition());
            // The slot index is saved so that a drop with no glue target can put the object back
            // there.
            m_dragSlot = int(m_objects.indexOf(object));
        }
        break;
    case QEvent::MouseMove:
        // Only moves from the object that started the drag are followed, so events from other
        // sheets are ignored.
        if (m_drag && m_drag->object() == object) move(mouse->globalPosition());
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && m_drag && m_drag->object() == object) release();
        break;
    default: break;
    }
    return false;
}

void UnsortedDesk::move(const QPointF &global) {
    // When follow returns false, the current glue target is left unchanged.
    if (!m_drag->follow(global)) return;
    // The dragged object is taken out of the candidates so it can never target itself.
    QList<SheetView *> others = m_objects;
    others.removeOne(m_drag->object());
    m_drag->markTarget(glueTargetFor(m_drag->object(), others));
}

void UnsortedDesk::release() {
    // m_drag is cleared before anything fires, so a new press can start a fresh drag even while
    // the callback runs.
    ObjectDrag drag = *std::exchange(m_drag, std::nullopt);
    drag.end();
    auto *object = qobject_cast<SheetView *>(drag.object());
    // When the drag never became a move, nothing is glued and nothing is placed.
    if (!drag.isMoving() || !object) return;
    if (drag.target()) {
        fire(m_callbacks.onGlueSheets, object->sheetIds(), drag.target()->sheetIds());
        return;
    }
    // A drop away from any target puts the object back at the slot it was picked up from.
    object->placeDrawingAt(SlotDesk::slotCorner(m_dragSlot));
}

} // namespace qf
