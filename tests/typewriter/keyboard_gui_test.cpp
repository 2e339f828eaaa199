/*
 * Checks the key listener installed by attachKeyboard: which key events it turns into typewriter
 * actions through its callbacks, and which it leaves to the focused widget, shortcuts, text fields
 * and dialogs. The fixture builds a window holding a KeyWitness, a line edit and a spin box. Its
 * handlers append a word to actions, and listening reads the fixture's flag, which a test may
 * change. Keys are injected at the window handle, as the window system delivers them. TearDown
 * calls the detach function that attachKeyboard returned, so a test that detaches early must
 * replace it with a no-op.
 */
#include "typewriter/keyboard.h"

#include "support/qt_print.h"

#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace qf;

namespace {

// A focusable widget that notes every key press that reaches it.
class KeyWitness : public QWidget {
public:
    KeyWitness() { setFocusPolicy(Qt::StrongFocus); }
    QStringList seen;

protected:
    // Records each key as its QKeySequence text, for example "A" for Qt::Key_A, which is the form
    // the tests compare.
    void keyPressEvent(QKeyEvent *event) override { seen.append(QKeySequence(event->key()).toString()); }
};

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(witness = new KeyWitness);
        layout->addWidget(field = new QLineEdit);
        layout->addWidget(number = new QDoubleSpinBox);
        window.show();
        window.activateWindow();
        // The window must be active before the witness gets focus, so the injected keys have an
        // active window to reach.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        witness->setFocus();

        detach = attachKeyboard({
            .onPrintable = [this](const QString &ch, const QKeyEvent &) { actions.append("print " + ch); },
            .onEnter = [this](const QKeyEvent &) { actions.append("enter"); },
            .onBackspace = [this](const QKeyEvent &) { actions.append("backspace"); },
            .onMarginRelease = [this](const QKeyEvent &) { actions.append("release"); },
            .onShift = [this](bool down, const QKeyEvent &) { actions.append(down ? "shift down" : "shift up"); },
            .listening = [this] { return listening; },
        });
    }

    void TearDown() override { detach(); }

    // One key event as the window system delivers it, without the modifier keys' own events.
    void press(Qt::Key key, const QString &text = {}, Qt::KeyboardModifiers mods = {}, bool repeat = false) {
        // With repeat true the event is marked as auto-repeat, which is how the tests stand for a
        // held key.
        QTest::simulateEvent(window.windowHandle(), true, key, mods, text, repeat);
    }
    void release(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::simulateEvent(window.windowHandle(), false, key, mods, {}, false);
    }

    QWidget window;
    KeyWitness *witness = nullptr;
    QLineEdit *field = nullptr;
    QDoubleSpinBox *number = nullptr;
    std::function<void()> detach;
    QStringList actions;
    bool listening = true;
};

} // namespace

TEST_F(Keyboard, AHeldKeyStrikesOnceWhileEnterAndBackspaceRepeat) {
    press(Qt::Key_A, "a");
    press(Qt::Key_A, "a", {}, true);
    press(Qt::Key_A, "a", {}, true);
    press(Qt::Key_Backspace, "\b");
    press(Qt::Key_Backspace, "\b", {}, true);
    press(Qt::Key_Return, "\r");
    press(Qt::Key_Return, "\r", {}, true);
    press(Qt::Key_Enter, "\r", Qt::KeypadModifier);
    // Three events of a held 'a' print once. Every Backspace and Return event counts, repeats
    // included, and the keypad Enter counts as an enter too.
    EXPECT_EQ(actions, (QStringList{"print a", "backspace", "backspace", "enter", "enter", "enter"}));
    EXPECT_EQ(witness->seen, QStringList{}) << "the machine's keys never reach the widgets";
}

TEST_F(Keyboard, ModifiersDecideWhatTypes) {
    struct Case {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers mods;
        QString action;
    };
    // Each case is one key event and the comma-joined actions it must produce, where empty means
    // nothing was taken. Space prints a space, hence the two spaces in its expected text. Ctrl and
    // Meta letters, Escape, arrows, function keys, dead keys and an unknown key with emoji text
    // give no action. A Ctrl+Alt letter prints its produced text.
    const QList<Case> cases{
        {Qt::Key_M, "m", Qt::AltModifier, "release"},
        {Qt::Key_M, "M", Qt::AltModifier | Qt::ShiftModifier, "release"},
        {Qt::Key_Q, "q", Qt::AltModifier, "print q"},
        {Qt::Key_Q, QString(QChar(0x11)), Qt::ControlModifier, ""},
        {Qt::Key_Q, "q", Qt::ControlModifier, ""},
        {Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier, "print @"},
        {Qt::Key_A, "a", Qt::MetaModifier, ""},
        {Qt::Key_Space, " ", {}, "print  "},
        {Qt::Key_Tab, "\t", {}, "release"},
        {Qt::Key_Backtab, "", Qt::ShiftModifier, "release"},
        {Qt::Key_Escape, "\x1b", {}, ""},
        {Qt::Key_Up, "", {}, ""},
        {Qt::Key_F1, "", {}, ""},
        {Qt::Key_Dead_Acute, "", {}, ""},
        {Qt::Key_unknown, QString::fromUtf8("😀"), {}, ""},
        {static_cast<Qt::Key>(0x42f), QString::fromUtf8("я"), {}, QString::fromUtf8("print я")},
    };
    for (const Case &c : cases) {
        actions.clear();
        press(c.key, c.text, c.mods);
        // The failure message names the key and its modifiers, so the failing row is plain.
        EXPECT_EQ(actions.join(','), c.action) << QKeySequence(c.key | c.mods).toString().toStdString();
    }
}

