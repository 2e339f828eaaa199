/*
 * Checks planMirror, which turns a MirrorBook and a time zone into a MirrorPlan: a list of folders
 * plus batches of files, each with a path and content, without writing anything to disk. Each test
 * builds a book from the shared emptyBook or fullBook fixtures, plans it at a fixed three-hour
 * offset, and looks files up by path through the helpers below. The cases cover the README, the
 * title page and the assembled manuscript, unsorted sheets numbered by their place, chapter files
 * inside part folders, journal days and notes, and a check that every front matter parses back as
 * YAML.
 */
#include "storage/mirror_plan.h"

#include "storage/markdown_sheet_pages.h"
#include "storage/markdown_text.h"

#include <gtest/gtest.h>

#include "storage/mirror_books.h"
#include "storage/yaml_front_matter.h"
#include "support/qt_print.h"

using namespace qf;
using namespace qf::test;

namespace {

// Flattens the files of every batch into one list, in batch order, so a test can check the whole
// set and order of planned paths at once.
QList<MirrorFile> allFiles(const MirrorPlan &plan) {
    QList<MirrorFile> files;
    for (const MirrorBatch &batch : plan.batches) files += batch.files;
    return files;
}

// Linear search over all batches. The pointer points into the plan, so it is valid only while the
// plan lives, and it is null when no file has exactly that path.
const MirrorFile *fileAt(const MirrorPlan &plan, const QString &path) {
    for (const MirrorBatch &batch : plan.batches)
        for (const MirrorFile &file : batch.files)
            if (file.path == path) return &file;
    return nullptr;
}

QString contentAt(const MirrorPlan &plan, const QString &path) {
    const MirrorFile *file = fileAt(plan, path);
    // When the file is absent this returns a placeholder naming the path, so a failed equality
    // shows which path was missing instead of an empty string.
    return file ? file->content : QStringLiteral("<no file %1>").arg(path);
}

// A fixed offset of 3 * 3600 = 10800 seconds east of UTC, so journal days and times are cut and
// printed in this zone rather than in the machine's.
const QTimeZone moscow(3 * 3600);

} // namespace

TEST(MirrorPlan, AnEmptyBookGetsItsReadmeTitlePageAndATitleOnlyManuscript) {
    const MirrorPlan plan = planMirror(emptyBook(), moscow);
    QStringList paths;
    for (const MirrorFile &file : allFiles(plan)) paths << file.path;
    // An empty book plans exactly these three files, and in this order; the order is the batch
    // order, not a sorted one.
    EXPECT_EQ(paths, (QStringList{"Novel/README.md", "Novel/Титульный лист.md", "Novel/Рукопись/Рукопись целиком.md"}));
    EXPECT_EQ(plan.folders, (QStringList{"Novel/Дневник", "Novel/Материалы/Заметки", "Novel/Рукопись/00 Не разобранное",
                                         "Novel/Импорт/Оригиналы", "Novel/.typewriter/sheets"}));
    EXPECT_EQ(contentAt(plan, "Novel/Рукопись/Рукопись целиком.md"),
              "# Novel\n\n<!-- Derived file. Not imported back. -->\n");
    EXPECT_EQ(contentAt(plan, "Novel/README.md"),
              "# Novel\n\nThis folder is a quirefold book.\n\n- Read the Markdown in Explorer or Obsidian.\n"
              "- The exact typewriter grid lives in `.typewriter/` — do not delete it.\n"
              "- «Рукопись целиком.md» is assembled by the app; edit chapters, not that file.\n"
              "- External .md edits are picked up when you open the book "
              "(see `.typewriter/conflicts/` on conflict).\n");
    // With no working title, spark or promise, the title page holds only the book's name after its
    // front matter.
    EXPECT_EQ(contentAt(plan, "Novel/Титульный лист.md"),
              "---\ntypewriter_id: book-id\ntype: title\n---\n\n# Novel\n\n\n\n");
    // The unsorted folder is still owned, so stale sheet files leave it.
    EXPECT_TRUE(std::any_of(plan.batches.begin(), plan.batches.end(), [](const MirrorBatch &batch) {
        return batch.folder == "Novel/Рукопись/00 Не разобранное" && batch.folderSet && batch.files.isEmpty();
    }));
}

