/*
 * Opens the platform chooser for a folder or a text file. For a file it reads the contents on the
 * storage worker, away from the interface thread, and turns a failed read into PersistError
 * carrying the path.
 */
#include "storage/workspace_choosers.h"

#include "shell/platform/workspace_commands.h"
#include "storage/persist_error.h"

#include <qcoro/qcorofuture.h>

namespace qf {

QCoro::Task<std::optional<QString>> chooseWorkspaceFolder(Chooser &chooser) {
    const ChooserRequest request{true, false, QStringLiteral("Where should your books live?"), {}};
    const QStringList chosen = co_await chooser.open(request);
    // Cancelling answers an empty list; only the first chosen path is used.
    if (chosen.isEmpty()) co_return std::nullopt;
    co_return chosen.first();
}

QCoro::Task<std::optional<ChosenText>> chooseTextFile(Chooser &chooser, StorageWorker &worker) {
    const ChooserRequest request{false, false, QStringLiteral("Open a text file"),
                                 {{QStringLiteral("Text"), {QStringLiteral("txt"), QStringLiteral("md")}}}};
    const QStringList chosen = co_await chooser.open(request);
    if (chosen.isEmpty()) co_return std::nullopt;
    const QString path = chosen.first();
    QFuture<HostResult<QString>> reading = worker.run([path] { return wsReadExternal(path); });
    const HostResult<QString> contents = co_await reading;
    if (!contents) throw PersistError(path, contents.error());
    co_return ChosenText{chosenFileName(path), contents.value()};
}

QString chosenFileName(const QString &path) {
    // When neither separator occurs, lastIndexOf answers -1, so the whole path is kept; for
    // "C:\a/b.txt" the cut is 4 and the name is "b.txt".
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

} // namespace qf
