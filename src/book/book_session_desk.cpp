/*
 * Edits the open book's desk: it adds cards, moves items, changes their text, replaces items, and
 * adds or removes links between them. Each edit changes the in-memory desk and marks the store
 * dirty. Only additions redraw, through redrawShowing, which scrolls the new item into view for
 * that one drawing.
 */
#include "book/book_session.h"

#include "model/desk/desk_geometry.h"
#include "model/desk/desk_items.h"
#include "model/desk/desk_links.h"

namespace qf {

void BookSession::addDeskCard(QPointF start) {
    if (!m_book) return;
    QList<DeskItem> &items = m_book->desk.items;
    // The card goes at a free spot near start and becomes the last item, which redrawShowing then
    // names.
    items.append(newSticker(findFreeSpot(items, start, kindSticker), defaultStickerColor, m_hooks.now(), m_hooks.newId));
    markDirty();
    redrawShowing(items.last().id);
}

void BookSession::redrawShowing(const QString &deskItemId) {
    m_state.deskItemToShow = deskItemId;
    redraw();
    // Cleared after the drawing, so later drawings do not scroll back to the item.
    m_state.deskItemToShow.reset();
}

void BookSession::openDeskPaper(const QString &itemId) {
    if (!m_book || !m_hooks.onOpenDeskPaper) return;
    for (const DeskItem &item : m_book->desk.items)
        if (item.id == itemId && item.sheetId) return m_hooks.onOpenDeskPaper(*item.sheetId, itemId);
}

void BookSession::editDeskItem(const QString &itemId, const std::function<void(DeskItem &)> &edit) {
    if (!m_book) return;
    for (DeskItem &item : m_book->desk.items) {
        if (item.id != itemId) continue;
        edit(item);
        // Marked once per matching item; no redraw follows.
        markDirty();
    }
}

void BookSession::moveDeskItem(const QString &itemId, QPointF at) {
    editDeskItem(itemId, [&](DeskItem &item) {
        item.x = at.x();
        item.y = at.y();
    });
}

void BookSession::setDeskStickerText(const QString &itemId, const QString &text) {
    editDeskItem(itemId, [&](DeskItem &item) { item.text = text; });
}

void BookSession::changeDeskItem(const DeskItem &changed) {
    editDeskItem(changed.id, [&](DeskItem &item) { item = changed; });
}

void BookSession::addDeskLink(const DeskLink &link) {
    if (!m_book) return;
    m_book->desk.links.append(link);
    markDirty();
}

void BookSession::removeDeskLink(const QString &linkId) {
    if (!m_book) return;
    m_book->desk = removeLink(m_book->desk, linkId);
    markDirty();
}

} // namespace qf
