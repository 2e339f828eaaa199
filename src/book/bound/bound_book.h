#pragma once

#include "book/book_callbacks.h"
#include "book/book_sources.h"
#include "model/desk/bound_book.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace qf {

class BoundExports;
class BoundPages;

// The space "bound": the manuscript as a reader meets it. A toolbar with the exports, the cover, the
// contents, and the body, which fills sheet by sheet as the store loads them. Read-only; dropping the
// view drops its loading.
class BoundBook : public QWidget {
    Q_OBJECT
public:
    BoundBook(const OpenBook &book, const BookCallbacks &callbacks, const BookSources &sources,
              QWidget *parent = nullptr);

    // None when no chapter has sheets.
    BoundPages *pages() const { return m_pages; }
    // Scrolls the heading of the chapter to the top of the view, or does so once it has arrived.
    void showChapter(const QString &chapterId);

private:
    QWidget *toolbar(const BookCallbacks &callbacks, BoundExports *exports);
    void showProgress(BoundExports *exports);
    void scrollTo(const QWidget *heading);
    static QCoro::Task<void> fill(QPointer<BoundPages> pages, std::shared_ptr<WorkspaceStore> store, QString folder,
                                  QList<BoundChapter> chapters);

    BoundPages *m_pages = nullptr;
    QLabel *m_progress = nullptr;
    QList<QPushButton *> m_longExports; // the exports that run a while: one at a time
    QPushButton *m_cancel = nullptr;
    QString m_wantedAnchor;
};

} // namespace qf
