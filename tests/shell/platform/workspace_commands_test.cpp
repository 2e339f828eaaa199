/*
 * Exercises the workspace file commands in a temporary folder that holds a workspace root "ws" and
 * a sibling "outside". Each command takes a root and a relative path, and refuses any path that
 * climbs out through ".." or a symbolic link, or that names a drive, a leading slash or a NUL.
 * Failures come back as text, with OS errors rendered by osText. A write goes through a temporary
 * file beside the target, so a failed write leaves the old text in place and nothing extra behind.
 * Reads demand valid UTF-8, and listing sorts names by their UTF-8 bytes.
 */
#include "shell/platform/workspace_commands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qt_print.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace qf {
namespace {

// Builds the text the commands report for an OS failure: the locale's strerror message followed by
// " (os error N)", where N is the errno number.
QString osText(int errnoValue) {
    return QString::fromLocal8Bit(std::strerror(errnoValue)) + QStringLiteral(" (os error %1)").arg(errnoValue);
}

// Each test gets a fresh temporary folder with "ws" and "outside" side by side, so a test can
// check that nothing leaked beside the root.
class WorkspaceCommandsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root() const { return dir.path() + "/ws"; }
    QString outside() const { return dir.path() + "/outside"; }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(root()));
        ASSERT_TRUE(QDir().mkpath(outside()));
    }

    // Creates the parent folders first. An ASSERT failure here only returns from put; the calling
    // test carries on.
    static void put(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened yields "<missing>", so comparing it with expected content fails
    // visibly instead of looking like an empty file.
    static QByteArray bytesOf(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Hidden entries are included, so a leftover file of any name shows up in the comparisons.
    QStringList filesIn(const QString &folder) const { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

// A path that climbs above the root after first descending ("a/../../x") is refused, and so is one
// that only returns to the root ("a/.."). Drive forms with or without a slash, and a leading slash
// or backslash, are invalid components. Each case goes through read, exists, write (with a child
// name below it) and rename (as the target).
TEST_F(WorkspaceCommandsTest, RelativePathsThatLeaveOrNameNoPlaceAreRefused) {
    const struct {
        const char *rel;
        const char *error;
    } cases[] = {
        {"../x", "path escapes workspace"},
        {"a/../../x", "path escapes workspace"},
        {"a/..", "path escapes workspace"},
        {"C:/x", "invalid path component"},
        {"c:x", "invalid path component"},
        {"/x", "invalid path component"},
        {"\\x", "invalid path component"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rel);
        EXPECT_EQ(wsRead(root(), c.rel).error(), c.error);
        EXPECT_EQ(wsExists(root(), c.rel).error(), c.error);
        EXPECT_EQ(wsWrite(root(), QString(c.rel) + "/f", "text").error(), c.error);
        EXPECT_EQ(wsRename(root(), "a", c.rel).error(), c.error);
    }
    // A NUL inside a segment is refused on its own, not treated as the end of the path.
    EXPECT_EQ(wsRead(root(), QStringLiteral("a") + QChar(0) + "b").error(), "invalid path component");
    // None of the refused calls created anything, either in the root or beside it.
    EXPECT_TRUE(filesIn(dir.path() + "/ws").isEmpty());
    EXPECT_TRUE(filesIn(outside()).isEmpty());
}

// "." segments and the empty segment from a doubled slash are dropped, so all three spellings name
// one file.
TEST_F(WorkspaceCommandsTest, DotAndEmptySegmentsAreSkipped) {
    ASSERT_TRUE(wsWrite(root(), "a/./b//c.txt", "one").ok());
    EXPECT_EQ(wsRead(root(), "a/b/c.txt").value(), "one");
    EXPECT_EQ(wsRead(root(), "./a/b/./c.txt").value(), "one");
}

// The root must already exist. A missing one reports the OS error, and a write does not create it.
TEST_F(WorkspaceCommandsTest, RootThatCannotBeMadeCanonicalIsInvalid) {
    const auto missing = wsList(dir.path() + "/nowhere", "");
    EXPECT_EQ(missing.error(), "invalid root: " + osText(ENOENT));
    EXPECT_EQ(wsWrite(dir.path() + "/nowhere", "a.json", "{}").error(), "invalid root: " + osText(ENOENT));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/nowhere"));
}

// A link that leads out is refused wherever it sits: as the file itself, or as a folder on the
// path, even when the file below does not exist yet.
TEST_F(WorkspaceCommandsTest, SymbolicLinksCannotCarryAPathOutOfTheWorkspace) {
    put(outside() + "/secret.txt", "outside");
    ASSERT_TRUE(QFile::link(outside() + "/secret.txt", root() + "/file-link"));
    ASSERT_TRUE(QFile::link(outside(), root() + "/folder-link"));

    EXPECT_EQ(wsRead(root(), "file-link").error(), "path escapes workspace");
    EXPECT_EQ(wsRead(root(), "folder-link/secret.txt").error(), "path escapes workspace");
    EXPECT_EQ(wsWrite(root(), "file-link", "changed").error(), "path escapes workspace");
    // A file that does not exist yet, below a link that leads out.
    EXPECT_EQ(wsWrite(root(), "folder-link/new.txt", "planted").error(), "path escapes workspace");
    EXPECT_EQ(wsMkdir(root(), "folder-link/sub").error(), "path escapes workspace");
    EXPECT_EQ(wsRemove(root(), "folder-link/secret.txt").error(), "path escapes workspace");

    EXPECT_EQ(bytesOf(outside() + "/secret.txt"), "outside");
    EXPECT_EQ(filesIn(outside()), QStringList{"secret.txt"});
}

// A link that resolves to a place under the root is followed for both reading and writing.
TEST_F(WorkspaceCommandsTest, LinksThatStayInsideTheWorkspaceAreFollowed) {
    put(root() + "/real/a.txt", "inside");
    ASSERT_TRUE(QFile::link(root() + "/real", root() + "/alias"));
    EXPECT_EQ(wsRead(root(), "alias/a.txt").value(), "inside");
    ASSERT_TRUE(wsWrite(root(), "alias/b.txt", "via link").ok());
    EXPECT_EQ(bytesOf(root() + "/real/b.txt"), "via link");
}

// Missing parent folders are made, and only the target file remains afterwards.
TEST_F(WorkspaceCommandsTest, WriteMakesMissingFoldersAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(wsWrite(root(), "a/b/c.json", "{}").ok());
    EXPECT_EQ(bytesOf(root() + "/a/b/c.json"), "{}");
    EXPECT_EQ(filesIn(root() + "/a/b"), QStringList{"c.json"});
}

// The old text is longer than the new, so any leftover tail would show. The CR LF, tab and emoji
// must come back byte for byte as UTF-8.
TEST_F(WorkspaceCommandsTest, WriteReplacesTheFileWithExactlyTheNewText) {
    put(root() + "/library.json", "a much longer old text than the new one");
    const QString text = QStringLiteral("Глава 1\r\n\tкнига 📖 \"end\"");
    ASSERT_TRUE(wsWrite(root(), "library.json", text).ok());
    EXPECT_EQ(bytesOf(root() + "/library.json"), text.toUtf8());
    EXPECT_EQ(wsRead(root(), "library.json").value(), text);
    EXPECT_EQ(filesIn(root()), QStringList{"library.json"});
}

TEST_F(WorkspaceCommandsTest, TwoWritesLeaveTheSecondText) {
    ASSERT_TRUE(wsWrite(root(), "f.txt", "first").ok());
    ASSERT_TRUE(wsWrite(root(), "f.txt", "second").ok());
    EXPECT_EQ(wsRead(root(), "f.txt").value(), "second");
}

// Root may write through permission bits, so the failure is made by a file size limit: the temporary
// file stops growing half-way, as it would on a full disk.
TEST_F(WorkspaceCommandsTest, WriteThatFailsHalfWayKeepsTheOldText) {
    put(root() + "/sheet.json", "old text");
    const QString big(20000, u'x');

    // SIGXFSZ is ignored so that going past the size limit makes the write fail with EFBIG,
    // instead of the signal ending the test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // A soft limit of 4096 bytes stops the 20000-byte text part way through.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const HostStatus result = wsWrite(root(), "sheet.json", big);
    // The limit and the handler are restored straight after the write, before the expectations
    // below.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // The error is the OS's EFBIG text. The old file is untouched and no temporary file remains.
    EXPECT_EQ(result.error(), osText(EFBIG));
    EXPECT_EQ(bytesOf(root() + "/sheet.json"), "old text");
    EXPECT_EQ(filesIn(root()), QStringList{"sheet.json"});
}

TEST_F(WorkspaceCommandsTest, WriteFailuresLeaveTheOldTextAndSayWhy) {
    put(root() + "/plain", "a file");
    put(root() + "/kept.json", "old");
    QDir(root()).mkpath("kept.json.tmp/blocker"); // the temporary file's place is taken by a folder
    QDir(root()).mkpath("folder/inner");

    // Making the parent folder fails because "plain" is a file.
    EXPECT_EQ(wsWrite(root(), "plain/x.json", "new").error(), osText(ENOTDIR)); // parent is a file
    // Opening the temporary file at "kept.json.tmp" fails because a folder is there.
    EXPECT_EQ(wsWrite(root(), "kept.json", "new").error(), osText(EISDIR));
    EXPECT_EQ(wsWrite(root(), "folder", "new").error(), osText(EISDIR)); // a folder is not replaced by a file
    // An empty path names the root, which is a folder.
    EXPECT_EQ(wsWrite(root(), "", "new").error(), osText(EISDIR));

    EXPECT_EQ(bytesOf(root() + "/plain"), "a file");
    EXPECT_EQ(bytesOf(root() + "/kept.json"), "old");
    EXPECT_TRUE(QFileInfo(root() + "/folder/inner").isDir());
    // Nothing was created beside "ws" either.
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"outside", "ws"}));
}

