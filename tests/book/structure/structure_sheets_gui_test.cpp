/*
 * Drives a StructureSpace built from an in-memory book with the mouse and keyboard, and checks the
 * callbacks it raises. The fixture's draw rebuilds the space from an outline string, a per-chapter
 * sheet order, a stack map and a set of closed chapters. Each move, glue or open callback is
 * recorded as one line of text in raised, and the tests compare those lines whole. Helpers find
 * strips and sheet views by id among the tree's children and turn a sheet's drawn centre into tree
 * coordinates. dragSheet uses those coordinates to press, travel in steps, wait for the
 * slide-aside animation and drop.
 */
#include "book/book_fixture.h"

#include "book/objects/sheet_view.h"
#include "book/structure/outline_bar.h"
#include "book/structure/outline_drag.h"
#include "book/structure/outline_tree.h"
#include "book/structure/sheet_drag.h"
#include "book/structure/sheet_picker.h"
#include "book/structure/sheet_strip.h"
#include "book/structure/structure_space.h"
#include "support/outline_lines.h"

#include <QCheckBox>
#include <QMessageBox>

namespace qf::test {
namespace {

// The outline's sheets on their own: a structure space drawn from a book in memory, with the calls it
// raises written down.
class StructureSheetsTest : public BookFixture {
public: // the cases' lambdas reach the helpers

    OpenBook shown;
    BookScreenState state;
    QWidget window;
    StructureSpace *space = nullptr;
    // One line per callback, such as "move s1 to b before t2" or "glue s1 onto s2", in the order
    // raised.
    QStringList raised;

    void SetUp() override {
        BookFixture::SetUp();
        window.resize(1100, 900);
        window.show();
    }

    // Chapters and their sheets as "a: s1 s2, b: t1"; every chapter open.
    void draw(const QString &outline, const QList<std::pair<QString, QStringList>> &sheets, const StackMap &stacks = {},
              const QSet<QString> &closed = {}) {
        // draw is called again for each table case, so the previous space is deleted before a new
        // one is built; on the first call space is null and the delete does nothing.
        delete space;
        shown.structure = outlineOf(outline);
        // The order and the expanded set are cleared so nothing from an earlier draw leaks into
        // this one.
        shown.order = {};
        state.expandedIds.clear();
        // Every chapter of the outline is expanded except those named in closed; with closed
        // {"b"}, chapter b stays folded.
        for (const StructureItem &item : shown.structure)
            if (!closed.contains(item.id)) state.expandedIds.insert(item.id);
        for (const auto &[chapter, ids] : sheets) shown.order.listOf(chapter) = ids;
        state.stackMap = stacks;
        BookCallbacks c;
        c.onMoveSheetInStructure = [this](const QStringList &ids, const QString &chapter, const std::optional<QString> &before) {
            // A drop after the last sheet of a strip has no following sheet, so before is empty
            // and is written as "-".
            raised << "move " + ids.join(' ') + " to " + chapter + " before " + before.value_or("-");
        };
        c.onGlueSheets = [this](const QStringList &dragged, const QStringList &targets) {
            raised << "glue " + dragged.join(' ') + " onto " + targets.join(' ');
        };
        c.onOpenStructureSheet = [this](const QString &sheet, const QString &chapter) {
            raised << "open " + sheet + " in " + chapter;
        };
        space = new StructureSpace(shown, state, c, std::nullopt, &window);
        // Sized to the window so the tree lays out every strip before positions are measured.
        space->resize(window.size());
        space->show();
        settle();
    }

    // The window as drawn, where BOOK_GRAB_DIR names a folder.
    void keep(const QString &name) {
        settle();
        const QString folder = qEnvironmentVariable("BOOK_GRAB_DIR");
        // A picture is saved only when the variable names a folder; otherwise nothing is written.
        if (!folder.isEmpty()) window.grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
    }

