#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace qf {

class LocalStore;

// Where the window stood when the program ended, kept with the local values for the next start.
inline const QString windowPlacementKey = QStringLiteral("typewriter.window.v1");

// The window's size and position when shown normally (inner area, without the system's frame), and
// whether it was maximised or full screen on top of that. No position: the system places it.
struct WindowPlacement {
    QSize size;
    std::optional<QPoint> position = std::nullopt;
    bool maximized = false;
    bool fullScreen = false;

    bool operator==(const WindowPlacement &) const = default;
};

QString placementText(const WindowPlacement &placement);
// Text that is no placement (damaged, or of another version) gives none.
std::optional<WindowPlacement> placementFromText(const QString &text);

// The placement to start with on screens whose usable areas are `screens`: the stored one where it fits;
// its size alone when only its position is off every screen; else the first start's.
WindowPlacement fittedPlacement(const std::optional<WindowPlacement> &stored, const QList<QRect> &screens,
                                QSize startSize, QSize minimumSize);

WindowPlacement placementOf(const QWidget &window);
// Before the window is shown.
void applyPlacement(QWidget &window, const WindowPlacement &placement);

// The window as it stands goes into the local values; at the next start it comes back from them,
// fitted to the screens there are then.
void keepPlacement(LocalStore &local, const QWidget &window);
void restorePlacement(const LocalStore &local, QWidget &window);

} // namespace qf
