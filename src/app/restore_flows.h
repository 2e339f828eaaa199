#pragma once

#include "storage/persist_error.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace qf {

class AppFrame;

// Offers the writer to restore what the store found damaged, and restores it when asked: a sheet from
// its newest revision, its Markdown file or the trash, a book record from its newest archive copy.
// The damaged file goes to the trash. Damage the store set right by itself is told in the same kind of
// box. Boxes come one at a time, in the order they were raised, each once the overlay is free.
class RestoreFlows : public QObject {
    Q_OBJECT
public:
    explicit RestoreFlows(AppFrame &frame);

    // Offers Restore when anything can restore the sheet; otherwise only tells of it.
    void offerSheet(const DamagedSheet &damage);
    void tell(const RepairNotice &notice);
    // `text` says what is wrong; without a copy to restore, the box only tells it.
    void offerBookRecord(const QString &bookId, const QString &text, bool restorable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Box {
        QString text;
        QString action; // none: the box only tells
        std::function<void()> restore;
    };

    QCoro::Task<void> restoreSheet(QString folder, QString sheetId, SheetRestore from);
    QCoro::Task<void> restoreBookRecord(QString bookId);
    void offer(const QString &text, const QString &action, std::function<void()> restore);
    void showNext();

    AppFrame &m_frame;
    QList<Box> m_waiting;
};

} // namespace qf
