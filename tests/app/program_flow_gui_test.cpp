// The writer's whole road through the program's own screens: library, book, typewriter and back.
#include "frame_harness.h"

#include "app/book_flows.h"
#include "app/library_flows.h"
#include "app/typewriter_screen_view.h"
#include "book/book_screen.h"
#include "book/book_spaces.h"
#include "storage/sheet_record.h"
#include "typewriter/machine_panel_top.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"
#include "typewriter/visit_flows.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

class ProgramFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.startOnRememberedWorkspace();
        ASSERT_EQ(app.frame->screen(), Screen::Library);
        const Book book = awaitTask(app.store()->createBook(QStringLiteral("Dusk")));
        bookId = book.id;
        folder = book.folderName;
        ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceTitlePage))));
        ASSERT_EQ(app.frame->screen(), Screen::Book);
    }

    TypewriterScreen &typewriter() const {
        return static_cast<TypewriterScreenView *>(app.frame->typewriterView())->screen();
    }

    void toTheTypewriter() {
        awaitTask(app.frame->books().typeAtLastPlace());
        ASSERT_EQ(app.frame->screen(), Screen::Typewriter);
    }

    void type(const QString &text) {
        for (const QChar c : text) typewriter().typingLoop().typeCharacter(QString(c), 1000);
    }

    QString liveSheetId() const { return typewriter().visits().session()->liveSheetId; }

    QString storedText(const QString &sheetId) {
        const std::optional<SheetRecord> record = awaitTask(app.store()->loadSheet(folder, sheetId));
        return record ? sheetText(record->sheet).trimmed() : QString();
    }

    FrameHarness app{programParts()};
    QString bookId;
    QString folder;
};

TEST_F(ProgramFlowTest, TypingAndSettingTheManuscriptAsideFilesTheSheetAndReturnsToUnsorted) {
    toTheTypewriter();
    type("It was dusk.");
    const QString live = liveSheetId();
    awaitTask(typewriter().leaveTypewriter());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));

    const OpenBook *open = app.frame->bookView().openBook();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->order.unsorted, QStringList{live});
    EXPECT_EQ(storedText(live), QStringLiteral("It was dusk."));

    // Escape on the book screen leaves once: the library shows and the book is saved with its sheet.
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Library; }));
    EXPECT_EQ(app.frame->bookView().openBook(), nullptr);
    const std::optional<OpenBook> reread = awaitTask(app.store()->loadBook(bookId));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->order.unsorted, QStringList{live});
}

TEST_F(ProgramFlowTest, OpeningTheBookAgainFromTheTypewriterKeepsEverythingTyped) {
    toTheTypewriter();
    type("kept words");
    const QString live = liveSheetId();
    // What a search hit of this book does: the book opens again in another space.
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceBound))));
    EXPECT_EQ(app.frame->screen(), Screen::Book);
    EXPECT_EQ(storedText(live), QStringLiteral("kept words"));

    toTheTypewriter();
    EXPECT_EQ(liveSheetId(), live);
    EXPECT_EQ(sheetText(typewriter().machine().wholeSheet()).trimmed(), QStringLiteral("kept words"));
}

TEST_F(ProgramFlowTest, FrameMessagesShowInTheTypewritersTopPanel) {
    toTheTypewriter();
    app.frame->status().post(QStringLiteral("Saved"));
    EXPECT_EQ(typewriter().topPanel().status(), QStringLiteral("Saved"));
    EXPECT_TRUE(typewriter().topPanel().statusShown());
}

} // namespace
} // namespace qf::test
