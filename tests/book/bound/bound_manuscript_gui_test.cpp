// The bound book's manuscript exports, from the typed sheets of a real store to the offered file, read
// back by python-docx, odt2txt and Python's zipfile.
#include "book/book_fixture.h"

#include "book/bound/bound_book.h"
#include "book/bound/bound_exports.h"
#include "book/bound/manuscript/manuscript_fixture.h"
#include "storage/persist_error.h"
#include "theme/theme_button.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qf::test {
namespace {

// Fills a StructureItem positionally. The two empty braces leave the fourth and fifth fields at
// their defaults. With no `parent`, the item sits at the outline's top level, like Interlude
// below. `order` places the item among the others.
StructureItem outlineItem(const QString &id, QLatin1String kind, const QString &title, double order,
                          std::optional<QString> parent = std::nullopt) {
    return {id, QString(kind), title, {}, {}, std::move(parent), order};
}

// A sheet as the machine types it: from row 6, each line at the margin (column 10) plus its own spaces.
SheetRecord machineTypedSheet(const QStringList &lines, const QString &id) {
    // The id generator always returns the given `id`, so openAtlas can append `sheet.id` to a
    // chapter's order and know which sheet it names.
    SheetRecord record = newSheetRecord(pageCols, 43, 1'700'000'000'000, [id] { return id; });
    // Only non-space characters are imprinted, one cell each, at row 6 + line and column 10 +
    // offset. Leading spaces therefore become an indent: "     Calm." puts its 'C' at column 15.
    // An empty line leaves its row blank.
    for (qsizetype row = 0; row < lines.size(); ++row)
        for (qsizetype col = 0; col < lines[row].size(); ++col)
            if (lines[row][col] != u' ')
                record.sheet.imprint(6 + row, int(10 + col), {lines[row].mid(col, 1), 0.7, 0.2, -0.1, 0.3, 0.92});
    return record;
}

// Runs the python-docx reader and flattens each paragraph to "style | text", without the
// page-break flag. Output that does not parse as JSON gives an empty list rather than a failure.
QStringList docxParagraphs(const QString &path) {
    const QString read = runTool("/usr/bin/python3", {readerScript("read_docx.py"), path});
    QStringList shown;
    for (const QJsonValue paragraph : QJsonDocument::fromJson(read.toUtf8())["paragraphs"].toArray())
        shown.append(paragraph["style"].toString() + " | " + paragraph["text"].toString());
    return shown;
}

// Drives the bound book's export buttons on a real store and checks what reaches the captured
// downloads.
class BoundManuscriptTest : public BookFixture {
protected:
    // "Atlas": part Shore with chapters Arrival (two sheets, a paragraph running from one to the other)
    // and Harbour (a sheet whose file is gone), then the loose chapter Interlude.
    void openAtlas() {
        openBook("Atlas", [&](OpenBook &open) {
            // c1 and c2 hang under the part p1. c3 has no parent, so it stands after the part on
            // its own.
            open.structure = {outlineItem("p1", kindPart, "Shore", 0), outlineItem("c1", kindScene, "Arrival", 1, "p1"),
                              outlineItem("c2", kindScene, "Harbour", 2, "p1"), outlineItem("c3", kindScene, "Interlude", 3)};
            // The promise is later read back as the second block of the EPUB cover.
            open.book.promise = "For Anna.";
            // The first c1 sheet ends mid-word on "wait-" and its paragraph runs on into the
            // second sheet. The lone indented "#" and the indented "Morning came." after it must
            // come out as a scene break and a new paragraph.
            const QList<std::pair<QString, SheetRecord>> sheets = {
                {"c1", machineTypedSheet({"     The rain had not stopped for three", "days, and the machine stood wait-",
                                   "ing on the desk."}, "s1")},
                {"c1", machineTypedSheet({"It had always stood there.", "", "                 #", "     Morning came."}, "s2")},
                {"c3", machineTypedSheet({"     Calm."}, "s3")},
            };
            // Each sheet is saved before its id is appended, and the order of appends is the
            // chapter's reading order.
            for (const auto &[chapter, sheet] : sheets) {
                awaitTask(store->saveSheet(open.book.folderName, sheet));
                open.order.listOf(chapter).append(sheet.id);
            }
            // "gone" is ordered under Harbour but never saved, so Harbour has no sheet that reads.
            // The exports are expected to leave that chapter out.
            open.order.listOf("c2").append("gone");
        }, {}, spaceBound);
    }

