/*
 * Drives SaveDialogDownloader through its file dialog. Offering bytes opens a QFileDialog as a
 * child of the window, and emitting fileSelected on that dialog stands in for the user's choice
 * and starts the write. Success is judged by the file's bytes, and failure by a QMessageBox child
 * of the window and by what the temporary folder still holds. FileSizeLimit lowers the process's
 * file-size limit while it lives, so a large write fails partway.
 */
#include "typewriter/download_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "support/qt_print.h"

namespace qf {
namespace {

QByteArray contentsOf(const QString &path) {
    QFile file(path);
    // A file that cannot be opened yields a marker text, so comparing it with the expected bytes
    // fails instead of matching an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes to files stop at `bytes` while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process.
        // Ignoring the signal makes the write return an error instead. The previous handler is
        // kept so the destructor can restore it.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit is left as it was, which lets the
        // destructor raise the soft limit back.
        const rlimit limited{bytes, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

class SaveDialogDownloaderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QWidget window;
    SaveDialogDownloader downloads{&window};

    QFileDialog *offered(const QString &name, const QByteArray &bytes) {
        downloads.offer(name, bytes);
        // The dialog is looked up as a child of the window. If offer made none, the expectation
        // fails and null is returned for the caller's ASSERT.
        QFileDialog *dialog = window.findChild<QFileDialog *>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    QMessageBox *told() const { return window.findChild<QMessageBox *>(); }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // still be seen.
    QStringList leftInFolder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(SaveDialogDownloaderTest, SuggestsTheNameInTheDownloadsFolderAndWritesTheWholeFile) {
    // A home of its own, with its Downloads folder.
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    // HOME and XDG_CONFIG_HOME point into the temporary folder so QStandardPaths resolves the
    // download location there. They are put back right after the dialog is made, since only the
    // suggested path needs them.
    qputenv("HOME", dir.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("home/.config").toUtf8());
    const QString downloadsFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    ASSERT_TRUE(downloadsFolder.startsWith(dir.filePath("home"))) << downloadsFolder.toStdString();
    ASSERT_TRUE(QDir().mkpath(downloadsFolder));

    // Repeating the text 4000 times gives a body many kilobytes long, against which a whole write
    // is checked.
    const QByteArray bytes = QByteArray("PK\3\4 a manuscript ").repeated(4000);
    QFileDialog *dialog = offered("Atlas.docx", bytes);
    qputenv("HOME", home);
    config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedFiles().value(0), QDir(downloadsFolder).filePath("Atlas.docx"));

    const QString chosen = dir.filePath("Atlas.docx");
    emit dialog->fileSelected(chosen);
    EXPECT_EQ(contentsOf(chosen), bytes);
    EXPECT_EQ(told(), nullptr);
}

TEST_F(SaveDialogDownloaderTest, AWriteThatFailsTellsTheWriterAndLeavesTheFolderAsItWas) {
    const QString chosen = dir.filePath("Atlas.epub");
    {
        QFile earlier(chosen);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier export");
    }
    // A 256 KiB body against the 4096-byte limit below makes the write fail partway through.
    QFileDialog *dialog = offered("Atlas.epub", QByteArray(256 * 1024, 'x'));
    ASSERT_NE(dialog, nullptr);
    {
        // The limit lasts only for this scope, so the checks below read files under the usual
        // limit.
        const FileSizeLimit fullDisk(4096);
        emit dialog->fileSelected(chosen);
    }
    QMessageBox *message = told();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().startsWith("Could not save " + QDir::toNativeSeparators(chosen) + ": "))
        << message->text().toStdString();
    EXPECT_EQ(contentsOf(chosen), "an earlier export");
    EXPECT_EQ(leftInFolder(), QStringList({"Atlas.epub"})) << "no partial or temporary file";
}

TEST_F(SaveDialogDownloaderTest, AFolderThatCannotHoldTheFileIsToldAndNothingIsMade) {
    {
        QFile plain(dir.filePath("notes.txt"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    QFileDialog *dialog = offered("Atlas.odt", "bytes");
    ASSERT_NE(dialog, nullptr);
    // The path puts a plain file where a folder should be, so the target can never be created.
    emit dialog->fileSelected(dir.filePath("notes.txt/Atlas.odt"));
    ASSERT_NE(told(), nullptr);
    EXPECT_EQ(leftInFolder(), QStringList({"notes.txt"}));
}

} // namespace
} // namespace qf