TEST(MirrorPlan, TitlePagePrefersTheWorkingTitleAndAddsAPromise) {
    MirrorBook source = emptyBook();
    source.book.workingTitle = "Working";
    source.book.spark.text = "Spark";
    source.book.promise = "Finish it";
    const MirrorPlan plan = planMirror(source, moscow);
    // The working title replaces the book name in the heading, the spark follows as a paragraph,
    // and the promise gets its own second-level section.
    EXPECT_EQ(contentAt(plan, "Novel/Титульный лист.md"),
              "---\ntypewriter_id: book-id\ntype: title\n---\n\n# Working\n\nSpark\n\n## Promise\n\nFinish it\n\n");
    // The README keeps the book's own name, not the working title.
    EXPECT_TRUE(contentAt(plan, "Novel/README.md").startsWith("# Novel\n"));
}

TEST(MirrorPlan, UnsortedSheetsAreNumberedByTheirPlaceAndMissingOnesLeaveAnEmptyFile) {
    const MirrorPlan plan = planMirror(fullBook(), moscow);
    // The file name is the two-digit place in the unsorted list followed by the first eight
    // characters of the sheet id, so "unsorted-1-xxxx" gives "01 unsorted".
    const MirrorFile *first = fileAt(plan, "Novel/Рукопись/00 Не разобранное/01 unsorted.md");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sheetId, "unsorted-1-xxxx");
    // The body keeps the grid's blank rows and left margin as empty lines and spaces, and the
    // marker comment repeats the id after the front matter.
    EXPECT_EQ(first->content, "---\ntypewriter_id: unsorted-1-xxxx\ntype: sheet\ncreated: 2024-03-05T14:22:10.123Z\n"
                              "updated: 2024-03-05T14:22:10.123Z\nscene: unsorted\nstack: stack-1\n---\n\n"
                              "<!-- typewriter:sheet id=\"unsorted-1-xxxx\" -->\n\n\n\n\n\n\n\n"
                              "          Loose thoughts\n");
    // Parsing drops the front matter, the marker and the surrounding whitespace, so only the typed
    // text comes back.
    EXPECT_EQ(parseSheetMarkdown(first->content).body, "Loose thoughts");
    // An id in the unsorted list with no sheet behind it still takes its numbered slot, but with
    // empty content and no sheet id.
    const MirrorFile *missing = fileAt(plan, "Novel/Рукопись/00 Не разобранное/02 missing-.md");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->content, "");
    EXPECT_EQ(missing->sheetId, std::nullopt);

    MirrorBook afterRemoval = fullBook();
    afterRemoval.placement.unsorted.removeFirst();
    // Numbers follow the list position, so dropping the first id moves the missing sheet's file
    // from 02 to 01.
    EXPECT_TRUE(fileAt(planMirror(afterRemoval, moscow), "Novel/Рукопись/00 Не разобранное/01 missing-.md"));
}

TEST(MirrorPlan, ChaptersStandInTheirPartsFolderNamedSafely) {
    const MirrorPlan plan = planMirror(fullBook(), moscow);
    // The ':' in "Book 1: Dawn" becomes '_' in the file name, while the front matter quotes the
    // title and the heading keeps it as typed; the id "chap-bbbb-1" is cut to "chap-bbb".
    EXPECT_EQ(contentAt(plan, "Novel/Рукопись/00 Arrival/Book 1_ Dawn -- chap-bbb.md"),
              "---\ntypewriter_id: chap-bbbb-1\ntype: scene\ntitle: \"Book 1: Dawn\"\n---\n\n# Book 1: Dawn\n\n"
              "<!-- typewriter:sheet id=\"sheet-in-dawn-1\" -->\n\n\n\n\n\n\n\n          The ship came\n\n"
              "<!-- typewriter:sheet id=\"missing-sheet-y\" -->\n\n\n");
    // A title made only of reserved characters becomes nine underscores, not "untitled".
    EXPECT_TRUE(fileAt(plan, "Novel/Рукопись/00 Arrival/_________ -- chap-ccc.md"));
    // An empty title gives "untitled" in the file name and a bare "# " heading, and this chapter's
    // path has no part folder.
    EXPECT_EQ(contentAt(plan, "Novel/Рукопись/untitled -- chap-ddd.md"),
              "---\ntypewriter_id: chap-dddd-1\ntype: scene\ntitle: \"\"\n---\n\n# \n\n");
}

