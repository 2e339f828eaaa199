/*
 * Tests every pairing of where a damaged sheet can be restored from with how its record is
 * damaged. Each case prepares one sheet of the rich book, then the damage overwrites its record
 * file. toldAtOpening checks that each opening names the damage once, with the advice for the best
 * source, and writeMirrors in between must not change that. restoreSheet must then bring the text
 * back to its place in the order and move the damaged bytes into the trash.
 */
#include "rich_book_fixture.h"

#include "storage/integrity.h"
#include "storage/mirror_names.h"
#include "storage/text_import_pages.h"

// A damaged sheet is named at every opening of its book, with what can restore it: its newest
// revision, else the text its Markdown file holds, else a copy in the trash; and restoring brings it
// back where it stood.
namespace qf {
namespace {

using test::awaitTask;

// Listed in the order of preference the sources are offered in; Nothing means restoring must fail.
enum class Source { Revision, Mirror, Trash, Nothing };

class DamagedSheetRestoreTest : public test::RichBookFixture {
protected:
    // Finds the sheet's Markdown file by the first eight characters of its id; answers an empty
    // string when there is none.
    QString unsortedMirrorFile(const QString &id) const {
        const QStringList names =
            QDir(absolute(bookRel(folder, unsortedFolder))).entryList({"*" + id.left(8) + ".md"}, QDir::Files);
        return names.isEmpty() ? QString() : bookRel(folder, unsortedFolder, names.first());
    }

    QStringList trashFiles() const { return QDir(absolute(bookRel(folder, trashFolder))).entryList(QDir::Files); }

