#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

struct FileFilter {
    QString name;           // "Text"
    QStringList extensions; // without the point: "txt", "md"
};

struct ChooserRequest {
    bool directory = false; // a folder rather than a file
    bool multiple = false;
    QString title;
    QList<FileFilter> filters; // for files
};

// The native chooser for opening a folder or a file. It never blocks the window: the answer arrives
// when the writer closes it, as the chosen absolute paths, or none when the writer cancelled.
class Chooser {
public:
    virtual ~Chooser() = default;
    virtual QFuture<QStringList> open(const ChooserRequest &request) = 0;
};

} // namespace qf
