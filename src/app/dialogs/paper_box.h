#pragma once

#include "theme/shadow.h"

#include <QWidget>

class QVBoxLayout;

namespace qf {

// A plain paper card for dialogs and the setup question: paper ground, ink text, a column of items
// with the given inner spacing, and a shadow that takes no room.
class PaperBox : public QWidget {
    Q_OBJECT
public:
    PaperBox(double padding, const theme::Shadow &shadow, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_column;
};

// The dialog box drawn into the overlay: as wide as the smaller of 520 px and 92 % of the window.
class DialogBox : public PaperBox {
    Q_OBJECT
public:
    explicit DialogBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace qf
