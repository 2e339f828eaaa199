#pragma once

#include <QMap>
#include <QString>

namespace qf {

// The application's private data folder: $XDG_DATA_HOME/com.tallowmere.typewriter.
// The name must never change between releases, or settings and the remembered workspace are lost.
QString appDataFolder();

// Small local values (machine settings, panel counters) kept as one JSON file of key -> text.
// Each change is written at once through a temporary file, so a crash never leaves half a file.
class LocalStore {
public:
    explicit LocalStore(QString filePath);

    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &text);

    const QString &filePath() const { return m_path; }

private:
    QString m_path;
    QMap<QString, QString> m_values;
};

} // namespace qf
