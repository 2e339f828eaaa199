/*
 * Reads what a book's Markdown mirror still says, so lost records can be rebuilt. Every file read
 * goes through readText, which decodes leniently and normalises the text. The string parsers
 * frontMatterValue, chapterTrace, sheetTextUnder, titlePageTraces and mirroredSheetIn do the
 * parsing. The coroutines list folders and feed file contents to those parsers. readOutlineTraces
 * walks the part folders in number order, then the loose chapters, then the unsorted sheets.
 * readMirroredSheet searches unsorted files, loose chapters and part chapters in that order and
 * answers the first match.
 */
#include "storage/mirror_traces.h"

#include "shell/platform/json.h"
#include "storage/legacy_text.h"
#include "storage/markdown_sheet_pages.h"
#include "storage/markdown_text.h"
#include "storage/mirror_names.h"
#include "storage/workspace_paths.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

constexpr QStringView untitledHeading = u"Untitled";
// A README whose heading equals this yields no title.
constexpr QStringView placeholderHeading = u"Manuscript";
// The leading and trailing newlines mean the heading only counts on a line of its own.
constexpr QStringView promiseHeading = u"\n## Promise\n";

// Answers the first line starting with "# " anywhere in the text, or empty when there is none.
QString headingOf(const QString &text) {
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(u"# "_s)) return line.mid(2).trimmed();
    return {};
}

// The number a mirror file or folder name begins with ("07 1a2b3c4d.md", "02 Part One"); names
// without one sort last.
double leadingNumber(const QString &name) {
    bool ok = false;
    // "07 1a2b3c4d.md" gives "07", which is 7. "Part One" gives "Part", which fails and sorts
    // last, as does a name with no space that is not a number.
    const double number = name.section(u' ', 0, 0).toDouble(&ok);
    return ok ? number : std::numeric_limits<double>::max();
}

void sortByLeadingNumber(QList<ListEntry> &entries) {
    // A stable sort, so names with equal numbers, including all unnumbered ones, keep the order
    // fs.list gave.
    std::stable_sort(entries.begin(), entries.end(), [](const ListEntry &a, const ListEntry &b) {
        return leadingNumber(a.name) < leadingNumber(b.name);
    });
}

// Only a file counts; a directory whose name ends in ".md" is excluded.
bool isMarkdownFile(const ListEntry &entry) { return !entry.is_dir && entry.name.endsWith(u".md"_s); }

QCoro::Task<QList<ListEntry>> entriesOf(FileAccess &fs, QString path) {
    const bool present = co_await fs.exists(path);
    // A missing folder reads as empty rather than being listed.
    if (!present) co_return QList<ListEntry>();
    QList<ListEntry> entries = co_await fs.list(path);
    co_return entries;
}

// Another editor may have saved a file in an older encoding: it is read all the same.
QCoro::Task<QString> readText(FileAccess &fs, QString path) {
    const QByteArray bytes = co_await fs.readBytes(path);
    co_return normalizeText(decodeLenient(bytes).text);
}

QCoro::Task<QString> readTextIfPresent(FileAccess &fs, QString path) {
    const bool present = co_await fs.exists(path);
    if (!present) co_return QString();
    const QString text = co_await readText(fs, path);
    co_return text;
}

// The Markdown files directly in `path`, in the sequence of their names, but `skipped`.
QCoro::Task<QStringList> markdownFilesIn(FileAccess &fs, QString path, QString skipped) {
    const QList<ListEntry> entries = co_await entriesOf(fs, path);
    QStringList files;
    for (const ListEntry &entry : entries)
        if (isMarkdownFile(entry) && path + u'/' + entry.name != skipped) files.append(path + u'/' + entry.name);
    co_return files;
}

QCoro::Task<QList<ChapterTrace>> chapterTracesIn(FileAccess &fs, QString path, QString skipped) {
    QList<ChapterTrace> chapters;
    const QStringList files = co_await markdownFilesIn(fs, path, skipped);
    for (const QString &file : files) {
        const QString content = co_await readText(fs, file);
        // Markdown files that are not chapter files are left out.
        if (std::optional<ChapterTrace> chapter = chapterTrace(content)) chapters.append(std::move(*chapter));
    }
    co_return chapters;
}

// The manuscript folder's subfolders for its parts, in the order of their numbers.
QCoro::Task<QList<ListEntry>> partFolders(FileAccess &fs, QString folder) {
    const QString manuscript = bookRel(folder, manuscriptFolder);
    QList<ListEntry> entries = co_await entriesOf(fs, manuscript);
    const QString unsorted = bookRel(folder, unsortedFolder);
    // The unsorted folder lies inside the manuscript folder, so it is dropped here along with
    // plain files.
    entries.removeIf([&](const ListEntry &entry) { return !entry.is_dir || manuscript + u'/' + entry.name == unsorted; });
    sortByLeadingNumber(entries);
    co_return entries;
}

