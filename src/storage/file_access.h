#pragma once

#include "shell/platform/workspace_commands.h"
#include "storage/storage_worker.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qf {

// Every file of the workspace is read and written through this, on paths relative to the workspace
// root with "/" between names. Each operation is a workspace command run on the storage worker, so
// all of them, writes and renames included, run one at a time in the order in which they were asked
// for; a failure of one does not stop the next. Failures are thrown as StorageError with the host's
// text. Operations start when called, whether or not their task is awaited.
class FileAccess {
public:
    FileAccess(QString root, StorageWorker &worker);

    const QString &root() const { return m_root; }
    // The thread the files are reached on, for work that belongs beside them.
    StorageWorker &worker() const { return m_worker; }

    QCoro::Task<QString> read(const QString &path);
    QCoro::Task<QByteArray> readBytes(const QString &path); // whatever the encoding
    // Afterwards the file holds exactly the text; missing folders are made; never left half written.
    QCoro::Task<void> write(const QString &path, const QString &text);
    QCoro::Task<void> writeBytes(const QString &path, const QByteArray &utf8); // the same, for a text in UTF-8
    QCoro::Task<QList<ListEntry>> list(const QString &path); // sorted by name
    QCoro::Task<bool> exists(const QString &path);
    QCoro::Task<std::optional<FileStamp>> stamp(const QString &path); // see wsStamps
    QCoro::Task<void> mkdir(const QString &path);
    QCoro::Task<void> remove(const QString &path); // a folder with everything in it
    QCoro::Task<void> rename(const QString &from, const QString &to);
    QCoro::Task<void> append(const QString &path, const QString &text);

    // The file's text (none when it does not exist) is handed to `change` and its answer written back,
    // in one job of the worker: no other operation comes in between, so updates of a shared file such
    // as the checksum index never lose one another's entries. `change` runs on the worker thread.
    using Change = std::function<HostResult<QString>(const std::optional<QString> &current)>;
    QCoro::Task<void> update(const QString &path, Change change);

    // The bytes a file holds for as long as it keeps the stamp it had when they were written.
    struct HeldBytes {
        FileStamp stamp;
        QByteArray bytes;
    };
    // As `update`, on the file's bytes, except that a file which still has the stamp of `held` is not
    // read: its bytes are held's. An answer equal to the bytes the file holds is not written. Answers
    // the stamp the file has afterwards.
    using BytesChange = std::function<HostResult<QByteArray>(const std::optional<QByteArray> &current)>;
    QCoro::Task<std::optional<FileStamp>> update(QString path, BytesChange change, std::optional<HeldBytes> held);

    // Writes each file as `write` does, in order and in one job of the worker, except a file that still
    // has the stamp `heldSince`: it was given to the file when this same text was written, so the text is
    // still in place. Answers the stamps the files have afterwards. A failure ends the job there.
    struct StampedText {
        QString path;
        QString text;
        std::optional<FileStamp> heldSince;
    };
    QCoro::Task<QList<std::optional<FileStamp>>> writeUnlessHeld(QList<StampedText> files);

private:
    QString m_root;
    StorageWorker &m_worker;
};

} // namespace qf