// The temporary path is a link, and opening it fails with ELOOP, so the link's target keeps its
// text and the real target is never created.
TEST_F(WorkspaceCommandsTest, TemporaryFileThatIsALinkIsNotWrittenThrough) {
    put(outside() + "/target", "untouched");
    ASSERT_TRUE(QFile::link(outside() + "/target", root() + "/a.json.tmp"));
    EXPECT_EQ(wsWrite(root(), "a.json", "text").error(), osText(ELOOP));
    EXPECT_EQ(bytesOf(outside() + "/target"), "untouched");
    EXPECT_FALSE(QFileInfo::exists(root() + "/a.json"));
}

// A lone high surrogate cannot be encoded as UTF-8. The write reads back what it wrote, finds a
// mismatch, and keeps the old text with no temporary file left.
TEST_F(WorkspaceCommandsTest, TextThatUtf8CannotHoldDoesNotRoundTrip) {
    put(root() + "/a.txt", "old");
    const QString loneSurrogate = QStringLiteral("cut ") + QChar(0xD83D);
    EXPECT_EQ(wsWrite(root(), "a.txt", loneSurrogate).error(), "temporary write did not round-trip");
    EXPECT_EQ(bytesOf(root() + "/a.txt"), "old");
    EXPECT_EQ(filesIn(root()), QStringList{"a.txt"});
}

