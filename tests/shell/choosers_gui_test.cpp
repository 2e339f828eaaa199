/*
 * Checks the native file chooser: `open` returns a future that is still pending while the dialog
 * is up, and it is answered when the dialog is accepted or cancelled. `openDialog` lets pending
 * events run so the chooser's dialog is shown, then finds it among the top-level widgets so the
 * test can inspect and drive it.
 */
#include "shell/choosers.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {
namespace {

QFileDialog *openDialog() {
    // The dialog is shown through the event loop, so it is not yet visible until pending events
    // have run.
    QApplication::processEvents();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

TEST(NativeChooserTest, FolderChooserAnswersTheChosenFolderWithoutBlocking) {
    QTemporaryDir dir;
    NativeChooser chooser(nullptr);
    // This request yields a dialog in Directory mode, as the checks below expect.
    QFuture<QStringList> answer = chooser.open({true, false, "Where should your books live?", {}});
    // An unfinished future right after `open` shows the call returned without waiting on the
    // dialog.
    EXPECT_FALSE(answer.isFinished());

    QFileDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Where should your books live?");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    // Canonical paths are compared so that symbolic links in the home path do not make equal
    // folders look different.
    EXPECT_EQ(QFileInfo(dialog->directory().path()).canonicalFilePath(), QFileInfo(QDir::homePath()).canonicalFilePath());
    dialog->setDirectory(dir.path());
    static_cast<QDialog *>(dialog)->accept(); // through the base: QFileDialog hides it
    QApplication::processEvents();

    ASSERT_TRUE(answer.isFinished());
    ASSERT_EQ(answer.result().size(), 1);
    // The answer holds exactly the one folder the dialog was pointed at.
    EXPECT_EQ(QFileInfo(answer.result().first()).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
}

TEST(NativeChooserTest, TextFileChooserOffersTheTextFilterAndCancelGivesNothing) {
    NativeChooser chooser(nullptr);
    QFuture<QStringList> answer = chooser.open({false, false, "Open a text file", {{"Text", {"txt", "md"}}}});
    QFileDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Open a text file");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // Each filter shows its label followed by its extensions as space-separated wildcards in
    // parentheses.
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Text (*.txt *.md)"});
    EXPECT_EQ(QFileInfo(dialog->directory().path()).canonicalFilePath(), QFileInfo(QDir::homePath()).canonicalFilePath());
    dialog->reject();
    QApplication::processEvents();
    ASSERT_TRUE(answer.isFinished());
    // Cancelling finishes the future with an empty list rather than leaving it pending.
    EXPECT_TRUE(answer.result().isEmpty());
}

} // namespace
} // namespace qf
