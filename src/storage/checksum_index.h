#pragma once

#include "storage/file_access.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qf {

// A book's checksum index ("checksums.json"): the SHA-256 of every record written, by path, in the
// order first written, and the time of the last change. Whatever else the file holds is kept as it
// stands, laid out as writeJson lays out the file's JSON tree.
class ChecksumIndex {
public:
    ChecksumIndex(); // the index of a book that has none yet
    // The index the bytes hold; std::invalid_argument with the cause for text that is not JSON, or not an object.
    static ChecksumIndex fromBytes(const QByteArray &bytes);

    bool records(const QString &path, const QString &hash) const;
    void set(const QString &path, const QString &hash, qint64 now); // the entry, and "updatedAt" as `now`
    QByteArray toBytes() const;

private:
    // A member of the top object, or an entry of "files", laid out where it stands with its key.
    struct Member {
        std::string key;
        QByteArray laidOut;
    };
    std::vector<Member> m_members; // "files" among them, laid out from m_files
    std::vector<Member> m_files;
    std::vector<std::string> m_hashes; // each entry's text; empty for an entry that is not text
    std::unordered_map<std::string, size_t> m_fileIndex;
};

// An index as written, so that the file is neither read nor parsed again while it keeps that write's stamp.
struct ChecksumSnapshot {
    FileAccess::HeldBytes file;
    std::shared_ptr<const ChecksumIndex> index; // shared: the interface thread hands it on, the worker copies it
};
using ChecksumMemo = QHash<QString, ChecksumSnapshot>; // by book folder

} // namespace qf
