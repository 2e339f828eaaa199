#pragma once

#include <QByteArray>

#include <future>
#include <memory>
#include <vector>

namespace qf {

// The fonts carried in the program. Making this starts unpacking, on two threads of their own, the faces a
// first screen may show, so that a start does other work meanwhile; the italics, which no first screen
// shows, are left for after it.
class BuiltinFonts {
public:
    BuiltinFonts();
    ~BuiltinFonts();

    // Loads the faces a first screen may show into the application's font database, each as soon as it is
    // unpacked, so the interface and the paper never depend on the faces the machine happens to have. Call
    // once, after the QApplication exists and before any screen measures text. A font that cannot be loaded
    // is reported on the log; text then falls back to the next family in its list.
    void registerFirst();
    // Unpacks the rest on a thread and loads them on the interface thread once they are in.
    void registerRestLater();
    // Both, the rest at once.
    void registerAll();

private:
    struct Unpacking;
    std::unique_ptr<Unpacking> m_first;
    std::future<void> m_rest;
};

// Unpacks and loads them all at once.
void registerBuiltinFonts();

} // namespace qf