    OutlineTree *tree() const { return space->tree(); }
    SheetStrip *strip(const QString &chapter) const {
        // Closed chapters still have a strip (the first test asks strip("b") whether it is open),
        // so this finds them too; null when no strip carries the id.
        for (SheetStrip *each : tree()->findChildren<SheetStrip *>())
            if (each->chapterId() == chapter) return each;
        return nullptr;
    }
    SheetView *view(const QString &sheet) const {
        // A stack is one view holding several ids, so any member finds it: view("s3") returns the
        // s2+s3 pile.
        for (SheetView *each : tree()->findChildren<SheetView *>())
            if (each->sheetIds().contains(sheet)) return each;
        return nullptr;
    }
    QStringList drawn(const QString &chapter) const {
        QStringList groups;
        // Each view becomes its ids joined by '+', so a stack of s2 and s3 reads "s2+s3".
        for (SheetView *each : strip(chapter)->views()) groups << each->sheetIds().join('+');
        return groups;
    }
    QPoint centreOf(const QString &sheet) const {
        SheetView *v = view(sheet);
        // The drawn box's centre is shifted back by the view's position and then by the view's
        // origin in the tree, giving a point in tree coordinates that drags can aim at.
        return v->drawnBox().center().toPoint() - v->pos() + v->mapTo(tree(), QPoint(0, 0));
    }
    QPoint inTree(const QWidget *widget, QPoint at) const { return widget->mapTo(tree(), at); }

