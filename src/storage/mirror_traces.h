#pragma once

#include "model/manuscript/record_rebuild.h"
#include "storage/file_access.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// What a book's Markdown mirror still says when a record of the book is lost: the outline and the
// order, the title page, the journal, the desk notes and the text of each sheet. The mirror is the
// application's own copy of these, written on every save, so it is the first place to rebuild from.
namespace qf {

// A value of the front-matter block at the top of a Markdown file ("title: …"), a quoted one
// unquoted; none when the file has no such block or line.
std::optional<QString> frontMatterValue(const QString &content, QStringView key);

// A chapter file: the chapter's id and title and the sheets it lists in sequence; none for a file that
// is not a chapter's.
std::optional<ChapterTrace> chapterTrace(const QString &content);

// The text a chapter or sheet file holds under the sheet's marker, trimmed; none when the file does
// not name the sheet.
std::optional<QString> sheetTextUnder(const QString &content, const QString &sheetId);

// The title page and the README as the book record can be rebuilt from them.
struct TitlePageTraces {
    QString title;                       // the README's heading, unless it is the placeholder
    std::optional<QString> workingTitle; // the title page's heading, when it differs from the title
    QString spark;
    QString promise;
};
TitlePageTraces titlePageTraces(const QString &readme, const QString &titlePage);

QCoro::Task<OutlineTraces> readOutlineTraces(FileAccess &fs, QString folder);
// Each empty when its file is missing.
QCoro::Task<TitlePageTraces> readTitlePageTraces(FileAccess &fs, QString folder);
// The texts of the desk's note files, in the sequence of their names.
QCoro::Task<QStringList> readDeskNoteTexts(FileAccess &fs, QString folder);
// The journal day files, each whole, oldest day first.
QCoro::Task<QStringList> readJournalDayTexts(FileAccess &fs, QString folder);

// A sheet's text as its Markdown file holds it, with what that file says of the sheet's record.
struct MirroredSheet {
    QString text;
    std::optional<qint64> createdAt;
    std::optional<QString> sceneId;
    std::optional<QString> stackId;
};
// The sheet as an unsorted sheet's file or a chapter's file holds it; none when the file does not.
std::optional<MirroredSheet> mirroredSheetIn(const QString &content, const QString &sheetId);
// The sheet as the book's Markdown files hold it; none when none does.
QCoro::Task<std::optional<MirroredSheet>> readMirroredSheet(FileAccess &fs, QString folder, QString sheetId);
// A Markdown file as another editor may have saved it, normalised (see normalizeText).
QCoro::Task<QString> readMarkdownText(FileAccess &fs, QString path);

} // namespace qf
