#pragma once

#include "shell/platform/host_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The commands through which every file of the workspace is read and written. Each resolves its
// relative path inside the workspace root first, so no path can leave the folder, and a write either
// replaces a file with exactly the new text or answers an error. The host keeps no state between calls.
//
// Relative paths use "/" between names; the empty path names the root itself. Failures of the file
// system are answered as the system's description followed by " (os error N)".
namespace qf {

struct ListEntry {
    QString name;        // the entry's file name; bytes that are not UTF-8 are replaced
    bool is_dir = false; // a symbolic link to a folder is not a folder

    bool operator==(const ListEntry &) const = default;
};

HostResult<QString> wsRead(const QString &root, const QString &rel);
HostResult<QByteArray> wsReadBytes(const QString &root, const QString &rel); // whatever the encoding
HostStatus wsWrite(const QString &root, const QString &rel, const QString &contents);
HostStatus wsWriteBytes(const QString &root, const QString &rel, const QByteArray &utf8); // text already in UTF-8
HostResult<QList<ListEntry>> wsList(const QString &root, const QString &rel); // sorted by name, UTF-8 byte order
HostResult<bool> wsExists(const QString &root, const QString &rel);
HostStatus wsMkdir(const QString &root, const QString &rel);
HostStatus wsRemove(const QString &root, const QString &rel); // a folder goes with everything in it; never the root
HostStatus wsRename(const QString &root, const QString &fromRel, const QString &toRel);
HostResult<QString> wsReadExternal(const QString &src); // a file the user chose, anywhere

// What tells one version of a file from another without reading it. A write replaces the file, so
// it changes at least the inode; an edit in place changes the times.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamps of files in one folder, in the order of `names`. A name gets none when it is missing,
// is not a plain file (a link included), cannot be examined, or is not a plain name: such a file is
// to be read the ordinary way. Only a folder that escapes the workspace fails the whole call.
HostResult<QList<std::optional<FileStamp>>> wsStamps(const QString &root, const QString &folderRel,
                                                     const QStringList &names);

// Appends `text` to the file, creating it and its folders. Used for the operation history, which
// only ever grows: appending keeps every earlier line untouched. A line cut off by an earlier failed
// append is closed first, so the new text starts on a line of its own.
HostStatus wsAppend(const QString &root, const QString &rel, const QString &text);

} // namespace qf
