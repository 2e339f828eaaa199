/*
 * Drives the desk view through the DeskSpaceTest fixture: it opens a desk with given items,
 * chooses menu entries, clicks, drags and types on the tilted objects, then checks both the
 * widgets and the open book's desk items. New cards and sheets land on free spots searched from
 * the visible corner. Objects follow the pointer or arrow keys but never pass the desk's top-left
 * edge, and papers pressed over others are glued into stacks. Several checks wait with qWaitFor or
 * settle because some results arrive later from the store.
 */
#include "book/desk_fixture.h"

#include "book/desk/desk_sticker.h"
#include "book/objects/sheet_view.h"
#include "model/desk/desk_geometry.h"
#include "model/desk/desk_items.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace qf::test {
namespace {

// On an empty desk the first two cards share a row and the third wraps to a second row near y 219.
TEST_F(DeskSpaceTest, CardsFromTheMenuLieAtTheFreeSpotsOfAnEmptyDesk) {
    openDesk({});
    for (int i = 0; i < 3; ++i) choose("Card");
    EXPECT_EQ(placesOfItems(), (QList<QPointF>{{22, 23}, {312, 25}, {25, 219}}));
    for (const DeskItem &item : session.openBook()->desk.items) {
        EXPECT_EQ(item.kind, kindSticker);
        EXPECT_EQ(item.color, defaultStickerColor);
    }
    // Adding marks the store dirty, and the widgets follow the items in the same order, so object
    // 1 is the second card.
    EXPECT_TRUE(store->isDirty());
    ASSERT_EQ(desk()->objects().size(), 3);
    EXPECT_EQ(desk()->objects()[1]->drawingPosition(), QPointF(312, 25));
}

TEST_F(DeskSpaceTest, SheetsLieAtTheFreeSpotsAndLiveOnTheDeskAlone) {
    openDesk({});
    // Sheets are added straight through the session from the desk's placement start; spaced about
    // 145 apart, four fit on the first row before two wrap to the next.
    for (int i = 0; i < 6; ++i) awaitTask(session.addDeskSheet(desk()->placementStart()));
    settle();
    EXPECT_EQ(placesOfItems(),
              (QList<QPointF>{{22, 23}, {167, 24}, {312, 25}, {457, 26}, {25, 219}, {170, 220}}));
    for (const DeskItem &item : session.openBook()->desk.items) {
        ASSERT_TRUE(item.sheetId);
        // A desk sheet stays out of the book's unsorted order, yet its file is stored and loads.
        EXPECT_FALSE(session.openBook()->order.unsorted.contains(*item.sheetId));
        EXPECT_TRUE(awaitTask(store->loadSheet(book().folderName, *item.sheetId)));
    }
    const auto *first = qobject_cast<SheetView *>(desk()->objects().first());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->previewText(0), "Blank sheet");
}

TEST_F(DeskSpaceTest, TheSheetEntryOfTheMenuAddsAPaper) {
    openDesk({});
    choose("Sheet");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.openBook()->desk.items.size() == 1; }));
    // The menu's Sheet entry makes a paper item; it is added through a task, hence the wait.
    EXPECT_EQ(session.openBook()->desk.items.first().kind, kindPaper);
}

TEST_F(DeskSpaceTest, NewObjectsSearchFromTheVisibleCorner) {
    openDesk({sticker("far", {1800, 1400}, "#f5e6a8", "Far away")});
    QScrollArea *view = desk()->view();
    view->horizontalScrollBar()->setValue(600);
    view->verticalScrollBar()->setValue(400);
    // Scrolled to 600,400, the search starts at 628,428, that is 28 inside the visible corner both
    // ways.
    EXPECT_EQ(desk()->placementStart(), QPointF(628, 428));
    choose("Card");
    const DeskItem added = session.openBook()->desk.items.last();
    // The new card must sit wherever findFreeSpot answers for that start with the far card in the
    // way.
    EXPECT_EQ(QPointF(added.x, added.y), findFreeSpot({sticker("far", {1800, 1400}, "", "")}, {628, 428}, kindSticker));
}

TEST_F(DeskSpaceTest, AnEmptyDeskIsAsLargeAsTheViewAndAFullOneAsItsObjectsNeed) {
    openDesk({});
    // An empty desk's canvas matches the viewport but never drops below minimumCanvas.
    EXPECT_EQ(desk()->canvas()->size(), desk()->view()->viewport()->size());
    EXPECT_GE(desk()->canvas()->width(), int(minimumCanvas.width()));

    const QList<DeskItem> items{sticker("a", {2000, 1500}, "#a8d4f0", "Far")};
    openDesk(items);
    const QSizeF extent = deskExtent(items);
    // With a far sticker the canvas grows to deskExtent, rounded up to whole pixels.
    EXPECT_EQ(desk()->canvas()->size(), QSize(int(std::ceil(extent.width())), int(std::ceil(extent.height()))));
}