    // Presses on the sheet and moves in steps towards a point of the tree, looked up afresh at every
    // step as the eye follows what slides aside; unless told to hold, lets go there.
    void dragSheet(const QString &sheet, const std::function<QPoint()> &to, bool release = true) {
        SheetView *v = view(sheet);
        // The press lands on the view itself, at the sheet's centre mapped back from the tree.
        const QPoint press = v->mapFrom(tree(), centreOf(sheet));
        QTest::mousePress(v, Qt::LeftButton, {}, press);
        // A first small move on the view, before the pointer travels over the tree.
        QTest::mouseMove(v, press + QPoint(8, 8));
        // The start point is measured after the drag has begun, since the sheet's drawing may
        // already have shifted.
        const QPoint from = centreOf(sheet);
        for (int step = 1; step <= 10; ++step) {
            // Integer steps of a tenth: from (100,100) towards (300,100), step 5 gives (200,100).
            // to() is evaluated again at each step because the target sheets slide aside.
            QTest::mouseMove(tree(), from + (to() - from) * step / 10);
            QCoreApplication::processEvents();
        }
        QTest::qWait(SlideAside::durationMs + 50); // the pointer rests while the sheets give way
        // Three more moves at the settled target, so the drop is judged against the final layout.
        for (int again = 0; again < 3; ++again) {
            QTest::mouseMove(tree(), to());
            QCoreApplication::processEvents();
        }
        // With release false the drag stays in progress, so a test can inspect the live drag.
        if (release) QTest::mouseRelease(tree(), Qt::LeftButton, {}, to());
        settle();
    }
    void dragSheet(const QString &sheet, QPoint to, bool release = true) {
        dragSheet(sheet, [to] { return to; }, release);
    }
};

TEST_F(StructureSheetsTest, StripsShowSheetsAndStacksOfOpenChapters) {
    // Sheets s2 and s3 share stack X, and chapter b is closed.
    draw("P1[a b] c", {{"a", {"s1", "s2", "s3", "s4"}}, {"b", {"t1"}}, {"c", {"u1"}}},
         {{"s2", "X"}, {"s3", "X"}}, {"b"});
    EXPECT_EQ(drawn("a"), (QStringList{"s1", "s2+s3", "s4"}));
    EXPECT_TRUE(view("s2")->isPile());
    EXPECT_DOUBLE_EQ(view("s1")->tilt(), -0.6);
    EXPECT_FALSE(strip("b")->isOpen());
    EXPECT_TRUE(drawn("b").isEmpty());
    EXPECT_EQ(drawn("c"), QStringList{"u1"});

    // A double-click opens the first sheet of a stack in the typewriter, for the chapter.
    QTest::mouseDClick(view("s3"), Qt::LeftButton, {}, view("s3")->mapFrom(tree(), centreOf("s3")));
    EXPECT_EQ(raised, QStringList{"open s2 in a"});
    keep("structure-strips");
}

TEST_F(StructureSheetsTest, SheetsDroppedIntoStrips) {
    const QList<std::pair<QString, QStringList>> sheets{{"a", {"s1", "s2", "s3"}}, {"b", {"t1", "t2"}}, {"c", {}}};
    const struct {
        const char *name;
        QString sheet;
        std::function<QPoint(StructureSheetsTest &)> to;
        QString expected; // empty: nothing raised
    } cases[] = {
        {"between two sheets of another chapter", "s1",
         [](StructureSheetsTest &t) { return t.centreOf("t2") - QPoint(60, 0); }, "move s1 to b before t2"},
        {"after the last sheet", "s1",
         [](StructureSheetsTest &t) { return t.inTree(t.strip("b")->band(), QPoint(t.strip("b")->band()->width() - 20, 60)); },
         "move s1 to b before -"},
        {"within 48 px of an empty strip", "s2",
         [](StructureSheetsTest &t) { return t.inTree(t.strip("c")->band(), QPoint(40, -40)); },
         "move s2 to c before -"},
        {"within 48 px of a closed chapter", "s3",
         [](StructureSheetsTest &t) { return t.inTree(t.strip("d")->band(), QPoint(40, 40)); },
         "move s3 to d before -"},
        {"back where it started", "s3",
         [](StructureSheetsTest &t) { return t.centreOf("s3"); }, ""},
    };
    // Every case starts from a fresh drawing and an empty record, so the drags do not affect one
    // another.
    for (const auto &c : cases) {
        raised.clear();
        draw("P1[a b] c d", sheets, {}, {"d"});
        // The lambda is called at each step of the drag, so the target is looked up again as the
        // layout changes.
        dragSheet(c.sheet, [&] { return c.to(*this); });
        // value(0) gives an empty string when nothing was raised, which matches the cases that
        // expect "".
        EXPECT_EQ(raised.value(0), c.expected) << c.name;
        // A drop raises at most one callback.
        EXPECT_LE(raised.size(), 1) << c.name;
    }
}

TEST_F(StructureSheetsTest, GlueOnlyWithinTheStripItStartedIn) {
    draw("a b", {{"a", {"s1", "s2"}}, {"b", {"t1"}}});
    // Over a sheet of another chapter: no glue mark, the sheets there give way.
    dragSheet("s1", centreOf("t1"), false);
    auto *drag = dynamic_cast<SheetDrag *>(tree()->drag());
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->glueTarget(), nullptr);
    EXPECT_FALSE(view("t1")->isGlueTarget());
    // Over a sheet of its own strip: marked, and the release glues.
    const QPoint onS2 = centreOf("s2");
    QTest::mouseMove(tree(), onS2);
    QCoreApplication::processEvents();
    EXPECT_EQ(drag->glueTarget(), view("s2"));
    EXPECT_TRUE(view("s2")->isGlueTarget());
    keep("structure-sheet-drag");
    QTest::mouseRelease(tree(), Qt::LeftButton, {}, onS2);
    settle();
    EXPECT_EQ(raised, QStringList{"glue s1 onto s2"});
}

TEST_F(StructureSheetsTest, AltAndTheArrowsMoveTheFocusedSheet) {
    const struct {
        QString sheet;
        Qt::Key key;
        QString expected;
    } cases[] = {
        {"s1", Qt::Key_Down, "move s1 to a before s4"}, // past the stack
        {"s4", Qt::Key_Up, "move s4 to a before s2"},
        {"s2", Qt::Key_Right, "move s2 s3 to b before t1"},
        {"t1", Qt::Key_Left, "move t1 to a before -"},
        {"s1", Qt::Key_Up, ""},
    };
    for (const auto &c : cases) {
        raised.clear();
        draw("P1[a b]", {{"a", {"s1", "s2", "s3", "s4"}}, {"b", {"t1"}}}, {{"s2", "X"}, {"s3", "X"}});
        // The key goes to the focused view, so the sheet is focused before Alt and the arrow are
        // sent.
        view(c.sheet)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view(c.sheet), c.key, Qt::AltModifier);
        EXPECT_EQ(raised.value(0), c.expected) << c.sheet.toStdString();
    }
}

} // namespace
} // namespace qf::test