TEST(MirrorPlan, TheWholeManuscriptFollowsTheOutline) {
    // Parts become second-level headings and chapters third-level ones, with sheet text after its
    // chapter; the reserved-character title appears unchanged, because only file names are made
    // safe.
    EXPECT_EQ(contentAt(planMirror(fullBook(), moscow), "Novel/Рукопись/Рукопись целиком.md"),
              "# Novel\n\n<!-- Derived file. Not imported back. -->\n\n## Arrival\n\n### Book 1: Dawn\n\n\n\n\n\n\n\n"
              "          The ship came\n\n\n\n### <>:\"/\\|?*\n\n##\n");
}

TEST(MirrorPlan, JournalDaysAreLocalAndNotesOnlyForStickersWithText) {
    const MirrorPlan plan = planMirror(fullBook(), moscow);
    // Entries are grouped by their local day and, within a day, listed newest first, separated by
    // a rule.
    EXPECT_EQ(contentAt(plan, "Novel/Дневник/2024-03-05.md"),
              "05.03.2024, 17:23:10\nSecond note\n\n---\n\n05.03.2024, 17:22:10\nFirst note\n");
    EXPECT_EQ(contentAt(plan, "Novel/Дневник/2024-03-04.md"), "04.03.2024, 17:22:10\nA day earlier\n");
    EXPECT_EQ(contentAt(plan, "Novel/Материалы/Заметки/note-123.md"),
              "---\ntypewriter_id: note-1234-abcd\ntype: note\n---\n\ntitle: with a colon\n");
    // These two desk items get no file in the notes folder.
    EXPECT_FALSE(fileAt(plan, "Novel/Материалы/Заметки/blank-12.md"));
    EXPECT_FALSE(fileAt(plan, "Novel/Материалы/Заметки/paper-12.md"));
}

TEST(MirrorPlan, EveryFrontMatterParsesAsYaml) {
    MirrorBook source = fullBook();
    // Titles that start with YAML indicator characters, or hold a tab, a line break or a trailing
    // space; each one is appended as a scene at the next outline position.
    for (const QString title : {"[draft] one", "- two", "#3", "'four'", "*five", "&six", "!seven", "| eight", "% nine",
                                "@ten", "`eleven", "{twelve}", "tab\tin", "Line\nbreak", "trailing "})
        source.outline.append(
            outlineItem(QString("extra-%1").arg(source.outline.size()), "scene", title, source.outline.size()));
    int checked = 0;
    for (const MirrorFile &file : allFiles(planMirror(source, moscow))) {
        // Files without front matter are skipped: the README, the assembled manuscript, the
        // journal days and the missing sheet's empty file.
        if (!file.content.startsWith("---")) continue;
        const auto values = yamlFrontMatter(file.content);
        ASSERT_TRUE(values) << file.path.toStdString();
        EXPECT_TRUE(file.content.contains("typewriter_id: " + values->value("typewriter_id")))
            << file.path.toStdString();
        if (values->value("type") == "scene") {
            // The parsed title must match the heading exactly, so the quoted form has to read back
            // as the same text the heading shows.
            EXPECT_TRUE(file.content.contains("\n# " + values->value("title") + "\n")) << file.path.toStdString();
        }
        ++checked;
    }
    // 1 + 1 + 3 + 15 + 1 = 21 files with front matter, so a file that fails to parse, or one that
    // is added or lost, changes this count.
    EXPECT_EQ(checked, 1 + 1 + 3 + 15 + 1); // title page, sheet, chapters, extra chapters, note
}

TEST(MirrorPlan, TakesTheSheetTextsItIsGivenBeforeReadingTheGrids) {
    MirrorBook source = fullBook();
    source.sheets[0].sheet = Sheet(); // a record read without its grid
    // For this id the supplied text is used instead of the emptied grid.
    source.texts.insert("unsorted-1-xxxx", "Known text");
    const MirrorPlan plan = planMirror(source, moscow);
    const MirrorFile *file = fileAt(plan, "Novel/Рукопись/00 Не разобранное/01 unsorted.md");
    ASSERT_TRUE(file);
    EXPECT_EQ(parseSheetMarkdown(file->content).body, "Known text");
    // Sheets without a supplied text still take their text from their grids.
    EXPECT_TRUE(contentAt(plan, "Novel/Рукопись/Рукопись целиком.md").contains("The ship came"));
}
