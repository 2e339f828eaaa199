/*
 * GUI tests for threads drawn between desk objects and for the card menu. They drive a real
 * DeskSpace with simulated mouse and key events, then check two things: what the thread layer
 * reports, and what the open book stores. DeskThreadsTest builds on DeskSpaceTest. openDesk lays
 * out items and links, and the helpers map desk-pixel points into a widget's coordinates, find the
 * widget for an item id by its index, and read stored links back as "from.side-to.side" keys.
 * Cases in a loop reopen the desk, so no case inherits another's threads.
 */
#include "book/desk_fixture.h"

#include "book/desk/desk_object_menu.h"
#include "book/desk/desk_sticker.h"
#include "book/desk/desk_threads.h"
#include "model/desk/desk_geometry.h"
#include "model/desk/desk_links.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>

namespace qf::test {
namespace {

// Two cards side by side, "a" left of "b", and a paper below: a thread from a's "e" port to b's "w"
// port runs level, its middle at (398, 177).
const QList<DeskItem> twoCards{sticker("a", {40, 100}, "#f5e6a8", "A"), sticker("b", {500, 100}, "#f5c4d4", "B"),
                               paper("p", {40, 400}, {})};
// The stored form of that thread: id "t", from a's "e" side to b's "w" side. Several tests open
// the desk with it already in place.
const DeskLink tied{"t", "a", "b", "e", "w"};
constexpr QPointF threadMiddle(398, 177);

// Builds the key the cases compare against, leaving the link's own id out. For example, {"t", "a",
// "b", "e", "w"} gives "a.e-b.w".
QString linkKey(const DeskLink &link) {
    return QStringLiteral("%1.%2-%3.%4").arg(link.fromId, link.fromSide, link.toId, link.toSide);
}

class DeskThreadsTest : public DeskSpaceTest {
protected:
    // Relies on desk()->objects() being in the same order as the book's items, so index i in one
    // names index i in the other. Returns nullptr for an id not on the desk.
    TiltedObject *object(const QString &id) {
        const QList<DeskItem> &items = session.openBook()->desk.items;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i].id == id) return desk()->objects()[i];
        return nullptr;
    }

    // Presses on a desk point of a widget, moves and lets go at another, all in desk pixels.
    void dragOn(QWidget *widget, const QPointF &from, const QPointF &to, Qt::KeyboardModifiers keys = {}) {
        QWidget *canvas = desk()->canvas();
        // mapFrom turns a canvas point into the widget's own coordinates, rounded to whole pixels.
        // The extra move through the midpoint makes the gesture a drag with motion rather than a
        // jump.
        const auto local = [&](const QPointF &at) { return widget->mapFrom(canvas, at.toPoint()); };
        QTest::mousePress(widget, Qt::LeftButton, keys, local(from));
        QTest::mouseMove(widget, local((from + to) / 2));
        QTest::mouseMove(widget, local(to));
        QTest::mouseRelease(widget, Qt::LeftButton, keys, local(to));
        settle();
    }

    // Reads the session's open book, not the thread layer, so a test can check what is stored and
    // what is drawn separately.
    QStringList storedLinks() {
        QStringList keys;
        for (const DeskLink &link : session.openBook()->desk.links) keys.append(linkKey(link));
        return keys;
    }

    // A right-click, as the window turns it into a request for a menu.
    void rightClick(QWidget *widget, const QPoint &at) {
        QTest::mouseClick(widget, Qt::RightButton, {}, at);
        // The mouse click alone does not produce a context-menu event, so one is built and sent by
        // hand. Its global point is derived from the same local point.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &menu);
        settle();
    }

    // Right-clicks the centre of the object's widget and returns the menu the desk then reports,
    // which may be null. Callers assert it.
    DeskObjectMenu *openMenuOf(const QString &id) {
        TiltedObject *card = object(id);
        rightClick(card, card->rect().center());
        return desk()->objectMenu();
    }
};