TEST_F(WorkspaceCommandsTest, ReadRefusesInvalidUtf8AndMissingFiles) {
    // The cases are a byte never valid in UTF-8, a truncated sequence, an overlong form, an
    // encoded surrogate, and a value past U+10FFFF.
    const char *invalid[] = {"\xff", "ab\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (const char *bytes : invalid) {
        SCOPED_TRACE(QByteArray(bytes).toHex().toStdString());
        put(root() + "/bad.txt", bytes);
        EXPECT_EQ(wsRead(root(), "bad.txt").error(), "stream did not contain valid UTF-8");
    }
    EXPECT_EQ(wsRead(root(), "missing.txt").error(), osText(ENOENT));
    EXPECT_EQ(wsRead(root(), "").error(), osText(EISDIR));

    // A byte order mark is not stripped: it comes back as U+FEFF.
    put(root() + "/bom.txt", "\xef\xbb\xbftext");
    EXPECT_EQ(wsRead(root(), "bom.txt").value(), QChar(0xFEFF) + QStringLiteral("text"));
}

// wsReadExternal takes a full path with no root check, but the same UTF-8 rule and OS errors
// apply.
TEST_F(WorkspaceCommandsTest, ReadExternalReadsAnyPathAsText) {
    put(outside() + "/chapter.md", "Глава");
    EXPECT_EQ(wsReadExternal(outside() + "/chapter.md").value(), "Глава");
    put(outside() + "/bad.md", "\xfe");
    EXPECT_EQ(wsReadExternal(outside() + "/bad.md").error(), "stream did not contain valid UTF-8");
    EXPECT_EQ(wsReadExternal(outside() + "/none.md").error(), osText(ENOENT));
}

// Byte order puts uppercase ASCII before lowercase and all multi-byte names after ASCII, and "é"
// sorts before "Ё" by its first byte.
TEST_F(WorkspaceCommandsTest, ListSortsByUtf8BytesAndTellsFolders) {
    for (const char *name : {"b.txt", "Zeta", "a.txt", "Ёлка", "éte"}) put(root() + "/" + name, "x");
    QDir(root()).mkdir("Folder");
    ASSERT_TRUE(QFile::link(root() + "/Folder", root() + "/link"));

    const auto listed = wsList(root(), "");
    ASSERT_TRUE(listed.ok());
    // "link" points to a folder yet is marked false, so the folder flag comes from the entry
    // itself, not from its target.
    const QList<ListEntry> expected = {{"Folder", true}, {"Zeta", false}, {"a.txt", false}, {"b.txt", false},
                                       {"link", false},  {"éte", false},  {"Ёлка", false}};
    EXPECT_EQ(listed.value(), expected);
    EXPECT_TRUE(wsList(root(), "Folder").value().isEmpty());
}

