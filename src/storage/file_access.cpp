/*
 * Runs each file operation as a job on the storage worker and turns the host's answer into a
 * thrown error that names a path. Each public method copies the root and its arguments into a
 * closure for StorageWorker::run, then hands the resulting future to settle, which awaits it and
 * throws PersistError on failure. Stamps are gathered folder by folder through wsStamps. The
 * compound jobs (update on text or bytes, writeUnlessHeld) read, decide and write inside one
 * closure, so no other job falls between those steps.
 */
#include "storage/file_access.h"

#include "storage/persist_error.h"

#include <QHash>
#include <qcoro/qcorofuture.h>

namespace qf {
namespace {

// A failure names the path it concerns, so that the writer can be told which file or folder it is.
template <class T>
QCoro::Task<T> settle(QFuture<HostResult<T>> pending, QString path) {
    HostResult<T> answer = co_await pending;
    if (!answer) throw PersistError(path, answer.error());
    co_return std::move(answer).value();
}

QCoro::Task<void> settle(QFuture<HostStatus> pending, QString path) {
    const HostStatus answer = co_await pending;
    if (!answer) throw PersistError(path, answer.error());
}

// The stamps of files, looked up folder by folder: each folder is resolved and opened once, not once
// per file (a mirror pass stamps every chapter's file).
QList<std::optional<FileStamp>> stampsOf(const QString &root, const QStringList &paths) {
    QList<std::optional<FileStamp>> stamps(paths.size());
    QHash<QString, QList<qsizetype>> byFolder;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // A path without "/" is grouped under the empty folder name: "a.md" gives folder "" and
        // name "a.md".
        const qsizetype cut = paths[i].lastIndexOf(u'/');
        byFolder[cut < 0 ? QString() : paths[i].left(cut)].append(i);
    }
    for (auto folder = byFolder.cbegin(); folder != byFolder.cend(); ++folder) {
        QStringList names;
        for (const qsizetype i : folder.value()) names.append(paths[i].mid(paths[i].lastIndexOf(u'/') + 1));
        const auto found = wsStamps(root, folder.key(), names);
        // When a folder cannot be stamped, every file in it stays without a stamp; the other
        // folders are still stamped.
        if (!found) continue;
        // wsStamps' answers are taken to follow `names` one for one, which maps each back to its
        // place in `paths`.
        for (qsizetype n = 0; n < names.size(); ++n) stamps[folder.value()[n]] = found.value()[n];
    }
    return stamps;
}

std::optional<FileStamp> stampOf(const QString &root, const QString &path) { return stampsOf(root, {path}).constFirst(); }

HostResult<QList<std::optional<FileStamp>>> writeEach(const QString &root,
                                                      const QList<FileAccess::StampedText> &files) {
    QStringList paths;
    for (const FileAccess::StampedText &file : files) paths.append(file.path);
    // Stamped before any write, so each comparison below is with the file as it was when the job
    // began.
    QList<std::optional<FileStamp>> stamps = stampsOf(root, paths);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileAccess::StampedText &file = files[i];
        // Skipped only when the file has a stamp that equals heldSince; a missing file, or one
        // with no heldSince, is written.
        if (stamps[i] && stamps[i] == file.heldSince) continue;
        // The first failing write ends the job: the files before it stay written, and the stamps
        // gathered so far are not answered.
        if (const HostStatus written = wsWrite(root, file.path, file.text); !written) return failureOf(written);
        // Restamped after writing, so the answer carries the stamp of the new text.
        stamps[i] = stampOf(root, file.path);
    }
    return stamps;
}

HostResult<QString> applyChange(const QString &root, const QString &path, const FileAccess::Change &change) {
    std::optional<QString> current;
    auto present = wsExists(root, path);
    if (!present) return failureOf(present);
    // A missing file leaves `current` empty, which tells `change` that the file is new.
    if (present.value()) {
        auto text = wsRead(root, path);
        if (!text) return failureOf(text);
        current = std::move(text).value();
    }
    return change(current);
}

