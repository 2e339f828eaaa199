// Damaged records as the writer meets them in the frame: told once, offered for restoring, restored.
// Set QUIREFOLD_LOOKS_DIR to keep the boxes and the card as PNG files.
#include "frame_harness.h"
#include "keep_look.h"

#include "app/book_flows.h"
#include "app/dialogs/choice_dialog.h"
#include "app/library/folder_button.h"
#include "app/library/folder_card_view.h"
#include "app/library/library_flows.h"
#include "app/library/library_screen.h"
#include "app/overlay_layer.h"
#include "app/status_line.h"
#include "shell/platform/file_faults.h"
#include "storage/json_read.h"
#include "storage/text_import_pages.h"
#include "storage/workspace_paths.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qf::test {
namespace {

// Replaces the file's whole contents. ASSERT_TRUE ends this function and fails the test if the
// file cannot be opened.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Keeps the file minus its last size/2 bytes, so a 101-byte file keeps 51. Gives an empty array if
// the file cannot be opened. The file is read and closed before writeBytes truncates it, so
// writeBytes(file, firstHalf(file)) cuts a record in two.
QByteArray firstHalf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().chopped(file.size() / 2) : QByteArray();
}

class RestoreTest : public ::testing::Test {
protected:
    FrameHarness app;

    QString inRoot(const QString &path) const { return app.root() + u'/' + path; }

    // Ignores whether the wait ran out. It then returns null, which each test asserts against.
    ChoiceDialog *choice() {
        waitUntil([&] { return qobject_cast<ChoiceDialog *>(app.frame->overlay().content()) != nullptr; });
        return qobject_cast<ChoiceDialog *>(app.frame->overlay().content());
    }

    // Null unless the library shows exactly one card.
    FolderCardView *onlyCard() {
        const QList<FolderCardView *> cards =
            app.frame->libraryScreen().widget()->findChildren<FolderCardView *>();
        return cards.size() == 1 ? cards.first() : nullptr;
    }
};

// The sheet is saved twice and its record file then cut. Restoring must bring back the first text,
// not the later one.
TEST_F(RestoreTest, ADamagedSheetIsOfferedForRestoringAndComesBack) {
    app.startOnRememberedWorkspace();
    const std::shared_ptr<WorkspaceStore> store = app.store();
    const Book book = awaitTask(store->createBook(QStringLiteral("The Salt Road")));
    SheetRecord sheet = newSheetRecord();
    sheet.sheet = textToSheet(QStringLiteral("The road ran down to the salt flats.")).sheet;
    // Takes the saved record back, so later copies whatever the save filled in.
    sheet = awaitTask(store->saveSheet(book.folderName, sheet));
    SheetRecord later = sheet;
    later.sheet = textToSheet(QStringLiteral("A later text, then the file was cut.")).sheet;
    awaitTask(store->saveSheet(book.folderName, later));
    Placement order;
    order.unsorted = {sheet.id};
    awaitTask(store->saveOrder(book.folderName, order, true));
    const QString file = inRoot(recordFile(book.folderName, sheetsFolder, sheet.id));
    writeBytes(file, firstHalf(file));

    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(QStringLiteral("desk")))));
    EXPECT_EQ(app.frame->screen(), AppFrame::Screen::Book);
    ChoiceDialog *dialog = choice();
    ASSERT_NE(dialog, nullptr);
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("damaged-sheet-restore"));

    QAbstractButton *restore = app.button(dialog, QStringLiteral("Restore"));
    ASSERT_NE(restore, nullptr);
    restore->click();
    ASSERT_TRUE(waitUntil([&] { return app.frame->status().text().contains(u"restored from"); }));
    const std::optional<SheetRecord> back = awaitTask(store->loadSheet(book.folderName, sheet.id));
    ASSERT_TRUE(back);
    EXPECT_EQ(sheetText(back->sheet).trimmed(), QStringLiteral("The road ran down to the salt flats."));
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("damaged-sheet-restored"));
}