TEST_F(DeskSpaceTest, ObjectsLieAtTheirPlacesTurnedWithTheirLooksAndNames) {
    // The second card's colour does not parse; paper p2 holds three sheets and p3 none.
    openDesk({sticker("k1", {40, 60}, "#f5c4d4", "Line one\nLine two"), sticker("k2", {340, 60}, "nonsense", "Two"),
              paper("p1", {40, 300}, {"s1"}), paper("p2", {240, 300}, {"a", "b", "c"}), paper("p3", {440, 300}, {})},
             {{"s1", std::nullopt}, {"a", "S"}, {"b", "S"}, {"c", "S"}});
    const QList<TiltedObject *> &objects = desk()->objects();
    ASSERT_EQ(objects.size(), 5);
    // The previews arrive from the store's worker.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return qobject_cast<SheetView *>(objects[2])->previewsFilled() &&
               qobject_cast<SheetView *>(objects[3])->previewsFilled();
    }));

    const auto *card = qobject_cast<DeskSticker *>(objects[0]);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->drawingPosition(), QPointF(40, 60));
    EXPECT_DOUBLE_EQ(card->tilt(), 2.0);
    EXPECT_EQ(card->ground(), QColor("#f5c4d4"));
    EXPECT_EQ(card->accessibleName(), "Card");
    EXPECT_EQ(card->accessibleDescription(), "Line one\nLine two");
    // A colour that does not read falls back to the first swatch.
    EXPECT_EQ(qobject_cast<DeskSticker *>(objects[1])->ground(), QColor(defaultStickerColor));

    struct Case {
        int index;
        QPointF at;
        QString name;
        int layers;
        QString preview;
    };
    // A paper of several sheets is named a stack and draws one layer per sheet, previewing its
    // first sheet; an empty paper previews an ellipsis.
    for (const Case &c : {Case{2, {40, 300}, "Sheet", 1, "Text of s1"}, Case{3, {240, 300}, "Stack of 3 sheets", 3, "Text of a"},
                          Case{4, {440, 300}, "Sheet", 1, "…"}}) {
        SCOPED_TRACE(c.index);
        const auto *view = qobject_cast<SheetView *>(objects[c.index]);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->drawingPosition(), c.at);
        EXPECT_DOUBLE_EQ(view->tilt(), -1.5);
        EXPECT_EQ(view->accessibleName(), c.name);
        EXPECT_EQ(view->layerCount(), c.layers);
        EXPECT_EQ(view->previewText(0).trimmed(), c.preview);
    }
    grab("desk-objects");
}

TEST_F(DeskSpaceTest, DoubleClickOrEnterOpensAPaperWithASheetInTheTypewriter) {
    openDesk({paper("p1", {40, 40}, {"s1"}), paper("empty", {240, 40}, {}), sticker("k", {440, 40}, "#f5e6a8", "")},
             {{"s1", std::nullopt}});
    for (TiltedObject *object : desk()->objects()) {
        const QPoint centre = object->rect().center();
        // Every object gets both a double click and Return, yet only the paper with a sheet opens,
        // once per gesture, giving two "s1@p1" entries; the empty paper and the card open nothing.
        QTest::mouseDClick(object, Qt::LeftButton, {}, centre);
        object->setFocus();
        QTest::keyClick(object, Qt::Key_Return);
    }
    EXPECT_EQ(openedPapers, (QStringList{"s1@p1", "s1@p1"}));
}

TEST_F(DeskSpaceTest, AGrabbedObjectFollowsThePointerNeverLeftOrAboveTheDesk) {
    struct Case {
        const char *what;
        QPoint travel;
        QPointF kept;
    };
    // A travel of 4,4 stays under the drag threshold and leaves the card put, a large one moves it
    // by the full travel, and one past the top-left corner is held at 0,0.
    for (const Case &c : {Case{"within the threshold", {4, 4}, {300, 200}}, Case{"across", {150, 420}, {450, 620}},
                          Case{"past the corner", {-900, -900}, {0, 0}}}) {
        SCOPED_TRACE(c.what);
        openDesk({sticker("k", {300, 200}, "#b8e0c4", "Hold")});
        TiltedObject *card = desk()->objects().first();
        // The pointer's way is fixed on the screen while the card moves under it.
        const QPoint start = card->mapToGlobal(card->rect().center());
        QTest::mousePress(card, Qt::LeftButton, {}, card->mapFromGlobal(start));
        QTest::mouseMove(card, card->mapFromGlobal(start + c.travel / 2));
        QTest::mouseMove(card, card->mapFromGlobal(start + c.travel));
        EXPECT_EQ(card->drawingPosition(), c.kept);
        QTest::mouseRelease(card, Qt::LeftButton, {}, card->mapFromGlobal(start + c.travel));
        EXPECT_EQ(placesOfItems(), QList<QPointF>{c.kept});
        // Wherever the card lands, the canvas grows to hold its bottom edge.
        EXPECT_GE(desk()->canvas()->height(), int(c.kept.y() + stickerSize.height()));
    }
}

