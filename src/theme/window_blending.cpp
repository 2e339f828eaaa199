/*
 * Decides whether the window system blends see-through pixels. On xcb it asks the X server whether
 * a compositing manager owns the selection for screen 0; other platforms are judged by name alone.
 */
#include "theme/window_blending.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace qf::theme {

namespace {

#if QT_CONFIG(xcb)
// A compositing manager owns the selection "_NET_WM_CM_S<screen>" of the screen it composes.
bool x11Composites() {
    // Without an X11 interface or connection, no blending is assumed.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    // Only screen 0's compositor selection is checked.
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
    // xcb allocates replies with malloc, so unique_ptr frees them with free; a failed request
    // yields null. only_if_exists = 1 returns NONE rather than creating the atom.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr),
        &free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr), &free);
    return owner && owner->owner != XCB_NONE;
}
#endif

} // namespace

bool windowsBlend() {
    const QString platform = QGuiApplication::platformName();
#if QT_CONFIG(xcb)
    if (platform == u"xcb") return x11Composites();
#endif
    // The prefix also covers platform names such as "wayland-egl".
    return platform.startsWith(u"wayland") || platform == u"windows" || platform == u"cocoa";
}

} // namespace qf::theme
