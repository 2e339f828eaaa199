#pragma once

#include "theme/shadow.h"

#include <QPointer>
#include <QWidget>

namespace qf::theme {

// Paints a widget's box shadow from a sibling kept just below it. Unlike a graphics effect it also works
// inside a box that has a shadow effect of its own: Qt cannot nest effects and then fails to paint.
class ShadowCaster : public QWidget {
public:
    ShadowCaster(QWidget *target, Shadow shadow, double cornerRadius);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
    Shadow m_shadow;
    double m_cornerRadius;
};

} // namespace qf::theme
