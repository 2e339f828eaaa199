#pragma once

#include <QAbstractButton>

namespace qf::theme {

// A way back: an arrow and a few words in the muted desk colour, brighter under the pointer; no ground.
class BackLink : public QAbstractButton {
    Q_OBJECT
public:
    explicit BackLink(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qf::theme
