#pragma once

#include "app/library/library_records.h"

#include <QWidget>

class QLabel;

namespace qf {

class FolderButton;

// One card of the library's grids: a folder with the lines under it. Cards are wider than the folder
// by the room of its shadow, so the grid sets them side by side.
class CardView : public QWidget {
    Q_OBJECT
public:
    FolderButton *folder() const { return m_folder; }

protected:
    explicit CardView(FolderButton *folder, QWidget *parent);
    void addLine(QWidget *line, int gapAbove);

private:
    FolderButton *m_folder;
    int m_bottom;
};

// A book: the folder in its colour, named by the title; its counts and the date it was last opened.
class FolderCardView : public CardView {
    Q_OBJECT
public:
    FolderCardView(const FolderCard &card, int number, bool shelved, QWidget *parent = nullptr);

    const QString &bookId() const { return m_bookId; }
    bool isShelved() const { return m_shelved; }

signals:
    void opened(const QString &bookId);
    void menuRequested(const QString &bookId, bool shelved, const QPoint &globalPosition);

private:
    QString m_bookId;
    bool m_shelved;
};

// The dashed folder that makes a new book.
class NewBookCardView : public CardView {
    Q_OBJECT
public:
    explicit NewBookCardView(QWidget *parent = nullptr);

signals:
    void activated();
};

} // namespace qf
