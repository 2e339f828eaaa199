#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace qf {

// Fetches the texts of sheets and delivers, on the interface thread, those that could be read, by
// sheet id. A sheet missing from the delivery cannot be read.
using SheetTextLoader =
    std::function<void(QStringList sheetIds, std::function<void(QHash<QString, QString> texts)> deliver)>;

// How a sheet view asks for the text of one of its sheets: `fill` runs once the text is known, on the
// interface thread; never when the sheet cannot be read.
using PreviewRequest = std::function<void(const QString &sheetId, std::function<void(const QString &text)> fill)>;

// The preview texts of one drawing. Requests made while the drawing is built are gathered and handed to
// the loader in batches, so the drawing is shown at once and its previews fill in as batches arrive.
// Owned by the drawing: deliveries that arrive after it is gone are dropped.
class SheetPreviews : public QObject {
    Q_OBJECT
public:
    explicit SheetPreviews(SheetTextLoader loader, QObject *parent = nullptr);

    // Requests for the views of this drawing; without a loader nothing is ever filled.
    PreviewRequest request();

    // Requests handed to the loader and not yet answered.
    int pending() const { return m_pending; }

    static constexpr int batchSize = 24;

signals:
    // Every request made so far has been answered (filled or found unreadable).
    void settled();

private:
    void ask(const QString &sheetId, std::function<void(const QString &)> fill);
    void sendQueued();
    void deliver(const QStringList &ids, const QHash<QString, QString> &texts);

    SheetTextLoader m_loader;
    QStringList m_queued;
    QHash<QString, QList<std::function<void(const QString &)>>> m_waiting; // sheet id -> fills
    int m_pending = 0;
};

} // namespace qf
