#include "tests/support/desktop_fonts.h"
#include "tests/support/driver.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

#include <stdexcept>

namespace test_support {
namespace {

struct DesktopFont {
    const char* name;
    const char* family; // null: the desktop's own, as Qt found it
    int points;
};

// DejaVu Sans is Debian's default desktop font; a player who likes larger text takes 11 points,
// one who needs it much larger 15. DejaVu Sans Condensed (fonts-dejavu-extra) is a narrow one
// with Cyrillic letters.
const DesktopFont fonts[] = {
    {"desktop", nullptr, 0},
    {"DejaVu Sans 11 pt", "DejaVu Sans", 11},
    {"DejaVu Sans 15 pt", "DejaVu Sans", 15},
    {"DejaVu Sans Condensed 11 pt", "DejaVu Sans Condensed", 11},
};

} // namespace

std::vector<std::string> DesktopFonts() {
    std::vector<std::string> names;
    for (const DesktopFont& font : fonts)
        names.emplace_back(font.name);
    return names;
}

void PinDesktopFont(const std::string& name) {
    UnpinDefaultFont();
    for (const DesktopFont& font : fonts) {
        if (name != font.name)
            continue;
        if (!font.family)
            return;
        QFont pinned{QString::fromUtf8(font.family)};
        pinned.setPointSize(font.points);
        // Qt quietly draws a missing family with another one.
        if (QFontInfo(pinned).family() != pinned.family())
            throw std::runtime_error(name + " is not installed");
        QApplication::setFont(pinned);
        return;
    }
    throw std::logic_error("no desktop font " + name);
}

} // namespace test_support
