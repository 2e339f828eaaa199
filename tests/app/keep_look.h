#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace qf::test {

// Keeps the widget as drawn in QUIREFOLD_LOOKS_DIR (as NAME.png), when that is set.
inline void keepLook(QWidget &widget, const QString &name) {
    const QString folder = qEnvironmentVariable("QUIREFOLD_LOOKS_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    widget.grab().toImage().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace qf::test
