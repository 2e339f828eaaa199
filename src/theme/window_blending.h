#pragma once

namespace qf::theme {

// Whether the window system blends a window's see-through pixels with what lies beneath it: with a
// compositing manager on X11, and always on Wayland, Windows and macOS. Without one (a bare X server,
// Xvfb, i3 or Openbox on their own) the see-through pixels come out black, and on the offscreen
// platform nothing lies beneath. Asked afresh each time: a compositor may start or stop while the
// program runs.
bool windowsBlend();

} // namespace qf::theme
