/*
 * Tests SheetView, the widget that draws one sheet or a pile on a DeskSurface, together with
 * SheetPreviews, which fetches preview texts through a loader callback. HeldLoader records each
 * request and holds the replies until answerAll runs. That lets tests check what is asked and
 * when, and what happens when answers arrive late or after a view or SheetPreviews is gone. Menu
 * handlers report into the fixture's lists. Each view is placed at (40, 40) on a 520x300 surface.
 */
#include "book/objects/sheet_menu.h"
#include "book/objects/sheet_previews.h"
#include "book/objects/sheet_view.h"

#include "app/keep_look.h"
#include "shell/builtin_fonts.h"
#include "support/qt_print.h"
#include "theme/application_look.h"
#include "theme/desk_surface.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

// Texts handed out by a loader that answers only when told to, as a slow store would.
struct HeldLoader {
    QHash<QString, QString> texts;
    QList<QStringList> asked;
    QList<std::function<void()>> answers;

    // The loader captures this, so the HeldLoader must outlive every call and every held answer.
    // Ids with no text are left out of found. Each held answer keeps its own copy of deliver and
    // found.
    SheetTextLoader loader() {
        return [this](QStringList ids, std::function<void(QHash<QString, QString>)> deliver) {
            asked.append(ids);
            QHash<QString, QString> found;
            for (const QString &id : ids)
                if (texts.contains(id)) found.insert(id, texts.value(id));
            answers.append([deliver, found] { deliver(found); });
        };
    }
    void answerAll() {
        // std::exchange empties answers before any of them runs. An answer that causes new
        // requests therefore adds to a fresh list, not the one being walked.
        for (const auto &answer : std::exchange(answers, {})) answer();
    }
};

class SheetViewTest : public ::testing::Test {
protected:
    // Fonts and the application look are set once, before any view in the suite is drawn.
    static void SetUpTestSuite() {
        registerBuiltinFonts();
        theme::applyApplicationLook(*qApp);
    }

    theme::DeskSurface desk;
    QStringList opened;
    QStringList cut;
    QStringList unstacked;
    int restored = 0;

    // Waits for the surface to become active so focus and key tests have a window to receive them.
    void SetUp() override {
        desk.resize(520, 300);
        desk.show();
        desk.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&desk));
    }
    void TearDown() override {
        // Closes any sheet menu and flushes deferred deletes, so no menu carries into the next
        // test.
        if (QMenu *menu = openedSheetMenu()) menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens are recorded as ids, unstacks as "stack:id,id" and cuts as "id,id". The last handler
    // is left empty.
    SheetViewHandlers allHandlers() {
        return {[this](const QString &id) { opened.append(id); },
                [this](const QString &stack, const QStringList &ids) { unstacked.append(stack + ':' + ids.join(',')); },
                [this](const QStringList &ids) { cut.append(ids.join(',')); }, {}};
    }

    SheetView *view(const QStringList &ids, std::optional<QString> stack, SheetViewHandlers handlers = {},
                    SheetViewStyle style = {}) {
        // The surface is the parent, so views a test does not delete are freed with it.
        auto *made = new SheetView(ids, std::move(stack), std::move(handlers), std::move(style), &desk);
        made->placeDrawingAt({40, 40});
        made->show();
        return made;
    }

    static QStringList menuEntries() {
        QStringList entries;
        if (QMenu *menu = openedSheetMenu())
            for (QAction *action : menu->actions()) entries.append(action->text());
        return entries;
    }

    static void trigger(const QString &entry) {
        QMenu *menu = openedSheetMenu();
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions())
            if (action->text() == entry) action->trigger();
    }

    // A point on the drawing, and one in the room around it that belongs to no sheet.
    static QPoint onDrawing(SheetView *) { return QPoint(SheetView::room + 30, SheetView::room + 60); }
    static QPoint besideDrawing(SheetView *) { return QPoint(4, 4); }
};

