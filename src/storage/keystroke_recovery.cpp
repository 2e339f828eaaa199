/*
 * Turns the journals a stopped run left for a book back into saved sheets, one sheet at a time,
 * and words the resulting count for the writer. Each sheet is loaded, replayed and saved before
 * its journal is discarded, so a throw at any step leaves that sheet's journal for a later
 * opening.
 */
#include "storage/keystroke_recovery.h"

#include "storage/keystroke_journal.h"
#include "storage/workspace_store.h"

namespace qf {

QCoro::Task<int> recoverJournaledTyping(std::shared_ptr<WorkspaceStore> store, KeystrokeJournal &journal,
                                        QString bookId, QString folder) {
    const QHash<QString, QList<KeystrokeBatch>> journals = co_await journal.leftOver(bookId);
    int recovered = 0;
    for (auto it = journals.begin(); it != journals.end(); ++it) {
        std::optional<SheetRecord> record = co_await store->loadSheet(folder, it.key());
        // A sheet the store does not return keeps its journal and adds nothing to the count.
        if (!record) continue;
        const int characters = replayJournal(*record, it.value());
        co_await store->saveSheet(folder, *record);
        // Discarding only after the save has returned means a save that throws never costs the
        // journaled typing.
        co_await journal.discard(bookId, it.key());
        recovered += characters;
    }
    co_return recovered;
}

QString recoveredText(int characters) {
    return QStringLiteral("Recovered %1 %2 typed before the program stopped.")
        .arg(characters)
        .arg(characters == 1 ? QStringLiteral("character") : QStringLiteral("characters"));
}

} // namespace qf