// A file and a missing path give the same text, not an OS error.
TEST_F(WorkspaceCommandsTest, ListOfAFileOrMissingPathIsNotADirectory) {
    put(root() + "/a.txt", "x");
    EXPECT_EQ(wsList(root(), "a.txt").error(), "not a directory");
    EXPECT_EQ(wsList(root(), "none").error(), "not a directory");
}

TEST_F(WorkspaceCommandsTest, ExistsMkdirAndRemove) {
    EXPECT_FALSE(wsExists(root(), "a/b").value());
    ASSERT_TRUE(wsMkdir(root(), "a/b").ok());
    // Making a folder that already exists succeeds.
    ASSERT_TRUE(wsMkdir(root(), "a/b").ok());
    EXPECT_TRUE(wsExists(root(), "a/b").value());
    // The empty path is the root, which always exists here.
    EXPECT_TRUE(wsExists(root(), "").value());

    put(root() + "/a/b/c/d.txt", "x");
    put(root() + "/a/e.txt", "x");
    EXPECT_EQ(wsMkdir(root(), "a/e.txt").error(), osText(ENOTDIR));
    // Removing a folder takes its contents with it, including a nested file.
    ASSERT_TRUE(wsRemove(root(), "a/b").ok());
    EXPECT_FALSE(QFileInfo::exists(root() + "/a/b"));
    ASSERT_TRUE(wsRemove(root(), "a/e.txt").ok());
    EXPECT_TRUE(filesIn(root() + "/a").isEmpty());
    // A second remove of the same file reports ENOENT.
    EXPECT_EQ(wsRemove(root(), "a/e.txt").error(), osText(ENOENT));
    EXPECT_EQ(wsRemove(root(), "").error(), "cannot remove root");
    // "./a/.." resolves to the root, and it is reported as an escape rather than as a root
    // removal.
    EXPECT_EQ(wsRemove(root(), "./a/..").error(), "path escapes workspace");
    EXPECT_TRUE(QFileInfo(root() + "/a").isDir());
}

// Rename replaces an existing target, creates missing folders for the new path, and moves whole
// folders. A missing source reports ENOENT.
TEST_F(WorkspaceCommandsTest, RenameReplacesAndMakesTheTargetFolder) {
    put(root() + "/from.txt", "new");
    put(root() + "/to.txt", "old");
    ASSERT_TRUE(wsRename(root(), "from.txt", "to.txt").ok());
    EXPECT_EQ(filesIn(root()), QStringList{"to.txt"});
    EXPECT_EQ(bytesOf(root() + "/to.txt"), "new");

    ASSERT_TRUE(wsRename(root(), "to.txt", "deep/er/moved.txt").ok());
    EXPECT_EQ(bytesOf(root() + "/deep/er/moved.txt"), "new");

    ASSERT_TRUE(wsRename(root(), "deep", "Book").ok());
    EXPECT_EQ(bytesOf(root() + "/Book/er/moved.txt"), "new");
    EXPECT_EQ(wsRename(root(), "none", "x").error(), osText(ENOENT));
}

// Append creates the folders and the file on first use, then adds bytes to the end.
TEST_F(WorkspaceCommandsTest, AppendKeepsEveryEarlierLine) {
    ASSERT_TRUE(wsAppend(root(), "book/history/ops.jsonl", "{\"a\":1}\n").ok());
    ASSERT_TRUE(wsAppend(root(), "book/history/ops.jsonl", "{\"б\":2}\n").ok());
    EXPECT_EQ(wsRead(root(), "book/history/ops.jsonl").value(), "{\"a\":1}\n{\"б\":2}\n");

    // A cut last line gets no newline inserted, so the new text joins it ("{\"half" runs straight
    // into "\n{\"b\":2}").
    put(root() + "/cut.jsonl", "{\"a\":1}\n{\"half");
    ASSERT_TRUE(wsAppend(root(), "cut.jsonl", "{\"b\":2}\n").ok());
    EXPECT_EQ(bytesOf(root() + "/cut.jsonl"), "{\"a\":1}\n{\"half\n{\"b\":2}\n");
}

} // namespace
} // namespace qf
