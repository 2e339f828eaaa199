#include "storage/workspace_store.h"

#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/workspace_paths.h"

namespace qf {

WorkspaceStore::WorkspaceStore(QString root, StorageWorker &worker, StoreErrorSink onError)
    : fs_(std::move(root), worker), worker_(worker), onError_(std::move(onError)) {}

WorkspaceStore::~WorkspaceStore() {
    if (timedSave_) timedSave_->stop();
}

QCoro::Task<std::shared_ptr<WorkspaceStore>> WorkspaceStore::open(QString root, StorageWorker &worker,
                                                                  StoreErrorSink onError, SaveTimerFactory timers) {
    std::shared_ptr<WorkspaceStore> store(new WorkspaceStore(std::move(root), worker, std::move(onError)));
    const std::weak_ptr<WorkspaceStore> weak = store;
    store->timedSave_ = TimedSave::create([weak] { return runSavePass(weak); },
                                          [weak](const StorageError &error) {
                                              if (auto self = weak.lock(); self && self->onError_) self->onError_(error);
                                          },
                                          timers);
    co_await store->init();
    co_return store;
}

QCoro::Task<void> WorkspaceStore::init() {
    const QString path = libraryFile.toString();
    const bool present = co_await fs_.exists(path);
    if (!present) {
        co_await saveIndex();
        co_return;
    }
    std::optional<DamagedFile> damage;
    try {
        const QByteArray stored = co_await readRequiredBytes(fs_, path);
        index_ = libraryFromText(path, stored);
    } catch (const DamagedFile &found) {
        damage = found;
    }
    if (damage) co_await rebuildLibrary(path);
}

QCoro::Task<void> WorkspaceStore::saveIndex() {
    const QString path = libraryFile.toString();
    const Json library = libraryToJson(index_);
    co_await writeRecord(path, library);
}

QCoro::Task<void> WorkspaceStore::writeRecord(QString path, Json value, HistoryKind kind) {
    const QString text = recordText(value);
    co_await writeRecordText(path, text, kind);
}

// A file at the workspace root is written plainly; a record inside a book is a checked write of that book.
QCoro::Task<void> WorkspaceStore::writeRecordText(QString path, QString text, HistoryKind kind) {
    ensureOpen();
    const qsizetype slash = path.indexOf(u'/');
    if (slash < 0) {
        co_await fs_.write(path, text);
        co_return;
    }
    const QString folder = path.left(slash);
    co_await checkedWrite(fs_, folder, path, text, kind, &checksums_);
}

void WorkspaceStore::report(std::exception_ptr failure) const { reportFailure(onError_, failure); }

void WorkspaceStore::ensureOpen() const {
    if (closed_) throw PersistError(QString(), QStringLiteral("The workspace is no longer open"));
}

std::optional<LibraryEntry> WorkspaceStore::entryOf(const QString &bookId) const {
    for (const LibraryEntry &entry : index_.books)
        if (entry.id == bookId) return entry;
    return std::nullopt;
}

void WorkspaceStore::beginSheetVisit(const QString &sheetId) { visits_.insert(sheetId, false); }

void WorkspaceStore::endSheetVisit(const QString &sheetId) { visits_.remove(sheetId); }

void WorkspaceStore::watch(Persist persist) {
    if (closed_) return;
    persist_ = std::move(persist);
    timedSave_->start();
}

void WorkspaceStore::markDirty() { timedSave_->markDirty(); }

bool WorkspaceStore::isDirty() const { return timedSave_->isDirty(); }

void WorkspaceStore::focusLost() { timedSave_->focusLost(); }

QCoro::Task<void> WorkspaceStore::flush() {
    const auto lease = shared_from_this();
    co_await timedSave_->flush();
}

QCoro::Task<void> WorkspaceStore::runningSaveEnded() {
    const auto lease = shared_from_this();
    co_await timedSave_->runningSaveEnded();
}

void WorkspaceStore::close() {
    closed_ = true;
    timedSave_->stop();
    persist_ = nullptr;
    onError_ = nullptr;
}

QCoro::Task<void> WorkspaceStore::runSavePass(std::weak_ptr<WorkspaceStore> store) {
    if (const auto self = store.lock()) co_await self->savePass();
}

// One pass of the timed save. The marker names the open book's record, so that opening the book
// later finds a save that was cut off; a failed pass leaves it on disk for that reason.
QCoro::Task<void> WorkspaceStore::savePass() {
    ensureOpen();
    const Persist persist = persist_;
    const std::optional<QString> active = activeBookFolder_;
    if (active) {
        const QStringList paths{twRel(*active, bookRecordFile)};
        co_await writePendingMarker(fs_, *active, paths);
    }
    co_await persist();
    if (active) co_await clearPendingMarker(fs_, *active);
}

} // namespace qf