    // Linear search by visible label, returning nullptr when none matches. Callers call through
    // the result directly, so the label must exist on screen.
    theme::ThemeButton *button(const QString &text) const {
        for (theme::ThemeButton *button : all<theme::ThemeButton>())
            if (button->text() == text) return button;
        return nullptr;
    }

    QLabel *progressLine() const { return find<QLabel>("Export progress"); }

    // Counts the offers, clicks, then waits up to 60 s for the session's export to stop reporting
    // progress. It expects exactly one new offer and returns the newest.
    const CapturedDownloads::Offer &offeredAfter(const QString &buttonText) {
        const qsizetype before = downloads->offers.size();
        button(buttonText)->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !session.exports().progress(); }, 60'000));
        settle();
        EXPECT_EQ(downloads->offers.size(), before + 1);
        return downloads->offers.last();
    }

    // A second exporter, used directly by the last test. Its failure handler rethrows the
    // exception pointer to read the message and appends it to `reported`. A failure not derived
    // from std::exception is not caught here.
    BoundExports exports{downloads, [this](std::exception_ptr failure) {
                             try {
                                 std::rethrow_exception(failure);
                             } catch (const std::exception &error) {
                                 reported.append(QString::fromUtf8(error.what()));
                             }
                         }};
};

// Runs the three exports one after another on the same open book. Each is checked through an
// independent reader.
TEST_F(BoundManuscriptTest, EachFormatRebuildsTheTypedPagesAndIsOfferedUnderTheBooksTitle) {
    openAtlas();
    QTemporaryDir out;

    const CapturedDownloads::Offer &docx = offeredAfter("Export DOCX");
    EXPECT_EQ(docx.suggestedName, "Atlas.docx");
    QStringList paragraphs = docxParagraphs(fileIn(out, "Atlas.docx", docx.bytes));
    // At least two paragraphs must exist before the first one is dropped.
    ASSERT_GE(paragraphs.size(), 2);
    paragraphs.removeFirst(); // the title page's first line
    // Harbour is absent. The two Arrival sheets join into one paragraph: "wait-" + "ing" gives
    // "waiting" and line ends become spaces. Interlude is a Heading 2 even though it sits outside
    // the part.
    EXPECT_EQ(paragraphs, QStringList({"Title | Atlas", "Heading 1 | Shore", "Heading 2 | Arrival",
                                       "Body Text | The rain had not stopped for three days, and the machine stood "
                                       "waiting on the desk. It had always stood there.",
                                       "Scene Break | #", "Body Text | Morning came.", "Heading 2 | Interlude",
                                       "Body Text | Calm.", "End | END"}));

    const CapturedDownloads::Offer &odt = offeredAfter("Export ODT");
    EXPECT_EQ(odt.suggestedName, "Atlas.odt");
    // --width=-1 keeps odt2txt from wrapping lines, so the joined sentence can be searched as one
    // string.
    const QString text = runTool("odt2txt", {"--encoding=UTF-8", "--width=-1", fileIn(out, "Atlas.odt", odt.bytes)});
    EXPECT_TRUE(text.contains("the machine stood waiting on the desk. It had always stood there.")) << text.toStdString();
    EXPECT_FALSE(text.contains("Harbour")) << "a chapter none of whose sheets reads is left out";

    const CapturedDownloads::Offer &epub = offeredAfter("Export EPUB");
    EXPECT_EQ(epub.suggestedName, "Atlas.epub");
    const QJsonDocument read =
        QJsonDocument::fromJson(runTool("/usr/bin/python3", {readerScript("read_epub.py"), fileIn(out, "Atlas.epub", epub.bytes)}).toUtf8());
    // One part page and two chapter pages, Arrival and Interlude, between the cover, nav and
    // typeface pages. The dropped Harbour takes no chapter number.
    EXPECT_EQ(read["spine"].toArray(), QJsonArray({"cover.xhtml", "nav.xhtml", "part-01.xhtml", "chapter-001.xhtml",
                                                   "chapter-002.xhtml", "typefaces.xhtml"}));
    EXPECT_EQ(read["pages"]["cover.xhtml"]["blocks"][1]["text"].toString(), "For Anna.");
    // No failure may reach the handler during any of the three exports.
    EXPECT_TRUE(reported.isEmpty()) << reported.join("; ").toStdString();
}

