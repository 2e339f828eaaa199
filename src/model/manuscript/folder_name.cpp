#include "model/manuscript/folder_name.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr qsizetype maxFolderNameLength = 60;
constexpr QStringView unsafeCharacters = u"<>:\"/\\|?*";

} // namespace

QString folderNameFor(const QString &title) {
    QString name = title.trimmed();
    for (QChar &ch : name)
        if (unsafeCharacters.contains(ch))
            ch = u'_';
    // A cut between the halves of a surrogate pair would leave a name no file system can store.
    qsizetype length = std::min(name.size(), maxFolderNameLength);
    if (length < name.size() && name.at(length - 1).isHighSurrogate())
        --length;
    name.truncate(length);
    // "." and ".." name the workspace itself or its parent, not a folder of their own.
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return u"Untitled"_s;
    return name;
}

QString uniqueFolderName(const QString &title, const QStringList &existing) {
    QSet<QString> taken;
    for (const QString &name : existing)
        taken.insert(name.toCaseFolded());
    const QString base = folderNameFor(title);
    QString candidate = base;
    for (int suffix = 2; taken.contains(candidate.toCaseFolded()); ++suffix)
        candidate = base + u' ' + QString::number(suffix);
    return candidate;
}

} // namespace qf
