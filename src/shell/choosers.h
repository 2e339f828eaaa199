#pragma once

#include "shell/platform/chooser.h"

class QWidget;

namespace qf {

// The platform's file dialog, opened window-modal without blocking the event loop.
class NativeChooser : public Chooser {
public:
    explicit NativeChooser(QWidget *parent) : m_parent(parent) {}
    QFuture<QStringList> open(const ChooserRequest &request) override;

private:
    QWidget *m_parent;
};

} // namespace qf