TEST_F(BoundManuscriptTest, ProgressCountsChaptersAndCancelOffersNothing) {
    openAtlas();
    QStringList shown;
    QStringList disabled;
    // Runs on every progress signal, recording the progress line's text and which of the four
    // export buttons are disabled at that moment.
    QObject::connect(&session.exports(), &BoundExports::progressed, [&] {
        shown.append(progressLine()->text());
        for (const char *text : {"Export PDF", "Export DOCX", "Export ODT", "Export EPUB"})
            if (!button(text)->isEnabled()) disabled.append(text);
    });
    offeredAfter("Export ODT");
    // Three chapters are counted, although Harbour is later left out of the file.
    EXPECT_EQ(shown, QStringList({"Exporting chapter 1 of 3…", "Exporting chapter 2 of 3…", "Exporting chapter 3 of 3…"}));
    // All four buttons are disabled at each of the three signals. The check below shows they are
    // enabled again afterwards.
    EXPECT_EQ(disabled.size(), 3 * 4) << "every long export waits while one runs";
    EXPECT_TRUE(button("Export DOCX")->isEnabled());
    EXPECT_FALSE(progressLine()->isVisibleTo(&screen));

    // Cancelled while the first chapter loads: the writer's click, between two chapters.
    shown.clear();
    bool cancelShown = false;
    // Kept so that only this cancelling slot is removed afterwards.
    QMetaObject::Connection cancelling = QObject::connect(&session.exports(), &BoundExports::progressed, [&] {
        cancelShown = button("Cancel")->isVisibleTo(&screen);
        grab("bound-manuscript-progress");
        button("Cancel")->click();
    });
    button("Export EPUB")->click();
    // This must succeed before disconnecting; otherwise the slot could still fire later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.exports().progress(); }, 60'000));
    QObject::disconnect(cancelling);
    settle();
    EXPECT_TRUE(cancelShown);
    // Cancel is clicked at the first signal, so no second chapter is reported.
    EXPECT_EQ(shown.size(), 1);
    // The one offer is still the ODT from earlier in this test.
    EXPECT_EQ(downloads->offers.size(), 1) << "the cancelled export offers nothing";
    EXPECT_FALSE(button("Cancel")->isVisibleTo(&screen));
}

TEST_F(BoundManuscriptTest, TheAuthorComesFromItsSourceWhoseFailureIsToldAndOffersNothing) {
    openAtlas();
    QTemporaryDir out;
    // Calls the exporter directly with the DOCX format, the "courier-times" face and a coroutine
    // that supplies the author.
    awaitTask(exports.exportManuscript(store, *session.openBook(), ManuscriptFormat::Docx, "courier-times",
                                       []() -> QCoro::Task<ManuscriptAuthor> {
                                           co_return ManuscriptAuthor{"Jane Doe", "1 Quay Street\njane@example.org"};
                                       }));
    ASSERT_EQ(downloads->offers.size(), 1);
    const QStringList paragraphs = docxParagraphs(fileIn(out, "named.docx", downloads->offers.last().bytes));
    // The 24 words are the chapter text: 7 + 9 ("waiting" counts once) + 5 from Arrival, "Morning
    // came." 2, and Interlude's "Calm." 1. The lone "#" is not counted. The address is split at
    // its newline into separate title-page lines.
    EXPECT_EQ(paragraphs.mid(0, 5), QStringList({"Title Page Line | Jane Doe\t24 words", "Title Page Line | 1 Quay Street",
                                                 "Title Page Line | jane@example.org", "Title | Atlas",
                                                 "Byline | by Jane Doe"}));

    awaitTask(exports.exportManuscript(store, *session.openBook(), ManuscriptFormat::Epub, "courier-times",
                                       []() -> QCoro::Task<ManuscriptAuthor> {
                                           // The co_return is what makes this lambda a coroutine,
                                           // so the throw is raised inside the awaited task rather
                                           // than at the call.
                                           throw StorageError("workspace.json: damaged");
                                           co_return ManuscriptAuthor{};
                                       }));
    // The storage error's message reaches the handler unchanged. No offer is added and progress is
    // cleared.
    EXPECT_EQ(reported, QStringList({"workspace.json: damaged"}));
    EXPECT_EQ(downloads->offers.size(), 1);
    EXPECT_FALSE(exports.progress());
}

} // namespace
} // namespace qf::test
