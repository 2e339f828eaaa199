/*
 * Turns one desk item into a card widget: the constructor takes its id, text, colour, tilt and
 * place, and `paintDrawing` draws the card through the drawing transform. `activate` lays an
 * upright `NoteEdit` over the card's body. The editor's `left` signal takes the text back, drops
 * the editor and hands the text to `storeText` only when it changed. While the editor is open, the
 * card paints no text of its own, and Escape in the editor returns focus to the card. Menu
 * requests go to the `openMenu` handler.
 */
#include "book/desk/desk_sticker.h"

#include "book/objects/index_card.h"
#include "book/objects/note_edit.h"
#include "model/desk/desk_geometry.h"
#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"

#include <QKeyEvent>
#include <QPainter>

namespace qf {

using namespace theme;

namespace {
// Handed to every `NoteEdit` this card opens, next to its text.
constexpr int bodyLines = 4;
} // namespace

DeskSticker::DeskSticker(const DeskItem &item, StickerHandlers handlers, QWidget *parent)
    : TiltedObject(stickerSize, parent), m_itemId(item.id), m_text(item.text), m_handlers(std::move(handlers)) {
    setGround(item.color);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Card"));
    setAccessibleDescription(m_text);
    setTilt(rotationOf(item));
    placeDrawingAt({item.x, item.y});
}

void DeskSticker::setGround(const QString &color) {
    // A colour the file spells wrongly falls back to the first swatch rather than to black.
    m_ground = QColor::fromString(color);
    if (!m_ground.isValid()) m_ground = QColor::fromString(defaultStickerColor);
    repaintDrawing();
}

void DeskSticker::paintDrawing(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(drawingTransform());
    const QRectF card = drawingRect();
    // While the editor is open the card's own text is left out, so the text is not drawn twice
    // under the field.
    paintNoteCard(painter, card, m_editor ? QString() : m_text, m_ground);
    // The ring lies 3 px outside the card on every side.
    if (showsFocusRing(*this)) paintFocusRing(painter, card.adjusted(-3, -3, 3, 3), paperRadius);
}

void DeskSticker::activate() {
    // A second activation while typing keeps the editor that is already open.
    if (m_editor) return;
    auto *editor = new NoteEdit(m_text, bodyLines, this);
    editor->setFont(faceFont(Face::Paper, IndexCard::noteTextSize));
    // Upright over the card's body: a text field cannot turn with the card.
    const QRectF body = drawingRect().adjusted(IndexCard::sidePadding, IndexCard::headerHeight + 4,
                                               -IndexCard::sidePadding, -IndexCard::sidePadding / 2);
    editor->setGeometry(body.translated(room, room).toRect());
    editor->installEventFilter(this);
    // `m_editor` is cleared before the repaint so the card draws its text again; the handler runs
    // only for changed text and only when it is set.
    connect(editor, &NoteEdit::left, this, [this](const QString &text, bool changed) {
        m_text = text;
        setAccessibleDescription(text);
        if (m_editor) m_editor->deleteLater();
        m_editor = nullptr;
        repaintDrawing();
        if (changed && m_handlers.storeText) m_handlers.storeText(text);
    });
    m_editor = editor;
    editor->show();
    editor->setFocus();
    repaintDrawing();
}

bool DeskSticker::eventFilter(QObject *watched, QEvent *event) {
    // Escape ends the typing only: it must not also leave the book.
    if (watched == m_editor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Focus goes back to the card and the key is consumed.
        setFocus();
        return true;
    }
    return false;
}

bool DeskSticker::openMenuAt(const QPoint &globalPosition) {
    // Returning false tells the caller that this card has no menu.
    if (!m_handlers.openMenu) return false;
    m_handlers.openMenu(globalPosition);
    return true;
}

} // namespace qf
