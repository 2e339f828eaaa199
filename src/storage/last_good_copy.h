#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Every small record of a book (the book record, outline, order, desk and journal) has a copy of the
// text last written to it, so that a record damaged later by another program, a sync tool or the
// disk can be brought back whole. The copies lie in their own folder of the bookkeeping folder.
namespace qf {

inline constexpr QStringView lastGoodFolder = u"last-good"; // in the bookkeeping folder

enum class SmallRecord { Book, Outline, Order, Desk, Journal };

// The record's file name in the bookkeeping folder.
QStringView smallRecordFile(SmallRecord record);

// The copy kept of the record at `path` (relative to the workspace root); none when the path is not
// that of a small record.
std::optional<QString> lastGoodCopyOf(const QString &path);

// Where a damaged record's bytes are kept, beside it: "structure.json" becomes
// "structure.damaged-1700000000000.json".
QString damagedCopyOf(const QString &path, qint64 now);

} // namespace qf