TEST_F(DeskThreadsTest, AThreadDrawnFromAnEdgeDotTiesWithin24PxOfAnotherObject) {
    struct Case {
        const char *what;
        QPointF release;
        QStringList links;
    };
    // The press lands one pixel east of the port point returned for a's east side.
    const QPointF eastDot = portPoint(twoCards[0], Side::E) + QPointF(1, 0);
    // Card b starts at x 500. A release at x 480 is 20 px off b and snaps to b's west port. A
    // release at x 475 is 25 px off and ties nothing. A release on b near its top ties to b's "n"
    // port instead.
    for (const Case &c : {Case{"near b's west edge", {480, 190}, {"a.e-b.w"}},
                          Case{"on b near its top", {600, 110}, {"a.e-b.n"}},
                          Case{"25 px left of b, beyond the snap", {475, 177}, {}},
                          Case{"on the empty desk", {380, 330}, {}},
                          Case{"back on its own card", {150, 150}, {}}}) {
        SCOPED_TRACE(c.what);
        // Reopened for each case so a thread stored by one case does not carry into the next.
        openDesk(twoCards);
        dragOn(object("a"), eastDot, c.release);
        EXPECT_EQ(storedLinks(), c.links);
        // The thread layer must hold as many links as were stored.
        EXPECT_EQ(desk()->threads()->links().size(), c.links.size());
        EXPECT_FALSE(desk()->threads()->isLinking());
        // The card stays where it lay: pressing on a dot draws a thread, it does not grab.
        EXPECT_EQ(object("a")->drawingPosition(), QPointF(40, 100));
    }
}

TEST_F(DeskThreadsTest, TheSameThreadTwiceIsOneAndTheRubberShowsWhileDrawing) {
    // The desk opens with tied already stored, so drawing a.e to b.w again must not add a second
    // link.
    openDesk(twoCards, {}, {tied});
    TiltedObject *a = object("a");
    QWidget *canvas = desk()->canvas();
    const QPointF eastDot = portPoint(twoCards[0], Side::E) + QPointF(1, 0);
    // Pressing and moving by hand, instead of using dragOn, keeps the button down. That lets
    // isLinking be checked and the rubber thread be grabbed before release.
    QTest::mousePress(a, Qt::LeftButton, {}, a->mapFrom(canvas, eastDot.toPoint()));
    QTest::mouseMove(a, a->mapFrom(canvas, QPoint(420, 260)));
    QTest::mouseMove(a, a->mapFrom(canvas, QPoint(482, 180)));
    EXPECT_TRUE(desk()->threads()->isLinking());
    grab("desk-rubber-thread");
    QTest::mouseRelease(a, Qt::LeftButton, {}, a->mapFrom(canvas, QPoint(482, 180)));
    settle();
    EXPECT_EQ(storedLinks(), QStringList{"a.e-b.w"});
}

TEST_F(DeskThreadsTest, SelectedThreadKeys) {
    struct Case {
        const char *what;
        Qt::Key key;
        bool inTagsField;
        bool removed;
    };
    // Delete and Backspace remove the selected thread. Escape only clears the selection. Backspace
    // typed into the card menu's tags field edits text and leaves the thread alone.
    for (const Case &c : {Case{"Delete", Qt::Key_Delete, false, true}, Case{"Backspace", Qt::Key_Backspace, false, true},
                          Case{"Escape drops the selection only", Qt::Key_Escape, false, false},
                          Case{"Backspace in the tags field", Qt::Key_Backspace, true, false}}) {
        SCOPED_TRACE(c.what);
        openDesk(twoCards, {}, {tied});
        // Every case requires this counter from the fixture to be unchanged after the key.
        const int backsBefore = backs;
        // A click on the thread's middle selects it by its id "t".
        QTest::mouseClick(desk()->canvas(), Qt::LeftButton, {}, threadMiddle.toPoint());
        ASSERT_EQ(desk()->threads()->selected(), std::optional<QString>("t"));
        grab("desk-thread-selected");
        // Outside the tags case, the key is sent to a focused card widget, not to the canvas.
        QWidget *receiver = object("a");
        if (c.inTagsField) {
            DeskObjectMenu *menu = openMenuOf("b");
            ASSERT_TRUE(menu);
            receiver = menu->tagsField();
            receiver->setFocus();
        } else {
            receiver->setFocus();
        }
        QTest::keyClick(receiver, c.key);
        settle();
        EXPECT_EQ(storedLinks().isEmpty(), c.removed);
        EXPECT_EQ(desk()->threads()->links().isEmpty(), c.removed);
        EXPECT_EQ(backs, backsBefore);
        if (c.key == Qt::Key_Escape) {
            EXPECT_FALSE(desk()->threads()->selected());
        }
        // Closes the menu the tags case opened, so the next case starts without one.
        if (desk()->objectMenu()) desk()->objectMenu()->close();
    }
}

