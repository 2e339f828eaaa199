/*
 * Builds small archives with ZipWriter and reads them back through Python's zipfile via runTool,
 * checking each entry's name, storage method, time and text. A second test builds the same entries
 * twice to show the bytes depend only on the entries and the time given to the constructor. After
 * finish, the writer answers any further call with std::logic_error.
 */
#include "book/bound/manuscript/manuscript_fixture.h"
#include "book/bound/manuscript/zip_writer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace qf::test {
namespace {

// Each entry as Python's zipfile reads it: name, stored or deflated, its time, its text.
const char *listing = R"(
import json, sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
assert archive.testzip() is None
print(json.dumps([[i.filename, "stored" if i.compress_type == zipfile.ZIP_STORED else "deflated",
                   "%04d-%02d-%02d %02d:%02d" % i.date_time[:5], archive.read(i).decode("utf-8")]
                  for i in archive.infolist()], ensure_ascii=False))
)";

// "the tide came in. " is 18 bytes, repeated 200 times to 3600, so a finished archive smaller than
// that proves the deflated entry really shrank.
TEST(ZipWriter, EntriesKeepTheirOrderHowTheyAreStoredAndTheirTime) {
    const qint64 madeAt = 1'736'089'629'000;
    ZipWriter zip(madeAt);
    const QByteArray repeated = QByteArray("the tide came in. ").repeated(200);
    zip.addStored("mimetype", "application/epub+zip");
    zip.addDeflated("EPUB/Маяк.xhtml", "Маяк");
    zip.addDeflated("long.txt", repeated);
    const QByteArray bytes = zip.finish();
    EXPECT_LT(bytes.size(), repeated.size()) << "deflated";

    QTemporaryDir dir;
    const QString path = fileIn(dir, "test.zip", bytes);
    // The listing script asserts testzip finds no damaged entry, then prints one JSON row per
    // entry in archive order.
    const QJsonArray read = QJsonDocument::fromJson(runTool("/usr/bin/python3", {"-c", listing, path}).toUtf8()).array();
    // Zip keeps local time to the even second.
    const QString time = QDateTime::fromMSecsSinceEpoch(madeAt).toString("yyyy-MM-dd HH:mm");
    // mimetype must come first and stored, as EPUB readers expect, and the Cyrillic name must read
    // back as UTF-8.
    EXPECT_EQ(read, QJsonArray({QJsonArray({"mimetype", "stored", time, "application/epub+zip"}),
                                QJsonArray({"EPUB/Маяк.xhtml", "deflated", time, "Маяк"}),
                                QJsonArray({"long.txt", "deflated", time, QString::fromUtf8(repeated)})}));
    // finish works only once, and nothing may be added after it.
    EXPECT_THROW(zip.finish(), std::logic_error);
    EXPECT_THROW(zip.addStored("late", "x"), std::logic_error);
}

TEST(ZipWriter, TheSameEntriesAtTheSameTimeMakeTheSameBytes) {
    const auto made = [] {
        ZipWriter zip(1'736'089'629'000);
        zip.addStored("mimetype", "application/vnd.oasis.opendocument.text");
        zip.addDeflated("content.xml", "<a/>");
        return zip.finish();
    };
    EXPECT_EQ(made(), made());
}

} // namespace
} // namespace qf::test