    // What the writer is told at one opening of the book, while its sheets are read twice; `shown`
    // gets the sheets read.
    QStringList toldAtOpening(QStringList *shown = nullptr) {
        // Cleared so only this opening's messages are answered.
        reported.clear();
        const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
        EXPECT_TRUE(open);
        if (!open) return {};
        // Reading the summaries twice checks that the second read adds no message.
        for (int read = 0; read < 2; ++read)
            for (const SheetSummary &sheet : awaitTask(store->loadSheetSummaries(folder, open->order)))
                if (shown) shown->append(sheet.head.id);
        return reported;
    }
};

// The message ending expected for each source; Nothing breaks out of the switch to its own
// wording, so every value has a return.
QString adviceFor(Source source) {
    switch (source) {
    case Source::Revision: return "; the sheet is left out and its last revision can be restored";
    case Source::Mirror: return "; the sheet is left out and its text can be restored from its Markdown file";
    case Source::Trash: return "; the sheet is left out and its copy in the trash can be restored";
    case Source::Nothing: break;
    }
    return "; the sheet is left out, and nothing holds its text to restore it from";
}

TEST_F(DamagedSheetRestoreTest, ADamagedSheetIsToldAtEachOpeningAndRestoredFromTheBestSourceThereIs) {
    struct Case {
        const char *name;
        Source source;
        // Makes the sheet of the case ready to be damaged; answers its id and the text restoring gives.
        std::function<std::pair<QString, QString>()> prepare;
    };
    const Case cases[] = {
        {"typed, with a revision", Source::Revision,
         [&] {
             // texts holds the sheet's earlier text, which the revision made by this later save
             // should give back.
             const QString id = order.sheetsOf("chapter-1")[0];
             SheetRecord later = *awaitTask(store->loadSheet(folder, id));
             later.sheet = textToSheet("A later text, then the file was cut.").sheet;
             awaitTask(store->saveSheet(folder, later, true));
             return std::pair{id, texts.value(id)};
         }},
        {"unsorted, without a revision", Source::Mirror,
         [&] { return std::pair{order.unsorted[1], texts.value(order.unsorted[1])}; }},
        {"in a chapter, without a revision", Source::Mirror,
         [&] { return std::pair{order.sheetsOf("chapter-2")[0], texts.value(order.sheetsOf("chapter-2")[0])}; }},
        {"blank, without a revision", Source::Mirror,
         [&] {
             // A blank sheet has no text, so restoring from its mirror is expected to give the
             // pagination of an empty string.
             const SheetRecord blank = awaitTask(store->saveSheet(folder, newSheetRecord()));
             Placement withBlank = order;
             withBlank.unsorted.append(blank.id);
             awaitTask(store->saveOrder(folder, withBlank, true));
             return std::pair{blank.id, QString()};
         }},
        {"its Markdown file gone, a copy in the trash", Source::Trash,
         [&] {
             const QString id = order.unsorted[0];
             const QString path = recordFile(folder, sheetsFolder, id);
             QDir().mkpath(absolute(bookRel(folder, trashFolder)));
             // The record is copied into the trash under trashName and the mirror is removed,
             // which leaves the trash as the best source.
             QFile::copy(absolute(path), absolute(bookRel(folder, trashFolder, trashName(path, 1000))));
             QFile::remove(absolute(unsortedMirrorFile(id)));
             return std::pair{id, texts.value(id)};
         }},
        {"nothing holds it", Source::Nothing,
         [&] {
             const QString id = order.unsorted[0];
             // Only the mirror is removed, and this sheet has no revision, so nothing is left to
             // restore from.
             QFile::remove(absolute(unsortedMirrorFile(id)));
             return std::pair{id, QString()};
         }},
    };
    const struct {
        const char *name;
        std::function<QByteArray(const QByteArray &)> apply;
        const char *told;
    } damages[] = {
        {"cut in half", [](const QByteArray &whole) { return whole.left(whole.size() / 2); },
         "file is corrupt and is not valid JSON"},
        {"another shape", [](const QByteArray &) { return QByteArray(R"({"id": 5})"); }, "file is not a sheet record"},
        {"not UTF-8", [](const QByteArray &whole) { return QByteArray(whole).insert(whole.indexOf('"') + 1, "\xE9"); },
         "file is corrupt and is not valid JSON"},
    };
    for (const Case &probe : cases) {
        for (const auto &damage : damages) {
            SCOPED_TRACE(std::string(probe.name) + ", " + damage.name);
            // Every run starts from putBack, so damage and restores of earlier runs do not carry
            // over.
            putBack();
            const auto [id, text] = probe.prepare();
            const QString path = recordFile(folder, sheetsFolder, id);
            const QByteArray damaged = damage.apply(bytesOf(path));
            writeBytes(path, damaged);

            QStringList shown;
            const QStringList told = toldAtOpening(&shown);
            ASSERT_EQ(told.size(), 1) << qPrintable(told.join('\n')); // named once at this opening
            EXPECT_TRUE(told[0].startsWith(damage.told));
            EXPECT_TRUE(told[0].endsWith(adviceFor(probe.source))) << qPrintable(told[0]);
            EXPECT_FALSE(shown.contains(id));
            // A save of the mirror meanwhile keeps the text the sheet can come back from.
            awaitTask(store->writeMirrors(folder));
            EXPECT_EQ(toldAtOpening(), told); // and named again at the next opening

            const QStringList trashBefore = trashFiles();
            // With no source, restoring must throw and leave the damaged bytes in place.
            if (probe.source == Source::Nothing) {
                EXPECT_THROW(awaitTask(store->restoreSheet(folder, id)), PersistError);
                EXPECT_EQ(bytesOf(path), damaged);
                continue;
            }
            const SheetRecord restored = awaitTask(store->restoreSheet(folder, id));
            EXPECT_EQ(restored.id, id);
            // A revision gives back the saved text, compared trimmed; the other sources are
            // compared with how an import would lay the text onto a page.
            if (probe.source == Source::Revision)
                EXPECT_EQ(sheetText(restored.sheet).trimmed(), text);
            else // laid onto the page as an import of its text would be
                EXPECT_EQ(sheetText(restored.sheet), sheetText(paginateText(text).first()));
            reported.clear();
            const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
            ASSERT_TRUE(open);
            EXPECT_TRUE(isPlaced(open->order, id));
            // chapter-2's list equals the fixture's, so a sheet restored there is back at its old
            // index.
            EXPECT_EQ(open->order.sheetsOf("chapter-2"), order.sheetsOf("chapter-2")); // where it stood
            EXPECT_EQ(reported.filter(id), QStringList());
            QStringList trashed = trashFiles();
            for (const QString &name : trashBefore) trashed.removeOne(name);
            // Filtered to .json, the record files, exactly one new file holds the damaged bytes.
            ASSERT_EQ(trashed.filter(".json").size(), 1);
            EXPECT_EQ(bytesOf(bookRel(folder, trashFolder, trashed.filter(".json")[0])), damaged);
        }
    }
}

} // namespace
} // namespace qf
