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
    if (file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size()) file.commit();
}

} // namespace

// Sequence numbers start from the clock so that they keep growing across runs.
KeystrokeJournal::KeystrokeJournal(QString folder, StorageWorker &worker)
    : folder_(std::move(folder)), worker_(worker), sequence_(quint64(QDateTime::currentMSecsSinceEpoch()) * 1000) {
    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, &KeystrokeJournal::flush);
    sinceFlush_.start();
}

KeystrokeJournal::~KeystrokeJournal() { flush(); }

QString KeystrokeJournal::fileOf(const QString &bookId, const QString &sheetId) const {
    return folder_ + u'/' + bookId + u'/' + sheetId;
}

quint64 KeystrokeJournal::record(const QString &bookId, const QString &sheetId, KeystrokeBatch batch) {
    batch.sequence = ++sequence_;
    if (!isPlainName(bookId) || !isPlainName(sheetId)) return batch.sequence;
    const QString file = fileOf(bookId, sheetId);
    ownFiles_.insert(file);
    unwritten_[file] += journalLine(batch);
    if (!flushTimer_.isActive()) flushTimer_.start(std::max<qint64>(0, groupCommitMs - sinceFlush_.elapsed()));
    return batch.sequence;
}

void KeystrokeJournal::flush() {
    flushTimer_.stop();
    sinceFlush_.restart();
    if (unwritten_.isEmpty()) return;
    worker_.run([files = std::exchange(unwritten_, {})] {
        for (auto file = files.begin(); file != files.end(); ++file) appendSynced(file.key(), file.value());
    });
}

QCoro::Task<void> KeystrokeJournal::cutBack(QString bookId, QString sheetId, quint64 through) {
    if (!isPlainName(bookId) || !isPlainName(sheetId)) co_return;
    flush(); // the worker takes jobs in order: the lines go in before they are cut
    const QString path = fileOf(bookId, sheetId);
    auto cut = worker_.run([path, through] { keepAfter(path, through); });
    co_await cut;
}

QCoro::Task<QHash<QString, QList<KeystrokeBatch>>> KeystrokeJournal::leftOver(QString bookId) {
    if (!isPlainName(bookId)) co_return {};
    flush();
    // Captures built apart from the co_await: GCC 12 destroys a temporary there twice.
    const QString folder = folder_ + u'/' + bookId;
    auto reading = worker_.run([folder, own = ownFiles_] {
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
    auto removal = worker_.run([path] { QFile::remove(path); });
    co_await removal;
}

} // namespace qf
