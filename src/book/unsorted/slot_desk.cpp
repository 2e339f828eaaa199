/*
 * Holds desk objects on a canvas inside a scroll area. fitCanvas sizes the canvas so that every
 * counted slot, with a sheet's room and a margin, fits; it runs on construction, on setSlotCount
 * and on every resize.
 */
#include "book/unsorted/slot_desk.h"

#include "model/desk/desk_geometry.h"

namespace qf {

namespace {
constexpr QPointF firstSlot(28, 28);
} // namespace

SlotDesk::SlotDesk(QWidget *parent) : QScrollArea(parent), m_canvas(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    // The canvas keeps its own size rather than the viewport's, so scrolling reaches slots past
    // the visible area.
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus); // Tab goes from sheet to sheet, the view scrolling to each
    viewport()->setAutoFillBackground(false);
    m_canvas->setAutoFillBackground(false);
    setWidget(m_canvas);
    fitCanvas();
}

QPointF SlotDesk::slotCorner(int index) { return gridSlot(firstSlot, index); }

void SlotDesk::setSlotCount(int count) {
    m_slotCount = count;
    fitCanvas();
}

void SlotDesk::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    fitCanvas();
}

void SlotDesk::fitCanvas() {
    // The canvas is at least as large as the viewport and minimumCanvas. It then grows until each
    // slot's corner, plus a sheet and the margin, fits inside.
    QSizeF size = viewport()->size().expandedTo(minimumCanvas.toSize());
    for (int i = 0; i < m_slotCount; ++i) {
        const QPointF corner = slotCorner(i);
        size = size.expandedTo(QSizeF(corner.x() + paperSize.width() + canvasMargin,
                                      corner.y() + paperSize.height() + canvasMargin));
    }
    m_canvas->resize(size.toSize());
}

} // namespace qf
