#pragma once

#include "app/library/library_records.h"
#include "storage/workspace_store.h"
#include "theme/paper_menu.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QPoint;

namespace qf {

class AppFrame;

// The library's doings: gathering and drawing it, opening, shelving and renaming books, making new
// ones, and taking in a text file. Failures of an action go to the error panel.
class LibraryFlows {
public:
    explicit LibraryFlows(AppFrame &frame);

    // Gathers the library afresh from the store and shows it; fails as the store fails.
    QCoro::Task<void> show();

    QCoro::Task<void> openFolder(QString bookId);
    QCoro::Task<void> openBookIn(QString bookId, QString space);
    QCoro::Task<void> toTypewriter(QString bookId);
    QCoro::Task<void> setShelved(QString bookId, bool shelve);
    void showFolderMenu(const QString &bookId, bool shelved, const QPoint &globalPosition);
    theme::PaperMenu *folderMenu() const { return m_menu; }

    void openNewBookDialog();
    QCoro::Task<void> openRenameDialog(QString bookId);
    QCoro::Task<void> openImportDialog();
    // Asks for a text file and imports it into the book, or into a new one; tells its progress.
    QCoro::Task<void> importText(std::optional<QString> bookId);

private:
    QCoro::Task<LibraryContents> gather(std::shared_ptr<WorkspaceStore> store);
    QCoro::Task<void> create(QString title);
    QCoro::Task<void> rename(Book book, QString title);
    // Redraws the library, reporting a failure.
    QCoro::Task<void> refresh();

    AppFrame &m_frame;
    QPointer<theme::PaperMenu> m_menu;
    QHash<QString, FolderCard> m_damaged; // cards shown of books whose record cannot be read, by id
};

} // namespace qf
