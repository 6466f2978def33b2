#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace Korvo_settings {
namespace {

using namespace test_support;

// At the design cell the build has prepared every picture the window draws, the background at its
// zoomed size and the icons: opening it decodes no PNG. At any other cell the background is
// decoded, once, and the icons still come ready.
struct Opening {
    TestFont font;
    int decoded;
};

void PrintTo(const Opening& opening, std::ostream* out) {
    *out << (opening.font == TestFont::DesignCell ? "the design cell" : "a large cell");
}

class StartUp : public Window, public ::testing::WithParamInterface<Opening> {};

TEST_P(StartUp, DecodesOnlyThePicturesTheBuildDidNotPrepare) {
    PinDefaultFont(GetParam().font);
    const int before = DecodedPngs();
    mainform form;
    Show(form);
    const Pixels drawn = Grab(form);
    ASSERT_GT(drawn.width, 0);
    EXPECT_EQ(DecodedPngs() - before, GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Pictures, StartUp,
                         ::testing::Values(Opening{TestFont::DesignCell, 0},
                                           Opening{TestFont::Large, 1}),
                         [](const auto& info) {
                             return info.param.font == TestFont::DesignCell ? "DesignCell"
                                                                            : "Large";
                         });

// A picture of half-transparent red (alpha 128) over a white window: red 128 + 255 × 127 / 255 =
// 255, green and blue 0 + 127. Around the picture, the window's white alone.
TEST_F(Window, AHalfTransparentPictureLetsHalfTheWindowColourThrough) {
    // The form draws from these bytes for as long as it lives.
    const std::string png = ReadFile(fs::path(KORVO_FIXTURES) / "half_red.png");
    platform::Form form;
    form.SuspendLayout();
    form.SetBackColor(platform::Color::White);
    form.SetBackgroundImage({png});
    form.SetBackgroundImageLayout(platform::ImageLayout::Zoom);
    form.SetClientSize({546, 176});
    form.ResumeLayout(false);
    form.PerformLayout();
    Show(form);
    const Pixels pixels = Grab(form);
    ASSERT_EQ(pixels.width, 546);
    ASSERT_EQ(pixels.height, 176);
    // 176 x 176 at x = 185.
    for (const auto& [x, y] : {std::pair{185, 0}, std::pair{273, 88}, std::pair{360, 175}})
        EXPECT_EQ(pixels.At(x, y), 0xFF7F7Fu) << x << "," << y;
    for (const auto& [x, y] : {std::pair{184, 88}, std::pair{361, 88}, std::pair{5, 5}})
        EXPECT_EQ(pixels.At(x, y), 0xFFFFFFu) << x << "," << y;
}

} // namespace
} // namespace Korvo_settings
