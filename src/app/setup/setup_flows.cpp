/*
 * Runs the folder steps of workspace setup as coroutines on the frame. Picking a folder records it
 * here and on the setup screen. Proceeding makes the chosen folder the keeper's root, saves it
 * into the workspace settings, reopens the store and shows the library. Choosing again reopens the
 * store and flushes the open book. Failures go to the frame's failure display, except in proceed,
 * where a failure that asks for a folder resets the choice and returns to setup.
 */
#include "app/setup/setup_flows.h"

#include "app/app_frame.h"
#include "app/overlay_layer.h"
#include "app/setup/setup_screen.h"
#include "storage/workspace_choosers.h"

namespace qf {

QCoro::Task<void> SetupFlows::chooseFolder() {
    try {
        const std::optional<QString> folder = co_await chooseWorkspaceFolder(m_frame.chooser());
        if (!folder) {
            m_frame.status().post(QStringLiteral("No folder selected (cancelled, or the browser cannot access disk)."));
            co_return;
        }
        m_chosen = folder;
        m_frame.setupScreen().setChosenFolder(m_chosen);
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> SetupFlows::proceed() {
    if (!m_chosen) co_return;
    const QString root = *m_chosen;
    // The root is set before anything awaits, and the old store is dropped only after the settings
    // are saved, so the store() call below opens on the new folder.
    m_frame.storeKeeper().setRoot(root);
    try {
        co_await rememberRoot(root);
        m_frame.storeKeeper().drop();
        co_await m_frame.store();
        co_await m_frame.showLibrary();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A failure that asks for the folder clears both the pending choice and the keeper's root,
        // so the setup card starts over with nothing chosen.
        if (needsFolder(failure)) {
            m_chosen.reset();
            m_frame.storeKeeper().setRoot({});
            m_frame.showSetup();
        } else {
            m_frame.showFailure(failure);
        }
    }
}

QCoro::Task<void> SetupFlows::chooseFolderAgain() {
    try {
        const std::optional<QString> folder = co_await chooseWorkspaceFolder(m_frame.chooser());
        if (folder) {
            m_frame.storeKeeper().setRoot(*folder);
            co_await rememberRoot(*folder);
        }
        // The store is dropped even when the picker was cancelled, so a fresh store opens on the
        // same root; markDirty then makes flush write the open book out.
        m_frame.storeKeeper().drop();
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        store->markDirty();
        co_await store->flush();
        m_frame.overlay().dismiss();
        m_frame.status().post(QStringLiteral("Access restored, save retried."));
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

// Every other field of the settings is kept; a new record when there is none.
QCoro::Task<void> SetupFlows::rememberRoot(QString root) {
    const std::optional<WorkspaceSettings> stored = co_await m_frame.workspaceSettings().load();
    WorkspaceSettings settings = stored ? *stored : WorkspaceSettings{};
    settings.rootPath = root;
    co_await m_frame.workspaceSettings().save(settings);
}

} // namespace qf
