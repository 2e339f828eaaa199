#pragma once

#include <QDate>
#include <QString>

namespace qf {

// Folders and files of a book's Markdown mirror, inside the book folder.
inline constexpr QStringView readmeFile = u"README.md";
inline constexpr QStringView titlePageFile = u"Титульный лист.md";
inline constexpr QStringView journalFolder = u"Дневник";
inline constexpr QStringView deskNotesFolder = u"Материалы/Заметки";
inline constexpr QStringView manuscriptFolder = u"Рукопись";
inline constexpr QStringView unsortedFolder = u"Рукопись/00 Не разобранное";
inline constexpr QStringView wholeManuscriptFile = u"Рукопись/Рукопись целиком.md";
inline constexpr QStringView importOriginalsFolder = u"Импорт/Оригиналы";
// Inside the bookkeeping folder.
inline constexpr QStringView mirrorSyncFile = u"md-sync.json";
inline constexpr QStringView conflictsFolder = u"conflicts";

// "07 1a2b3c4d.md": the sheet's 1-based place among the unsorted sheets and its id's first 8 characters.
QString unsortedSheetFileName(int position, const QString &sheetId);
// "Title -- 1a2b3c4d.md"
QString chapterFileName(const QString &title, const QString &chapterId);
// "02 Title": the part's order, at least two digits, and its title.
QString partFolderName(double order, const QString &title);
// "2024-03-05.md"
QString journalDayFileName(const QDate &day);
// "1a2b3c4d.md"
QString deskNoteFileName(const QString &itemId);
// The sheet's id with ".md".
QString conflictCopyFileName(const QString &sheetId);
// The file an outside editor saved in another encoding, kept byte for byte beside the conflict copies.
QString originalCopyFileName(const QString &sheetId, qint64 now);
// The chosen name with the reserved characters replaced, "-" and the text's short hash.
QString importOriginalFileName(const QString &chosenName, const QString &text);

} // namespace qf
