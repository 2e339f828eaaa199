#pragma once

#include "book/book_callbacks.h"
#include "book/model/stacks.h"

#include <QPointer>
#include <QWidget>

namespace qf {

class SheetView;
class SlotDesk;

// The space "manuscript" / "unsorted": the sheets no chapter holds yet, lying at fixed slots as single
// sheets and stacks, with "+" for a blank sheet. An object dragged onto another is glued to it;
// dropped anywhere else it goes back to its slot.
class UnsortedDesk : public QWidget {
    Q_OBJECT
public:
    UnsortedDesk(const QStringList &unsorted, const StackMap &stackMap, const BookCallbacks &callbacks,
                 QWidget *parent = nullptr);

    // Pointer travel below which a press is no drag, along either axis.
    static constexpr int dragThreshold = 5;

    const QList<SheetView *> &objects() const { return m_objects; }
    SlotDesk *slotDesk() const { return m_desk; }
    SheetPreviews *previews() const { return m_previews; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Drag {
        QPointer<SheetView> object;
        QPointF pressedAt;  // global pointer position
        QPointF startedAt;  // the object's drawing corner
        int slot = 0;
        bool moving = false;
        QPointer<SheetView> target;
    };

    void press(SheetView *object, const QPointF &global);
    void move(const QPointF &global);
    void release();
    void markTarget(SheetView *target);

    BookCallbacks m_callbacks;
    SlotDesk *m_desk;
    QWidget *m_addButton;
    SheetPreviews *m_previews;
    QList<SheetView *> m_objects;
    std::optional<Drag> m_drag;
};

} // namespace qf
