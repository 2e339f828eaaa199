#pragma once

#include "app/library/library_records.h"

#include <QScrollArea>

namespace qf {

// The home screen: every book as a folder on the desk, the book last worked on offered again, and
// shelved books apart. Drawn whole from what the store holds each time it is shown; it keeps nothing.
class LibraryScreen : public QScrollArea {
    Q_OBJECT
public:
    explicit LibraryScreen(QWidget *parent = nullptr);

    void draw(const LibraryContents &contents);

signals:
    void openBook(const QString &bookId);
    void bookMenu(const QString &bookId, bool shelved, const QPoint &globalPosition);
    void newBook();
    void toTypewriter(const QString &bookId);
    void search();
    void settings();
    void about();
    void importText();

private:
    QWidget *grid(const QList<FolderCard> &cards, bool shelved, bool withNewBook);
};

} // namespace qf
