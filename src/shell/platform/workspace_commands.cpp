/*
 * Carries out each workspace command by resolving its relative path and then calling the file
 * helpers of workspace_io. resolve makes the root canonical and rejects absolute paths, "..", a
 * leading drive prefix and NUL characters. confine then follows links in the part of the path that
 * exists and checks that the result still lies under the root. Writers go through fileToWrite,
 * which also refuses the root and makes missing parent folders. wsStamps opens its folder once and
 * examines each name relative to it.
 */
#include "shell/platform/workspace_commands.h"

#include "shell/platform/workspace_commands_io.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qf {
namespace {

namespace fs = std::filesystem;
using namespace workspace_io;

const QString escapesText = QStringLiteral("path escapes workspace");
const QString invalidComponentText = QStringLiteral("invalid path component");

// A first component such as "C:" is refused.
bool isDrivePrefix(const QString &name) { return name.size() >= 2 && name[0].isLetter() && name[1] == u':'; }

// Compared by whole components, so "/w/books2" is not inside "/w/books".
bool isInside(const fs::path &base, const fs::path &path) {
    // std::mismatch stops at the first differing component, so /w/books2 fails against /w/books. A
    // path equal to base counts as inside.
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

// Links are resolved in the longest part of the path that exists, so a link inside the workspace
// cannot carry a path that does not exist yet (a new file below it) out of the folder either.
HostResult<fs::path> confine(const fs::path &base, const fs::path &built) {
    fs::path existing = built;
    std::vector<fs::path> missing; // innermost first
    std::error_code ec;
    // Walks up to the deepest part that exists. For example, for /w/a/b/c.txt with only /w/a
    // present, missing holds c.txt then b. An error from fs::exists counts as missing.
    while (existing != base && !fs::exists(existing, ec)) {
        missing.push_back(existing.filename());
        existing = existing.parent_path();
    }
    // canonical follows every link in the existing part. A link that points out of the root
    // therefore resolves outside and is refused.
    fs::path resolved = fs::canonical(existing, ec);
    if (ec) return osError(ec);
    if (!isInside(base, resolved)) return HostError{escapesText};
    // The missing names go back on in their original order, b and then c.txt.
    for (auto name = missing.rbegin(); name != missing.rend(); ++name) resolved /= *name;
    return resolved;
}

struct Resolved {
    fs::path base;
    fs::path path;
    bool isRoot() const { return path == base; }
};

HostResult<Resolved> resolve(const QString &root, const QString &rel) {
    std::error_code ec;
    fs::path base = fs::canonical(toPath(root), ec);
    if (ec) return HostError{QStringLiteral("invalid root: ") + osErrorText(ec)};

    // SkipEmptyParts makes "a//b" the same as "a/b", and an empty rel leaves built as the root.
    if (rel.startsWith(u'/') || rel.startsWith(u'\\')) return HostError{invalidComponentText};
    fs::path built = base;
    const QStringList names = rel.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        if (name == u".") continue;
        // ".." is refused outright rather than resolved, even when it would stay inside the root.
        if (name == u"..") return HostError{escapesText};
        if ((i == 0 && isDrivePrefix(name)) || name.contains(QChar(0))) return HostError{invalidComponentText};
        built /= toPath(name);
    }
    auto confined = confine(base, built);
    if (!confined) return failureOf(confined);
    return Resolved{base, std::move(confined).value()};
}

HostStatus makeParent(const Resolved &target) { return makeFolders(target.path.parent_path()); }

// The file a write or an append goes to, its folders made.
HostResult<fs::path> fileToWrite(const QString &root, const QString &rel) {
    auto target = resolve(root, rel);
    if (!target) return failureOf(target);
    // The root is a folder: refused before a temporary file could land beside it, outside the workspace.
    if (target.value().isRoot()) return osError(EISDIR);
    if (auto made = makeParent(target.value()); !made) return failureOf(made);
    return std::move(target).value().path;
}

// A name for stamping must be a single component, so fstatat stays inside the opened folder.
bool isPlainName(const QString &name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0));
}

// `name` in the open folder `folder`: a book's hundreds of sheets are stamped without walking the
// whole path again for each.
std::optional<FileStamp> stampOf(int folder, const fs::path &name) {
    struct stat info {};
    // A link is examined itself, so it fails S_ISREG and gets no stamp.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // For example, 2 s and 5 ns become 2000000005.
    const auto ns = [](const timespec &time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; };
    return FileStamp{qint64(info.st_size), ns(info.st_mtim), ns(info.st_ctim), quint64(info.st_ino)};
}

} // namespace

