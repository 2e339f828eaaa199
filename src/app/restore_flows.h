#pragma once

#include "storage/persist_error.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace qf {

class AppFrame;

// Offers the writer to restore what the store found damaged, and restores it when asked: a sheet from
// its newest revision, a book record from its newest archive copy. The damaged file goes to the trash.
// Damage the store set right by itself is told in the same kind of box.
class RestoreFlows {
public:
    explicit RestoreFlows(AppFrame &frame) : m_frame(frame) {}

    void offerSheet(const DamagedSheet &damage);
    void tell(const RepairNotice &notice);
    // `text` says what is wrong; without a copy to restore, the box only tells it.
    void offerBookRecord(const QString &bookId, const QString &text, bool restorable);

private:
    QCoro::Task<void> restoreSheet(QString folder, QString sheetId);
    QCoro::Task<void> restoreBookRecord(QString bookId);
    void offer(const QString &text, const QString &action, std::function<void()> restore);

    AppFrame &m_frame;
};

} // namespace qf