TEST_F(DeskSpaceTest, APaperPressedWhereItLiesOverAnotherIsGluedOntoIt) {
    struct Case {
        double shift; // of the upper paper, as a share of the width
        bool glued;
    };
    // A shift of half a width gets glued and one of 0.8 does not; a press and release at one spot,
    // with no drag, is enough to trigger the check.
    for (const Case &c : {Case{0.5, true}, Case{0.8, false}}) {
        SCOPED_TRACE(c.shift);
        openDesk({paper("low", {40, 40}, {"s1"}), paper("up", {40 + c.shift * paperSize.width(), 40}, {"s2"})},
                 {{"s1", std::nullopt}, {"s2", std::nullopt}});
        TiltedObject *upper = desk()->objects().last();
        const QPoint grip = upper->rect().center() + QPoint(20, 0);
        QTest::mousePress(upper, Qt::LeftButton, {}, grip);
        QTest::mouseRelease(upper, Qt::LeftButton, {}, grip);
        if (c.glued) {
            // Gluing leaves a single item holding the lower paper's sheet followed by the upper's.
            ASSERT_TRUE(QTest::qWaitFor([&] { return session.openBook()->desk.items.size() == 1; }));
            EXPECT_EQ(paperSheetIds(session.openBook()->desk.items.first()), (QStringList{"s1", "s2"}));
        } else {
            // settle lets any late change land before checking that both papers remain.
            settle();
            EXPECT_EQ(session.openBook()->desk.items.size(), 2);
        }
    }
}

TEST_F(DeskSpaceTest, PressingTheBareDeskPansIt) {
    openDesk({sticker("far", {2400, 1800}, "#f5e6a8", "Far")});
    QWidget *canvas = desk()->canvas();
    const QPoint start = canvas->mapToGlobal(QPoint(400, 400));
    // Dragging the bare canvas up and left by 200,100 scrolls the view right and down by the same
    // amount.
    QTest::mousePress(canvas, Qt::LeftButton, {}, canvas->mapFromGlobal(start));
    QTest::mouseMove(canvas, canvas->mapFromGlobal(start - QPoint(100, 50)));
    QTest::mouseMove(canvas, canvas->mapFromGlobal(start - QPoint(200, 100)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, canvas->mapFromGlobal(start - QPoint(200, 100)));
    EXPECT_EQ(desk()->view()->horizontalScrollBar()->value(), 200);
    EXPECT_EQ(desk()->view()->verticalScrollBar()->value(), 100);
    grab("desk-panned");
}

TEST_F(DeskSpaceTest, ArrowKeysMoveTheFocusedObjectAsADragWould) {
    openDesk({sticker("a", {4, 100}, "#f5e6a8", "A"), sticker("b", {400, 100}, "#f5e6a8", "B")});
    TiltedObject *first = desk()->objects().first();
    first->setFocus();
    // From 4,100, Right, Down, Down, Left, Left ends at 0,116: each step is 8, and the last Left
    // stops at the desk's edge instead of reaching -4.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(first->drawingPosition(), QPointF(0, 116));
    EXPECT_EQ(placesOfItems(), (QList<QPointF>{{0, 116}, {400, 100}}));
    EXPECT_TRUE(store->isDirty());
    // Tab passes the focus on to the next object in desk order.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), desk()->objects()[1]);
}

TEST_F(DeskSpaceTest, ACardIsTypedOnInPlaceAndEscapeEndsTheTypingButNotTheBook) {
    openDesk({sticker("k", {100, 100}, "#f5e6a8", "Old")});
    auto *card = qobject_cast<DeskSticker *>(desk()->objects().first());
    // A double click starts editing in a plain text field that takes the focus.
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->rect().center());
    ASSERT_TRUE(card->isEditing());
    auto *field = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(field);
    // Ctrl+End puts the caret after the old text, so the new line is appended to it.
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, "New");
    // Escape ends the editing and keeps what was typed; backs staying 0 shows the key did not also
    // leave the book.
    QTest::keyClick(field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(card->isEditing());
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(session.openBook()->desk.items.first().text, "Old\nNew");
    EXPECT_EQ(card->accessibleDescription(), "Old\nNew");
    EXPECT_TRUE(store->isDirty());
}

TEST_F(DeskSpaceTest, ThePlusOpensTheMenuAndTheHintNamesTheDeleteKey) {
    openDesk({});
    auto *add = find<QAbstractButton>("Add");
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    // The Add button opens a menu listing Sheet before Card, and the hint label carries both the
    // Del key name and the rest of its sentence.
    EXPECT_TRUE(desk()->addMenu()->isVisible());
    QStringList entries;
    for (QAction *action : desk()->addMenu()->actions()) entries.append(action->text());
    EXPECT_EQ(entries, (QStringList{"Sheet", "Card"}));
    desk()->addMenu()->hide();
    EXPECT_TRUE(labelTexts().contains("Del"));
    EXPECT_TRUE(labelTexts().contains(" or right-click to remove."));
}

} // namespace
} // namespace qf::test
