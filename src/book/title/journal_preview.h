#pragma once

#include "model/manuscript/book.h"

#include <QAbstractButton>
#include <QList>

namespace qf {

// The two newest entries of a journal, newest first.
QList<JournalEntry> newestEntries(const QList<JournalEntry> &journal, int count = 2);

// The title page's way into the journal: one paper panel showing the two newest entries, pressed as a
// whole by a click or Enter.
class JournalPreview : public QAbstractButton {
    Q_OBJECT
public:
    explicit JournalPreview(const QList<JournalEntry> &journal, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace qf
