/*
 * Renders the sheet-level Markdown of the mirror: an unsorted sheet's own file, a chapter file
 * holding its sheets, and the two-sided copy written on a conflict. Each sheet's text sits below
 * the comment made by sheetMarker, which parseSheetMarkdown searches for to tell which sheet a
 * text belongs to.
 */
#include "storage/markdown_sheet_pages.h"

#include "storage/markdown_text.h"

using namespace Qt::StringLiterals;

namespace qf {

QString sheetMarker(const QString &sheetId) { return u"<!-- typewriter:sheet id=\""_s + sheetId + u"\" -->"_s; }

// The updated time falls back to the creation time for a sheet not completed; scene and stack fall
// back to "unsorted" and "none".
QString unsortedSheetMarkdown(const SheetRecord &record, const QString &text) {
    const QStringList lines = {
        u"---"_s,
        u"typewriter_id: "_s + record.id,
        u"type: sheet"_s,
        u"created: "_s + isoUtc(record.createdAt),
        u"updated: "_s + isoUtc(record.completedAt.value_or(record.createdAt)),
        u"scene: "_s + record.sceneId.value_or(u"unsorted"_s),
        u"stack: "_s + record.stackId.value_or(u"none"_s),
        u"---"_s,
        QString(),
        sheetMarker(record.id),
        QString(),
        text,
    };
    return lines.join(u'\n') + u'\n';
}

// The title passes through yamlValue in the front matter but goes into the heading as it is.
QString chapterMarkdown(const StructureItem &chapter, const QStringList &sheetIds, const SheetTexts &texts) {
    QStringList lines = {
        u"---"_s,
        u"typewriter_id: "_s + chapter.id,
        u"type: scene"_s,
        u"title: "_s + yamlValue(chapter.title),
        u"---"_s,
        QString(),
        u"# "_s + chapter.title,
        QString(),
    };
    QStringList sheets;
    for (const QString &id : sheetIds) sheets << sheetMarker(id) + u"\n\n"_s + texts.value(id);
    // Sheets are joined by a blank line, each marker parted from its text by a blank line; a
    // chapter with no sheets ends after the blank line under its heading.
    if (!sheets.isEmpty()) lines << sheets.join(u"\n\n"_s);
    return lines.join(u'\n') + u'\n';
}

QString conflictCopyMarkdown(const QString &ours, const QString &theirs) {
    return u"<!-- conflict: ours vs external -->\n\n## In the app\n\n"_s + ours + u"\n\n---\n\n## In the file\n\n"_s +
           theirs + u'\n';
}

} // namespace qf
