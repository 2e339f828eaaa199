/*
 * Tests the unsorted desk widget inside a shown window, driving it with real mouse events from
 * QTest. Each test's fixture gives a 900×640 DeskSurface with a zero-margin vertical layout.
 * draw() puts a fresh UnsortedDesk into that layout, built from the given unsorted ids and stack
 * map. Its callbacks append every glue, open and add request to the fixture's fields, and the
 * tests assert on those fields. drag() moves the pointer in screen coordinates, so the object
 * travelling under the pointer never shifts the reference the steps are added to.
 */
#include "book/objects/sheet_view.h"
#include "book/unsorted/slot_desk.h"
#include "book/unsorted/unsorted_desk.h"
#include "model/desk/desk_geometry.h"

#include "app/keep_look.h"
#include "shell/builtin_fonts.h"
#include "support/qt_print.h"
#include "theme/application_look.h"
#include "theme/desk_surface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

// The unsorted desk on its own, with the writer's actions recorded.
class UnsortedDeskTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every test draws with the same fonts and
    // application look.
    static void SetUpTestSuite() {
        registerBuiltinFonts();
        theme::applyApplicationLook(*qApp);
    }

    // A fixture member, so gtest builds a new window for each test; the desk added to its layout
    // becomes the window's child.
    theme::DeskSurface window;
    // Each entry reads "dragged onto targets", with ids joined by commas, for example "a onto
    // c,d".
    QStringList glued;
    QStringList opened;
    int added = 0;
    // Stays null until draw() runs, and draw() deletes whatever desk it held before.
    UnsortedDesk *desk = nullptr;

    // Waiting until the window is exposed lets mapToGlobal and the QTest mouse events reach a
    // mapped window; the assertion ends the test if it never shows.
    void SetUp() override {
        window.resize(900, 640);
        // The layout installs itself on the window, and the window owns it; draw() relies on
        // window.layout() being this layout.
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Tests may call draw() several times, for instance once per case; each call replaces the
    // previous desk with a new one.
    void draw(const QStringList &unsorted, const StackMap &stacks) {
        delete desk;
        BookCallbacks callbacks;
        callbacks.onGlueSheets = [this](const QStringList &dragged, const QStringList &targets) {
            glued.append(dragged.join(',') + " onto " + targets.join(','));
        };
        callbacks.onUnsortedOpenSheet = [this](const QString &id) { opened.append(id); };
        callbacks.onUnsortedAddSheet = [this] { ++added; };
        // The texts are delivered before the call returns, so the desk has every sheet's text as
        // soon as it asks.
        callbacks.loadSheetTexts = [](QStringList ids, std::function<void(QHash<QString, QString>)> deliver) {
            QHash<QString, QString> texts;
            for (const QString &id : ids) texts.insert(id, "Sheet " + id + "\nwith a second line");
            deliver(texts);
        };
        desk = new UnsortedDesk(unsorted, stacks, callbacks);
        window.layout()->addWidget(desk);
        // Lets pending layout and paint events run, so positions read right after draw() are
        // settled.
        QCoreApplication::processEvents();
    }

    SheetView *object(int i) const { return desk->objects().at(i); }

    // Presses on the object, moves the pointer by the steps, and answers where the object's drawing lay
    // before the release and whether any object was marked as glue target on the way.
    struct Dragged {
        // Read after the last move but before the release, because the release puts the object
        // back at its slot when there is no target.
        QPointF before;
        // True if any object reported isGlueTarget() after any step, even if the mark was gone by
        // the release.
        bool marked = false;
    };
    Dragged drag(SheetView *dragged, const QList<QPoint> &steps) {
        // The pointer moves on the screen; the object it holds moves under it.
        const QPoint start = dragged->mapToGlobal(grip);
        QTest::mousePress(dragged, Qt::LeftButton, {}, grip);
        Dragged result;
        QPoint at = start;
        for (const QPoint &step : steps) {
            at += step;
            // Each screen position is mapped back into the dragged widget's current frame, because
            // that widget may have moved since the last step.
            QTest::mouseMove(dragged, dragged->mapFromGlobal(at));
            for (SheetView *other : desk->objects()) result.marked = result.marked || other->isGlueTarget();
        }
        result.before = dragged->drawingPosition();
        QTest::mouseRelease(dragged, Qt::LeftButton, {}, dragged->mapFromGlobal(at));
        return result;
    }

    // The one press point for every test, offset inside the object's drawing by SheetView::room
    // plus 40 and 60.
    static constexpr QPoint grip{SheetView::room + 40, SheetView::room + 60};
};

// Six sheets with b and c in stack X give five objects: a, [b,c], d, e and f. Across the first row
// x grows by 145 per slot, and the fifth object wraps to a second row at y 219.
TEST_F(UnsortedDeskTest, GroupsLieAtTheirSlotsTurnedByTheirFirstSheet) {
    draw({"a", "b", "c", "d", "e", "f"}, {{"b", "X"}, {"c", "X"}});
    ASSERT_EQ(desk->objects().size(), 5);
    const QList<QPointF> corners{{22, 23}, {167, 24}, {312, 25}, {457, 26}, {25, 219}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(object(i)->drawingPosition(), corners[i]);
        EXPECT_DOUBLE_EQ(object(i)->tilt(), tiltFromId(object(i)->sheetIds().first()));
    }
    EXPECT_EQ(object(1)->sheetIds(), QStringList({"b", "c"}));
    // A stack's accessible name counts its sheets.
    EXPECT_EQ(object(1)->accessibleName(), "Stack of 2 sheets");
}

