#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <future>
#include <utility>

namespace qf {

// The fonts carried in the program, unpacked from its built-in files on a thread of their own from the
// moment this is made, so that a start does other work meanwhile.
class BuiltinFonts {
public:
    BuiltinFonts();
    // Loads every font into the application's font database, so the interface and the paper never
    // depend on the faces the machine happens to have; waits for the unpacking first. Call once, after
    // the QApplication exists. A font that cannot be loaded is reported on the log; text then falls back
    // to the next family in its list.
    void registerAll();

private:
    std::future<QList<std::pair<QString, QByteArray>>> m_files;
};

// Unpacks and loads them at once.
void registerBuiltinFonts();

} // namespace qf