// A record that cannot be mended where it lies (the folder refuses the renaming) keeps its card stamped.
TEST_F(RestoreTest, ADamagedBookRecordThatCannotBeMendedKeepsAStampedCardThatRestoresItsArchiveCopy) {
    app.startOnRememberedWorkspace();
    const std::shared_ptr<WorkspaceStore> store = app.store();
    const Book book = awaitTask(store->createBook(QStringLiteral("Winter Letters")));
    // Makes the archive copy that Restore later brings back.
    awaitTask(store->backupBook(book.folderName));
    const QString record = inRoot(twRel(book.folderName, bookRecordFile));
    writeBytes(record, firstHalf(record));

    // Renames fail with EACCES while the library loads and are disarmed right after, so only that
    // load meets the fault.
    file_faults::arm(file_faults::Step::Rename, 1, EACCES, 10);
    awaitTask(app.frame->library().show());
    file_faults::disarm();
    FolderCardView *card = onlyCard();
    ASSERT_NE(card, nullptr);
    // While damaged, the card is named by its folder. After restoring, the wait below expects the
    // book's title instead.
    EXPECT_EQ(card->folder()->accessibleName(), book.folderName);
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("damaged-book-card"));

    card->folder()->click();
    ChoiceDialog *dialog = choice();
    ASSERT_NE(dialog, nullptr);
    keepLook(app.window, QStringLiteral("damaged-book-restore"));
    QAbstractButton *restore = app.button(dialog, QStringLiteral("Restore"));
    ASSERT_NE(restore, nullptr) << qPrintable(dialog->accessibleName());
    restore->click();
    ASSERT_TRUE(waitUntil([&] { return app.frame->status().text().contains(u"restored from"); }));
    ASSERT_TRUE(waitUntil([&] { return onlyCard() && onlyCard()->folder()->accessibleName() == u"Winter Letters"; }));
}

// Builds the workspace with its own worker and store, closed at the end of this block, so the
// library file can be cut before the harness reads it.
TEST_F(RestoreTest, ADamagedLibraryIsRebuiltAndTheWriterTold) {
    {
        StorageWorker worker;
        const auto store = awaitTask(WorkspaceStore::open(app.root(), worker, {}));
        awaitTask(store->createBook(QStringLiteral("The Salt Road")));
        awaitTask(store->createBook(QStringLiteral("Winter Letters")));
        store->close();
    }
    writeBytes(inRoot(libraryFile.toString()), firstHalf(inRoot(libraryFile.toString())));

    app.startOnRememberedWorkspace();
    ChoiceDialog *notice = choice();
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(app.button(notice, QStringLiteral("Close")), nullptr);
    EXPECT_EQ(app.frame->screen(), AppFrame::Screen::Library);
    // The count matches the two books made above.
    EXPECT_TRUE(app.frame->status().text().contains(u"rebuilt from the 2 book folder(s)"));
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("library-rebuilt-notice"));
    EXPECT_EQ(app.frame->libraryScreen().widget()->findChildren<FolderCardView *>().size(), 2);
}

// The book opens with its outline rebuilt, and one box says what happened.
TEST(RestoreOnTheBookScreenTest, ABookWithADamagedOutlineOpensAndTheWriterIsTold) {
    // Builds its own harness from programParts instead of using the fixture's.
    FrameHarness real{programParts()};
    real.startOnRememberedWorkspace();
    const std::shared_ptr<WorkspaceStore> store = real.store();
    const Book book = awaitTask(store->createBook(QStringLiteral("The Salt Road")));
    const Outline outline{{QStringLiteral("chapter-1"), QStringLiteral("scene"), QStringLiteral("The Flats"), {}, {},
                           std::nullopt, 0}};
    awaitTask(store->saveStructure(book.folderName, outline, true));
    const QString file = real.root() + u'/' + twRel(book.folderName, outlineFile);
    writeBytes(file, firstHalf(file));
    // With the last-good copy removed, the notice must say the outline was rebuilt, and the first
    // item must still be titled The Flats.
    QFile::remove(real.root() + u'/' + twRel(book.folderName, u"last-good", outlineFile));

    ASSERT_TRUE(awaitTask(real.frame->books().openBook(book.id, BookTarget::inSpace(QStringLiteral("structure")))));
    EXPECT_EQ(real.frame->screen(), AppFrame::Screen::Book);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ChoiceDialog *>(real.frame->overlay().content()) != nullptr; }));
    auto *notice = qobject_cast<ChoiceDialog *>(real.frame->overlay().content());
    EXPECT_TRUE(notice->accessibleName().startsWith(twRel(book.folderName, outlineFile) +
                                                    QStringLiteral(": this file was damaged, so it was kept as "
                                                                   "structure.damaged-")));
    EXPECT_TRUE(notice->accessibleName().contains(u"outline was rebuilt"));
    EXPECT_NE(real.button(notice, QStringLiteral("Close")), nullptr);
    ASSERT_NE(real.frame->bookView().openBook(), nullptr);
    EXPECT_EQ(real.frame->bookView().openBook()->structure.value(0).title, QStringLiteral("The Flats"));
    QTest::qWait(50);
    keepLook(real.window, QStringLiteral("damaged-outline-notice"));
}