// The minimum height is the last object's row top plus 174 plus 48: 219 for five sheets and 600
// for thirteen. An empty desk still needs 240. In every case the canvas must also cover the
// viewport both ways.
TEST_F(UnsortedDeskTest, TheCanvasHoldsEverySlotAndAtLeastTheView) {
    struct Case {
        int sheets;
        int minimumHeight;
    };
    for (const Case &c : {Case{0, 240}, Case{5, 219 + 174 + 48}, Case{13, 600 + 174 + 48}}) {
        SCOPED_TRACE(c.sheets);
        QStringList ids;
        for (int i = 0; i < c.sheets; ++i) ids.append(QString::number(i));
        draw(ids, {});
        const QSize canvas = desk->slotDesk()->canvas()->size();
        EXPECT_GE(canvas.height(), c.minimumHeight);
        EXPECT_GE(canvas.width(), desk->slotDesk()->viewport()->width());
        EXPECT_GE(canvas.height(), desk->slotDesk()->viewport()->height());
    }
}

// Two 4 px moves on different axes never start a drag, while 5 px on one axis moves the drawing
// exactly 5 px. Moving (-100,-100) from the slot at (22,23) stops the drawing at (0,0), a change
// of (-22,-23). In every case the release returns the object to its slot, and nothing is marked or
// glued.
TEST_F(UnsortedDeskTest, DraggingMovesOnlyPastTheThresholdAndGoesBackWithoutATarget) {
    struct Case {
        const char *what;
        QList<QPoint> steps;
        QPointF moved; // of the drawing before the release
    };
    const QList<Case> cases{
        {"4 px is no drag", {{4, 0}, {0, 4}}, {0, 0}},
        {"5 px along one axis is", {{5, 0}}, {5, 0}},
        {"far, onto nothing", {{100, 200}, {100, 200}}, {200, 400}},
        {"never below 0", {{-50, -50}, {-50, -50}}, {-22, -23}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        draw({"a", "b"}, {});
        const QPointF slot = object(0)->drawingPosition();
        const Dragged dragged = drag(object(0), c.steps);
        EXPECT_EQ(dragged.before - slot, c.moved);
        EXPECT_FALSE(dragged.marked);
        EXPECT_EQ(object(0)->drawingPosition(), slot);
    }
    EXPECT_TRUE(glued.isEmpty());
}

// Objects are a, b and [c,d], so object 2 is the stack. Two half steps, the second carrying an
// extra 8 px, end the drag over the stack, and the callback then reports "a onto c,d".
TEST_F(UnsortedDeskTest, DroppingOnAnotherObjectGluesOntoIt) {
    draw({"a", "b", "c", "d"}, {{"c", "X"}, {"d", "X"}});
    const QPoint towardsStack = (object(2)->drawingPosition() - object(0)->drawingPosition()).toPoint();
    const Dragged dragged = drag(object(0), {towardsStack / 2, towardsStack / 2 + QPoint(8, 0)});
    EXPECT_TRUE(dragged.marked);
    EXPECT_EQ(glued, QStringList{"a onto c,d"});
}

// Object 1 sits one slot (145 px) to the right. At a 125 px offset it is marked; moving 400 px
// down clears the mark, and releasing there glues nothing.
TEST_F(UnsortedDeskTest, TheGlueTargetIsMarkedWhileTheDragLasts) {
    draw({"a", "b", "c", "d", "e"}, {{"c", "X"}, {"d", "X"}, {"e", "X"}});
    SheetView *dragged = object(0);
    const QPoint start = dragged->mapToGlobal(grip);
    QTest::mousePress(dragged, Qt::LeftButton, {}, grip);
    QTest::mouseMove(dragged, dragged->mapFromGlobal(start + QPoint(60, 10)));
    QTest::mouseMove(dragged, dragged->mapFromGlobal(start + QPoint(125, 20)));
    EXPECT_TRUE(object(1)->isGlueTarget());
    keepLook(window, QStringLiteral("unsorted-glue-target"));
    QTest::mouseMove(dragged, dragged->mapFromGlobal(start + QPoint(20, 400)));
    EXPECT_FALSE(object(1)->isGlueTarget());
    QTest::mouseRelease(dragged, Qt::LeftButton, {}, dragged->mapFromGlobal(start + QPoint(20, 400)));
    EXPECT_TRUE(glued.isEmpty());
}

// A single click on the stack [b,c] neither opens nor glues; a double click opens it under its
// first sheet id, "b".
TEST_F(UnsortedDeskTest, OpensAndAddsButAPressAloneDoesNothing) {
    draw({"a", "b", "c"}, {{"b", "X"}, {"c", "X"}});
    QTest::mouseClick(object(1), Qt::LeftButton, {}, grip);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(glued.isEmpty());
    QTest::mouseDClick(object(1), Qt::LeftButton, {}, grip);
    EXPECT_EQ(opened, QStringList{"b"});

    QAbstractButton *add = nullptr;
    // The add button is found by its accessible name among all the desk's buttons; if several
    // match, the last one wins.
    for (QAbstractButton *button : desk->findChildren<QAbstractButton *>())
        if (button->accessibleName() == "Add sheet") add = button;
    ASSERT_TRUE(add);
    // At the top right, clear of the scroll bar's corner and the sheets.
    EXPECT_GT(add->geometry().left(), desk->width() / 2);
    EXPECT_LT(add->geometry().top(), 30);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(added, 1);
}

} // namespace
} // namespace qf::test