TEST_F(SheetViewTest, ASingleSheetOrAPileByStackAndCount) {
    struct Case {
        QStringList ids;
        std::optional<QString> stack;
        int layers;
        QSizeF drawing;
        QString name;
    };
    // Each extra layer adds 10x6 px: one sheet is 123x174, two 133x180, three 143x186. The cases
    // show a pile only when a stack id is given and there is more than one sheet.
    const QList<Case> cases{
        {{"a"}, std::nullopt, 1, {123, 174}, "Sheet"},
        {{"a", "b"}, std::nullopt, 1, {123, 174}, "Sheet"}, // sheets in no stack are never a pile
        {{"a"}, "X", 1, {123, 174}, "Sheet"},               // a stack split down to one sheet
        {{"a", "b"}, "X", 2, {133, 180}, "Stack of 2 sheets"},
        {{"a", "b", "c"}, "X", 3, {143, 186}, "Stack of 3 sheets"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ids.join(',').toStdString());
        SheetView *v = view(c.ids, c.stack);
        EXPECT_EQ(v->layerCount(), c.layers);
        EXPECT_EQ(SheetView::drawingSize(v->layerCount()), c.drawing);
        EXPECT_EQ(v->accessibleName(), c.name);
        // Untilted, the box the drop test sees is the drawing where it was placed.
        EXPECT_EQ(v->drawnBox(), QRectF(QPointF(40, 40), c.drawing));
        delete v;
    }
}

TEST_F(SheetViewTest, ATiltedDrawingIsBoxedWhole) {
    SheetView *v = view({"a"}, std::nullopt);
    // Tilted by 3, the box spans beyond the untilted 40, 40 to 163, 214 on every side but keeps
    // the same centre.
    v->setTilt(3);
    const QRectF box = v->drawnBox();
    EXPECT_LT(box.left(), 40);
    EXPECT_GT(box.right(), 163);
    EXPECT_LT(box.top(), 40);
    EXPECT_GT(box.bottom(), 214);
    EXPECT_EQ(box.center(), QRectF(40, 40, 123, 174).center());
}

TEST_F(SheetViewTest, PreviewsFillAsTheyArriveCutToTheStyle) {
    HeldLoader held;
    // Text "a" has blank and space-only lines. FirstLines keeps four non-blank lines with trailing
    // spaces cut: "One\nTwo\nThree\nFour". Empty "b" shows "Blank sheet". The 130 x's of "c" are
    // cut to 120 by FirstCharacters.
    held.texts = {{"a", "One\n\n  \nTwo   \nThree\nFour\nFive"}, {"b", ""}, {"c", QString(130, u'x')}};
    SheetPreviews previews(held.loader());
    SheetViewStyle lines{PreviewCut::FirstLines, false, false, previews.request()};
    SheetViewStyle characters{PreviewCut::FirstCharacters, true, false, previews.request()};
    SheetView *pile = view({"a", "b", "gone"}, "X", {}, lines);
    SheetView *single = view({"c"}, std::nullopt, {}, characters);

    // Nothing is read while the drawing is built; until the texts come, the previews wait.
    EXPECT_TRUE(held.asked.isEmpty());
    // "…" is the placeholder shown until a text arrives.
    EXPECT_EQ(pile->previewText(0), "…");
    EXPECT_EQ(pile->accessibleDescription(), "…");
    // Requests go out once the event loop runs, and both views' ids travel in one call, in view
    // order.
    QCoreApplication::processEvents();
    ASSERT_EQ(held.asked.size(), 1); // both views' requests go out together
    EXPECT_EQ(held.asked.first(), QStringList({"a", "b", "gone", "c"}));
    EXPECT_EQ(previews.pending(), 4);

    QSignalSpy settled(&previews, &SheetPreviews::settled);
    held.answerAll();
    EXPECT_EQ(pile->previewText(0), "One\nTwo\nThree\nFour");
    EXPECT_EQ(pile->previewText(1), "Blank sheet");
    EXPECT_EQ(pile->previewText(2), "…"); // cannot be read: keeps its placeholder
    EXPECT_EQ(single->previewText(0), QString(120, u'x'));
    // The accessible description is the first line of the first sheet's preview.
    EXPECT_EQ(pile->accessibleDescription(), "One");
    // The pile is not filled because "gone" has no text; the single view is.
    EXPECT_FALSE(pile->previewsFilled());
    EXPECT_TRUE(single->previewsFilled());
    EXPECT_EQ(settled.size(), 1);
    EXPECT_EQ(previews.pending(), 0);
}