// An imported sheet has no revision: its Markdown file holds its text, and it comes back from there.
TEST(RestoreOnTheBookScreenTest, ADamagedSheetWithoutARevisionComesBackFromItsMarkdownFile) {
    FrameHarness real{programParts()};
    real.startOnRememberedWorkspace();
    const std::shared_ptr<WorkspaceStore> store = real.store();
    const Book book = awaitTask(store->createBook(QStringLiteral("The Salt Road")));
    const QString text = QStringLiteral("The road ran down to the salt flats, and nobody walked it twice.");
    const QStringList ids = awaitTask(store->importPlainText(book.folderName, QStringLiteral("road.txt"), text,
                                                             std::nullopt));
    // A text this short is expected to import as a single sheet.
    ASSERT_EQ(ids.size(), 1);
    const QString file = real.root() + u'/' + recordFile(book.folderName, sheetsFolder, ids[0]);
    writeBytes(file, firstHalf(file));

    ASSERT_TRUE(awaitTask(real.frame->books().openBook(book.id, BookTarget::inSpace(QStringLiteral("manuscript")))));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ChoiceDialog *>(real.frame->overlay().content()) != nullptr; }));
    auto *offer = qobject_cast<ChoiceDialog *>(real.frame->overlay().content());
    EXPECT_TRUE(offer->accessibleName().endsWith(u"its text can be restored from its Markdown file."));
    QTest::qWait(50);
    keepLook(real.window, QStringLiteral("damaged-sheet-without-revision"));

    QAbstractButton *restore = real.button(offer, QStringLiteral("Restore"));
    ASSERT_NE(restore, nullptr);
    restore->click();
    ASSERT_TRUE(waitUntil([&] { return real.frame->status().text() == u"Sheet restored from its Markdown file."; }));
    const std::optional<SheetRecord> back = awaitTask(store->loadSheet(book.folderName, ids[0]));
    ASSERT_TRUE(back);
    EXPECT_EQ(sheetText(back->sheet).trimmed(), text);
    ASSERT_NE(real.frame->bookView().openBook(), nullptr);
    // The restored sheet must keep its place in the unsorted order.
    EXPECT_EQ(real.frame->bookView().openBook()->order.unsorted, ids);
    QTest::qWait(50);
    keepLook(real.window, QStringLiteral("damaged-sheet-without-revision-restored"));
}

// Two things found at one opening are told one after the other, never one over the other.
TEST_F(RestoreTest, WhatIsFoundAtOneOpeningIsToldBoxByBox) {
    app.startOnRememberedWorkspace();
    const std::shared_ptr<WorkspaceStore> store = app.store();
    const Book book = awaitTask(store->createBook(QStringLiteral("The Salt Road")));
    // Cuts both the outline and the journal records of one book.
    for (const QStringView record : {outlineFile, journalFile}) {
        const QString file = inRoot(twRel(book.folderName, record));
        writeBytes(file, firstHalf(file));
    }

    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(QStringLiteral("desk")))));
    ChoiceDialog *first = choice();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->accessibleName().contains(u"structure.json"));
    // Closing the first box must bring a second, different box naming journal.json, the two in
    // that order.
    app.button(first, QStringLiteral("Close"))->click();
    ASSERT_TRUE(waitUntil([&] {
        const auto *next = qobject_cast<ChoiceDialog *>(app.frame->overlay().content());
        return next && next != first && next->accessibleName().contains(u"journal.json");
    }));
    app.button(app.frame->overlay().content(), QStringLiteral("Close"))->click();
    // After the second box closes the overlay must hide, so no third box follows.
    ASSERT_TRUE(waitUntil([&] { return app.frame->overlay().isHidden(); }));
    QTest::qWait(50);
    EXPECT_TRUE(app.frame->overlay().isHidden());
}

} // namespace
} // namespace qf::test
