/*
 * Checks that errorReport turns each storage failure, whether a PersistError with a path, a
 * message and a cause or a bare StorageError, into the single sentence the writer reads and into
 * whether the panel offers to choose the folder again. Host texts are recognised by their system
 * message or cause.
 */
#include "app/error_report.h"

#include "storage/persist_error.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

// One failure with the sentence and folder offer expected for it; `what` names the case in any
// failed check.
struct Case {
    const char *what;
    std::exception_ptr failure;
    QString text;
    bool offersFolder;
};

// Builds a PersistError with an empty cause unless one is given.
std::exception_ptr failure(const QString &path, const QString &message, const QString &cause = {}) {
    return std::make_exception_ptr(PersistError(path, message, cause));
}

// The host's own texts, as the workspace commands give them, and what the writer reads instead.
TEST(ErrorReport, HostTextsBecomeOnePlainSentenceNamingTheFileAndTheRemedy) {
    const QString sheet = QStringLiteral("Dusk/.typewriter/sheets/s1.json");
    // Paths are quoted in curly quotes; an unknown host error keeps its text in brackets; an
    // unrecognised message is joined to its path with ": ", or stands alone when the path is
    // empty; a host text without a path says "the file"; and a PersistError built with true offers
    // the folder while keeping its text.
    const QList<Case> cases{
        {"the workspace folder renamed", failure("library.json", "invalid root: No such file or directory (os error 2)"),
         "The workspace folder cannot be reached: it may have been moved, renamed or disconnected. Choose the "
         "folder again.",
         true},
        {"a file gone from its place", failure(sheet, "No such file or directory (os error 2)"),
         "\u201CDusk/.typewriter/sheets/s1.json\u201D cannot be found: the workspace folder may have been moved or "
         "renamed. Choose the folder again.",
         true},
        {"a read-only disk", failure(sheet, "Read-only file system (os error 30)"),
         "The workspace folder is read-only, so \u201CDusk/.typewriter/sheets/s1.json\u201D could not be saved. Make "
         "the folder writable, or choose another one.",
         true},
        {"no permission", failure(sheet, "Permission denied (os error 13)"),
         "\u201CDusk/.typewriter/sheets/s1.json\u201D may not be written here. Allow access to the workspace folder, "
         "or choose it again.",
         true},
        {"a full disk", failure(sheet, "No space left on device (os error 28)"),
         "The disk is full, so \u201CDusk/.typewriter/sheets/s1.json\u201D could not be saved. Free some space; the "
         "text stays in memory and is saved again.",
         false},
        {"an unknown system failure", failure(sheet, "Too many links (os error 31)"),
         "\u201CDusk/.typewriter/sheets/s1.json\u201D could not be read or written (Too many links (os error 31)). "
         "Check the workspace folder, then try again.",
         true},
        {"a link leading out", failure("Dusk/Unsorted", "path escapes workspace"),
         "\u201CDusk/Unsorted\u201D leads outside the workspace folder, so it was left alone. Make sure the book's "
         "folder is no link to another place.",
         false},
        {"an unusable name", failure("Du:sk/book.json", "invalid path component"),
         "\u201CDu:sk/book.json\u201D is no usable name for a file in the workspace. Rename the book, then try again.",
         false},
        {"a sheet in another encoding", failure(sheet, "could not read the file", "stream did not contain valid UTF-8"),
         "\u201CDusk/.typewriter/sheets/s1.json\u201D is not UTF-8 text. Save it with the UTF-8 encoding, then try "
         "again.",
         false},
        {"an unreadable file", failure(sheet, "could not read the file", "Input/output error (os error 5)"),
         "The disk failed while reaching \u201CDusk/.typewriter/sheets/s1.json\u201D. Check the disk, then try again.",
         false},
        {"a damaged record", failure(sheet, "file is corrupt and is not valid JSON", "expected a value at 1:1"),
         "\u201CDusk/.typewriter/sheets/s1.json\u201D is damaged and cannot be read; it was left as it is. Restore it "
         "from the book's history or an archive copy.",
         false},
        {"an imported file in another encoding",
         failure("/home/w/notes.txt", "stream did not contain valid UTF-8"),
         "\u201C/home/w/notes.txt\u201D is not UTF-8 text. Save it with the UTF-8 encoding, then try again.", false},
        {"a storage failure of its own", failure("Dusk", "Enter a book title"), "Dusk: Enter a book title", false},
        {"one that names no path", failure("", "Enter a book title"), "Enter a book title", false},
        {"a host text without a path",
         std::make_exception_ptr(StorageError("Read-only file system (os error 30)")),
         "The workspace folder is read-only, so the file could not be saved. Make the folder writable, or choose "
         "another one.",
         true},
        {"a refusal that names its remedy", std::make_exception_ptr(StorageError("NotAllowedError: refused")),
         "NotAllowedError: refused", true},
        {"an asked-for folder", std::make_exception_ptr(PersistError("", "No workspace folder is chosen.", "", true)),
         "No workspace folder is chosen.", true},
    };
    // Each case is checked on both fields, with its name shown for any mismatch.
    for (const Case &c : cases) {
        const ErrorReport report = errorReport(c.failure);
        EXPECT_EQ(report.text, c.text) << c.what;
        EXPECT_EQ(report.offersFolder, c.offersFolder) << c.what;
    }
}

} // namespace
} // namespace qf::test
