/*
 * Keeps a book's sync record. MirrorSyncIndex holds its entries in first-written order in m_paths;
 * m_index maps each path to its position, and m_laidOut caches each entry's JSON text so toBytes
 * lays out again only the entries that changed. readMirrorSync parses the stored file.
 * updateMirrorSync merges new entries into whatever the file holds at the moment of the write,
 * inside the storage worker's update step. It reuses the previous snapshot's index when the file's
 * bytes still equal what that snapshot wrote.
 */
#include "storage/mirror_sync.h"

#include "shell/platform/json_stream.h"
#include "storage/json_read.h"
#include "storage/mirror_names.h"
#include "storage/workspace_paths.h"

#include <memory>

namespace qf {
namespace {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

QString syncPath(const QString &folder) { return twRel(folder, mirrorSyncFile); }

// One entry of the record's "paths", laid out where it stands: two levels deep.
QByteArray laidOutEntry(const QString &path, const MirrorSyncEntry &entry) {
    // Indented at depth 2, so the text slots in under "paths" just as toBytes joins the entries
    // with commas.
    JsonStream out(JsonLayout::Indented, 2);
    const QByteArray key = path.toUtf8();
    out.key(std::string_view(key.constData(), size_t(key.size()))).beginObject();
    out.key("sha256").text(entry.sha256);
    if (entry.sheetId) out.key("sheetId").text(*entry.sheetId);
    if (entry.baseText) out.key("baseText").text(*entry.baseText);
    out.endObject();
    return out.take();
}

} // namespace

const MirrorSyncEntry *MirrorSyncIndex::find(const QString &path) const {
    const auto found = m_index.constFind(path);
    // The pointer points into m_paths, and a later set that appends may move the list's storage.
    return found == m_index.constEnd() ? nullptr : &m_paths.at(*found).second;
}

void MirrorSyncIndex::set(const QString &path, const MirrorSyncEntry &entry) {
    const auto found = m_index.constFind(path);
    if (found != m_index.constEnd()) {
        // An equal entry keeps its cached layout, so toBytes does not lay it out again.
        if (m_paths[*found].second == entry) return; // laid out as it stands
        m_paths[*found].second = entry;
        // Emptying the cache makes the next toBytes lay out this entry again.
        m_laidOut[*found].clear();
        return;
    }
    // The new position is the list's size before the append. m_paths, m_index and m_laidOut stay
    // parallel.
    m_index.insert(path, m_paths.size());
    m_paths.append({path, entry});
    m_laidOut.append(QByteArray());
}

Json MirrorSyncIndex::toJson() const {
    Json paths = Json::object();
    for (const auto &[path, entry] : m_paths) {
        Json item{{"sha256", entry.sha256.toStdString()}};
        if (entry.sheetId) item["sheetId"] = entry.sheetId->toStdString();
        if (entry.baseText) item["baseText"] = entry.baseText->toStdString();
        paths[path.toStdString()] = std::move(item);
    }
    return Json{{"updatedAt", updatedAt}, {"paths", std::move(paths)}};
}

QByteArray MirrorSyncIndex::toBytes() const {
    // 64 bytes cover the surrounding frame; each entry adds its text plus one separating comma.
    qsizetype size = 64;
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        // The cache is mutable, so a const toBytes fills it.
        if (m_laidOut[i].isEmpty()) m_laidOut[i] = laidOutEntry(m_paths[i].first, m_paths[i].second);
        size += m_laidOut[i].size() + 1;
    }
    QByteArray out;
    out.reserve(size);
    out += "{\n  \"updatedAt\": " + QByteArray::number(updatedAt) + ",\n  \"paths\": {";
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        if (i > 0) out += ',';
        out += m_laidOut[i];
    }
    // With no entries, the "paths" object closes right after its opening brace.
    out += m_paths.isEmpty() ? "}\n}" : "\n  }\n}";
    return out;
}

MirrorSyncIndex MirrorSyncIndex::fromJson(const Json &value) {
    MirrorSyncIndex index;
    // Each step falls back: a non-object gives the empty record, a non-number updatedAt stays 0,
    // and a missing "paths" gives no entries.
    if (!value.is_object()) return index;
    if (const auto at = value.find("updatedAt"); at != value.end() && at->is_number())
        index.updatedAt = at->get<qint64>();
    const auto paths = value.find("paths");
    if (paths == value.end() || !paths->is_object()) return index;
    for (const auto &[path, item] : paths->items()) {
        if (!item.is_object()) continue;
        MirrorSyncEntry entry;
        entry.sha256 = textOf(item.value("sha256", Json()));
        if (const auto id = item.find("sheetId"); id != item.end() && id->is_string()) entry.sheetId = textOf(*id);
        if (const auto base = item.find("baseText"); base != item.end() && base->is_string())
            entry.baseText = textOf(*base);
        // Entries go through set, so positions follow the parsed object's iteration order.
        index.set(textFromUtf8(path), entry);
    }
    return index;
}

QCoro::Task<MirrorSyncIndex> readMirrorSync(FileAccess &fs, QString folder) {
    const QString path = syncPath(folder);
    // A missing file reads as null, which fromJson turns into the empty record.
    const Json missing = nullptr;
    const Json stored = co_await readJson(fs, path, missing);
    co_return MirrorSyncIndex::fromJson(stored);
}

QCoro::Task<std::optional<MirrorSyncSnapshot>> updateMirrorSync(FileAccess &fs, QString folder,
                                                                QList<std::pair<QString, MirrorSyncEntry>> entries,
                                                                qint64 now, std::optional<MirrorSyncSnapshot> last) {
    const QString path = syncPath(folder);
    // The change runs on the storage worker; a damaged record is reported here, with its path.
    auto damage = std::make_shared<QString>();
    auto written = std::make_shared<MirrorSyncSnapshot>();
    FileAccess::BytesChange change = [entries, now, last, damage,
                                      written](const std::optional<QByteArray> &current) -> HostResult<QByteArray> {
        MirrorSyncIndex index;
        // When the file still holds exactly the last snapshot's bytes, its parsed index is reused.
        // A missing file starts from an empty record.
        if (current && last && *current == last->file.bytes) {
            index = last->index;
        } else if (current) {
            try {
                index = MirrorSyncIndex::fromJson(parseRecordJson(*current));
            } catch (const std::invalid_argument &error) {
                *damage = QString::fromUtf8(error.what());
                // The message is kept in damage, so the catch below can report the file as corrupt
                // with its path.
                return HostError{*damage};
            }
        }
        for (const auto &[file, entry] : entries) index.set(file, entry);
        index.updatedAt = now;
        *written = {{{}, index.toBytes()}, std::move(index)};
        return written->file.bytes;
    };
    const std::optional<FileAccess::HeldBytes> held = last ? std::optional(last->file) : std::nullopt;
    std::optional<FileStamp> stamp;
    try {
        stamp = co_await fs.update(path, change, held);
    } catch (const StorageError &) {
        // Only a failure from parsing becomes corruptFile; any other storage error passes through
        // unchanged.
        if (!damage->isEmpty()) throw corruptFile(path, *damage);
        throw;
    }
    // Without a stamp there is no snapshot to answer.
    if (!stamp) co_return std::nullopt;
    written->file.stamp = *stamp;
    co_return *written;
}

} // namespace qf
