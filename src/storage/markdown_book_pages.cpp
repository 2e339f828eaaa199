/*
 * Builds the Markdown texts of a book folder's pages for people: the readme, the title page, the
 * whole manuscript, journal days and desk notes. Each function only assembles text from the model
 * and touches no disk. Journal entries are first grouped into local days by journalDays, and each
 * day is then rendered by journalDayMarkdown with the same time zone.
 */
#include "storage/markdown_book_pages.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Answers the first non-empty candidate, or an empty string when every candidate is empty.
QString firstNonEmpty(std::initializer_list<QString> candidates) {
    for (const QString &text : candidates)
        if (!text.isEmpty()) return text;
    return {};
}

// The book title is preferred over the working title here; the title page's heading uses the
// opposite order.
QString manuscriptTitle(const Book &book) {
    return firstNonEmpty({book.title, book.workingTitle.value_or(QString()), u"Manuscript"_s});
}

// Lines joined by line feeds, with the line feed that ends every Markdown file.
QString markdownFile(const QStringList &lines) { return lines.join(u'\n') + u'\n'; }

// Each sheet's text is followed by a blank line; an id with no text still adds the two line feeds.
void appendSheets(QString &text, const QStringList &sheetIds, const SheetTexts &texts) {
    for (const QString &id : sheetIds) text += texts.value(id) + u"\n\n"_s;
}

QDateTime localTime(qint64 ms, const QTimeZone &zone) { return QDateTime::fromMSecsSinceEpoch(ms, zone); }

} // namespace

QString readmeMarkdown(const Book &book) {
    return markdownFile({
        u"# "_s + manuscriptTitle(book),
        QString(),
        u"This folder is a quirefold book."_s,
        QString(),
        u"- Read the Markdown in Explorer or Obsidian."_s,
        u"- The exact typewriter grid lives in `.typewriter/` — do not delete it."_s,
        u"- «Рукопись целиком.md» is assembled by the app; edit chapters, not that file."_s,
        u"- External .md edits are picked up when you open the book (see `.typewriter/conflicts/` on conflict)."_s,
    });
}

QString titlePageMarkdown(const Book &book) {
    // The front matter carries the book's id and the type "title"; the heading prefers the working
    // title, then the title, then "Untitled".
    QStringList lines = {
        u"---"_s,
        u"typewriter_id: "_s + book.id,
        u"type: title"_s,
        u"---"_s,
        QString(),
        u"# "_s + firstNonEmpty({book.workingTitle.value_or(QString()), book.title, u"Untitled"_s}),
        QString(),
        book.spark.text,
        QString(),
    };
    // The promise section is added only when the promise has text, while the spark always keeps
    // its line and the blank line after it.
    if (!book.promise.isEmpty()) lines << u"## Promise"_s << QString() << book.promise << QString();
    return markdownFile(lines);
}

QString wholeManuscriptMarkdown(const Book &book, const Outline &outline, const Placement &placement,
                                const SheetTexts &texts) {
    // Parts come first, each with its chapters under level-three headings; chapters outside any
    // part follow every part as level-two headings.
    QString text = u"# "_s + manuscriptTitle(book) + u"\n\n<!-- Derived file. Not imported back. -->\n\n"_s;
    for (const StructureItem &part : partsOf(outline)) {
        text += u"## "_s + part.title + u"\n\n"_s;
        for (const StructureItem &chapter : scenesOfPart(outline, part.id)) {
            text += u"### "_s + chapter.title + u"\n\n"_s;
            appendSheets(text, placement.sheetsOf(chapter.id), texts);
        }
    }
    for (const StructureItem &chapter : looseScenes(outline)) {
        text += u"## "_s + chapter.title + u"\n\n"_s;
        appendSheets(text, placement.sheetsOf(chapter.id), texts);
    }
    // Trimming drops the blank lines left after the last sheet, so the file ends with exactly one
    // line feed.
    return text.trimmed() + u'\n';
}

// Days keep their first-seen order while a hash maps each date to its index in the list, so an
// entry of a day seen earlier joins that day instead of opening a new one. Entries on 3 May, 4
// May, 3 May give two days: 3 May with two entries, then 4 May with one.
QList<JournalDay> journalDays(const QList<JournalEntry> &entries, const QTimeZone &zone) {
    QList<JournalDay> days;
    QHash<QDate, qsizetype> indexOf;
    for (const JournalEntry &entry : entries) {
        const QDate day = localTime(entry.createdAt, zone).date();
        auto found = indexOf.constFind(day);
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(day, days.size());
            days.append(JournalDay{day, {}});
        }
        days[*found].entries.append(entry);
    }
    return days;
}

// Each entry becomes a line with its local date and time followed by its text.
QString journalDayMarkdown(const JournalDay &day, const QTimeZone &zone) {
    QStringList blocks;
    for (const JournalEntry &entry : day.entries)
        blocks << localTime(entry.createdAt, zone).toString(u"dd.MM.yyyy, HH:mm:ss"_s) + u'\n' + entry.text;
    // Blank lines around the rule keep it a rule in Markdown, not the underline of a heading.
    return blocks.join(u"\n\n---\n\n"_s) + u'\n';
}

// Only sticker items whose text is not blank after trimming.
bool hasNoteFile(const DeskItem &item) { return item.kind == kindSticker && !item.text.trimmed().isEmpty(); }

QString deskNoteMarkdown(const DeskItem &item) {
    return markdownFile({u"---"_s, u"typewriter_id: "_s + item.id, u"type: note"_s, u"---"_s, QString(), item.text});
}

} // namespace qf
