// A manuscript put in order through the program's own screens: sheets typed and set aside, a part and
// two chapters made, the sheets taken in, moved and reordered, and the book opened again.
#include "frame_harness.h"
#include "keep_look.h"

#include "app/book_flows.h"
#include "app/book_screen_view.h"
#include "app/typewriter_screen_view.h"
#include "book/book_screen.h"
#include "book/book_spaces.h"
#include "book/objects/sheet_view.h"
#include "book/structure/outline_bar.h"
#include "book/structure/outline_tree.h"
#include "book/structure/sheet_picker.h"
#include "book/structure/sheet_strip.h"
#include "book/structure/structure_space.h"
#include "theme/paper_menu.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"

#include <QCheckBox>
#include <QDirIterator>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

class StructureFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.startOnRememberedWorkspace();
        const Book book = awaitTask(app.store()->createBook(QStringLiteral("Harbour")));
        bookId = book.id;
        folder = book.folderName;
        ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceTitlePage))));
    }

    TypewriterScreen &typewriter() const {
        return static_cast<TypewriterScreenView &>(app.frame->typewriter()).screen();
    }
    BookSession &session() const { return static_cast<BookScreenView &>(app.frame->bookView()).session(); }
    OpenBook &open() const { return *app.frame->bookView().openBook(); }

    // One visit: each text on a sheet of its own, ejected in turn, then the manuscript set aside.
    void typeSheets(const QStringList &texts) {
        awaitTask(app.frame->books().typeAtLastPlace());
        ASSERT_EQ(app.frame->screen(), Screen::Typewriter);
        for (const QString &text : texts) {
            for (const QChar c : text) typewriter().typingLoop().typeCharacter(QString(c), 1000);
            if (&text != &texts.last()) awaitTask(typewriter().ejectSheet());
        }
        awaitTask(typewriter().leaveTypewriter());
        ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    }

    StructureSpace *space() const {
        for (StructureSpace *each : app.frame->findChildren<StructureSpace *>())
            if (each->isVisible()) return each;
        return nullptr;
    }
    OutlineTree *tree() const { return space()->tree(); }
    void choose(const QString &entry) {
        for (QAction *action : space()->addMenu()->actions())
            if (action->text() == entry) action->trigger();
        settle();
    }
    void settle() const { waitUntil([] { return false; }, 120); }

    QString chapter(int n) const {
        for (const StructureItem &item : open().structure)
            if (item.title == QStringLiteral("Chapter %1").arg(n)) return item.id;
        return {};
    }

    // Presses on what is at `from` (in the tree), moves there in steps and lets go.
    void dragIn(QWidget *pressed, QPoint from, QPoint to) {
        QTest::mousePress(pressed, Qt::LeftButton, {}, pressed->mapFrom(tree(), from));
        QTest::mouseMove(pressed, pressed->mapFrom(tree(), from) + QPoint(6, 6));
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(tree(), from + (to - from) * step / 10);
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(tree(), Qt::LeftButton, {}, to);
        settle();
    }

    QStringList mirrorEntries() const {
        QStringList found;
        QDirIterator it(app.root() + u'/' + folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next().mid(app.root().size() + folder.size() + 2);
        return found;
    }

    FrameHarness app{programParts()};
    QString bookId;
    QString folder;
};

TEST_F(StructureFlowTest, SheetsTakenIntoChaptersMovedAndReorderedStayAfterReopening) {
    typeSheets({"First sheet.", "Second sheet.", "Third sheet."});
    ASSERT_EQ(open().order.unsorted.size(), 3);
    const QStringList typed = open().order.unsorted;

    session().showSpace(spaceStructure);
    settle();
    ASSERT_TRUE(space());
    choose("Part");
    choose("Chapter");
    session().focusStructure(open().structure[0].id, std::nullopt);
    settle();
    choose("Chapter");
    ASSERT_FALSE(chapter(1).isEmpty());
    ASSERT_FALSE(chapter(2).isEmpty());

    // "From unsorted" into chapter 1. Sheets ejected in one visit are glued into one stack: one row.
    session().focusStructure(open().structure[0].id, chapter(1));
    settle();
    choose("From unsorted");
    SheetPicker *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = app.frame->window()->findChild<SheetPicker *>()) != nullptr; }));
    ASSERT_EQ(picker->checks().size(), 1);
    EXPECT_EQ(picker->checks()[0]->text(), QStringLiteral("Stack (3 sheets) \u00b7 First sheet."));
    keepLook(*picker, QStringLiteral("structure-from-unsorted"));
    for (QCheckBox *check : picker->checks()) check->setChecked(true);
    app.button(picker, QStringLiteral("Add"))->click();
    settle();
    EXPECT_EQ(open().order.sheetsOf(chapter(1)), typed);
    EXPECT_TRUE(open().order.unsorted.isEmpty());

    // The second sheet, with the stack it is drawn in, dragged into chapter 2's empty strip.
    SheetView *second = nullptr;
    for (SheetView *view : tree()->findChildren<SheetView *>())
        if (view->sheetIds().contains(typed[1])) second = view;
    ASSERT_TRUE(second);
    const QStringList moved = second->sheetIds();
    SheetStrip *strip2 = nullptr;
    for (SheetStrip *strip : tree()->findChildren<SheetStrip *>())
        if (strip->chapterId() == chapter(2)) strip2 = strip;
    ASSERT_TRUE(strip2);
    const QPoint onSecond = second->mapTo(tree(), second->drawnBox().center().toPoint() - second->pos());
    dragIn(second, onSecond, strip2->band()->mapTo(tree(), QPoint(30, strip2->band()->height() / 2)));
    QStringList staying = typed;
    for (const QString &id : moved) staying.removeAll(id);
    EXPECT_EQ(open().order.sheetsOf(chapter(1)), staying);
    EXPECT_EQ(open().order.sheetsOf(chapter(2)), moved);
    keepLook(app.window, QStringLiteral("structure-flow-sheets"));

    // Chapter 2 dragged above chapter 1 by its grip.
    OutlineGrip *grip = tree()->row(chapter(2))->bar()->grip();
    const QWidget *bar1 = tree()->row(chapter(1))->bar();
    dragIn(grip, grip->mapTo(tree(), grip->rect().center()), bar1->mapTo(tree(), QPoint(40, 4)));
    const Outline chapters = scenesOfPart(open().structure, open().structure[0].id);
    ASSERT_EQ(chapters.size(), 2);
    EXPECT_EQ(chapters[0].title, "Chapter 2");

    // Left and opened again: the files say so, and the mirror has the part's folder with both chapters.
    awaitTask(app.frame->books().leaveBook());
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceStructure))));
    const Outline reread = scenesOfPart(open().structure, open().structure[0].id);
    ASSERT_EQ(reread.size(), 2);
    EXPECT_EQ(reread[0].title, "Chapter 2");
    EXPECT_EQ(open().order.sheetsOf(reread[0].id), moved);
    EXPECT_EQ(open().order.sheetsOf(reread[1].id), staying);
    const QStringList mirror = mirrorEntries();
    const auto has = [&](const QString &part) {
        return std::any_of(mirror.cbegin(), mirror.cend(), [&](const QString &entry) { return entry.contains(part); });
    };
    EXPECT_TRUE(has(QStringLiteral("00 Part 1/Chapter 1 -- "))) << mirror.join('\n').toStdString();
    EXPECT_TRUE(has(QStringLiteral("00 Part 1/Chapter 2 -- ")));
}

} // namespace
} // namespace qf::test
