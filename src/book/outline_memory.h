#pragma once

#include <QSet>
#include <QString>

namespace qf {

class LocalStore;

// The local value that remembers, per book, which parts and chapters of its outline the writer left
// open, so the outline opens as it was left after a restart.
inline const QString openRowsKey = QStringLiteral("typewriter.outlineOpen.v1");

// The rows remembered open for the book; none when nothing is remembered or the value is damaged.
QSet<QString> rememberedOpenRows(const LocalStore &local, const QString &bookId);
// Keeps the book's open rows, leaving the other books' as they are.
void rememberOpenRows(LocalStore &local, const QString &bookId, const QSet<QString> &rowIds);

} // namespace qf
