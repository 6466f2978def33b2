#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <cstdint>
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
// 255, green and blue 0 + 127. Around the picture, the window's white alone. Once the window is
// black, what shows through is black: red 128 alone.
TEST_F(Window, AHalfTransparentPictureLetsHalfTheWindowColourThrough) {
    struct Case {
        platform::Color window;
        std::uint32_t through, around;
    };
    // The second is set while the window is on screen.
    const Case cases[] = {{platform::Color::White, 0xFF7F7Fu, 0xFFFFFFu},
                          {platform::Color::Black, 0x800000u, 0x000000u}};
    // The form draws from these bytes for as long as it lives.
    const std::string png = ReadFile(fs::path(KORVO_FIXTURES) / "half_red.png");
    platform::Form form;
    form.SuspendLayout();
    form.SetBackColor(cases[0].window);
    form.SetBackgroundImage({png});
    form.SetBackgroundImageLayout(platform::ImageLayout::Zoom);
    form.SetClientSize({546, 176});
    form.ResumeLayout(false);
    form.PerformLayout();
    Show(form);
    for (const Case& c : cases) {
        form.SetBackColor(c.window);
        const Pixels pixels = Grab(form);
        ASSERT_EQ(pixels.width, 546);
        ASSERT_EQ(pixels.height, 176);
        // 176 x 176 at x = 185.
        for (const auto& [x, y] : {std::pair{185, 0}, std::pair{273, 88}, std::pair{360, 175}})
            EXPECT_EQ(pixels.At(x, y), c.through) << x << "," << y << " over " << c.around;
        for (const auto& [x, y] : {std::pair{184, 88}, std::pair{361, 88}, std::pair{5, 5}})
            EXPECT_EQ(pixels.At(x, y), c.around) << x << "," << y;
    }
}

} // namespace
} // namespace Korvo_settings