HostResult<QString> wsRead(const QString &root, const QString &rel) {
    auto target = resolve(root, rel);
    if (!target) return failureOf(target);
    return readText(target.value().path);
}

HostResult<QByteArray> wsReadBytes(const QString &root, const QString &rel) {
    auto target = resolve(root, rel);
    if (!target) return failureOf(target);
    return readBytes(target.value().path);
}

HostResult<QString> wsReadExternal(const QString &src) { return readText(toPath(src)); }

HostStatus wsWrite(const QString &root, const QString &rel, const QString &contents) {
    auto target = fileToWrite(root, rel);
    if (!target) return failureOf(target);
    return replaceFile(target.value(), contents);
}

HostStatus wsWriteBytes(const QString &root, const QString &rel, const QByteArray &utf8) {
    auto target = fileToWrite(root, rel);
    if (!target) return failureOf(target);
    return replaceFile(target.value(), utf8);
}

HostStatus wsAppend(const QString &root, const QString &rel, const QString &text) {
    auto target = fileToWrite(root, rel);
    if (!target) return failureOf(target);
    return appendToFile(target.value(), text);
}

HostResult<QList<ListEntry>> wsList(const QString &root, const QString &rel) {
    auto target = resolve(root, rel);
    if (!target) return failureOf(target);
    const fs::path &folder = target.value().path;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return HostError{QStringLiteral("not a directory")};

    struct Named {
        QByteArray key;
        ListEntry entry;
    };
    std::vector<Named> found;
    // The loop stops at the first error, and that error is answered after it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // symlink_status does not follow links, so a link to a folder is listed as not a folder.
        // If its status cannot be read, the entry also counts as not a folder.
        const bool isDir = it->symlink_status(typeError).type() == fs::file_type::directory;
        QString name = fromPath(it->path().filename());
        found.push_back({name.toUtf8(), ListEntry{std::move(name), isDir}});
    }
    if (ec) return osError(ec);
    // Comparing the UTF-8 keys gives byte order, which for characters beyond U+FFFF differs from
    // comparing QStrings by UTF-16 units. A stable sort keeps equal keys in the order the
    // directory gave them.
    std::stable_sort(found.begin(), found.end(), [](const Named &a, const Named &b) { return a.key < b.key; });

    QList<ListEntry> entries;
    entries.reserve(qsizetype(found.size()));
    for (auto &item : found) entries.append(std::move(item.entry));
    return entries;
}

HostResult<bool> wsExists(const QString &root, const QString &rel) {
    auto target = resolve(root, rel);
    if (!target) return failureOf(target);
    std::error_code ec;
    // An error while checking reads as false.
    return fs::exists(target.value().path, ec);
}

HostStatus wsMkdir(const QString &root, const QString &rel) {
    auto target = resolve(root, rel);
    if (!target) return failureOf(target);
    return makeFolders(target.value().path);
}

HostStatus wsRemove(const QString &root, const QString &rel) {
    auto target = resolve(root, rel);
    if (!target) return failureOf(target);
    // The whole workspace is never removed by one call with an empty path.
    if (target.value().isRoot()) return HostError{QStringLiteral("cannot remove root")};
    const fs::path &path = target.value().path;
    std::error_code ec;
    // A folder goes with everything below it, and anything else is unlinked.
    if (fs::is_directory(path, ec)) {
        fs::remove_all(path, ec);
        if (ec) return osError(ec);
        return Done{};
    }
    return removeFile(path);
}

HostStatus wsRename(const QString &root, const QString &fromRel, const QString &toRel) {
    auto from = resolve(root, fromRel);
    if (!from) return failureOf(from);
    auto to = resolve(root, toRel);
    if (!to) return failureOf(to);
    // The destination's folders are made before the rename.
    if (auto made = makeParent(to.value()); !made) return made;
    return renamePath(from.value().path, to.value().path);
}

HostResult<QList<std::optional<FileStamp>>> wsStamps(const QString &root, const QString &folderRel,
                                                     const QStringList &names) {
    auto folder = resolve(root, folderRel);
    if (!folder) return failureOf(folder);
    // O_PATH gives a handle used only as the base for fstatat. If the open fails, for example on a
    // missing path or a file, every name gets none rather than the call failing.
    const int opened = ::open(folder.value().path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QList<std::optional<FileStamp>> stamps;
    stamps.reserve(names.size());
    for (const QString &name : names)
        stamps.append(opened >= 0 && isPlainName(name) ? stampOf(opened, toPath(name)) : std::nullopt);
    // The handle is closed only after every name has been examined.
    if (opened >= 0) ::close(opened);
    return stamps;
}

} // namespace qf