TEST_F(Keyboard, KeysTheMachineIgnoresKeepTheirOrdinaryMeaning) {
    press(Qt::Key_Up);
    press(Qt::Key_Q, QString(QChar(0x11)), Qt::ControlModifier);
    // Keys that give no action reach the focused witness, an arrow and a Ctrl letter among them.
    EXPECT_EQ(witness->seen, (QStringList{"Up", "Q"}));
}

TEST_F(Keyboard, TabReleasesTheMarginInsteadOfMovingTheFocus) {
    press(Qt::Key_Tab, "\t");
    press(Qt::Key_Backtab, "", Qt::ShiftModifier);
    EXPECT_EQ(actions, (QStringList{"release", "release"}));
    // Focus is still on the witness, so both Tab events were consumed before focus navigation
    // could move it.
    EXPECT_EQ(QApplication::focusWidget(), witness);
}

TEST_F(Keyboard, ShiftSoundsDownAndUpButIsNotTaken) {
    press(Qt::Key_Shift, {}, Qt::ShiftModifier);
    press(Qt::Key_Shift, {}, Qt::ShiftModifier, true);
    release(Qt::Key_Shift);
    EXPECT_EQ(actions, (QStringList{"shift down", "shift up"}));
    // Shift reports down only once, because the repeated press gives no action. Both presses still
    // reach the witness, so Shift is heard without being consumed.
    EXPECT_EQ(witness->seen, (QStringList{"Shift", "Shift"}));
}

TEST_F(Keyboard, TextFieldsKeepEveryKey) {
    for (QWidget *entry : {static_cast<QWidget *>(field), static_cast<QWidget *>(number)}) {
        entry->setFocus();
        press(Qt::Key_1, "1");
        press(Qt::Key_2, "2");
        press(Qt::Key_Backspace, "\b");
        press(Qt::Key_Shift, {}, Qt::ShiftModifier);
        press(Qt::Key_Tab, "\t");
        // Inside a text field the listener stays out of the way, and Tab moves the focus on as
        // usual.
        EXPECT_NE(QApplication::focusWidget(), entry) << "Tab moves the focus on";
    }
    EXPECT_EQ(actions, QStringList{});
    // 1, 2 and Backspace leave "1" in the line edit, and the spin box likewise ends at 1.
    EXPECT_EQ(field->text(), "1");
    EXPECT_EQ(number->value(), 1);
}

TEST_F(Keyboard, DialogsKeepEveryKey) {
    QDialog dialog(&window);
    auto *button = new QPushButton("OK", &dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    button->setFocus();
    // Keys sent to the dialog's own window give no actions, not even a printable letter or Return.
    QTest::simulateEvent(dialog.windowHandle(), true, Qt::Key_A, {}, "a", false);
    QTest::simulateEvent(dialog.windowHandle(), true, Qt::Key_Return, {}, "\r", false);
    EXPECT_EQ(actions, QStringList{});
}

TEST_F(Keyboard, TheMachinesKeysComeBeforeShortcuts) {
    int fired = 0;
    QShortcut shortcut(QKeySequence(Qt::ALT | Qt::Key_M), &window);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++fired; });
    // Alt+M is taken as margin release before the shortcut sees it. With listening off, the same
    // press activates the shortcut.
    press(Qt::Key_M, "m", Qt::AltModifier);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(actions, QStringList{"release"});

    listening = false;
    press(Qt::Key_M, "m", Qt::AltModifier);
    EXPECT_EQ(fired, 1);
}

TEST_F(Keyboard, WhileNotListeningEveryKeyIsOrdinary) {
    listening = false;
    press(Qt::Key_A, "a");
    press(Qt::Key_Return, "\r");
    press(Qt::Key_Shift, {}, Qt::ShiftModifier);
    EXPECT_EQ(actions, QStringList{});
    EXPECT_EQ(witness->seen, (QStringList{"A", "Return", "Shift"}));
}

TEST_F(Keyboard, DetachingStopsTheListener) {
    detach();
    press(Qt::Key_A, "a");
    EXPECT_EQ(actions, QStringList{});
    EXPECT_EQ(witness->seen, QStringList{"A"});
    detach = [] {};
}

TEST(KeyboardKeys, HeavyKeysAreTheLittleFingersKeys) {
    // Letters count in either case ('A', 'P'), and so do punctuation marks such as ';', '/', '\\'
    // and '='. A two-character string, empty text, a digit, a space and a non-Latin letter do not.
    for (const QString ch : {"q", "A", "z", "P", ";", "/", "\\", "="}) EXPECT_TRUE(isHeavyKey(ch)) << ch.toStdString();
    for (const QString &ch : QStringList{"o", "m", "1", " ", "", "qa", QString::fromUtf8("й")})
        EXPECT_FALSE(isHeavyKey(ch)) << ch.toStdString();
}
