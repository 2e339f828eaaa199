/*
 * Saves offered bytes through a save dialog that does not block and starts in the Downloads folder
 * under the suggested name. Once a path is chosen, the bytes go through a save file, and any
 * failure opens a warning box that deletes itself on close.
 */
#include "typewriter/download_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

namespace qf {

namespace {

// Writes the whole file or nothing; the error text is empty on success.
QString writeFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // A short write also counts as failure, and cancelling leaves any file already at the path as
    // it was.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    return file.commit() ? QString() : file.errorString();
}

void showWriteError(QWidget *parent, const QString &path, const QString &error) {
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("quirefold"),
                                QStringLiteral("Could not save %1: %2").arg(QDir::toNativeSeparators(path), error),
                                QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

void SaveDialogDownloader::offer(const QString &suggestedName, const QByteArray &bytes) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    auto *dialog = new QFileDialog(m_parent, QString(), QDir(folder).filePath(suggestedName));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Copied out of the QPointer for the lambda, which later parents the warning box to it.
    QWidget *parent = m_parent;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [parent, bytes](const QString &path) {
        if (const QString error = writeFile(path, bytes); !error.isEmpty()) showWriteError(parent, path, error);
    });
    dialog->open();
}

} // namespace qf
