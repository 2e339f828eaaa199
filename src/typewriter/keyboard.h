#pragma once

#include <QString>
#include <functional>

class QKeyEvent;
class QObject;

namespace qf {

// What the keyboard of the computer does on the machine. Every handler is optional.
struct KeyboardHandlers {
    std::function<void(const QString &character, const QKeyEvent &event)> onPrintable;
    std::function<void(const QKeyEvent &event)> onEnter;
    std::function<void(const QKeyEvent &event)> onBackspace;
    std::function<void(const QKeyEvent &event)> onMarginRelease; // Tab, Shift+Tab or Alt+M
    std::function<void(bool down, const QKeyEvent &event)> onShift;
    // Whether the machine listens now; while it does not, every key keeps its ordinary meaning.
    std::function<bool()> listening;
};

// Installs one key listener on the whole application: keys for the machine are taken from the
// widgets before they see them, except in text entry. The returned operation removes it again.
std::function<void()> attachKeyboard(KeyboardHandlers handlers);

// One 16-bit character typed without Ctrl (unless Alt too, as AltGr reports) and without Meta.
bool isPrintableKey(const QKeyEvent &event);

// Keys there keep their ordinary meaning: line and text edits, selection lists, spin boxes, and
// anything inside a dialog.
bool isTextEntryTarget(const QObject *target);

// The keys under the little fingers at both ends of the keyboard, which sound lower and softer.
bool isHeavyKey(const QString &character);

} // namespace qf
