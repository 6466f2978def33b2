// Every caption readable on every desktop palette: the contrast of each label's text against what
// lies behind it, measured from the window as drawn. 4.5 : 1 is where text of this size is
// readable for everyone (WCAG 2, level AA).

#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>

namespace test_support {
namespace {
const char* SchemeName(ColourScheme scheme) {
    return scheme == ColourScheme::Dark ? "Dark" : "Desktop";
}
} // namespace

// The scheme by its name in ctest's list, not by its bytes.
void PrintTo(ColourScheme scheme, std::ostream* out) {
    *out << SchemeName(scheme);
}
} // namespace test_support

namespace Korvo_settings {
namespace {

using namespace platform;
using namespace test_support;

// Relative luminance and contrast ratio by the WCAG 2 formula.
double Luminance(std::uint32_t rgb) {
    const auto linear = [](std::uint32_t channel) {
        const double value = static_cast<double>(channel & 0xFF) / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

double Contrast(std::uint32_t a, std::uint32_t b) {
    const double x = Luminance(a);
    const double y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The contrast of the text drawn in `area`: its most frequent colour is what lies behind the
// text, and the text's own colour is the one that stands out most from it (the edges of the
// letters blend the two). Columns in [skip_from, skip_to) are left out.
double TextContrast(const Pixels& pixels, Rectangle area, int skip_from, int skip_to) {
    std::map<std::uint32_t, int> counts;
    for (int y = area.Y; y < area.Y + area.Height; ++y)
        for (int x = area.X; x < area.X + area.Width; ++x)
            if (x < skip_from || x >= skip_to)
                ++counts[pixels.At(x, y)];
    const auto back = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    double most = 1.0;
    for (const auto& [colour, count] : counts)
        most = std::max(most, Contrast(colour, back));
    return most;
}

class Palette : public Window, public ::testing::WithParamInterface<ColourScheme> {
protected:
    void TearDown() override {
        UseColourScheme(ColourScheme::Desktop);
        Window::TearDown();
    }
};

TEST_P(Palette, EveryLabelIsReadableOverWhatLiesBehindIt) {
    UseColourScheme(GetParam());
    mainform form;
    Show(form);
    const Pixels pixels = Grab(form);
    // The picture is a square as high as the client area, centred: the see-through footer's
    // blanks run over it, its words lie either side.
    const Size client = ClientSize(form);
    const int picture_from = (client.Width - client.Height) / 2;
    const int picture_to = picture_from + client.Height;
    for (const char* name :
         {"label1", "label2", "label3", "label4", "label5", "label6", "label9"}) {
        const Rectangle bounds = Bounds(Find<Label>(form, name));
        const bool over_picture = std::string(name) == "label9";
        const double contrast = TextContrast(pixels, bounds, over_picture ? picture_from : 0,
                                             over_picture ? picture_to : 0);
        std::cout << name << " " << contrast << " : 1\n"; // the figures, for the record
        EXPECT_GE(contrast, 4.5) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, Palette,
                         ::testing::Values(ColourScheme::Desktop, ColourScheme::Dark),
                         [](const auto& info) { return SchemeName(info.param); });

} // namespace
} // namespace Korvo_settings
