/*
 * Journals keystroke batches to one append-only file per book and sheet, so typing lost in a crash
 * can be replayed. record numbers a batch and buffers its line, a single-shot timer groups the
 * buffered lines, and flush hands them to the StorageWorker to append and sync. cutBack and
 * leftOver flush first, so the worker, which takes jobs in order, writes pending lines before it
 * trims or reads a file. leftOver skips the files this run has written and reports only journals
 * from earlier runs.
 */
#include "storage/keystroke_journal.h"

#include "storage/storage_worker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <qcoro/qcorofuture.h>

#include <unistd.h>

namespace qf {

namespace {

constexpr int groupCommitMs = 250;

// Ids name files here: anything but a plain name (a path, "..") is not journaled.
bool isPlainName(const QString &id) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(id).hasMatch();
}

void appendSynced(const QString &path, const QByteArray &lines) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // Lines are synced to disk only when all of them were written and flushed; a failure at any
    // step here is not reported.
    if (file.write(lines) == lines.size() && file.flush()) ::fdatasync(file.handle());
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void keepAfter(const QString &path, quint64 through) {
    QByteArray kept;
    for (const QByteArray &line : readAll(path).split('\n'))
        if (lineSequence(line) > through) kept += line + '\n';
    if (kept.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a short write leaves the old journal in
    // place.
    if (file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size()) file.commit();
}

} // namespace

// Sequence numbers start from the clock so that they keep growing across runs.
KeystrokeJournal::KeystrokeJournal(QString folder, StorageWorker &worker)
    : m_folder(std::move(folder)), m_worker(worker), m_sequence(quint64(QDateTime::currentMSecsSinceEpoch()) * 1000) {
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &KeystrokeJournal::flush);
    // Timing starts at construction, so the first record waits only what is left of the interval.
    m_sinceFlush.start();
}

KeystrokeJournal::~KeystrokeJournal() { flush(); }

QString KeystrokeJournal::fileOf(const QString &bookId, const QString &sheetId) const {
    return m_folder + u'/' + bookId + u'/' + sheetId;
}

quint64 KeystrokeJournal::record(const QString &bookId, const QString &sheetId, KeystrokeBatch batch) {
    // Because numbering starts at the clock times 1000, a run stays above the previous run's
    // numbers only while that run recorded fewer than 1000 batches per millisecond it lasted.
    batch.sequence = ++m_sequence;
    // A batch whose ids are not plain still gets a number but writes no line.
    if (!isPlainName(bookId) || !isPlainName(sheetId)) return batch.sequence;
    const QString file = fileOf(bookId, sheetId);
    // Remembered so that leftOver does not report this run's own files as left over.
    m_ownFiles.insert(file);
    m_unwritten[file] += journalLine(batch);
    // Example: 100 ms after the last flush, the timer is set for 150 ms; after 250 ms or more it
    // fires at once. A running timer is left alone, so lines keep grouping until it fires.
    if (!m_flushTimer.isActive()) m_flushTimer.start(std::max<qint64>(0, groupCommitMs - m_sinceFlush.elapsed()));
    return batch.sequence;
}

void KeystrokeJournal::flush() {
    m_flushTimer.stop();
    m_sinceFlush.restart();
    if (m_unwritten.isEmpty()) return;
    // std::exchange hands the buffered lines to the job and leaves an empty buffer for later
    // records; flush returns without waiting for the write.
    m_worker.run([files = std::exchange(m_unwritten, {})] {
        for (auto file = files.begin(); file != files.end(); ++file) appendSynced(file.key(), file.value());
    });
}

QCoro::Task<void> KeystrokeJournal::cutBack(QString bookId, QString sheetId, quint64 through) {
    if (!isPlainName(bookId) || !isPlainName(sheetId)) co_return;
    flush(); // the worker takes jobs in order: the lines go in before they are cut
    const QString path = fileOf(bookId, sheetId);
    auto cut = m_worker.run([path, through] { keepAfter(path, through); });
    co_await cut;
}

QCoro::Task<QHash<QString, QList<KeystrokeBatch>>> KeystrokeJournal::leftOver(QString bookId) {
    if (!isPlainName(bookId)) co_return {};
    flush();
    // Captures built apart from the co_await: GCC 12 destroys a temporary there twice.
    const QString folder = m_folder + u'/' + bookId;
    // `own` is copied when the job is made, so a file first recorded after this call is not
    // excluded.
    auto reading = m_worker.run([folder, own = m_ownFiles] {
        QHash<QString, QList<KeystrokeBatch>> journals;
        for (const QString &sheetId : QDir(folder).entryList(QDir::Files)) {
            const QString path = folder + u'/' + sheetId;
            if (!own.contains(path)) journals.insert(sheetId, readJournal(readAll(path)));
        }
        return journals;
    });
    QHash<QString, QList<KeystrokeBatch>> journals = co_await reading;
    co_return journals;
}

QCoro::Task<void> KeystrokeJournal::discard(QString bookId, QString sheetId) {
    if (!isPlainName(bookId) || !isPlainName(sheetId)) co_return;
    const QString path = fileOf(bookId, sheetId);
    auto removal = m_worker.run([path] { QFile::remove(path); });
    co_await removal;
}

} // namespace qf