TEST_F(SheetViewTest, PreviewsGoOutInBatchesAndAreDroppedForViewsDrawnOver) {
    HeldLoader held;
    QStringList ids;
    // batchSize + 1 ids split the requests into one full batch and one batch holding only the last
    // id.
    for (int i = 0; i < SheetPreviews::batchSize + 1; ++i) {
        ids.append(QString::number(i));
        held.texts.insert(ids.last(), QStringLiteral("text %1").arg(i));
    }
    SheetPreviews previews(held.loader());
    QList<QPointer<SheetView>> views;
    for (const QString &id : ids)
        views.append(view({id}, std::nullopt, {}, {PreviewCut::FirstLines, false, true, previews.request()}));
    QCoreApplication::processEvents();
    ASSERT_EQ(held.asked.size(), 2);
    EXPECT_EQ(held.asked[0].size(), SheetPreviews::batchSize);
    EXPECT_EQ(held.asked[1], QStringList{ids.last()});

    // The QPointer turns null once the view is deleted. The other views must still fill when the
    // held answers run.
    delete views.first(); // redrawn meanwhile
    held.answerAll();
    EXPECT_TRUE(views.first().isNull());
    EXPECT_EQ(views[1]->previewText(0), "text 1");
    EXPECT_EQ(views.last()->previewText(0), QStringLiteral("text %1").arg(SheetPreviews::batchSize));
}

TEST_F(SheetViewTest, AnswersForAGoneDrawingAreDropped) {
    HeldLoader held;
    held.texts = {{"a", "kept?"}};
    auto *previews = new SheetPreviews(held.loader());
    SheetView *v = view({"a"}, std::nullopt, {}, {PreviewCut::FirstLines, false, false, previews->request()});
    QCoreApplication::processEvents();
    // SheetPreviews is deleted before its held answers run. The view then keeps its placeholder.
    delete previews;
    held.answerAll(); // must neither crash nor fill
    EXPECT_EQ(v->previewText(0), "…");
}

