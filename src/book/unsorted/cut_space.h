#pragma once

#include "book/book_callbacks.h"
#include "book/objects/tilted_object.h"
#include "book/unsorted/cut_pile.h"

#include <QWidget>

namespace qf {

class SlotDesk;

// A sticker or an old note on the cut pile: a tilted index card headed "Note…" with its text.
// Double-click, Enter or its menu's "Restore" brings it back.
class CutCard : public TiltedObject {
    Q_OBJECT
public:
    CutCard(const QString &text, std::function<void()> restore, QWidget *parent = nullptr);

    static constexpr QSizeF cardSize{256, 154};

    QString text() const { return m_text; }
    bool openMenuAt(const QPoint &globalPosition) override;

protected:
    void paintDrawing(QPainter &painter) override;
    void activate() override;

private:
    QString m_text;
    std::function<void()> m_restore;
};

// The space "cut": what was cut from the book, newest first, at the slots of the unsorted desk;
// "Empty." when nothing was. Nothing here moves; everything can be restored.
class CutSpace : public QWidget {
    Q_OBJECT
public:
    CutSpace(const QList<CutRecord> &records, const BookCallbacks &callbacks, QWidget *parent = nullptr);

    // One object per entry of the pile, in slot order: a SheetView or a CutCard.
    const QList<QWidget *> &objects() const { return m_objects; }

private:
    QList<QWidget *> m_objects;
};

} // namespace qf
