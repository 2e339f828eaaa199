/*
 * Parses a book's checksum index once into laid-out pieces and writes it back by joining them, so
 * a change relays only the pieces it touches. fromBytes splits the top object into members, each
 * kept as the indented text of its key and value. It splits "files" into entries, with a map from
 * path to position and each entry's hash text beside it. set replaces or appends one entry and
 * "updatedAt", records reads the map and the hashes, and toBytes joins the members in stored
 * order, writing the "files" member by hand from the entries.
 */
#include "storage/checksum_index.h"

#include "shell/platform/json_stream.h"
#include "storage/json_dom.h"

#include <algorithm>
#include <stdexcept>

namespace qf {
namespace {

constexpr std::string_view filesKey = "files";
constexpr std::string_view updatedAtKey = "updatedAt";

// A member laid out at `depth` as the first of its container, its value still to write; the container
// puts the commas between.
JsonStream memberAt(int depth, std::string_view key) {
    // The depth is the nesting the piece will have once toBytes joins it: 1 for a top member, 2
    // for a file entry.
    JsonStream out(JsonLayout::Indented, depth);
    out.key(key);
    return out;
}

QByteArray laidOut(int depth, std::string_view key, simdjson::dom::element value) {
    JsonStream out = memberAt(depth, key);
    json_dom::write(out, value);
    return out.take();
}

QByteArray laidOutTime(qint64 at) { return memberAt(1, updatedAtKey).whole(at).take(); }

} // namespace

// A fresh index holds "updatedAt" as 0 and an empty "files", in that order.
ChecksumIndex::ChecksumIndex() : m_members{{std::string(updatedAtKey), laidOutTime(0)}, {std::string(filesKey), {}}} {}

ChecksumIndex ChecksumIndex::fromBytes(const QByteArray &bytes) {
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (const auto error = json_dom::parse(parser, bytes, root)) {
        // Named as a reading of the file's text names it.
        if (!simdjson::validate_utf8(bytes.constData(), size_t(bytes.size())))
            throw std::invalid_argument("stream did not contain valid UTF-8");
        throw std::invalid_argument(simdjson::error_message(error));
    }
    simdjson::dom::object top;
    if (root.get(top)) throw std::invalid_argument("checksums.json is not an object");

    ChecksumIndex index;
    // Cleared so that the members keep the file's own order; "files" is appended at the end only
    // when the file has none.
    index.m_members.clear();
    bool hasFiles = false;
    for (const auto &[key, value] : json_dom::membersOf(top)) {
        if (key != filesKey) {
            // Any other member, "updatedAt" included, is kept as parsed and relaid at depth 1.
            index.m_members.push_back({std::string(key), laidOut(1, key, value)});
            continue;
        }
        hasFiles = true;
        // A placeholder: toBytes writes this member's value from m_files, in the place "files" had
        // in the file.
        index.m_members.push_back({std::string(key), {}});
        simdjson::dom::object files;
        if (value.get(files)) continue; // a "files" that is not an object starts again empty, in its place
        for (const auto &[path, hash] : json_dom::membersOf(files)) {
            std::string_view text;
            // emplace keeps the first position for a path given twice, so both entries are written
            // back but records and set reach only the first.
            index.m_fileIndex.emplace(std::string(path), index.m_files.size());
            index.m_hashes.emplace_back(hash.get(text) ? std::string_view() : text);
            index.m_files.push_back({std::string(path), laidOut(2, path, hash)});
        }
    }
    if (!hasFiles) index.m_members.push_back({std::string(filesKey), {}});
    return index;
}

bool ChecksumIndex::records(const QString &path, const QString &hash) const {
    const auto found = m_fileIndex.find(path.toStdString());
    return found != m_fileIndex.end() && m_hashes[found->second] == hash.toStdString();
}

void ChecksumIndex::set(const QString &path, const QString &hash, qint64 now) {
    const auto at = std::find_if(m_members.begin(), m_members.end(), [](const Member &m) { return m.key == updatedAtKey; });
    if (at != m_members.end()) at->laidOut = laidOutTime(now);
    else m_members.push_back({std::string(updatedAtKey), laidOutTime(now)});

    const std::string key = path.toStdString();
    const std::string text = hash.toStdString();
    QByteArray entry = memberAt(2, key).text(text).take();
    // Only a new path gets the next position: with two entries a third path gets 2 and goes last,
    // while a known path is rewritten where it stands.
    const auto [found, isNew] = m_fileIndex.try_emplace(key, m_files.size());
    if (isNew) {
        m_files.push_back({key, std::move(entry)});
        m_hashes.push_back(text);
    } else {
        m_files[found->second].laidOut = std::move(entry);
        m_hashes[found->second] = text;
    }
}

QByteArray ChecksumIndex::toBytes() const {
    qsizetype size = 16;
    for (const Member &member : m_members) size += member.laidOut.size() + 16;
    for (const Member &file : m_files) size += file.laidOut.size() + 1;
    QByteArray out;
    out.reserve(size);
    out += '{';
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (i > 0) out += ',';
        if (m_members[i].key != filesKey) {
            out += m_members[i].laidOut;
            continue;
        }
        // Laid out by hand at depth 1; an empty list closes on the same line, giving "files": {}.
        out += "\n  \"files\": {";
        for (size_t f = 0; f < m_files.size(); ++f) {
            if (f > 0) out += ',';
            out += m_files[f].laidOut;
        }
        out += m_files.empty() ? "}" : "\n  }";
    }
    out += "\n}"; // "files" is always there
    return out;
}

} // namespace qf
