#include "rich_book_fixture.h"

#include "storage/text_import.h"

#include <QFuture>
#include <QPromise>
#include <QTest>
#include <qcoro/qcorofuture.h>

// A sheet file that no list names is out of the writer's reach: opening the book puts it into
// Unsorted and says how many were found; an import, stopped at any point, leaves none.
namespace qf {
namespace {

using test::awaitTask;

class UnlistedSheetsTest : public test::RichBookFixture {
protected:
    // A sheet file written the way another program, or a run stopped midway, leaves it.
    QString plantSheet(const QString &text, qint64 createdAt) {
        SheetRecord record = sheetWithText(text);
        record.createdAt = createdAt;
        placeSheetFile(folder, record);
        return record.id;
    }

    // The sheets whose files lie in the book but that no file of the book names, as the files stand.
    QStringList unlistedOnDisk() {
        const Placement stored = placementFromJson(parseRecordJson(bytesOf(twRel(folder, placementFile))));
        QStringList named = placedSheetIds(stored);
        const Desk desk = deskFromJson(parseRecordJson(bytesOf(twRel(folder, deskFile))));
        for (const DeskItem &item : desk.items) named += paperSheetIds(item);
        named << cutSheet;
        QStringList unlisted;
        for (const QString &id : sheetFiles())
            if (!named.contains(id)) unlisted << id;
        return unlisted;
    }
};

TEST_F(UnlistedSheetsTest, SheetsNothingNamesArePutIntoUnsortedOldestFirstAndCounted) {
    const QString late = plantSheet("Written last.", 2000);
    const QString early = plantSheet("Written first.", 1000);
    // A copy of a sheet under another name (a sync tool's, say) is no sheet of its own.
    SheetRecord copy = *awaitTask(store->loadSheet(folder, order.unsorted[0]));
    writeFile(twRel(folder, sheetsFolder, u"copy-of-a-sheet.json"), recordText(sheetRecordToJson(copy)));
    // The sheet in the machine stands in no list while it is typed on.
    const QString live = plantSheet("In the machine.", 3000);
    book.lastPlace.sheetId = live;
    awaitTask(store->saveBook(book, false));
    // Nor does a sheet fed in just now, before the book record names it.
    const QString fedIn = plantSheet("Fed in just now.", 3500);
    store->beginSheetVisit(fedIn);
    reported.clear();

    const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->order.unsorted, order.unsorted + (QStringList{early, late}));
    EXPECT_EQ(open->order.byScene.size(), order.byScene.size());
    EXPECT_EQ(reported, (QStringList{"2 sheet(s) that no list, desk paper or cut record held were found and put "
                                     "into Unsorted"}));
    EXPECT_EQ(placementFromJson(parseRecordJson(bytesOf(twRel(folder, placementFile)))).unsorted, open->order.unsorted);
    EXPECT_TRUE(readFile(bookRel(folder, u"Рукопись/00 Не разобранное", "04 " + late.left(8) + ".md"))
                    .contains("Written last."));

    reported.clear();
    ASSERT_TRUE(awaitTask(store->loadBook(book.id)));
    EXPECT_EQ(reported, QStringList());
}

// The import stopped, as a killed program stops, after each number of sheets written: whatever it wrote
// is in the order, and the next opening finds nothing to place.
TEST_F(UnlistedSheetsTest, AnImportStoppedMidwayLeavesNoSheetInNoList) {
    QStringList lines;
    for (int i = 1; i <= 25 * 64; ++i) lines << QString("Line %1 of the imported text.").arg(i);
    const QString text = lines.join('\n');
    for (const int stopAfter : {0, 1, 9, 10, 11, 24}) {
        SCOPED_TRACE(stopAfter);
        putBack();
        // Never finished and never freed: the import waits on it for good, as a killed program would.
        const QFuture<void> never = (new QPromise<void>)->future();
        int written = 0;
        const std::shared_ptr<WorkspaceStore> writer = store;
        const SaveSheet save = [&written, stopAfter, never, writer, folder = folder](SheetRecord record) -> QCoro::Task<void> {
            if (written++ == stopAfter) {
                const QFuture<void> stopped = never;
                co_await stopped;
            }
            co_await writer->saveSheet(folder, record);
        };
        const RewriteMirror rewrite = []() -> QCoro::Task<void> { co_return; };
        importPlainText(store->files(), folder, "novel.txt", text, QString("chapter-2"), save, rewrite);
        ASSERT_TRUE(waitUntil([&] { return written > stopAfter; }));
        QTest::qWait(100); // whatever was under way when it stopped has reached the disk

        EXPECT_EQ(unlistedOnDisk(), QStringList());
        EXPECT_EQ(sheetFiles().size(), texts.size() + stopAfter);
        store->close();
        store = openStore();
        const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
        ASSERT_TRUE(open);
        EXPECT_EQ(reported, QStringList());
        QStringList unreachable = sheetFiles();
        for (const QString &id : reachable(*open)) unreachable.removeOne(id);
        EXPECT_EQ(unreachable, QStringList());
        EXPECT_GE(open->order.sheetsOf("chapter-2").size(), order.sheetsOf("chapter-2").size() + stopAfter);
    }
}

} // namespace
} // namespace qf
