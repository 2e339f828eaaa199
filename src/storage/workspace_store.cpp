/*
 * Opens the workspace folder, creates the store with its timed save, and loads or creates the
 * library record before handing the store out. Record writes split by path: a file at the root is
 * written directly, while a file inside a book folder goes through a checked write and then
 * updates that record's last good copy. The timed save holds only a weak pointer to the store, so
 * a pass that fires after the store is gone does nothing. Closing sets the flag that makes
 * ensureOpen throw at later writes, stops the timers, and drops the frame's save and the error
 * sink.
 */
#include "storage/workspace_store.h"

#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/workspace_paths.h"

namespace qf {

WorkspaceStore::WorkspaceStore(QString root, StorageWorker &worker, StoreErrorSink onError)
    : m_fs(std::move(root), worker), m_worker(worker), m_onError(std::move(onError)) {}

WorkspaceStore::~WorkspaceStore() {
    // The timers are stopped here too, for a store destroyed without close.
    if (m_timedSave) m_timedSave->stop();
}

QCoro::Task<std::shared_ptr<WorkspaceStore>> WorkspaceStore::open(QString root, StorageWorker &worker,
                                                                  StoreErrorSink onError, SaveTimerFactory timers) {
    // The constructor is private, so std::make_shared cannot reach it; the store is built with new
    // and handed straight to a shared_ptr.
    std::shared_ptr<WorkspaceStore> store(new WorkspaceStore(std::move(root), worker, std::move(onError)));
    // Both callbacks capture a weak pointer because the store owns the timed save; a strong one
    // would keep the store alive through its own member.
    const std::weak_ptr<WorkspaceStore> weak = store;
    store->m_timedSave = TimedSave::create([weak] { return runSavePass(weak); },
                                          [weak](const StorageError &error) {
                                              // Errors are dropped once the store is gone or
                                              // closed, since close clears m_onError.
                                              if (auto self = weak.lock(); self && self->m_onError) self->m_onError(error);
                                          },
                                          timers);
    // Callers only get the store after the library is loaded, written or rebuilt.
    co_await store->init();
    co_return store;
}

QCoro::Task<void> WorkspaceStore::init() {
    const QString path = libraryFile.toString();
    const bool present = co_await m_fs.exists(path);
    if (!present) {
        // With no library file, the empty default index is written, so the next opening finds one.
        co_await saveIndex();
        co_return;
    }
    // The damage is only recorded inside the handler; the rebuild runs after it because co_await
    // cannot appear in a catch block.
    std::optional<DamagedFile> damage;
    try {
        const QByteArray stored = co_await readRequiredBytes(m_fs, path);
        m_index = libraryFromText(path, stored);
    } catch (const DamagedFile &found) {
        damage = found;
    }
    if (damage) co_await rebuildLibrary(path);
}

QCoro::Task<void> WorkspaceStore::saveIndex() {
    const QString path = libraryFile.toString();
    const Json library = libraryToJson(m_index);
    co_await writeRecord(path, library);
}

QCoro::Task<void> WorkspaceStore::writeRecord(QString path, Json value, HistoryKind kind) {
    const QString text = recordText(value);
    co_await writeRecordText(path, text, kind);
}

// A file at the workspace root is written plainly; a record inside a book is a checked write of that book.
QCoro::Task<void> WorkspaceStore::writeRecordText(QString path, QString text, HistoryKind kind) {
    ensureOpen();
    // For example, "library.json" has no slash and is written plainly, while "Novel/x.json" is a
    // checked write of the book folder "Novel".
    const qsizetype slash = path.indexOf(u'/');
    if (slash < 0) {
        co_await m_fs.write(path, text);
        co_return;
    }
    const QString folder = path.left(slash);
    co_await checkedWrite(m_fs, folder, path, text, kind, &m_checksums);
    // Runs only after the checked write returns, so a failed write leaves the last good copy at
    // its earlier text.
    co_await keepLastGoodCopy(path, text);
}

void WorkspaceStore::report(std::exception_ptr failure) const { reportFailure(m_onError, failure); }

void WorkspaceStore::ensureOpen() const {
    if (m_closed) throw PersistError(QString(), QStringLiteral("The workspace is no longer open"));
}

std::optional<LibraryEntry> WorkspaceStore::entryOf(const QString &bookId) const {
    for (const LibraryEntry &entry : m_index.books)
        if (entry.id == bookId) return entry;
    return std::nullopt;
}

// Inserting replaces any existing entry, so beginning a visit again resets its flag to "no
// revision kept yet".
void WorkspaceStore::beginSheetVisit(const QString &sheetId) { m_visits.insert(sheetId, false); }

void WorkspaceStore::endSheetVisit(const QString &sheetId) { m_visits.remove(sheetId); }

void WorkspaceStore::watch(Persist persist) {
    // After close the timer is not started again.
    if (m_closed) return;
    m_persist = std::move(persist);
    m_timedSave->start();
}

void WorkspaceStore::markDirty() { m_timedSave->markDirty(); }

bool WorkspaceStore::isDirty() const { return m_timedSave->isDirty(); }

void WorkspaceStore::focusLost() { m_timedSave->focusLost(); }

QCoro::Task<void> WorkspaceStore::flush() {
    // The lease keeps the store alive across the await, even if the frame lets go of it meanwhile.
    const auto lease = shared_from_this();
    co_await m_timedSave->flush();
}

QCoro::Task<void> WorkspaceStore::runningSaveEnded() {
    const auto lease = shared_from_this();
    co_await m_timedSave->runningSaveEnded();
}

void WorkspaceStore::close() {
    // Set first, so any operation that reaches ensureOpen after this point throws.
    m_closed = true;
    m_timedSave->stop();
    m_persist = nullptr;
    m_onError = nullptr;
}

QCoro::Task<void> WorkspaceStore::runSavePass(std::weak_ptr<WorkspaceStore> store) {
    // When the store is already destroyed, the pass does nothing.
    if (const auto self = store.lock()) co_await self->savePass();
}

// One pass of the timed save. The marker names the open book's record, so that opening the book
// later finds a save that was cut off; a failed pass leaves it on disk for that reason.
QCoro::Task<void> WorkspaceStore::savePass() {
    ensureOpen();
    // Both are copied before the first await, so a close or a book switch during the pass does not
    // change which save runs or which marker is cleared.
    const Persist persist = m_persist;
    const std::optional<QString> active = m_activeBookFolder;
    if (active) {
        const QStringList paths{twRel(*active, bookRecordFile)};
        co_await writePendingMarker(m_fs, *active, paths);
    }
    co_await persist();
    // Reached only when persist returns without throwing; otherwise the marker stays on disk.
    if (active) co_await clearPendingMarker(m_fs, *active);
}

} // namespace qf
