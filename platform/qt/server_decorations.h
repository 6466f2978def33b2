#pragma once

namespace platform {

// Whether the Wayland compositor the program runs on draws the windows' title bars itself, as
// KWin does: it offers xdg-decoration (zxdg_decoration_manager_v1), through which Qt's Wayland
// plugin asks for the compositor's bar for every window that is not frameless. Weston and GNOME's
// mutter offer none, and there Qt would draw a bar of its own. False where it cannot be asked.
bool CompositorDrawsTitleBars();

} // namespace platform