TEST_F(DeskThreadsTest, ARightClickOnAThreadRemovesItAndPressingTheBareDeskDropsTheSelection) {
    // A second link "u", from a's south to paper p's north, lets the test tell removing one thread
    // from clearing all of them.
    openDesk(twoCards, {}, {tied, {"u", "a", "p", "s", "n"}});
    QWidget *canvas = desk()->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, threadMiddle.toPoint());
    EXPECT_EQ(desk()->threads()->selected(), std::optional<QString>("t"));
    // The same empty-desk point the first test uses; a press there clears the selection.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(380, 330));
    EXPECT_FALSE(desk()->threads()->selected());
    // A right-click on the now unselected thread removes it outright. Only "u" stays stored, and
    // the store becomes dirty.
    rightClick(canvas, threadMiddle.toPoint());
    EXPECT_EQ(storedLinks(), QStringList{"a.s-p.n"});
    EXPECT_TRUE(store->isDirty());
}

TEST_F(DeskThreadsTest, ThreadsFollowAMovedObject) {
    openDesk(twoCards, {}, {tied});
    TiltedObject *b = object("b");
    // The press is on b's own widget, away from any port, so b moves 200 px down instead of
    // starting a thread.
    dragOn(b, {628, 177}, {628, 377});
    EXPECT_FALSE(desk()->threads()->linkAt(threadMiddle));
    // Level ends 200 px apart in height: the curve's middle lies half way between them.
    EXPECT_EQ(desk()->threads()->linkAt({398, 277}), std::optional<QString>("t"));
}

TEST_F(DeskThreadsTest, StoredThreadsAreDrawnNormalisedAndThoseOfGoneObjectsStayStored) {
    // The first link has an empty from-side and an unknown "x" to-side, yet it is drawn where tied
    // runs. The second names an object not on the desk. Both stay in the stored list.
    openDesk(twoCards, {}, {{"t", "a", "b", "", "x"}, {"gone", "a", "nowhere", "n", "s"}});
    EXPECT_EQ(desk()->threads()->linkAt(threadMiddle), std::optional<QString>("t"));
    EXPECT_EQ(session.openBook()->desk.links.size(), 2);
}

