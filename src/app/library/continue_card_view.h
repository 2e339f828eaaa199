#pragma once

#include "app/library/library_records.h"

#include <QWidget>

namespace qf {

// "Continue typing": the book last worked on, clipped to a sheet, with the way straight back to the
// typewriter.
class ContinueCardView : public QWidget {
    Q_OBJECT
public:
    explicit ContinueCardView(const ContinueCard &card, QWidget *parent = nullptr);

signals:
    void toTypewriter(const QString &bookId);
};

} // namespace qf
