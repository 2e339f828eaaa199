#pragma once

#include "shell/platform/host_result.h"

#include <QList>
#include <QString>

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
HostStatus wsWrite(const QString &root, const QString &rel, const QString &contents);
HostResult<QList<ListEntry>> wsList(const QString &root, const QString &rel); // sorted by name, UTF-8 byte order
HostResult<bool> wsExists(const QString &root, const QString &rel);
HostStatus wsMkdir(const QString &root, const QString &rel);
HostStatus wsRemove(const QString &root, const QString &rel); // a folder goes with everything in it
HostStatus wsRename(const QString &root, const QString &fromRel, const QString &toRel);
HostResult<QString> wsReadExternal(const QString &src); // a file the user chose, anywhere

// Appends `text` to the file, creating it and its folders. Used for the operation history, which
// only ever grows: appending keeps every earlier line untouched. A line cut off by an earlier failed
// append is closed first, so the new text starts on a line of its own.
HostStatus wsAppend(const QString &root, const QString &rel, const QString &text);

} // namespace qf
