/*
 * Keeps MirrorMemo's record of what it last wrote to each mirror file, so that known stamps go to
 * the file layer and sync entries are reused without hashing again. write looks up each file,
 * drops its entry, writes, then stores a fresh entry with the stamp the write answered. updateSync
 * takes the book's last sync snapshot out while it updates the record and puts back only what was
 * written.
 */
#include "storage/mirror_memo.h"

#include "storage/checksum.h"
#include "storage/markdown_text.h"

namespace qf {

MirrorSyncEntry syncEntryFor(const MirrorFile &file) {
    // The checksum covers the whole file, but a sheet file agrees on its parsed body only; any
    // other file agrees on its whole content.
    return {sha256Hex(file.content), file.sheetId,
            file.sheetId ? parseSheetMarkdown(file.content).body : file.content};
}

const MirrorMemo::Entry *MirrorMemo::sameText(const MirrorFile &file) const {
    const auto found = m_entries.constFind(file.path);
    // A hit needs the same path, the same sheet id and exactly the same content; any difference
    // sends the file to be written without a stamp and its entry computed anew.
    if (found == m_entries.constEnd() || found->file.sheetId != file.sheetId || found->file.content != file.content)
        return nullptr;
    return &*found;
}

QCoro::Task<QList<MirrorSyncEntry>> MirrorMemo::write(FileAccess &fs, QList<MirrorFile> files) {
    QList<FileAccess::StampedText> writes;
    QList<std::optional<MirrorSyncEntry>> known;
    for (const MirrorFile &file : files) {
        const Entry *same = sameText(file);
        // The remembered stamp goes with the write only when the text is unchanged, so the file
        // layer can tell whether the file still holds that text.
        writes.append({file.path, file.content, same ? same->stamp : std::nullopt});
        known.append(same ? std::optional(same->sync) : std::nullopt);
    }
    // Forgotten while the files are written: should that fail, what they hold is not known.
    for (const MirrorFile &file : files) m_entries.remove(file.path);
    const QList<std::optional<FileStamp>> stamps = co_await fs.writeUnlessHeld(writes);

    QList<MirrorSyncEntry> synced;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const MirrorFile &file = files[i];
        // A reused entry skips both the checksum and the parse.
        const MirrorSyncEntry sync = known[i] ? *known[i] : syncEntryFor(file);
        m_entries.insert(file.path, {file, sync, stamps[i]});
        synced.append(sync);
    }
    co_return synced;
}

QCoro::Task<void> MirrorMemo::updateSync(FileAccess &fs, QString folder,
                                         QList<std::pair<QString, MirrorSyncEntry>> entries, qint64 now) {
    // take removes the snapshot first, so if the update throws or answers nothing, the folder is
    // left without one and the next call starts from none.
    const std::optional<MirrorSyncSnapshot> last =
        m_syncs.contains(folder) ? std::optional(m_syncs.take(folder)) : std::nullopt;
    const std::optional<MirrorSyncSnapshot> written = co_await updateMirrorSync(fs, folder, entries, now, last);
    if (written) m_syncs.insert(folder, *written);
}

void MirrorMemo::clear() {
    m_entries.clear();
    m_syncs.clear();
}

} // namespace qf
