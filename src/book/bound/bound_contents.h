#pragma once

#include "model/desk/bound_book.h"

#include <QWidget>

namespace qf {

// A panel of paper: the ground and grain of a sheet with a soft shadow of its own, as the cover and the
// contents of the bound book lie on the desk.
class PaperPanel : public QWidget {
    Q_OBJECT
public:
    explicit PaperPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The contents of the bound book: one numbered line per entry of the reading sequence, parts in bold
// without their number; a chapter with sheets links to its heading, an empty one is faded.
class BoundContents : public PaperPanel {
    Q_OBJECT
public:
    explicit BoundContents(const QList<ReadingEntry> &sequence, QWidget *parent = nullptr);

signals:
    void chapterChosen(const QString &chapterId);
};

} // namespace qf
