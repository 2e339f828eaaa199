#include "storage/checksum_index.h"

#include "storage/json_read.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

// Named apart: the helpers share their names with other reading tests of this folder.
namespace qf::checksum_index_test {
namespace {

const QString path = QStringLiteral("Роман/.typewriter/sheets/s-1.json");
const QString hash = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
constexpr qint64 now = 1700000000123;

// The index with the checksum set, as the file's JSON tree sets it: "files" made an object where it is
// not one, the entry and "updatedAt" replaced in place or appended, everything else kept.
QByteArray throughTheTree(const std::optional<QByteArray> &current) {
    Json index = {{"updatedAt", 0}, {"files", Json::object()}};
    const std::string key = path.toStdString();
    if (current) {
        // The file's text was read as UTF-8 before it was parsed.
        if (QString::fromUtf8(*current).toUtf8() != *current) throw std::invalid_argument("stream did not contain valid UTF-8");
        index = parseRecordJson(*current);
        if (!index.is_object()) throw std::invalid_argument("checksums.json is not an object");
        if (!index.contains("files") || !index["files"].is_object()) index["files"] = Json::object();
        if (index["files"].value(key, Json()) == jsonText(hash)) return *current;
    }
    index["updatedAt"] = now;
    index["files"][key] = jsonText(hash);
    return writeJson(index);
}

QByteArray direct(const std::optional<QByteArray> &current) {
    ChecksumIndex index = current ? ChecksumIndex::fromBytes(*current) : ChecksumIndex();
    if (current && index.records(path, hash)) return *current;
    index.set(path, hash, now);
    return index.toBytes();
}

template <class Set>
QString outcomeOf(Set set, const std::optional<QByteArray> &current) {
    try {
        return QString::fromUtf8(set(current));
    } catch (const std::invalid_argument &error) {
        return QStringLiteral("error: ") + QString::fromUtf8(error.what());
    }
}

TEST(ChecksumIndexTest, SetsAChecksumToTheBytesOfTheTree) {
    const QByteArray key = path.toUtf8();
    const QList<std::optional<QByteArray>> indexes{
        std::nullopt,
        R"({"updatedAt": 5, "files": {}})",
        R"({"updatedAt": 5, "files": {"a.json": "00", "b.json": "11"}})",
        R"({"updatedAt": 5, "files": {"a.json": "00", ")" + key + R"(": "11", "b.json": "22"}})",
        // the checksum recorded already: the text stays as it is, however it is laid out
        R"({"files":{")" + key + R"(":")" + hash.toUtf8() + R"("},"updatedAt":1})",
        // repeated keys: first place, last value
        R"({"updatedAt": 1, "files": {"a.json": "0", "b.json": "1", "a.json": "2"}, "updatedAt": 2})",
        R"({"files": {"a.json": "0"}, "files": {"b.json": "1"}})",
        // members missing, or of another kind
        R"({})", R"({"files": {"a.json": "0"}})", R"({"updatedAt": 3})", R"({"files": [1, 2], "updatedAt": 3})",
        R"({"updatedAt": "soon", "files": null})",
        // whatever else the file holds is kept: nested values, numbers of every kind, escapes
        R"({"note": {"k": [1, -2, 18446744073709551615, 2.5, 1e300, 0.1, true, null, {}], "e": []}, "updatedAt": 1.5,
            "files": {"a.json": 7, "b.json": {"x": "y"}, "c\"d\\\u00e9\n.json": "0"}, "z": "Ж\u0001"})",
        // not an index
        "[]", "null", "\"index\"", "", "{", R"({"files": {},})", "{\"files\": {\"\xff\": \"0\"}}",
    };
    for (const std::optional<QByteArray> &current : indexes) {
        SCOPED_TRACE(current ? current->toStdString() : std::string("<no index>"));
        EXPECT_EQ(outcomeOf(direct, current), outcomeOf(throughTheTree, current));
    }
}

TEST(ChecksumIndexTest, AnIndexSetAgainAndAgainKeepsTheBytesOfTheTree) {
    std::optional<QByteArray> tree;
    ChecksumIndex index;
    for (const char *file : {"a.json", "b.json", "a.json", "c.json"}) {
        Json value = tree ? parseRecordJson(*tree) : Json{{"updatedAt", 0}, {"files", Json::object()}};
        value["updatedAt"] = now;
        value["files"][file] = file;
        tree = writeJson(value);
        index.set(QString::fromUtf8(file), QString::fromUtf8(file), now);
        EXPECT_EQ(index.toBytes(), *tree);
        EXPECT_TRUE(index.records(QString::fromUtf8(file), QString::fromUtf8(file)));
    }
    EXPECT_FALSE(index.records(QStringLiteral("a.json"), QStringLiteral("b.json")));
}

} // namespace
} // namespace qf::checksum_index_test
