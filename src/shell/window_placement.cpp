/*
 * Turns the main window's normal geometry and state into a compact JSON record in the local store
 * and back. On restore the record is parsed leniently, then fitted to the current screens' usable
 * areas before being applied: a size that breaks the minimum or fits no screen falls back to the
 * window's current size, and a position is kept only when the whole window lies on one screen.
 */
#include "shell/window_placement.h"

#include "shell/platform/json.h"
#include "shell/platform/local_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qf {

namespace {

std::optional<int> wholeNumber(const Json &record, const char *field) {
    const auto found = record.find(field);
    // A fractional or textual number counts as absent, so the record is refused for width or
    // height and the position is dropped for x or y.
    if (found == record.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int>();
}

bool flag(const Json &record, const char *field) {
    const auto found = record.find(field);
    // A missing or non-boolean value reads as false.
    return found != record.end() && found->is_boolean() && found->get<bool>();
}

bool fitsIn(QSize size, QSize room) { return size.width() <= room.width() && size.height() <= room.height(); }

} // namespace

QString placementText(const WindowPlacement &placement) {
    Json record = Json::object();
    record["width"] = placement.size.width();
    record["height"] = placement.size.height();
    if (placement.position) {
        record["x"] = placement.position->x();
        record["y"] = placement.position->y();
    }
    record["maximized"] = placement.maximized;
    record["fullScreen"] = placement.fullScreen;
    return QString::fromUtf8(writeJson(record, JsonLayout::Compact));
}

std::optional<WindowPlacement> placementFromText(const QString &text) {
    Json record;
    try {
        // Any parse failure is treated as no stored placement rather than an error.
        record = parseJson(text.toUtf8());
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (!record.is_object()) return std::nullopt;
    const std::optional<int> width = wholeNumber(record, "width");
    const std::optional<int> height = wholeNumber(record, "height");
    if (!width || !height) return std::nullopt;
    WindowPlacement placement{QSize(*width, *height)};
    const std::optional<int> x = wholeNumber(record, "x");
    const std::optional<int> y = wholeNumber(record, "y");
    // A position needs both coordinates; one alone is dropped.
    if (x && y) placement.position = QPoint(*x, *y);
    placement.maximized = flag(record, "maximized");
    placement.fullScreen = flag(record, "fullScreen");
    return placement;
}

WindowPlacement fittedPlacement(const std::optional<WindowPlacement> &stored, const QList<QRect> &screens,
                                QSize startSize, QSize minimumSize) {
    if (!stored) return {startSize};
    WindowPlacement fitted = *stored;
    // With a minimum of 400x300, a stored 800x600 fits on a 1920x1040 screen and is kept; a stored
    // 300x200 is below the minimum and is replaced by the start size.
    const bool sizeFits = fitsIn(minimumSize, stored->size) &&
                          std::any_of(screens.begin(), screens.end(),
                                      [&](const QRect &screen) { return fitsIn(stored->size, screen.size()); });
    if (!sizeFits) fitted.size = startSize;
    // A screen that was there at the last run may be gone now: a window off every screen could not be
    // reached, so the system places it.
    const bool onScreen = sizeFits && stored->position &&
                          std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) {
                              return screen.contains(QRect(*stored->position, stored->size));
                          });
    if (!onScreen) fitted.position.reset();
    return fitted;
}

WindowPlacement placementOf(const QWidget &window) {
    // normalGeometry keeps the size the window returns to when unmaximised, so a maximised window
    // does not store the screen's size.
    const QRect normal = window.normalGeometry();
    return {normal.size(), normal.topLeft(), window.isMaximized(), window.isFullScreen()};
}

void applyPlacement(QWidget &window, const WindowPlacement &placement) {
    if (placement.position)
        window.setGeometry(QRect(*placement.position, placement.size));
    else
        window.resize(placement.size);
    // Only the maximised and full-screen bits are replaced; any other state bits the window has
    // stay.
    Qt::WindowStates state = window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen);
    if (placement.maximized) state |= Qt::WindowMaximized;
    if (placement.fullScreen) state |= Qt::WindowFullScreen;
    window.setWindowState(state);
}

void keepPlacement(LocalStore &local, const QWidget &window) {
    local.setValue(windowPlacementKey, placementText(placementOf(window)));
}

void restorePlacement(const LocalStore &local, QWidget &window) {
    QList<QRect> screens;
    // availableGeometry leaves out the system's panels and docks.
    for (const QScreen *screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const std::optional<WindowPlacement> stored = placementFromText(local.value(windowPlacementKey));
    // The window's current size and minimum size serve as the fallback and the lower bound.
    applyPlacement(window, fittedPlacement(stored, screens, window.size(), window.minimumSize()));
}

} // namespace qf
