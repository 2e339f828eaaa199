/*
 * Opens the workspace store lazily and shares one opening among all concurrent callers. store()
 * returns the cached store, or starts runOpening with a shared StoreOpening and waits for its done
 * signal. runOpening opens the store, applies the export flag from the settings and the persist
 * hook, then publishes either the store or the failure. drop() marks any opening under way stale
 * and closes the current store, so a late result is closed and answered with a folder-changed
 * failure instead of becoming current.
 */
#include "app/store_keeper.h"

#include "app/error_report.h"

#include <qcoro/qcorosignal.h>

namespace qf {

StoreKeeper::StoreKeeper(StorageWorker &worker, WorkspaceSettingsFile &settings, Hooks hooks)
    : m_worker(worker), m_settings(settings), m_hooks(std::move(hooks)) {}

StoreKeeper::~StoreKeeper() { drop(); }

QCoro::Task<std::shared_ptr<WorkspaceStore>> StoreKeeper::store() {
    std::shared_ptr<WorkspaceStore> store = m_store;
    if (!store) {
        if (m_root.isEmpty())
            throw PersistError(QString(), QStringLiteral("No workspace folder is chosen."), QString(), true);
        std::shared_ptr<StoreOpening> opening = m_opening;
        if (!opening) {
            opening = m_opening = std::make_shared<StoreOpening>();
            // Runs on by itself, and may end at once; everyone waits for its signal.
            runOpening(m_root, opening);
        }
        // A finished opening has already emitted done, so waiting for the signal again would never
        // resume; its result is read directly.
        if (!opening->finished) {
            auto finished = qCoro(opening.get(), &StoreOpening::done);
            co_await finished;
        }
        if (opening->failure) std::rethrow_exception(opening->failure);
        store = opening->store;
    }
    co_return store;
}

void StoreKeeper::drop() {
    if (m_opening) m_opening->stale = true;
    m_opening.reset();
    if (m_store) m_store->close();
    m_store.reset();
}

// The keeper may be gone when an await returns; only `opening` is sure to live, so a stale opening
// touches nothing else.
QCoro::Task<void> StoreKeeper::runOpening(QString root, std::shared_ptr<StoreOpening> opening) {
    std::shared_ptr<WorkspaceStore> opened;
    std::exception_ptr failure;
    try {
        opened = co_await WorkspaceStore::open(std::move(root), m_worker, m_hooks.onError);
        // Staleness is checked again after each await, since drop can run in between; a stale
        // opening neither loads settings nor starts watching.
        if (!opening->stale) {
            const std::optional<WorkspaceSettings> settings = co_await m_settings.load();
            if (!opening->stale) {
                opened->setGitMarkdownExport(settings && settings->gitMarkdownExport);
                opened->watch(m_hooks.persist);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (opening->stale) {
        if (opened) opened->close();
        opening->failure = std::make_exception_ptr(
            PersistError(QString(), QStringLiteral("The workspace folder was changed."), QString(), true));
    } else {
        m_opening.reset();
        if (failure) {
            if (!needsFolder(failure)) reportFailure(m_hooks.onError, failure);
            opening->failure = failure;
        } else {
            m_store = opened;
            opening->store = opened;
        }
    }
    // finished is set before done is emitted, so every waiter resumed by the signal, and any later
    // caller, finds the result in place.
    opening->finished = true;
    emit opening->done();
}

} // namespace qf
