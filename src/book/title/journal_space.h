#pragma once

#include "book/book_callbacks.h"
#include "model/manuscript/book.h"

#include <QList>
#include <QWidget>

namespace qf {

class NoteEdit;

// One journal entry on a paper card: its text, written straight into the card, over its time stamp.
class JournalCard : public QWidget {
    Q_OBJECT
public:
    JournalCard(const JournalEntry &entry, const BookCallbacks &callbacks, QWidget *parent = nullptr);

    NoteEdit *editor() const { return m_editor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NoteEdit *m_editor;
};

// The space "journal": a column of dated notes, newest on top, with "+" for a new one. A fresh empty
// entry on top takes the focus.
class JournalSpace : public QWidget {
    Q_OBJECT
public:
    JournalSpace(const QList<JournalEntry> &journal, const BookCallbacks &callbacks, QWidget *parent = nullptr);

    static constexpr int columnMaxWidth = 720;
};

} // namespace qf
