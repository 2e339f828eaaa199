#include "app/restore_flows.h"

#include "app/app_frame.h"
#include "app/book_flows.h"
#include "app/dialogs/choice_dialog.h"
#include "app/library/library_flows.h"
#include "app/overlay_layer.h"

namespace qf {

void RestoreFlows::offer(const QString &text, const QString &action, std::function<void()> restore) {
    auto *dialog = new ChoiceDialog(text, action);
    dialog->setObjectName(QStringLiteral("restore-dialog"));
    QObject::connect(dialog, &ChoiceDialog::chosen, dialog, [this, restore = std::move(restore)] {
        m_frame.overlay().dismiss();
        restore();
    });
    QObject::connect(dialog, &ChoiceDialog::cancelled, dialog, [this] { m_frame.overlay().dismiss(); });
    m_frame.overlay().present(dialog, OverlayLayer::Look::Top);
}

namespace {

QString toldText(const PersistError &told) { return told.path() + QStringLiteral(": ") + told.message() + u'.'; }

} // namespace

void RestoreFlows::offerSheet(const DamagedSheet &damage) {
    const QString text = toldText(damage);
    m_frame.status().post(text);
    offer(text, QStringLiteral("Restore"),
          [this, folder = damage.folder(), sheetId = damage.sheetId()] { restoreSheet(folder, sheetId); });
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

QCoro::Task<void> RestoreFlows::restoreSheet(QString folder, QString sheetId) {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        co_await store->restoreSheet(folder, sheetId);
        // The open book is shown again with the sheet back in it.
        for (const LibraryEntry &entry : store->index().books) {
            if (entry.folderName != folder || m_frame.screen() != AppFrame::Screen::Book) continue;
            co_await m_frame.books().openBook(entry.id, BookTarget{});
        }
        m_frame.status().post(QStringLiteral("Sheet restored from its last revision."));
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> RestoreFlows::restoreBookRecord(QString bookId) {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        co_await store->restoreBookRecord(bookId);
        co_await m_frame.library().show();
        m_frame.status().post(QStringLiteral("Book record restored from its last archive copy."));
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

} // namespace qf
