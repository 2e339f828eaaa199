#pragma once

#include "storage/workspace_settings.h"
#include "storage/workspace_store.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qf {

// One opening of the store, which everyone who asks meanwhile waits for.
class StoreOpening : public QObject {
    Q_OBJECT
public:
    std::shared_ptr<WorkspaceStore> store;
    std::exception_ptr failure;
    bool finished = false;
    bool stale = false; // dropped while it opened: its store is nobody's

signals:
    void done();
};

// The workspace folder of this run and the store opened on it. The store is opened when first needed;
// whoever asks while it opens waits for that same opening. Dropping it closes it, so a store the frame
// no longer uses writes nothing more.
class StoreKeeper {
public:
    struct Hooks {
        StoreErrorSink onError;             // problems the store reports, and failed openings
        WorkspaceStore::Persist persist;    // the timed save of the open book
    };

    StoreKeeper(StorageWorker &worker, WorkspaceSettingsFile &settings, Hooks hooks);
    ~StoreKeeper();

    const QString &root() const { return m_root; }
    void setRoot(const QString &root) { m_root = root; }

    // The open store, opening it first when there is none. Fails when no folder is known, or as the
    // opening fails: a failure that asks for the folder again is passed on quietly, any other is
    // reported first.
    QCoro::Task<std::shared_ptr<WorkspaceStore>> store();
    // The store when one is open.
    const std::shared_ptr<WorkspaceStore> &current() const { return m_store; }
    void drop();

private:
    QCoro::Task<void> runOpening(QString root, std::shared_ptr<StoreOpening> opening);

    StorageWorker &m_worker;
    WorkspaceSettingsFile &m_settings;
    Hooks m_hooks;
    QString m_root;
    std::shared_ptr<WorkspaceStore> m_store;
    std::shared_ptr<StoreOpening> m_opening; // a drop makes the opening under way stale
};

} // namespace qf
