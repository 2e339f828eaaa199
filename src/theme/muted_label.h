#pragma once

#include "theme/metrics.h"

#include <QLabel>

namespace qf::theme {

// What muted text lies on: the desk, or paper (cards, dialogs).
enum class Ground { Desk, Paper };

// Secondary text: on the desk the muted desk colour at 65 % opacity; on paper a deep muted ink, where
// the desk's grey would fade into the paper (it keeps 4.5 : 1 against every paper).
QColor mutedColor(Ground ground = Ground::Desk);

// Secondary text, smaller than body text.
class MutedLabel : public QLabel {
    Q_OBJECT
public:
    explicit MutedLabel(const QString &text = {}, double pixelSize = rem(0.85), QWidget *parent = nullptr);
    MutedLabel(const QString &text, Ground ground, double pixelSize = rem(0.85), QWidget *parent = nullptr);
};

} // namespace qf::theme
