/*
 * Builds a flat folder of copies of the book's Markdown files. exportCopyName filters and flattens
 * each path, and writeExportCopies makes the folder, writes its README, then copies each listed
 * file in turn.
 */
#include "storage/export_copies.h"

#include "storage/archive.h"
#include "storage/mirror_names.h"
#include "storage/workspace_paths.h"

using namespace Qt::StringLiterals;

namespace qf {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

QString exportFolderPath(const QString &bookFolder) { return twRel(bookFolder, u"git-export"); }

QString exportReadmeMarkdown(const QString &bookFolder) {
    return u"# Git / Obsidian\n\nCopy *.md from this folder into a repository, or enable Obsidian Git on the book root."
           u"\n\nBook root: `"_s +
           bookFolder + u"`\n"_s;
}

std::optional<QString> exportCopyName(const QString &bookFolder, const QString &path) {
    // Expects `path` to begin with bookFolder and "/": "Novel/Part/Ch.md" in folder "Novel" gives
    // "Part/Ch.md", top "Part", and the copy name "Part__Ch.md".
    const QString inBook = path.mid(bookFolder.size() + 1);
    const QString top = inBook.section(u'/', 0, 0);
    if (!path.endsWith(u".md"_s) || top == bookkeepingFolder || top == trashFolder || inBook == readmeFile)
        return std::nullopt;
    QString name = inBook;
    return name.replace(u'/', u"__"_s).replace(u'\\', u"__"_s);
}

QCoro::Task<void> writeExportCopies(FileAccess &fs, QString bookFolder) {
    const QString folder = exportFolderPath(bookFolder);
    co_await fs.mkdir(folder);
    const QString readme = folder + u"/README.md"_s;
    const QString readmeText = exportReadmeMarkdown(bookFolder);
    co_await fs.write(readme, readmeText);
    const QStringList paths = co_await listFilesDeep(fs, bookFolder);
    // Two files that flatten to one name share one copy; the one listed later is what remains.
    for (const QString &path : paths) {
        const std::optional<QString> name = exportCopyName(bookFolder, path);
        if (!name) continue;
        const QString text = co_await fs.read(path);
        const QString copy = folder + u'/' + *name;
        co_await fs.write(copy, text);
    }
}

} // namespace qf
