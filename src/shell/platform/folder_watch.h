#pragma once

#include "shell/platform/workspace_commands.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Stamps of workspace files as wsStamps answers them, without examining the files that cannot have
// changed: each folder looked at is watched from then on, and a stamp taken here stands until the
// system reports a change to its file (written, truncated, touched, created, removed or renamed), or
// until it may have missed one (too many reports at once, the folder removed, moved or replaced).
//
// Only file systems whose every change passes through this machine's kernel are trusted so: on a
// network or FUSE folder another machine's edits are never reported, so each file is examined every
// time, as it is when the system refuses a watch. Not safe to share between threads; the storage
// worker, which runs one job at a time, is its one user.
namespace qf {

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    HostResult<QList<std::optional<FileStamp>>> stamps(const QString &root, const QString &folderRel,
                                                       const QStringList &names);

private:
    struct Folder {
        int watch = -1;
        dev_t device = 0;
        ino_t inode = 0;
        QHash<QString, FileStamp> vouched; // by file name
    };

    bool started();
    void takeReports();
    Folder *watched(const QString &path);
    Folder *watchAnew(const QString &path, int opened, dev_t device, ino_t inode);
    void drop(const QString &path);

    int m_reports = -1; // the inotify descriptor, opened at the first look
    bool m_refused = false;
    QHash<QString, Folder> m_folders; // by absolute path as given
    QHash<int, QString> m_byWatch;
};

} // namespace qf
