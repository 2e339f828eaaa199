#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace qf {

// A storage failure as the writer is told it. The host's failures arrive as plain message texts
// ("path escapes workspace", "No space left on device (os error 28)") and are thrown as this type.
class StorageError : public std::exception {
public:
    explicit StorageError(QString message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// The storage's own failure: the path concerned (relative to the workspace root, a folder name, or
// empty), the underlying cause kept for the report, and whether choosing the workspace folder again
// would help, so the error screen can offer it.
class PersistError : public StorageError {
public:
    PersistError(QString path, QString message, QString cause = {}, bool needsFolder = false);

    const QString &path() const { return m_path; }
    const QString &cause() const { return m_cause; } // empty when there is none
    bool needsFolder() const { return m_needsFolder; }

private:
    QString m_path;
    QString m_cause;
    bool m_needsFolder;
};

// The storage's words for a file it could not take in; the report explains them by their cause.
inline const QString unreadableFileText = QStringLiteral("could not read the file");
inline const QString corruptFileText = QStringLiteral("file is corrupt and is not valid JSON");

// Damage dealt with as it was found, with nothing lost (a file kept aside and rebuilt, a file in another
// encoding kept and read): the writer is told what was done, which is no failure.
class RepairNotice : public PersistError {
public:
    using PersistError::PersistError;
};

// What can bring back a damaged sheet, best first: its newest revision, the text its Markdown file
// holds, a copy of its file in the book's trash; or nothing.
enum class SheetRestore { None, Revision, Mirror, Trash };

// A sheet left out because its file cannot be read, told once each time its book is opened: the frame
// offers to restore it when anything can.
class DamagedSheet : public PersistError {
public:
    DamagedSheet(QString folder, QString sheetId, QString path, QString message, QString cause, SheetRestore from);

    const QString &folder() const { return m_folder; }
    const QString &sheetId() const { return m_sheetId; }
    SheetRestore restoreFrom() const { return m_from; }
    bool restorable() const { return m_from != SheetRestore::None; }

private:
    QString m_folder;
    QString m_sheetId;
    SheetRestore m_from;
};

} // namespace qf
