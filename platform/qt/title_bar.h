#pragma once

// The title bar the program draws itself where Qt would draw it: on Wayland, where the compositor
// leaves the bars to the programs (weston, GNOME's mutter). Qt's own there gives every window
// minimise and maximise boxes whatever its flags say; maximising a window of a fixed size breaks
// the connection to the compositor, which ends the program, and a minimised dialog is out of the
// player's reach. The program's own bar shows the title, the icon and only the boxes the window's
// flags name, and behaves as a desktop's bar. Where the compositor draws the bars (KDE's KWin), it
// draws them for the program too.

#include <QWidget>

namespace platform {

// True where Qt would draw the title bars itself (Wayland without the compositor's bars), so the
// program draws its own.
bool DrawsOwnTitleBars();

// The height of the program's own title bar in the window's font; 0 where the desktop draws them.
int TitleBarHeight(const QWidget& window);

// Where the program draws its own title bars, makes `window` frameless and gives it one at its top,
// with a top contents margin of its height for the window's own contents below it. Its boxes are
// close and, with `minimize_box`, minimise; never maximise. Elsewhere does nothing.
void GiveTitleBar(QWidget& window, bool minimize_box);

// Gives `window` the program's own bar, as GiveTitleBar does where the program draws them, on any
// platform (the tests' off-screen one among them); once only.
void AttachTitleBar(QWidget& window, bool minimize_box);

} // namespace platform
