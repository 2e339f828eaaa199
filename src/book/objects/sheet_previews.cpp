/*
 * Gathers the preview requests of one drawing and hands them to the loader in batches. ask stores
 * each fill under its sheet id and queues an id only on its first request. A zero-delay timer then
 * runs sendQueued once, and it splits the queue into batches of batchSize. deliver runs every fill
 * waiting for each answered id and emits settled when no request is left pending.
 */
#include "book/objects/sheet_previews.h"

#include <QPointer>
#include <QTimer>

namespace qf {

SheetPreviews::SheetPreviews(SheetTextLoader loader, QObject *parent) : QObject(parent), m_loader(std::move(loader)) {}

PreviewRequest SheetPreviews::request() {
    // The request holds only a guarded pointer, so a call made after this object is deleted does
    // nothing.
    return [self = QPointer(this)](const QString &sheetId, std::function<void(const QString &)> fill) {
        if (self) self->ask(sheetId, std::move(fill));
    };
}

void SheetPreviews::ask(const QString &sheetId, std::function<void(const QString &)> fill) {
    if (!m_loader) return;
    auto &fills = m_waiting[sheetId];
    fills.append(std::move(fill));
    if (fills.size() > 1) return; // already on its way
    // The rest of the drawing is built first: its requests join this one.
    if (m_queued.isEmpty()) QTimer::singleShot(0, this, &SheetPreviews::sendQueued);
    m_queued.append(sheetId);
    ++m_pending;
}

void SheetPreviews::sendQueued() {
    const QStringList queued = std::exchange(m_queued, {});
    // Example: 50 queued ids with a batch size of 24 go to the loader as batches of 24, 24 and 2.
    for (qsizetype start = 0; start < queued.size(); start += batchSize) {
        const QStringList ids = queued.mid(start, batchSize);
        m_loader(ids, [self = QPointer(this), ids](const QHash<QString, QString> &texts) {
            if (self) self->deliver(ids, texts);
        });
    }
}

void SheetPreviews::deliver(const QStringList &ids, const QHash<QString, QString> &texts) {
    for (const QString &id : ids) {
        // The entry is removed even for an unreadable sheet, so a later request for that id queues
        // a fresh load.
        const QList<std::function<void(const QString &)>> fills = m_waiting.take(id);
        --m_pending;
        const auto text = texts.constFind(id);
        if (text == texts.constEnd()) continue;
        for (const auto &fill : fills) fill(*text);
    }
    // The signal is emitted each time the count of pending requests falls back to zero, so it can
    // fire once per batch series.
    if (m_pending == 0 && m_queued.isEmpty()) emit settled();
}

} // namespace qf
