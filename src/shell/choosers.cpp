/*
 * Configures a QFileDialog from a ChooserRequest and turns its asynchronous close into a QFuture.
 * The dialog is opened without blocking, and a shared promise held by its finished handler
 * receives the selected paths when the writer closes it. The dialog deletes itself once closed.
 */
#include "shell/choosers.h"

#include <QDir>
#include <QFileDialog>
#include <QPromise>

#include <memory>

namespace qf {
namespace {

// "Text (*.txt *.md)"
QString nameFilter(const FileFilter &filter) {
    QStringList patterns;
    for (const QString &extension : filter.extensions) patterns.append(QStringLiteral("*.") + extension);
    return filter.name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QFileDialog::FileMode fileModeFor(const ChooserRequest &request) {
    // A folder request takes precedence over `multiple`, so a folder chooser always picks one
    // folder.
    if (request.directory) return QFileDialog::Directory;
    return request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile;
}

} // namespace

QFuture<QStringList> NativeChooser::open(const ChooserRequest &request) {
    auto *dialog = new QFileDialog(m_parent, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(fileModeFor(request));
    // The writer's own folder, not wherever the program happened to be started from.
    dialog->setDirectory(QDir::homePath());
    if (request.directory) dialog->setOption(QFileDialog::ShowDirsOnly);
    QStringList filters;
    for (const FileFilter &filter : request.filters) filters.append(nameFilter(filter));
    // With no filters given, the dialog keeps its own default filter.
    if (!filters.isEmpty()) dialog->setNameFilters(filters);

    // Shared so that the promise outlives this call; the lambda holds a copy until the dialog
    // finishes.
    auto promise = std::make_shared<QPromise<QStringList>>();
    promise->start();
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, promise](int result) {
        // Cancelling or closing the dialog still finishes the future, with an empty list.
        promise->addResult(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
        promise->finish();
    });
    dialog->open();
    return promise->future();
}

} // namespace qf
