/*
 * Queues restore boxes in m_waiting and shows them one at a time. showNext presents the first box
 * only while the overlay is hidden. The event filter on the overlay's Hide then schedules the next
 * box on a later loop pass. Choosing Restore dismisses the box and starts a restore coroutine; its
 * failures go to the frame's showFailure, and its success to the status line.
 */
#include "app/restore_flows.h"

#include "app/app_frame.h"
#include "app/book_flows.h"
#include "app/dialogs/choice_dialog.h"
#include "app/library/library_flows.h"
#include "app/overlay_layer.h"

#include <QEvent>
#include <QTimer>

namespace qf {

namespace {

// Reads as the path, a colon, the message and a closing full stop.
QString toldText(const PersistError &told) { return told.path() + QStringLiteral(": ") + told.message() + u'.'; }

QString restoredText(SheetRestore from) {
    switch (from) {
    case SheetRestore::Mirror: return QStringLiteral("Sheet restored from its Markdown file.");
    case SheetRestore::Trash: return QStringLiteral("Sheet restored from its copy in the trash.");
    case SheetRestore::Revision:
    case SheetRestore::None: break;
    }
    // Revision and None both fall through to the revision wording.
    return QStringLiteral("Sheet restored from its last revision.");
}

} // namespace

// Installed at construction, so every hide of the overlay is seen.
RestoreFlows::RestoreFlows(AppFrame &frame) : m_frame(frame) { m_frame.overlay().installEventFilter(this); }

void RestoreFlows::offer(const QString &text, const QString &action, std::function<void()> restore) {
    m_waiting.append({text, action, std::move(restore)});
    showNext();
}

// A box waits while the overlay shows anything else, another box of these included.
void RestoreFlows::showNext() {
    OverlayLayer &overlay = m_frame.overlay();
    // While the overlay shows anything, the box stays queued; the next Hide retries.
    if (m_waiting.isEmpty() || !overlay.isHidden()) return;
    const Box box = m_waiting.takeFirst();
    auto *dialog = new ChoiceDialog(box.text, box.action);
    dialog->setObjectName(QStringLiteral("restore-dialog"));
    // The restore function is copied into the lambda. dismiss only schedules the dialog's
    // deletion, so the lambda can still run restore safely after it.
    QObject::connect(dialog, &ChoiceDialog::chosen, dialog, [this, restore = box.restore] {
        m_frame.overlay().dismiss();
        restore();
    });
    QObject::connect(dialog, &ChoiceDialog::cancelled, dialog, [this] { m_frame.overlay().dismiss(); });
    overlay.present(dialog, OverlayLayer::Look::Top);
}

// The overlay hidden, by a box's button, by Escape or by another dialog's end: the next box, if any,
// once whatever hid it has finished.
bool RestoreFlows::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_frame.overlay() && event->type() == QEvent::Hide && !m_waiting.isEmpty())
        QTimer::singleShot(0, this, &RestoreFlows::showNext);
    return QObject::eventFilter(watched, event);
}

void RestoreFlows::offerSheet(const DamagedSheet &damage) {
    const QString text = toldText(damage);
    m_frame.status().post(text);
    if (!damage.restorable()) {
        // An empty action with no function makes a box that only tells.
        offer(text, QString(), {});
        return;
    }
    offer(text, QStringLiteral("Restore"),
          [this, folder = damage.folder(), sheetId = damage.sheetId(), from = damage.restoreFrom()] {
              restoreSheet(folder, sheetId, from);
          });
}

void RestoreFlows::tell(const RepairNotice &notice) {
    const QString text = toldText(notice);
    m_frame.status().post(text);
    offer(text, QString(), {});
}

void RestoreFlows::offerBookRecord(const QString &bookId, const QString &text, bool restorable) {
    offer(text + u'.', restorable ? QStringLiteral("Restore") : QString(),
          [this, bookId] { restoreBookRecord(bookId); });
}

QCoro::Task<void> RestoreFlows::restoreSheet(QString folder, QString sheetId, SheetRestore from) {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        co_await store->restoreSheet(folder, sheetId);
        // The open book is shown again with the sheet back in it.
        for (const LibraryEntry &entry : store->index().books) {
            // The book is reopened only while the book screen shows and the entry's folder
            // matches; the loop still checks every entry.
            if (entry.folderName != folder || m_frame.screen() != AppFrame::Screen::Book) continue;
            co_await m_frame.books().openBook(entry.id, BookTarget{});
        }
        m_frame.status().post(restoredText(from));
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> RestoreFlows::restoreBookRecord(QString bookId) {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        co_await store->restoreBookRecord(bookId);
        // The library is redrawn from the store, so the restored record shows.
        co_await m_frame.library().show();
        m_frame.status().post(QStringLiteral("Book record restored from its last archive copy."));
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

} // namespace qf
