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
#include "storage/json_read.h"
#include "storage/text_import_pages.h"
#include "storage/workspace_paths.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray firstHalf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().chopped(file.size() / 2) : QByteArray();
}

class RestoreTest : public ::testing::Test {
protected:
    FrameHarness app;

    QString inRoot(const QString &path) const { return app.root() + u'/' + path; }

    ChoiceDialog *choice() {
        waitUntil([&] { return qobject_cast<ChoiceDialog *>(app.frame->overlay().content()) != nullptr; });
        return qobject_cast<ChoiceDialog *>(app.frame->overlay().content());
    }

    FolderCardView *onlyCard() {
        const QList<FolderCardView *> cards =
            app.frame->libraryScreen().widget()->findChildren<FolderCardView *>();
        return cards.size() == 1 ? cards.first() : nullptr;
    }
};

TEST_F(RestoreTest, ADamagedSheetIsOfferedForRestoringAndComesBack) {
    app.startOnRememberedWorkspace();
    const std::shared_ptr<WorkspaceStore> store = app.store();
    const Book book = awaitTask(store->createBook(QStringLiteral("The Salt Road")));
    SheetRecord sheet = newSheetRecord();
    sheet.sheet = textToSheet(QStringLiteral("The road ran down to the salt flats.")).sheet;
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

TEST_F(RestoreTest, ADamagedBookRecordKeepsAStampedCardThatRestoresItsArchiveCopy) {
    app.startOnRememberedWorkspace();
    const std::shared_ptr<WorkspaceStore> store = app.store();
    const Book book = awaitTask(store->createBook(QStringLiteral("Winter Letters")));
    awaitTask(store->backupBook(book.folderName));
    const QString record = inRoot(twRel(book.folderName, bookRecordFile));
    writeBytes(record, firstHalf(record));

    awaitTask(app.frame->library().show());
    FolderCardView *card = onlyCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->folder()->accessibleName(), book.folderName);
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("damaged-book-card"));

    card->folder()->click();
    ChoiceDialog *dialog = choice();
    ASSERT_NE(dialog, nullptr);
    keepLook(app.window, QStringLiteral("damaged-book-restore"));
    app.button(dialog, QStringLiteral("Restore"))->click();
    ASSERT_TRUE(waitUntil([&] { return app.frame->status().text().contains(u"restored from"); }));
    ASSERT_TRUE(waitUntil([&] { return onlyCard() && onlyCard()->folder()->accessibleName() == u"Winter Letters"; }));
}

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
    EXPECT_TRUE(app.frame->status().text().contains(u"rebuilt from the 2 book folder(s)"));
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("library-rebuilt-notice"));
    EXPECT_EQ(app.frame->libraryScreen().widget()->findChildren<FolderCardView *>().size(), 2);
}

} // namespace
} // namespace qf::test
