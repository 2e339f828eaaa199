// The desk through the whole program: objects laid and tied, a paper typed on in the typewriter, and
// the book left and opened again.
#include "frame_harness.h"

#include "app/book_flows.h"
#include "app/typewriter_screen_view.h"
#include "book/book_screen.h"
#include "book/book_spaces.h"
#include "book/desk/desk_space.h"
#include "book/desk/desk_threads.h"
#include "book/objects/sheet_view.h"
#include "model/desk/desk_items.h"
#include "model/desk/desk_links.h"
#include "storage/sheet_record.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

// Helpers that reach the desk, the typewriter and the store through the running frame, so that
// each step is driven as the writer would drive it.
class DeskFlowTest : public ::testing::Test {
protected:
    // Null while the book screen draws something other than a desk, because qobject_cast answers
    // null for it; the waits below poll this until the desk is up.
    DeskSpace *desk() const {
        return qobject_cast<DeskSpace *>(static_cast<BookScreen *>(app.frame->bookView().widget())->drawing());
    }

    // The desk record of the frame's open book, changed in place as objects are laid; a book must
    // be open, since the pointer is used unchecked.
    const Desk &openDesk() const { return app.frame->bookView().openBook()->desk; }

    // Relies on the frame's typewriter being a TypewriterScreenView; the cast is not checked.
    TypewriterScreen &typewriter() const {
        return static_cast<TypewriterScreenView &>(app.frame->typewriter()).screen();
    }

    // Triggers every add-menu action whose text matches, then waits for the total count of objects
    // on the desk, not the number added: the second card is add("Card", 2).
    void add(const QString &entry, qsizetype objects) {
        for (QAction *action : desk()->addMenu()->actions())
            if (action->text() == entry) action->trigger();
        ASSERT_TRUE(waitUntil([&] { return desk() && desk()->objects().size() == objects; }));
    }

    void type(const QString &text) {
        // Each character goes to the typing loop as its own one-character string, so a batch
        // follows every keystroke.
        for (const QChar c : text) typewriter().typingLoop().typeCharacter(QString(c), 1000);
    }

    QString storedText(const QString &folder, const QString &sheetId) {
        const std::optional<SheetRecord> record = awaitTask(app.store()->loadSheet(folder, sheetId));
        // An empty string when the record cannot be loaded; trimmed so blank paper around the
        // typed line does not count.
        return record ? sheetText(record->sheet).trimmed() : QString();
    }

    FrameHarness app{programParts()};
};

TEST_F(DeskFlowTest, CardsTiedAndAPaperTypedOnComeBackAsLeftAfterTheBookIsOpenedAgain) {
    app.startOnRememberedWorkspace();
    const Book book = awaitTask(app.store()->createBook(QStringLiteral("Harbour")));
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(spaceDesk))));
    ASSERT_TRUE(waitUntil([&] { return desk() != nullptr; }));
    // Three objects in this order: two cards at items 0 and 1, the sheet at item 2.
    add("Card", 1);
    add("Card", 2);
    add("Sheet", 3);

    // A thread from the first card's east dot to the second card.
    const DeskItem first = openDesk().items[0];
    TiltedObject *from = desk()->objects()[0];
    QWidget *canvas = desk()->canvas();
    // One pixel east of the first card's east port point, in canvas coordinates, so the press
    // lands on the dot and starts a thread.
    const QPoint dot = (portPoint(first, Side::E) + QPointF(1, 0)).toPoint();
    // 20 right and 80 down from the second card's corner, a point inside that card where the
    // thread is dropped.
    const QPoint onSecond(openDesk().items[1].x + 20, openDesk().items[1].y + 80);
    // The events go to the first card's widget, so each canvas point is mapped into that widget's
    // coordinates.
    QTest::mousePress(from, Qt::LeftButton, {}, from->mapFrom(canvas, dot));
    QTest::mouseMove(from, from->mapFrom(canvas, onSecond));
    QTest::mouseRelease(from, Qt::LeftButton, {}, from->mapFrom(canvas, onSecond));
    ASSERT_EQ(openDesk().links.size(), 1);
    EXPECT_EQ(openDesk().links.first().toId, openDesk().items[1].id);

    // The paper in the typewriter: two sheets typed and ejected, then back to the desk.
    TiltedObject *paperView = desk()->objects()[2];
    // A double-click on the sheet puts its paper into the typewriter.
    QTest::mouseDClick(paperView, Qt::LeftButton, {}, paperView->rect().center());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Typewriter; }));
    type("On the desk.");
    // Each eject files the typed sheet under the paper before the next text is typed.
    awaitTask(typewriter().ejectSheet());
    type("The second sheet.");
    awaitTask(typewriter().ejectSheet());
    awaitTask(typewriter().leaveTypewriter());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book && desk(); }));

    const DeskItem paper = openDesk().items[2];
    const QStringList sheets = paperSheetIds(paper);
    // At least two and not exactly two, since an eject may already have put a fresh sheet in.
    ASSERT_GE(sheets.size(), 2);
    EXPECT_EQ(storedText(book.folderName, sheets[0]), "On the desk.");
    EXPECT_EQ(storedText(book.folderName, sheets[1]), "The second sheet.");
    ASSERT_TRUE(waitUntil([&] {
        const auto *pile = qobject_cast<SheetView *>(desk()->objects()[2]);
        return pile && pile->isPile();
    }));
    EXPECT_EQ(desk()->threads()->links().size(), 1);

    // Leaving the book writes the desk; opened again it is the same.
    const Desk left = openDesk();
    // Escape leaves the book for the library, which writes the desk.
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Library; }));
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(spaceDesk))));
    const Desk reopened = openDesk();
    ASSERT_EQ(reopened.items.size(), left.items.size());
    // Each item must come back with its id, position and sheets unchanged.
    for (qsizetype i = 0; i < left.items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reopened.items[i].id, left.items[i].id);
        EXPECT_EQ(QPointF(reopened.items[i].x, reopened.items[i].y), QPointF(left.items[i].x, left.items[i].y));
        EXPECT_EQ(paperSheetIds(reopened.items[i]), paperSheetIds(left.items[i]));
    }
    ASSERT_EQ(reopened.links.size(), 1);
    EXPECT_EQ(reopened.links.first().id, left.links.first().id);
    // The threads are drawn after the desk opens, so their count is waited for.
    ASSERT_TRUE(waitUntil([&] { return desk() && desk()->threads()->links().size() == 1; }));
}

} // namespace
} // namespace qf::test