TEST_F(DeskThreadsTest, TheCardMenuEditsTagsChapterAndColourAndTheyAreStored) {
    // A part "One" holding scenes c1 "Harbour" and c2 "Night". The chapter list shows an
    // "unlinked" entry first and then these scenes, so card b, near c2, has index 2 current.
    const Outline structure{{"part", QString(kindPart), "One", {}, {}, std::nullopt, 0}, {"c1", QString(kindScene), "Harbour", {}, {}, "part", 1},
                            {"c2", QString(kindScene), "Night", {}, {}, "part", 2}};
    DeskItem card = sticker("b", {500, 100}, "#f5e6a8", "B");
    card.tags = {"old"};
    card.nearSceneId = "c2";
    openDesk({sticker("a", {40, 100}, "#f5e6a8", "A"), card}, {}, {}, structure);
    DeskObjectMenu *menu = openMenuOf("b");
    ASSERT_TRUE(menu);
    if (const QString folder = qEnvironmentVariable("BOOK_GRAB_DIR"); !folder.isEmpty())
        menu->grab().save(folder + "/desk-object-menu.png");
    EXPECT_EQ(menu->tagsField()->text(), "old");
    QStringList chapters;
    for (int i = 0; i < menu->chapterList()->count(); ++i) chapters.append(menu->chapterList()->itemText(i));
    EXPECT_EQ(chapters, (QStringList{"— unlinked —", "Harbour", "Night"}));
    EXPECT_EQ(menu->chapterList()->currentIndex(), 2);

    // selectAll makes the typed text replace "old". " rain, night ,," is stored as {"rain",
    // "night"}: parts are trimmed and empty ones dropped.
    menu->tagsField()->selectAll();
    QTest::keyClicks(menu->tagsField(), " rain, night ,,");
    menu->chapterList()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand. Index 1 stands
    // for c1.
    emit menu->chapterList()->activated(1);
    // Swatch buttons are found by their accessible name, which holds the colour.
    for (QPushButton *swatch : menu->findChildren<QPushButton *>())
        if (swatch->accessibleName() == "#a8d4f0") swatch->click();
    const DeskItem &stored = session.openBook()->desk.items[1];
    EXPECT_EQ(stored.tags, (QStringList{"rain", "night"}));
    EXPECT_EQ(stored.nearSceneId, std::optional<QString>("c1"));
    EXPECT_EQ(stored.color, "#a8d4f0");
    EXPECT_EQ(qobject_cast<DeskSticker *>(object("b"))->ground(), QColor("#a8d4f0"));
    EXPECT_TRUE(store->isDirty());
    // Index 0 is the "unlinked" entry and clears nearSceneId.
    emit menu->chapterList()->activated(0);
    EXPECT_FALSE(session.openBook()->desk.items[1].nearSceneId);

    // What the next save writes reads back the same.
    dragOn(object("a"), portPoint(session.openBook()->desk.items[0], Side::E) + QPointF(1, 0), {490, 180});
    // The thread drawn just before ends 10 px left of b and snaps to b.w. After a save and a fresh
    // load from the store, it and b's new colour must both still be there.
    awaitTask(store->saveDesk(book().folderName, session.openBook()->desk));
    std::optional<OpenBook> reopened = awaitTask(store->loadBook(book().id));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->desk.items[1].color, "#a8d4f0");
    ASSERT_EQ(reopened->desk.links.size(), 1);
    EXPECT_EQ(linkKey(reopened->desk.links.first()), "a.e-b.w");
}

TEST_F(DeskThreadsTest, MoveToCutInTheCardMenuCutsTheCardWithItsThreads) {
    openDesk(twoCards, {}, {tied});
    DeskObjectMenu *menu = openMenuOf("b");
    ASSERT_TRUE(menu);
    for (QPushButton *button : menu->findChildren<QPushButton *>())
        if (button->text() == "Move to cut") button->click();
    // The cut does not happen synchronously, so the test waits for the record; qWaitFor returns
    // false on timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.state().cutRecords.size() == 1; }));
    // twoCards has three items, so two remain once b is cut. tied touched b and goes with it.
    EXPECT_EQ(session.openBook()->desk.items.size(), 2);
    EXPECT_TRUE(session.openBook()->desk.links.isEmpty());
}

TEST_F(DeskThreadsTest, ANewCardIsScrolledIntoViewAndTheViewKeepsItsPlace) {
    // A 900x600 screen leaves the card at (1800, 1400) outside the first view.
    screen.resize(900, 600);
    openDesk({sticker("far", {1800, 1400}, "#f5e6a8", "Far")});
    desk()->view()->verticalScrollBar()->setValue(300);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        choose("Card");
        const DeskItem &added = session.openBook()->desk.items.last();
        // The visible part of the canvas, in canvas pixels, taken from the scroll values and the
        // viewport size.
        const QRectF shown(QPointF(desk()->view()->horizontalScrollBar()->value(),
                                   desk()->view()->verticalScrollBar()->value()),
                           QSizeF(desk()->view()->viewport()->size()));
        // The new card's box grown by canvasMargin on every side. Intersecting it with the
        // positive quadrant drops any part beyond the canvas's top-left, which no scrolling could
        // show.
        const QRectF wanted = deskItemBox(added).adjusted(-canvasMargin, -canvasMargin, canvasMargin, canvasMargin);
        EXPECT_TRUE(shown.contains(wanted & QRectF(0, 0, 1e6, 1e6))) << qPrintable(QStringLiteral("%1,%2 %3x%4 / %5,%6 %7x%8").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height()).arg(wanted.x()).arg(wanted.y()).arg(wanted.width()).arg(wanted.height()));
        EXPECT_GE(added.y, 300); // searched from the visible corner the view kept
    }
    grab("desk-scrolled");
}

} // namespace
} // namespace qf::test
