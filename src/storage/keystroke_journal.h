#pragma once

#include "storage/keystroke_batch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <qcoro/qcorotask.h>

namespace qf {

class StorageWorker;

// Every batch typed on a live sheet, appended to a small file of that sheet as it lands, so that a
// crash or a power cut between two timed saves loses no keystroke. The files live outside the
// workspace, in "<folder>/<book id>/<sheet id>", so a moved or read-only workspace does not stop them.
// Lines are handed to the storage worker and synced together at most every 250 ms: the interface
// never waits for the disk. A journal that cannot be written is a lost safety net, never an error
// for the writer, whose words are still in the machine.
class KeystrokeJournal : public QObject {
public:
    KeystrokeJournal(QString folder, StorageWorker &worker);
    ~KeystrokeJournal() override; // hands what is not written yet to the worker

    // Numbers the batch and journals it for the sheet; answers its sequence number.
    quint64 record(const QString &bookId, const QString &sheetId, KeystrokeBatch batch);
    // The sequence number of the latest batch journaled: a save that took the machine's sheet now
    // holds every batch up to it.
    quint64 lastSequence() const { return m_sequence; }
    // After a save of the sheet that holds every batch through `through`: those lines go.
    QCoro::Task<void> cutBack(QString bookId, QString sheetId, quint64 through);
    // The journals a run that stopped left for the book's sheets, by sheet id; this run's own are not.
    QCoro::Task<QHash<QString, QList<KeystrokeBatch>>> leftOver(QString bookId);
    QCoro::Task<void> discard(QString bookId, QString sheetId);

private:
    QString fileOf(const QString &bookId, const QString &sheetId) const;
    void flush();

    QString m_folder;
    StorageWorker &m_worker;
    QHash<QString, QByteArray> m_unwritten; // file -> lines not yet handed to the worker
    QSet<QString> m_ownFiles;               // the files this run journals to
    QTimer m_flushTimer;
    QElapsedTimer m_sinceFlush;
    quint64 m_sequence;
};

} // namespace qf
