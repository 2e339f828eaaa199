/*
 * Forms the file and folder names of a book's Markdown mirror from positions, titles, ids, dates
 * and times. Names built from a title pass it through safeName, and several add the first eight
 * characters of an id, so two items with one title get different names.
 */
#include "storage/mirror_names.h"

#include "shell/platform/json.h"
#include "storage/markdown_text.h"
#include "storage/checksum.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

constexpr qsizetype idPrefixLength = 8;

// Pads on the left to two characters and never cuts: "7" becomes "07", "123" stays "123".
QString twoDigits(const QString &number) { return number.rightJustified(2, u'0'); }

} // namespace

QString unsortedSheetFileName(int position, const QString &sheetId) {
    return twoDigits(QString::number(position)) + u' ' + sheetId.left(idPrefixLength) + u".md"_s;
}

QString chapterFileName(const QString &title, const QString &chapterId) {
    return safeName(title) + u" -- "_s + chapterId.left(idPrefixLength) + u".md"_s;
}

QString partFolderName(double order, const QString &title) {
    // The order as the records write it: 3, or 2.5 for an order between two others.
    const QString number = QString::fromUtf8(writeJson(Json(order), JsonLayout::Compact));
    // The whole folder name passes through safeName, so the 60-character limit includes the
    // number.
    return safeName(twoDigits(number) + u' ' + title);
}

QString journalDayFileName(const QDate &day) { return day.toString(Qt::ISODate) + u".md"_s; }

QString deskNoteFileName(const QString &itemId) { return itemId.left(idPrefixLength) + u".md"_s; }

QString conflictCopyFileName(const QString &sheetId) { return sheetId + u".md"_s; }

QString originalCopyFileName(const QString &sheetId, qint64 now) {
    return sheetId + u'-' + QString::number(now) + u".original.md"_s;
}

// Reserved characters are replaced, but unlike safeName the name is neither shortened nor trimmed.
QString importOriginalFileName(const QString &chosenName, const QString &text) {
    return withoutReservedCharacters(chosenName) + u'-' + shortHash(text);
}

} // namespace qf
