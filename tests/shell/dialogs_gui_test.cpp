/*
 * Checks the native message and confirmation boxes: a message shows its text literally with one
 * button, and `confirm` returns a future that pressing OK, pressing Cancel or closing the box
 * resolves. `openBox` lets pending events run, then finds the visible box among the top-level
 * widgets so the test can press its buttons.
 */
#include "shell/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {
namespace {

QMessageBox *openBox() {
    QApplication::processEvents();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) return box;
    return nullptr;
}

TEST(NativeDialogsTest, MessageShowsTheTextAsTypedWithOneButton) {
    NativeDialogs dialogs(nullptr);
    // The markup and ampersand must come through as typed, not rendered or used as a mnemonic.
    dialogs.message("Chapter <b>1</b> & more");
    QMessageBox *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Chapter <b>1</b> & more");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->buttons().size(), 1);
    // Closing the box keeps it from being left open for the tests after this one.
    box->button(QMessageBox::Ok)->click();
    QApplication::processEvents();
}

TEST(NativeDialogsTest, ConfirmationAnswersWhetherTheWriterAccepted) {
    const struct {
        QMessageBox::StandardButton pressed;
        bool answer;
    } cases[] = {{QMessageBox::Ok, true}, {QMessageBox::Cancel, false}};
    for (const auto &c : cases) {
        NativeDialogs dialogs(nullptr);
        QFuture<bool> answer = dialogs.confirm("Delete the chapter?");
        EXPECT_FALSE(answer.isFinished());
        QMessageBox *box = openBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Delete the chapter?");
        // The future is resolved only once the box's button has been clicked and the events that
        // follow have been processed.
        box->button(c.pressed)->click();
        QApplication::processEvents();
        ASSERT_TRUE(answer.isFinished());
        EXPECT_EQ(answer.result(), c.answer);
    }
}

TEST(NativeDialogsTest, ClosingTheConfirmationIsNo) {
    NativeDialogs dialogs(nullptr);
    QFuture<bool> answer = dialogs.confirm("Leave?");
    QMessageBox *box = openBox();
    ASSERT_NE(box, nullptr);
    // Rejecting is what closing the box with the title bar or Escape does, and it must count as
    // no.
    box->reject();
    QApplication::processEvents();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_FALSE(answer.result());
}

} // namespace
} // namespace qf
