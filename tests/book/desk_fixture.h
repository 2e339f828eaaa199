/*
 * Fixture helpers for desk tests: builders for sticker and paper items, and DeskSpaceTest, which
 * opens a book on the desk space. openDesk first writes the sheets, items, links and outline
 * through the store inside the book's preparation. Only then does the session restack and show the
 * desk, so the screen is built from what was stored. desk() then finds the DeskSpace among what
 * the screen draws.
 */
#pragma once

#include "book_fixture.h"

#include "book/desk/desk_space.h"
#include "model/desk/desk_items.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

// A book screen showing the desk, and desk objects to lay on it.
namespace qf::test {

inline DeskItem sticker(const QString &id, QPointF at, const QString &color, const QString &text) {
    // Fields are filled in order, so this list must follow DeskItem's member order.
    DeskItem item{id, QString(kindSticker), at.x(), at.y(), 2.0, color, text, {}, {}, {}, {}, 0};
    return item;
}

inline DeskItem paper(const QString &id, QPointF at, const QStringList &sheetIds) {
    DeskItem item{id, QString(kindPaper), at.x(), at.y(), -1.5, QString(deskPaperColor), {}, {}, {}, {}, {}, 0};
    // The first sheet id goes into sheetId. sheetIds is filled only for two or more sheets, so a
    // one-sheet paper leaves it empty.
    if (!sheetIds.isEmpty()) item.sheetId = sheetIds.first();
    if (sheetIds.size() >= 2) item.sheetIds = sheetIds;
    return item;
}

class DeskSpaceTest : public BookFixture {
protected:
    // Null whenever the screen's drawing is not a DeskSpace; openDesk asserts it is not.
    DeskSpace *desk() const { return qobject_cast<DeskSpace *>(screen.drawing()); }

    // A book whose folder holds the sheets, with their stacks, and whose desk holds `items` and `links`.
    void openDesk(const QList<DeskItem> &items, const QHash<QString, std::optional<QString>> &sheets = {},
                  const QList<DeskLink> &links = {}, const Outline &structure = {}) {
        openBook("Desk", [&](OpenBook &open) {
            saveSheets(open, sheets);
            open.desk.items = items;
            open.desk.links = links;
            open.structure = structure;
            // Saved inside the preparation so the desk on file matches the one being opened.
            awaitTask(store->saveDesk(open.book.folderName, open.desk));
        }, {}, spaceDesk);
        awaitTask(session.restack());
        session.showSpace(spaceDesk);
        settle();
        ASSERT_TRUE(desk());
    }

    void choose(const QString &entry) {
        for (QAction *action : desk()->addMenu()->actions())
            if (action->text() == entry) action->trigger();
        settle();
    }

    QList<QPointF> placesOfItems() {
        QList<QPointF> places;
        for (const DeskItem &item : session.openBook()->desk.items) places.append({item.x, item.y});
        return places;
    }
};

} // namespace qf::test
