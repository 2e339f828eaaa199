#include "shell/platform/folder_watch.h"

#include "shell/platform/workspace_commands_io.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qf {
namespace {

constexpr uint32_t reportedChanges = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The watch is gone or no longer stands for the path.
constexpr uint32_t watchEnds = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

// File systems that only this kernel changes, so that it sees and reports every change.
bool changedOnlyHere(int folder) {
    struct statfs info {};
    if (::fstatfs(folder, &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case 0x2FC12FC1: // zfs
    case 0x2011BAB0: // exfat
    case 0x7366746E: // ntfs3
        return true;
    default:
        return false;
    }
}

} // namespace

FolderWatch::~FolderWatch() {
    if (m_reports >= 0) ::close(m_reports);
}

HostResult<QList<std::optional<FileStamp>>> FolderWatch::stamps(const QString &root, const QString &folderRel,
                                                                const QStringList &names) {
    takeReports();
    Folder *folder = watched(root + u'/' + folderRel);
    if (!folder) return wsStamps(root, folderRel, names);
    QStringList unknown;
    for (const QString &name : names)
        if (!folder->vouched.contains(name)) unknown.append(name);
    if (!unknown.isEmpty()) {
        // Stamped after the watch began, so any later change is reported.
        const auto examined = wsStamps(root, folderRel, unknown);
        if (!examined) return examined;
        for (qsizetype i = 0; i < unknown.size(); ++i)
            if (const std::optional<FileStamp> &stamp = examined.value()[i]) folder->vouched.insert(unknown[i], *stamp);
    }
    QList<std::optional<FileStamp>> stamps;
    stamps.reserve(names.size());
    for (const QString &name : names) {
        const auto found = folder->vouched.constFind(name);
        stamps.append(found == folder->vouched.constEnd() ? std::nullopt : std::optional(*found));
    }
    return stamps;
}

bool FolderWatch::started() {
    if (m_reports < 0 && !m_refused) {
        m_reports = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_refused = m_reports < 0;
    }
    return m_reports >= 0;
}

// The kernel queues a report while the change is made, so every change finished before this call is
// taken in here.
void FolderWatch::takeReports() {
    if (m_reports < 0) return;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(m_reports, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN) {
            for (Folder &folder : m_folders) folder.vouched.clear(); // reports may be lost
            return;
        }
        if (got <= 0) return;
        for (const char *at = buffer; at < buffer + got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                for (Folder &folder : m_folders) folder.vouched.clear();
                continue;
            }
            const auto found = m_byWatch.constFind(event->wd);
            if (found == m_byWatch.constEnd()) continue;
            const QString path = *found;
            if (event->mask & watchEnds) drop(path);
            else if (event->len > 0) m_folders[path].vouched.remove(QString::fromUtf8(event->name));
        }
    }
}

// The watch of the folder at `path`, begun anew when the path names another folder than before; none
// when it cannot be watched.
FolderWatch::Folder *FolderWatch::watched(const QString &path) {
    if (!started()) return nullptr;
    const int opened = ::open(workspace_io::toPath(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (opened < 0 || ::fstat(opened, &info) != 0) {
        if (opened >= 0) ::close(opened);
        drop(path);
        return nullptr;
    }
    Folder *folder = nullptr;
    if (const auto known = m_folders.find(path);
        known != m_folders.end() && known->device == info.st_dev && known->inode == info.st_ino) {
        folder = &*known;
    } else {
        drop(path);
        folder = watchAnew(path, opened, info.st_dev, info.st_ino);
    }
    ::close(opened);
    return folder;
}

FolderWatch::Folder *FolderWatch::watchAnew(const QString &path, int opened, dev_t device, ino_t inode) {
    if (!changedOnlyHere(opened)) return nullptr;
    // Through the open folder itself, so the watch is on the folder whose identity was just taken.
    const std::string self = "/proc/self/fd/" + std::to_string(opened);
    const int watch = ::inotify_add_watch(m_reports, self.c_str(), reportedChanges);
    if (watch < 0) return nullptr;
    // Another path that led to the same folder gives up its watch: the kernel keeps one per folder.
    if (const auto other = m_byWatch.constFind(watch); other != m_byWatch.constEnd()) m_folders.remove(*other);
    m_byWatch.insert(watch, path);
    return &m_folders.insert(path, Folder{watch, device, inode, {}}).value();
}

void FolderWatch::drop(const QString &path) {
    const auto folder = m_folders.constFind(path);
    if (folder == m_folders.constEnd()) return;
    ::inotify_rm_watch(m_reports, folder->watch);
    m_byWatch.remove(folder->watch);
    m_folders.erase(folder);
}

} // namespace qf
