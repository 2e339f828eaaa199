#pragma once

#include <QString>

#include <functional>

namespace qf {

// Told of an accessibility event raised away from the interface thread, with what raised it.
using OffThreadAccessibility = std::function<void(const QString &what)>;

// Every accessibility event looks its source up in Qt's one cache of accessible objects, which a screen
// reader's questions read on the interface thread at the same time: an event raised on any other thread
// corrupts it, and the program falls over later, far from the cause. Debug builds and the tests install
// this as Qt's accessibility update handler, so that such an event is reported where it is raised;
// events raised on the interface thread go on to the screen reader as before.
void guardAccessibilityThread(OffThreadAccessibility report);

// The report of debug builds: the program stops, naming the event and its source.
[[noreturn]] void stopAtOffThreadAccessibility(const QString &what);

} // namespace qf
