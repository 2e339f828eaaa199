#pragma once

#include <QObject>

class QWidget;

namespace qf {

// Keeps a widget at a fixed distance from its parent's bottom right corner as the parent resizes.
class CornerPin : public QObject {
public:
    CornerPin(QWidget *widget, int right, int bottom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_widget;
    int m_right;
    int m_bottom;
};

} // namespace qf
