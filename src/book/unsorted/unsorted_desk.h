#pragma once

#include "book/book_callbacks.h"
#include "book/objects/object_drag.h"
#include "model/desk/stacks.h"

#include <QPointer>
#include <QWidget>

namespace qf {

class SheetView;
class SlotDesk;

// The space "manuscript" / "unsorted": the sheets no chapter holds yet, lying at fixed slots as single
// sheets and stacks, with "+" for a blank sheet. An object dragged onto another is glued to it;
// dropped anywhere else it goes back to its slot. A sheet of no chapter left in the typewriter lies
// last, marked so; a click takes it up again.
class UnsortedDesk : public QWidget {
    Q_OBJECT
public:
    // `inTypewriter`: the sheet left in the typewriter, which belongs here; it lies after the others.
    UnsortedDesk(const QStringList &unsorted, const StackMap &stackMap, const BookCallbacks &callbacks,
                 const std::optional<QString> &inTypewriter = std::nullopt, QWidget *parent = nullptr);

    const QList<SheetView *> &objects() const { return m_objects; }
    SheetView *sheetInTypewriter() const { return m_inTypewriter; }
    SlotDesk *slotDesk() const { return m_desk; }
    SheetPreviews *previews() const { return m_previews; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void move(const QPointF &global);
    void release();

    BookCallbacks m_callbacks;
    SlotDesk *m_desk;
    QWidget *m_addButton;
    SheetPreviews *m_previews;
    QList<SheetView *> m_objects;
    SheetView *m_inTypewriter = nullptr;
    std::optional<ObjectDrag> m_drag;
    int m_dragSlot = 0;
};

} // namespace qf