TEST_F(SheetViewTest, TheMenuOffersWhatTheSpaceHandles) {
    struct Case {
        const char *what;
        QStringList ids;
        std::optional<QString> stack;
        bool unstack;
        bool cut;
        QStringList entries;
    };
    // "Unstack" appears only for a pile with a stack id and more than one sheet, and "Move to cut"
    // only with a cut handler. With no entries, openMenuAt returns false.
    const QList<Case> cases{
        {"pile, both", {"a", "b"}, "X", true, true, {"Unstack", "Move to cut"}},
        {"single, both", {"a"}, std::nullopt, true, true, {"Move to cut"}},
        {"stack of one", {"a"}, "X", true, true, {"Move to cut"}},
        {"pile, unstack only", {"a", "b"}, "X", true, false, {"Unstack"}},
        {"single, unstack only", {"a"}, std::nullopt, true, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SheetViewHandlers handlers = allHandlers();
        if (!c.unstack) handlers.unstack = {};
        if (!c.cut) handlers.cut = {};
        SheetView *v = view(c.ids, c.stack, handlers);
        EXPECT_EQ(v->openMenuAt(v->mapToGlobal(onDrawing(v))), !c.entries.isEmpty());
        EXPECT_EQ(menuEntries(), c.entries);
        if (QMenu *menu = openedSheetMenu()) menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete v;
    }
}

TEST_F(SheetViewTest, MenuEntriesRaiseTheirHandlersWithTheWholeStack) {
    SheetView *v = view({"a", "b", "c"}, "X", allHandlers());
    ASSERT_TRUE(v->openMenuAt(v->mapToGlobal(onDrawing(v))));
    trigger("Unstack");
    ASSERT_TRUE(v->openMenuAt(v->mapToGlobal(onDrawing(v))));
    trigger("Move to cut");
    EXPECT_EQ(unstacked, QStringList{"X:a,b,c"});
    EXPECT_EQ(cut, QStringList{"a,b,c"});

    // A second menu closes the first.
    QPointer<QMenu> first = (v->openMenuAt(v->mapToGlobal(onDrawing(v))), openedSheetMenu());
    SheetView *other = view({"d"}, std::nullopt, allHandlers());
    other->openMenuAt(other->mapToGlobal(onDrawing(other)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first menu is either deleted or hidden; both count as closed.
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_EQ(menuEntries(), QStringList{"Move to cut"});
}

TEST_F(SheetViewTest, TheCutPileOffersRestoreAlone) {
    SheetViewHandlers handlers = allHandlers();
    // With a restore handler set, the menu shows only "Restore", even though unstack and cut
    // handlers are given too.
    handlers.restore = [this] { ++restored; };
    SheetView *v = view({"a", "b"}, "X", handlers);
    ASSERT_TRUE(v->openMenuAt(v->mapToGlobal(onDrawing(v))));
    EXPECT_EQ(menuEntries(), QStringList{"Restore"});
    trigger("Restore");
    EXPECT_EQ(restored, 1);
}

TEST_F(SheetViewTest, OpensFromTheDrawingByMouseAndKeyboard) {
    SheetView *v = view({"first", "second"}, "X", allHandlers());
    // A double-click in the room beside the drawing opens nothing. One on the drawing opens the
    // pile's first sheet id.
    QTest::mouseDClick(v, Qt::LeftButton, {}, besideDrawing(v));
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseDClick(v, Qt::LeftButton, {}, onDrawing(v));
    EXPECT_EQ(opened, QStringList{"first"});

    v->setFocus(Qt::TabFocusReason);
    // Return and Enter each open the first sheet as well, giving three opens in all.
    QTest::keyClick(v, Qt::Key_Return);
    QTest::keyClick(v, Qt::Key_Enter);
    EXPECT_EQ(opened, QStringList({"first", "first", "first"}));
}

TEST_F(SheetViewTest, KeysOpenTheMenuAndTabReachesEveryView) {
    SheetView *a = view({"a"}, std::nullopt, allHandlers());
    SheetView *b = view({"b"}, std::nullopt, allHandlers());
    b->placeDrawingAt({240, 40});
    a->setFocus(Qt::TabFocusReason);
    // Tab from a must land on b.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b);

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The Menu key and Shift+F10 open the menu; plain F10 does not.
    for (const Case &c : {Case{Qt::Key_Menu, {}}, Case{Qt::Key_F10, Qt::ShiftModifier}}) {
        QTest::keyClick(b, c.key, c.modifiers);
        EXPECT_EQ(menuEntries(), QStringList{"Move to cut"});
        openedSheetMenu()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTest::keyClick(b, Qt::Key_F10);
    EXPECT_EQ(openedSheetMenu(), nullptr);
}

TEST_F(SheetViewTest, Looks) {
    // This loader answers at once. "blank" gets an empty text, so the pile's middle sheet shows as
    // blank.
    SheetPreviews previews([](QStringList ids, std::function<void(QHash<QString, QString>)> deliver) {
        QHash<QString, QString> texts;
        for (const QString &id : ids) texts.insert(id, id == "blank" ? QString() : "It was late when\nthe " + id + " came\n\nin.");
        deliver(texts);
    });
    SheetViewStyle loose{PreviewCut::FirstLines, false, true, previews.request()};
    view({"letter"}, std::nullopt, {}, loose)->setTilt(-2);
    SheetView *pile = view({"one", "blank", "three"}, "X", {}, loose);
    pile->placeDrawingAt({200, 40});
    pile->setTilt(1.5);
    SheetView *target = view({"target"}, std::nullopt, {}, loose);
    target->placeDrawingAt({380, 40});
    target->setGlueTarget(true);
    target->setFocus(Qt::TabFocusReason);
    // Sends the preview requests, whose immediate answers fill the views before the picture is
    // taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pile->previewsFilled());
    keepLook(desk, QStringLiteral("sheet-views"));
}

} // namespace
} // namespace qf::test
