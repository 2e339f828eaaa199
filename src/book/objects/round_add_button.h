#pragma once

#include <QAbstractButton>

namespace qf {

// The round "+" of the desk and the journal: a circle of aged paper with a large plus.
class RoundAddButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RoundAddButton(const QString &accessibleName, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qf