std::optional<qint64> timeFrom(const std::optional<QString> &iso) {
    if (!iso) return std::nullopt;
    const QDateTime at = QDateTime::fromString(*iso, Qt::ISODateWithMs);
    // A string that does not parse as ISO date with milliseconds gives none.
    return at.isValid() ? std::optional(at.toMSecsSinceEpoch()) : std::nullopt;
}

std::optional<QString> unlessWord(const std::optional<QString> &value, QStringView none) {
    // For example, scene "unsorted" or stack "none" gives none, as does an empty value.
    return value && !value->isEmpty() && *value != none ? value : std::nullopt;
}

} // namespace

std::optional<QString> frontMatterValue(const QString &content, QStringView key) {
    const QString text = normalizeText(content);
    // The block must open the text exactly. Searching from index 3 keeps the opening "---" from
    // matching as the close.
    if (!text.startsWith(u"---\n"_s)) return std::nullopt;
    const qsizetype close = text.indexOf(u"\n---"_s, 3);
    if (close < 0) return std::nullopt;
    const QString prefix = key.toString() + u':';
    // The colon is part of the prefix, so key "type" does not match a "typewriter_id:" line. The
    // first matching line wins.
    for (const QString &line : text.mid(4, close - 4).split(u'\n')) {
        if (!line.startsWith(prefix)) continue;
        const QString value = line.mid(prefix.size()).trimmed();
        // An unquoted value is returned as written. A quoted one is parsed as a JSON string, and
        // one that fails to parse comes back with its quotes.
        if (!value.startsWith(u'"')) return value;
        try {
            return textOf(parseJson(value.toUtf8()), value);
        } catch (const std::exception &) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<ChapterTrace> chapterTrace(const QString &content) {
    static const QRegularExpression marker(uR"re(<!-- typewriter:sheet id="([^"]*)" -->)re"_s);
    // Only front matter with type "scene" and a non-empty typewriter_id makes a chapter. Without a
    // title line, the body's first heading is used.
    if (frontMatterValue(content, u"type") != u"scene"_s) return std::nullopt;
    const std::optional<QString> id = frontMatterValue(content, u"typewriter_id");
    if (!id || id->isEmpty()) return std::nullopt;
    ChapterTrace chapter{*id, frontMatterValue(content, u"title").value_or(headingOf(stripFrontMatter(content))), {}};
    for (QRegularExpressionMatchIterator found = marker.globalMatch(content); found.hasNext();)
        chapter.sheetIds.append(found.next().captured(1));
    return chapter;
}

std::optional<QString> sheetTextUnder(const QString &content, const QString &sheetId) {
    const QString text = normalizeText(content);
    const QString own = sheetMarker(sheetId);
    // The text runs from the sheet's first marker to the next marker of any sheet, or to the end.
    const qsizetype at = text.indexOf(own);
    if (at < 0) return std::nullopt;
    const qsizetype start = at + own.size();
    const qsizetype next = text.indexOf(u"<!-- typewriter:sheet id=\""_s, start);
    return text.mid(start, next < 0 ? -1 : next - start).trimmed();
}

TitlePageTraces titlePageTraces(const QString &readme, const QString &titlePage) {
    TitlePageTraces traces;
    const QString readmeHeading = headingOf(normalizeText(readme));
    if (readmeHeading != placeholderHeading) traces.title = readmeHeading;
    const QString page = stripFrontMatter(titlePage);
    const qsizetype headingEnd = page.startsWith(u"# "_s) ? page.indexOf(u'\n') : -1;
    const QString pageHeading = headingOf(page);
    // A working title is kept only when it is non-empty, is not "Untitled", and differs from the
    // title.
    if (!pageHeading.isEmpty() && pageHeading != untitledHeading && pageHeading != traces.title)
        traces.workingTitle = pageHeading;
    QString body = headingEnd < 0 ? page : page.mid(headingEnd + 1);
    // The last "## Promise" heading splits the body: the text after it is the promise, and the
    // text before it is the spark.
    const qsizetype promise = body.lastIndexOf(promiseHeading);
    if (promise >= 0) {
        traces.promise = body.mid(promise + promiseHeading.size()).trimmed();
        body.truncate(promise);
    }
    traces.spark = body.trimmed();
    return traces;
}

QCoro::Task<OutlineTraces> readOutlineTraces(FileAccess &fs, QString folder) {
    OutlineTraces traces;
    const QString manuscript = bookRel(folder, manuscriptFolder);
    const QString unsorted = bookRel(folder, unsortedFolder);
    const QString whole = bookRel(folder, wholeManuscriptFile);
    const QList<ListEntry> parts = co_await partFolders(fs, folder);
    for (const ListEntry &part : parts) {
        const QString path = manuscript + u'/' + part.name;
        const QString none;
        QList<ChapterTrace> chapters = co_await chapterTracesIn(fs, path, none);
        // The part's name drops its number: "02 Part One" gives "Part One".
        traces.parts.append({part.name.section(u' ', 1), std::move(chapters)});
    }
    // Loose chapters sit directly in the manuscript folder, beside the whole-manuscript file,
    // which is skipped.
    traces.looseChapters = co_await chapterTracesIn(fs, manuscript, whole);

    QList<ListEntry> sheets = co_await entriesOf(fs, unsorted);
    sortByLeadingNumber(sheets);
    for (const ListEntry &entry : sheets) {
        if (!isMarkdownFile(entry)) continue;
        const QString file = unsorted + u'/' + entry.name;
        const QString content = co_await readText(fs, file);
        // Unsorted files without an id in their front matter are skipped.
        if (const std::optional<QString> id = parseSheetMarkdown(content).id) traces.unsorted.append(*id);
    }
    co_return traces;
}

QCoro::Task<TitlePageTraces> readTitlePageTraces(FileAccess &fs, QString folder) {
    const QString readmePath = bookRel(folder, readmeFile);
    const QString titlePagePath = bookRel(folder, titlePageFile);
    const QString readme = co_await readTextIfPresent(fs, readmePath);
    const QString titlePage = co_await readTextIfPresent(fs, titlePagePath);
    co_return titlePageTraces(readme, titlePage);
}

QCoro::Task<QStringList> readDeskNoteTexts(FileAccess &fs, QString folder) {
    const QString notes = bookRel(folder, deskNotesFolder);
    const QList<ListEntry> entries = co_await entriesOf(fs, notes);
    QStringList texts;
    for (const ListEntry &entry : entries) {
        if (!isMarkdownFile(entry)) continue;
        const QString file = notes + u'/' + entry.name;
        const QString content = co_await readText(fs, file);
        QString text = stripFrontMatter(content);
        // One trailing newline is dropped. A note that is blank after that is left out.
        if (text.endsWith(u'\n')) text.chop(1);
        if (!text.trimmed().isEmpty()) texts.append(text);
    }
    co_return texts;
}

QCoro::Task<QStringList> readJournalDayTexts(FileAccess &fs, QString folder) {
    const QString days = bookRel(folder, journalFolder);
    const QList<ListEntry> entries = co_await entriesOf(fs, days);
    QStringList texts;
    for (const ListEntry &entry : entries) {
        if (!isMarkdownFile(entry)) continue;
        const QString file = days + u'/' + entry.name;
        const QString content = co_await readText(fs, file);
        // Each day's file is taken whole, front matter included.
        texts.append(content);
    }
    co_return texts;
}

std::optional<MirroredSheet> mirroredSheetIn(const QString &content, const QString &sheetId) {
    // A sheet file must name this very sheet. Its scene and stack are dropped when they read
    // "unsorted" or "none".
    if (frontMatterValue(content, u"type") == u"sheet"_s) {
        const SheetMarkdown parsed = parseSheetMarkdown(content);
        if (parsed.id != sheetId) return std::nullopt;
        return MirroredSheet{parsed.body, timeFrom(frontMatterValue(content, u"created")),
                             unlessWord(frontMatterValue(content, u"scene"), u"unsorted"),
                             unlessWord(frontMatterValue(content, u"stack"), u"none")};
    }
    const std::optional<ChapterTrace> chapter = chapterTrace(content);
    if (!chapter) return std::nullopt;
    const std::optional<QString> text = sheetTextUnder(content, sheetId);
    if (!text) return std::nullopt;
    // From a chapter file only the text is known; the scene is the chapter's id.
    return MirroredSheet{*text, std::nullopt, chapter->id, std::nullopt};
}

QCoro::Task<std::optional<MirroredSheet>> readMirroredSheet(FileAccess &fs, QString folder, QString sheetId) {
    const QString manuscript = bookRel(folder, manuscriptFolder);
    const QString unsorted = bookRel(folder, unsortedFolder);
    const QString whole = bookRel(folder, wholeManuscriptFile);
    const QString none;
    QStringList files = co_await markdownFilesIn(fs, unsorted, none);
    // An unsorted sheet's file carries the start of its id in its name.
    files.removeIf([prefix = sheetId.left(8)](const QString &file) { return !file.contains(prefix); });
    const QStringList loose = co_await markdownFilesIn(fs, manuscript, whole);
    files += loose;
    const QList<ListEntry> parts = co_await partFolders(fs, folder);
    for (const ListEntry &part : parts) {
        const QString path = manuscript + u'/' + part.name;
        const QStringList inPart = co_await markdownFilesIn(fs, path, none);
        files += inPart;
    }
    for (const QString &file : files) {
        const QString content = co_await readText(fs, file);
        // The first file holding the sheet wins, so an unsorted file is preferred to a chapter.
        if (std::optional<MirroredSheet> sheet = mirroredSheetIn(content, sheetId)) co_return sheet;
    }
    co_return std::nullopt;
}

QCoro::Task<QString> readMarkdownText(FileAccess &fs, QString path) {
    const QString text = co_await readText(fs, path);
    co_return text;
}

} // namespace qf
