#include "rich_book_fixture.h"

#include "shell/platform/file_faults.h"
#include "storage/last_good_copy.h"
#include "storage/mirror_names.h"
#include "storage/record_read.h"

#include <cerrno>

// A damaged small record never keeps a book closed: its bytes are kept aside, and the record comes back
// from its last good copy, or is rebuilt from what the rest of the book says.
namespace qf {
namespace {

using test::awaitTask;

// The bytes as another program might leave them.
QByteArray cutInHalf(const QByteArray &whole) { return whole.left(whole.size() / 2); }
QByteArray notUtf8(const QByteArray &whole) {
    QByteArray bytes = whole;
    return bytes.insert(bytes.indexOf('"') + 1, "caf\xE9 ");
}

struct SmallRecordCase {
    QStringView file;
    QByteArray wrongShape;
};

const SmallRecordCase smallRecords[] = {
    {bookRecordFile, R"(["not", "a", "book"])"},
    {outlineFile, R"({"items": []})"},
    {placementFile, R"({"byScene": ["chapter-1"], "unsorted": "u"})"},
    {deskFile, R"({"items":{"a":1},"links":"no"})"},
    {journalFile, R"({"entries":5})"},
};

struct RecordDamage {
    const char *name;
    std::function<QByteArray(const QByteArray &, const SmallRecordCase &)> apply;
};

const RecordDamage recordDamages[] = {
    {"cut in half", [](const QByteArray &whole, const SmallRecordCase &) { return cutInHalf(whole); }},
    {"empty", [](const QByteArray &, const SmallRecordCase &) { return QByteArray(); }},
    {"wrong shape", [](const QByteArray &, const SmallRecordCase &record) { return record.wrongShape; }},
    {"not UTF-8", [](const QByteArray &whole, const SmallRecordCase &) { return notUtf8(whole); }},
};

class RecordMendingTest : public test::RichBookFixture {
protected:
    // The damaged copy kept beside the record, which must hold exactly `bytes`.
    void expectKeptAside(const QString &path, const QByteArray &bytes) {
        const QString stem = path.section(u'/', -1).chopped(5);
        const QStringList kept = QDir(absolute(twRel(folder))).entryList({stem + ".damaged-*.json"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(bytesOf(twRel(folder, kept[0])), bytes);
        ASSERT_FALSE(reported.isEmpty());
        EXPECT_TRUE(reported[0].startsWith("this file was damaged, so it was kept as " + kept[0] + " and "))
            << qPrintable(reported[0]);
    }

    // What the rebuilt record must hold: what the Markdown files and the sheets still say.
    void expectRebuilt(QStringView file, const OpenBook &open) {
        if (file == bookRecordFile) {
            EXPECT_EQ(open.book.id, book.id);
            EXPECT_EQ(open.book.title, "Salt Road");
            EXPECT_EQ(open.book.spark.text, book.spark.text);
            EXPECT_EQ(open.book.promise, book.promise);
        } else if (file == outlineFile) {
            ASSERT_EQ(partsOf(open.structure).size(), 1);
            const StructureItem part = partsOf(open.structure).first();
            EXPECT_EQ(part.title, "Part One");
            const Outline chapters = scenesOfPart(open.structure, part.id);
            ASSERT_EQ(chapters.size(), 1);
            EXPECT_EQ(chapters[0].id, "chapter-1");
            EXPECT_EQ(chapters[0].title, "Arrival: by night");
            ASSERT_EQ(looseScenes(open.structure).size(), 1);
            EXPECT_EQ(looseScenes(open.structure)[0].title, "Departure");
        } else if (file == placementFile) {
            EXPECT_EQ(open.order.sheetsOf("chapter-1"), order.sheetsOf("chapter-1")); // as filed, not as made
            EXPECT_EQ(open.order.sheetsOf("chapter-2"), order.sheetsOf("chapter-2"));
            EXPECT_EQ(open.order.unsorted, order.unsorted);
        } else if (file == deskFile) {
            const bool noteBack = std::any_of(open.desk.items.begin(), open.desk.items.end(), [](const DeskItem &item) {
                return item.text == "Remember the lighthouse";
            });
            EXPECT_TRUE(noteBack);
            EXPECT_TRUE(open.order.unsorted.contains(deskSheet)); // its paper is gone; the sheet is not
        } else if (file == journalFile) {
            QStringList entries;
            for (const JournalEntry &entry : open.journal) entries << entry.text;
            EXPECT_EQ(entries, (QStringList{"The second chapter is hard.", "Began the book."}));
        }
    }
};

TEST_F(RecordMendingTest, ADamagedSmallRecordNeverKeepsTheBookClosed) {
    for (const bool withCopy : {true, false}) {
        for (const SmallRecordCase &record : smallRecords) {
            for (const RecordDamage &damage : recordDamages) {
                const QString path = twRel(folder, record.file);
                SCOPED_TRACE(record.file.toString().toStdString() + ", " + damage.name +
                             (withCopy ? ", with its last good copy" : ", without a copy"));
                putBack();
                const QByteArray good = bytesOf(path);
                const QByteArray damaged = damage.apply(good, record);
                writeBytes(path, damaged);
                if (!withCopy) QDir(absolute(twRel(folder, lastGoodFolder))).removeRecursively();

                const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
                ASSERT_TRUE(open); // the book opens
                EXPECT_EQ(reachable(*open), sheetFiles()); // every sheet is within reach
                expectKeptAside(path, damaged);
                if (withCopy) {
                    EXPECT_EQ(bytesOf(path), good);
                    EXPECT_TRUE(reported[0].endsWith("restored from its last good copy"));
                } else {
                    expectRebuilt(record.file, *open);
                }
                if (HasFailure()) return;

                // Mended for good: the next opening finds nothing wrong.
                reported.clear();
                ASSERT_TRUE(awaitTask(store->loadBook(book.id)));
                EXPECT_EQ(reported, QStringList());
            }
        }
    }
}

// Mending writes the record anew; the copy it came from is a copy of that new text as well.
TEST_F(RecordMendingTest, EverySmallRecordWrittenKeepsItsLastGoodCopy) {
    for (const SmallRecordCase &record : smallRecords) {
        const QString path = twRel(folder, record.file);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(bytesOf(*lastGoodCopyOf(path)), bytesOf(path));
    }
    Outline changed = outline;
    changed[2].title = "Departure, again";
    awaitTask(store->saveStructure(folder, changed, false));
    EXPECT_EQ(bytesOf(*lastGoodCopyOf(twRel(folder, outlineFile))), bytesOf(twRel(folder, outlineFile)));
    EXPECT_TRUE(readFile(*lastGoodCopyOf(twRel(folder, outlineFile))).contains("Departure, again"));
    EXPECT_EQ(lastGoodCopyOf(recordFile(folder, sheetsFolder, deskSheet)), std::nullopt);

    // An import writes the order by itself; the copy follows it there too.
    const QStringList imported = awaitTask(store->importPlainText(folder, "more.txt", "One page more.", QString("chapter-2")));
    ASSERT_EQ(imported.size(), 1);
    const QString orderPath = twRel(folder, placementFile);
    EXPECT_EQ(bytesOf(*lastGoodCopyOf(orderPath)), bytesOf(orderPath));
    EXPECT_TRUE(readFile(*lastGoodCopyOf(orderPath)).contains(imported[0]));
}

TEST_F(RecordMendingTest, WithNothingElseToGoOnADeskOrJournalIsEmptiedButItsBytesAreKept) {
    QDir(absolute(twRel(folder, lastGoodFolder))).removeRecursively();
    QDir(absolute(bookRel(folder, deskNotesFolder))).removeRecursively();
    QDir(absolute(bookRel(folder, journalFolder))).removeRecursively();
    writeBytes(twRel(folder, deskFile), recordDamages[0].apply(bytesOf(twRel(folder, deskFile)), smallRecords[3]));
    writeBytes(twRel(folder, journalFile), smallRecords[4].wrongShape);

    const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->desk.items.isEmpty());
    EXPECT_TRUE(open->journal.isEmpty());
    EXPECT_TRUE(reported.filter("desk.damaged-").value(0).endsWith("replaced by an empty desk, as nothing else holds "
                                                                  "what lay on it"));
    EXPECT_TRUE(reported.filter("journal.damaged-").value(0).endsWith("replaced by an empty journal, as nothing else "
                                                                     "holds its entries"));
    EXPECT_EQ(reachable(*open), sheetFiles()); // the desk's sheet went to Unsorted
    EXPECT_EQ(QDir(absolute(twRel(folder))).entryList({"*.damaged-*.json"}, QDir::Files).size(), 2);
}

// The library lists a book whose record was damaged as the book it is, told once.
TEST_F(RecordMendingTest, ADamagedBookRecordIsMendedWhenTheLibraryListsIt) {
    const QString path = twRel(folder, bookRecordFile);
    writeBytes(path, cutInHalf(bytesOf(path)));

    QList<ListedBook> listed = awaitTask(store->listForHome());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_FALSE(listed[0].damage);
    EXPECT_EQ(listed[0].book.title, "Salt Road");
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].endsWith("restored from its last good copy"));
    listed = awaitTask(store->listForHome());
    EXPECT_EQ(reported.size(), 1);
}

// The search reads each book as opening it does: it mends what it finds damaged, and still finds.
TEST_F(RecordMendingTest, SearchingABookWithADamagedRecordMendsItAsOpeningDoes) {
    awaitTask(store->search("lighthouse")); // known to the search before the damage
    const QString path = twRel(folder, outlineFile);
    writeBytes(path, cutInHalf(bytesOf(path)));
    reported.clear();

    const QList<SearchHit> hits = awaitTask(store->search("arrival"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].endsWith("restored from its last good copy"));
    QStringList labels;
    for (const SearchHit &hit : hits) labels << hit.label;
    EXPECT_EQ(labels, (QStringList{"Scene", "Sheet"}));
}

// A folder that cannot be written leaves the damaged record where and as it is: it reads as damaged.
TEST_F(RecordMendingTest, ADamagedRecordThatCannotBeKeptAsideIsLeftAsItIs) {
    const QString path = twRel(folder, outlineFile);
    const QByteArray damaged = cutInHalf(bytesOf(path));
    writeBytes(path, damaged);
    for (const file_faults::Step step : {file_faults::Step::Rename, file_faults::Step::Write}) {
        SCOPED_TRACE(int(step));
        file_faults::arm(step, 1, EROFS);
        EXPECT_THROW(awaitTask(store->loadBook(book.id)), DamagedFile);
        file_faults::disarm();
        EXPECT_EQ(bytesOf(path), damaged);
        EXPECT_EQ(QDir(absolute(twRel(folder))).entryList({"*.damaged-*"}, QDir::Files), QStringList());
    }
    ASSERT_TRUE(awaitTask(store->loadBook(book.id)));
    EXPECT_NE(bytesOf(path), damaged);
}

} // namespace
} // namespace qf
