#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace qf {

class KeystrokeJournal;
class WorkspaceStore;

// Replays onto its sheets the typing that a run which stopped journaled but never saved, saves each
// of those sheets and lets its journal go. Answers the characters recovered. A sheet that is not in
// the book keeps its journal; a failed read or write ends the recovery there and is thrown, and the
// journals not yet replayed wait for the next opening.
QCoro::Task<int> recoverJournaledTyping(std::shared_ptr<WorkspaceStore> store, KeystrokeJournal &journal,
                                        QString bookId, QString folder);

// "Recovered 37 characters typed before the program stopped."
QString recoveredText(int characters);

} // namespace qf
