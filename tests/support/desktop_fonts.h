#pragma once

// Desktop fonts other than the two the window tests lay out with (driver.h): the desktop's own as
// the toolkit finds it, and fonts a player's desktop may well have, wider or narrower than the
// design's. One implementation per platform (tests/<platform>/desktop_fonts.cpp).

#include <string>
#include <vector>

namespace test_support {

// The names of the fonts to try on this platform, each one that PinDesktopFont takes. Every
// platform has "desktop", its own, and "DejaVu Sans 15 pt", a large one.
std::vector<std::string> DesktopFonts();

// Makes the desktop font `name` the font of the forms and dialogs made from now on;
// UnpinDefaultFont (driver.h) goes back to the desktop's. A font that is not installed throws.
void PinDesktopFont(const std::string& name);

} // namespace test_support
