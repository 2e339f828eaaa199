#pragma once

#include <QPointF>
#include <QScrollArea>

namespace qf {

// A scrolling desk whose objects lie at fixed slots of a loose grid, four to a row and slightly
// jittered, as the unsorted sheets and the cut pile do. Nothing is stored: slot i is always the same.
class SlotDesk : public QScrollArea {
    Q_OBJECT
public:
    explicit SlotDesk(QWidget *parent = nullptr);

    // The widget the objects lie on.
    QWidget *canvas() const { return m_canvas; }

    // The top-left corner of the sheet at slot `index`.
    static QPointF slotCorner(int index);

    // The canvas takes every slot up to `count`, each with a sheet's room and a margin.
    void setSlotCount(int count);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitCanvas();

    QWidget *m_canvas;
    int m_slotCount = 0;
};

} // namespace qf
