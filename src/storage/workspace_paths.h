#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Names of the workspace's files, and the paths built from them: relative to the workspace root,
// "/" between segments, a book's paths beginning with its folder name.
namespace qf {

inline constexpr QStringView libraryFile = u"library.json";

inline constexpr QStringView bookkeepingFolder = u".typewriter";
inline constexpr QStringView bookRecordFile = u"project.json";
inline constexpr QStringView oldBookRecord = u"book.json"; // at the top of a book folder of an earlier version
inline constexpr QStringView oldJournalText = u"journal.md"; // the same
inline constexpr QStringView outlineFile = u"structure.json";
inline constexpr QStringView placementFile = u"order.json";
inline constexpr QStringView deskFile = u"desk.json";
inline constexpr QStringView journalFile = u"journal.json";
inline constexpr QStringView sheetsFolder = u"sheets";
inline constexpr QStringView cutFolder = u"cut";
inline constexpr QStringView historyFolder = u"history";
inline constexpr QStringView historyFile = u"ops.jsonl"; // in the history folder
inline constexpr QStringView checksumsFile = u"checksums.json";
inline constexpr QStringView pendingFile = u"pending.json";
inline constexpr QStringView revisionsFolder = u"revisions";

inline constexpr QStringView trashFolder = u"Корзина"; // at the top of the book folder

// The book folder and the segments: bookRel("Роман", u"Корзина") is "Роман/Корзина".
template <class... Segments>
QString bookRel(QStringView folder, const Segments &...segments) {
    return QStringList{folder.toString(), QStringView(segments).toString()...}.join(u'/');
}

// The same inside the book's bookkeeping folder.
template <class... Segments>
QString twRel(QStringView folder, const Segments &...segments) {
    return bookRel(folder, bookkeepingFolder, segments...);
}

// A record named by its id in one of the bookkeeping folder's record folders ("sheets", "cut").
inline QString recordFile(QStringView folder, QStringView recordFolder, QStringView id) {
    return twRel(folder, recordFolder, id.toString() + QStringLiteral(".json"));
}

} // namespace qf
