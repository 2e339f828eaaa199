/*
 * Tests archiving a book folder. listFilesDeep lists every file under a folder in path order, and
 * archiveBook copies them into a folder under "_Архив" named for the book and the time. It also
 * writes a manifest of paths and SHA-256 sums and appends a "backup" line to the book's history.
 * The fixture writes the book records and its mirror first, so the copy covers both kinds of file.
 */
#include "storage/archive.h"

#include "storage/checksum.h"
#include "storage/integrity.h"
#include "storage/mirror_write.h"
#include "storage/persist_error.h"

#include <QFile>

#include "storage/mirror_books.h"
#include "storage/mirror_workspace.h"

using namespace qf;
using namespace qf::test;

namespace {

// The folder archiveBook is expected to answer for march5; its time part is to the second, which
// TwoCopiesInOneSecond relies on.
const QString copyFolder = "_Архив/Novel--2024-03-05T14-22-10";

// A new book: its records written as the store writes them, and its mirror.
class Archive : public MirrorWorkspace {
protected:
    // checkedWrite records project.json and order.json as the store writes them, then writeMirrors
    // adds the Markdown mirror and the bookkeeping files of an empty book.
    void SetUp() override {
        awaitTask(checkedWrite(fs, "Novel", "Novel/.typewriter/project.json", "{\n  \"id\": \"book-id\"\n}",
                               HistoryKind::Json));
        awaitTask(checkedWrite(fs, "Novel", "Novel/.typewriter/order.json", "{}", HistoryKind::Json));
        awaitTask(writeMirrors(fs, emptyBook(), mirrorOptions(march5)));
    }
};

} // namespace

// The list is sorted by full path, so .typewriter entries come first; an absent folder gives an
// empty list, not an error.
TEST_F(Archive, ListsEveryFileDeepInListingOrder) {
    EXPECT_EQ(awaitTask(listFilesDeep(fs, "Novel")),
              (QStringList{"Novel/.typewriter/checksums.json", "Novel/.typewriter/history/ops.jsonl",
                           "Novel/.typewriter/md-sync.json", "Novel/.typewriter/order.json",
                           "Novel/.typewriter/project.json", "Novel/README.md", "Novel/Рукопись/Рукопись целиком.md",
                           "Novel/Титульный лист.md"}));
    EXPECT_EQ(awaitTask(listFilesDeep(fs, "Absent")), QStringList());
}

// Contents are read before archiving because archiveBook then appends to ops.jsonl; the copies and
// sums must match the state before that line.
TEST_F(Archive, CopiesEveryFileWithAManifestAndNotesTheBackupInTheHistory) {
    const QStringList files = awaitTask(listFilesDeep(fs, "Novel"));
    QStringList before;
    for (const QString &file : files) before << text(file);

    EXPECT_EQ(awaitTask(archiveBook(fs, "Novel", march5)), copyFolder);

    const Json manifest = Json::parse(text(copyFolder + "/manifest.json").toStdString());
    EXPECT_EQ(manifest.at("createdAt"), march5);
    EXPECT_EQ(manifest.at("source"), "Novel");
    ASSERT_EQ(manifest.at("files").size(), size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Json &entry = manifest.at("files").at(size_t(i));
        EXPECT_EQ(QString::fromStdString(entry.at("path").get<std::string>()), files[i]);
        EXPECT_EQ(QString::fromStdString(entry.at("sha256").get<std::string>()), sha256Hex(before[i]));
        EXPECT_EQ(text(copyFolder + "/" + files[i]), before[i]); // the history without its own backup line
    }
    // The history's last line names the copy folder, so the backup can be found from the book.
    EXPECT_EQ(historyKinds("Novel").last(), "backup");
    EXPECT_TRUE(text("Novel/.typewriter/history/ops.jsonl").endsWith("\"path\":\"" + copyFolder + "\"}\n"));
}

// march5 + 800 falls in the same second, so both copies land in one folder and the second
// overwrites the first, as README's changed text shows.
TEST_F(Archive, TwoCopiesInOneSecondShareTheFolderAndTheLaterWins) {
    awaitTask(archiveBook(fs, "Novel", march5));
    put("Novel/README.md", "changed");
    awaitTask(archiveBook(fs, "Novel", march5 + 800));
    EXPECT_EQ(names("_Архив"), QStringList{copyFolder.section('/', 1)});
    EXPECT_EQ(text(copyFolder + "/Novel/README.md"), "changed");
}

// Bytes that do not read as text stop the copy: files copied before it stay, but no manifest or
// backup history line is written.
TEST_F(Archive, AFileThatIsNotTextEndsTheCopyWithoutAManifest) {
    QFile binary(dir.filePath("Novel/cover.bin"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    binary.write(QByteArray("\xff\xfe\x00\x01", 4));
    binary.close();
    EXPECT_THROW(awaitTask(archiveBook(fs, "Novel", march5)), StorageError);
    EXPECT_TRUE(exists(copyFolder + "/Novel/.typewriter/checksums.json")); // copied so far stays
    EXPECT_FALSE(exists(copyFolder + "/manifest.json"));
    EXPECT_NE(historyKinds("Novel").last(), "backup");
}
