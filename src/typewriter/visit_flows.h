#pragma once

#include "model/desk/stacks.h"
#include "model/desk/typewriter_visit.h"
#include "model/machine/machine.h"

#include <QFuture>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qf {

class KeystrokeJournal;
struct MachineSettings;
struct OpenBook;
struct SheetRecord;
class TypingLoop;
class WorkspaceStore;

// The typewriter's ties to the book the frame holds open. Each answers null when there is none.
struct TypewriterHooks {
    std::function<std::shared_ptr<WorkspaceStore>()> store;
    std::function<OpenBook *()> openBook; // changed in place: the frame's own records
    std::function<StackMap *()> stackMap; // the book screen's stack map of the open book
    std::function<void(std::exception_ptr)> onError; // a failed read or write, for the error panel
    std::function<KeystrokeJournal *()> journal;      // where every batch typed on the live sheet goes first
};

// The visits to the typewriter: which sheet goes into the machine, where every ejected sheet is filed,
// which sheet follows it, and how the sheet in the machine is written back. Flows await the store
// step by step; a step that fails ends its flow and is reported, and nothing typed is lost.
class VisitFlows : public QObject {
    Q_OBJECT
public:
    VisitFlows(Machine &machine, TypingLoop &loop, const MachineSettings &settings, TypewriterHooks hooks);

    // Puts the visit's sheet into the machine, taken from the book's last place when no sheet is named.
    // Answers false when nothing happened: no open book or store, or no such sheet.
    QCoro::Task<bool> openTypewriter(std::optional<QString> sceneId, QString mode, std::optional<QString> sheetId,
                                     VisitOrigin origin);
    // Files the sheet in the machine and puts the next one in.
    QCoro::Task<void> ejectSheet();
    // Insert never drops a typed sheet: with paper in, it files the sheet as Eject does; after an eject
    // that stopped once its sheet was filed, it puts a fresh sheet of the visit in.
    QCoro::Task<void> insertSheet();
    // Writes the sheet in the machine (the timed save's part), then the book record.
    QCoro::Task<void> writeLiveSheet();
    QCoro::Task<void> storeLiveSheet();
    // Stores the live sheet and files it for the way back; none when the visit cannot be left now.
    QCoro::Task<std::optional<VisitReturn>> leaveTypewriter();
    // A batch the machine just routed: what it struck on the live sheet is journaled at once.
    void journalBatch(const MachineEvents &events);

    const std::optional<TypewriterSession> &session() const { return m_session; }
    bool isEjecting() const { return m_filing; }

signals:
    // The machine holds the visit's sheet: the screen shows it.
    void began();
    // Something the writer must know about the sheet in the machine.
    void statusChanged(const QString &text);

private:
    OpenBook *bookOfVisit() const; // the open book while it is the visit's
    std::shared_ptr<WorkspaceStore> store() const;
    void report(std::exception_ptr failure) const;
    void enterInStackMap(const QString &sheetId, const std::optional<QString> &stackId) const;
    void restoreMachine(MachineSnapshot snapshot);
    // The machine's sheet is the writer's latest: on screen, or left there unwritten.
    bool holdsLiveSheet() const;

    QCoro::Task<void> fileEjected(std::shared_ptr<WorkspaceStore> store, Sheet sheet);
    QCoro::Task<bool> takeUpcomingSheet(std::shared_ptr<WorkspaceStore> store, MachineEvents ejectEvents);
    QCoro::Task<void> startFreshSheet(std::shared_ptr<WorkspaceStore> store, MachineEvents ejectEvents);
    QCoro::Task<void> writeLiveSheetOnce(std::shared_ptr<WorkspaceStore> store);
    KeystrokeJournal *journal() const;
    // The sheet's journal after a save that holds every batch through `through`.
    QCoro::Task<void> cutJournal(QString sheetId, quint64 through);

    Machine &m_machine;
    TypingLoop &m_loop;
    const MachineSettings &m_settings;
    TypewriterHooks m_hooks;
    std::optional<TypewriterSession> m_session;
    std::optional<QString> m_filedSceneId; // the chapter of the sheet filed last, for the fresh one after it
    bool m_filing = false;         // an eject is in progress
    bool m_liveSheetFiled = false; // the live sheet has left the machine and is filed
    QFuture<void> m_liveWrite;     // the write of the live sheet under way, if any
    bool m_heldAfterLeaving = false; // left while the live sheet could not be written
    std::pair<double, int> m_journaledAt{-1, -1}; // the carriage as the journal last saw it
};

} // namespace qf