HostResult<std::optional<FileStamp>> applyChange(const QString &root, const QString &path,
                                                const FileAccess::BytesChange &change,
                                                const std::optional<FileAccess::HeldBytes> &held) {
    std::optional<QByteArray> current;
    // The held bytes stand in for a read only while the file's current stamp matches theirs, so a
    // file changed since is read again.
    if (held && stampOf(root, path) == held->stamp) {
        current = held->bytes;
    } else {
        auto present = wsExists(root, path);
        if (!present) return failureOf(present);
        if (present.value()) {
            auto bytes = wsReadBytes(root, path);
            if (!bytes) return failureOf(bytes);
            current = std::move(bytes).value();
        }
    }
    auto changed = change(current);
    if (!changed) return failureOf(changed);
    // Compared with the optional: with no file, any answer, even empty bytes, differs and is
    // written.
    if (changed.value() != current) {
        if (const HostStatus written = wsWriteBytes(root, path, changed.value()); !written) return failureOf(written);
    }
    // Stamped even when nothing was written, so the caller learns the stamp that goes with bytes
    // it already holds.
    return stampOf(root, path);
}

} // namespace

FileAccess::FileAccess(QString root, StorageWorker &worker) : m_root(std::move(root)), m_worker(worker) {}

QCoro::Task<QString> FileAccess::read(const QString &path) {
    return settle(m_worker.run([root = m_root, path] { return wsRead(root, path); }), path);
}

QCoro::Task<QByteArray> FileAccess::readBytes(const QString &path) {
    return settle(m_worker.run([root = m_root, path] { return wsReadBytes(root, path); }), path);
}

QCoro::Task<void> FileAccess::write(const QString &path, const QString &text) {
    return settle(m_worker.run([root = m_root, path, text] { return wsWrite(root, path, text); }), path);
}

QCoro::Task<void> FileAccess::writeBytes(const QString &path, const QByteArray &utf8) {
    return settle(m_worker.run([root = m_root, path, utf8] { return wsWriteBytes(root, path, utf8); }), path);
}

QCoro::Task<QList<ListEntry>> FileAccess::list(const QString &path) {
    return settle(m_worker.run([root = m_root, path] { return wsList(root, path); }), path);
}

QCoro::Task<bool> FileAccess::exists(const QString &path) {
    return settle(m_worker.run([root = m_root, path] { return wsExists(root, path); }), path);
}

QCoro::Task<std::optional<FileStamp>> FileAccess::stamp(const QString &path) {
    // No settle: a failure to stamp arrives as no stamp, not as a thrown error.
    const QFuture<std::optional<FileStamp>> stamping = m_worker.run([root = m_root, path] { return stampOf(root, path); });
    co_return co_await stamping;
}

QCoro::Task<void> FileAccess::mkdir(const QString &path) {
    return settle(m_worker.run([root = m_root, path] { return wsMkdir(root, path); }), path);
}

QCoro::Task<void> FileAccess::remove(const QString &path) {
    return settle(m_worker.run([root = m_root, path] { return wsRemove(root, path); }), path);
}

QCoro::Task<void> FileAccess::rename(const QString &from, const QString &to) {
    return settle(m_worker.run([root = m_root, from, to] { return wsRename(root, from, to); }), from);
}

QCoro::Task<void> FileAccess::append(const QString &path, const QString &text) {
    return settle(m_worker.run([root = m_root, path, text] { return wsAppend(root, path, text); }), path);
}

QCoro::Task<void> FileAccess::update(const QString &path, Change change) {
    return settle(m_worker.run([root = m_root, path, change = std::move(change)] {
        const auto changed = applyChange(root, path, change);
        // The answer is written back even when it equals the current text.
        return changed ? wsWrite(root, path, changed.value()) : HostStatus(failureOf(changed));
    }), path);
}

QCoro::Task<std::optional<FileStamp>> FileAccess::update(QString path, BytesChange change,
                                                         std::optional<HeldBytes> held) {
    return settle(m_worker.run([root = m_root, path, change = std::move(change), held = std::move(held)] {
        return applyChange(root, path, change, held);
    }), path);
}

QCoro::Task<QList<std::optional<FileStamp>>> FileAccess::writeUnlessHeld(QList<StampedText> files) {
    // A failure anywhere in the batch is named by the first file's path; an empty batch names the
    // empty path.
    const QString first = files.isEmpty() ? QString() : files.first().path;
    return settle(m_worker.run([root = m_root, files = std::move(files)] { return writeEach(root, files); }), first);
}

} // namespace qf
