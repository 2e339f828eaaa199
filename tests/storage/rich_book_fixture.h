#pragma once

#include "store_fixture.h"

#include "model/desk/desk_items.h"

#include <QDirIterator>

// A book with something in every record, saved through the store with its Markdown files: a part with
// a chapter of two sheets (filed against the order they were made), a loose chapter with one sheet, two
// unsorted sheets, a sheet on a desk paper beside a note, a cut sheet and a journal of two entries.
// Its folder can be put back as it was after each probe.
namespace qf::test {

class RichBookFixture : public StoreFixture {
protected:
    Book book;
    QString folder;
    Outline outline;
    Placement order;
    QHash<QString, QString> texts; // every sheet's text, by id
    QString deskSheet;
    QString cutSheet;
    QTemporaryDir pristine;

    void SetUp() override {
        StoreFixture::SetUp();
        book = createBook("Salt Road");
        folder = book.folderName;
        book.spark.text = "A road that runs down to the sea.";
        book.promise = "To finish it by spring.";
        book = awaitTask(store->saveBook(book, false));

        outline = {
            {"part-1", QString(kindPart), "Part One", {}, {}, std::nullopt, 0},
            {"chapter-1", QString(kindScene), "Arrival: by night", {}, {}, QString("part-1"), 1},
            {"chapter-2", QString(kindScene), "Departure", {}, {}, std::nullopt, 2},
        };
        awaitTask(store->saveStructure(folder, outline, false));

        const QString a1 = sheet("The first page of the arrival.", 100, "chapter-1");
        const QString a2 = sheet("The second page, made first.", 50, "chapter-1");
        const QString b1 = sheet("They left at dawn.", 300, "chapter-2");
        const QString u1 = sheet("A loose thought.", 400, std::nullopt);
        const QString u2 = sheet("Another loose thought.", 500, std::nullopt);
        deskSheet = sheet("A sheet on the desk.", 600, std::nullopt);
        cutSheet = sheet("A cut sheet.", 700, std::nullopt);
        order.byScene = {{"chapter-1", {a1, a2}}, {"chapter-2", {b1}}};
        order.unsorted = {u2, u1};
        awaitTask(store->saveOrder(folder, order, false));

        Desk desk;
        DeskItem note = newSticker({40, 40});
        note.text = "Remember the lighthouse";
        desk.items = {note, newPaper({300, 40}, deskSheet)};
        awaitTask(store->saveDesk(folder, desk, false));
        std::optional<SheetRecord> cut = awaitTask(store->loadSheet(folder, cutSheet));
        awaitTask(store->saveCut(folder, {randomId(), "Unsorted", 800, *cut}));

        awaitTask(store->saveJournal(folder, {{randomId(), 1700000000000, "Began the book."},
                                              {randomId(), 1700090000000, "The second chapter is hard."}},
                                     false));
        awaitTask(store->writeMirrors(folder));
        copyTree(absolute(folder), pristine.path());
        reported.clear();
    }

    // Puts the book folder back as it was built, and opens a new store on it, which knows nothing yet.
    void putBack() {
        store->close();
        QDir(absolute(folder)).removeRecursively();
        copyTree(pristine.path(), absolute(folder));
        store = openStore();
        reported.clear();
    }

    QByteArray bytesOf(const QString &path) const {
        QFile file(absolute(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeBytes(const QString &path, const QByteArray &bytes) const {
        QFile file(absolute(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The ids of the book's sheet files.
    QStringList sheetFiles() const {
        QStringList ids;
        for (const QString &name : QDir(absolute(twRel(folder, sheetsFolder))).entryList({"*.json"}, QDir::Files))
            ids << name.chopped(5);
        ids.sort();
        return ids;
    }

    // The sheets the writer can reach in the book as opened: those of the lists, the desk papers and
    // the cut pile.
    QStringList reachable(const OpenBook &open) const {
        QStringList ids = placedSheetIds(open.order);
        for (const DeskItem &item : open.desk.items) ids += paperSheetIds(item);
        for (const CutRecord &record : awaitTask(store->loadCut(folder)))
            if (const auto *sheet = std::get_if<SheetRecord>(&record.payload)) ids << sheet->id;
        ids.sort();
        ids.removeDuplicates();
        return ids;
    }

private:
    QString sheet(const QString &text, qint64 createdAt, std::optional<QString> sceneId) {
        SheetRecord record = sheetWithText(text);
        record.createdAt = createdAt;
        record.sceneId = std::move(sceneId);
        awaitTask(store->saveSheet(folder, record));
        texts.insert(record.id, text);
        return record.id;
    }

    static void copyTree(const QString &from, const QString &to) {
        QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target = to + u'/' + QDir(from).relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).path());
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(source, target)) << qPrintable(target);
        }
    }
};

} // namespace qf::test
