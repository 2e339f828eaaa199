#include "book/desk_sticker.h"

#include "book/index_card.h"
#include "book/model/desk_geometry.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"

#include <QPainter>

namespace qf {

using namespace theme;

DeskSticker::DeskSticker(const DeskItem &item, QWidget *parent)
    : TiltedObject(stickerSize, parent), m_itemId(item.id), m_text(item.text),
      m_ground(QColor::fromString(item.color)) {
    // A colour the file spells wrongly falls back to the first swatch rather than to black.
    if (!m_ground.isValid()) m_ground = QColor::fromString(defaultStickerColor);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Card"));
    setAccessibleDescription(m_text);
    setTilt(rotationOf(item));
    placeDrawingAt({item.x, item.y});
}

void DeskSticker::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(drawingTransform());
    const QRectF card = drawingRect();
    paintNoteCard(painter, card, m_text, m_ground);
    if (showsFocusRing(*this)) paintFocusRing(painter, card.adjusted(-3, -3, 3, 3), paperRadius);
}

// Editing in place and the object menu come with the desk's later work.
void DeskSticker::activate() {}

bool DeskSticker::openMenuAt(const QPoint &) { return false; }

} // namespace qf
