#pragma once

#include "theme/metrics.h"

#include <QLabel>

namespace qf::theme {

// Secondary text: the muted desk colour at 65 % opacity, smaller than body text.
QColor mutedColor();

class MutedLabel : public QLabel {
    Q_OBJECT
public:
    explicit MutedLabel(const QString &text = {}, double pixelSize = rem(0.85), QWidget *parent = nullptr);
};

} // namespace qf::theme
