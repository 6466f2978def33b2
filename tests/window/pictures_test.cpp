// The window's picture: zoomed into the middle with the window's colour around and through it,
// captions drawn over it in their own colours, and broken or missing pictures reported by name.

#include "platform/error.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ios>
#include <string>

namespace Korvo_settings {
namespace {

using namespace platform;
using namespace test_support;

constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xFF0000;

// A window of the main window's size with a known picture: red, with a transparent square hole
// in its middle third, under a filled label and a see-through one.
class PictureForm : public Form {
public:
    explicit PictureForm(const std::string& png) {
        SuspendLayout();
        filled.SetName("filled");
        filled.SetLocation({200, 20});
        filled.SetSize({40, 30});
        see_through.SetName("see_through");
        see_through.SetBackColor(Color::Transparent);
        see_through.SetLocation({300, 20});
        see_through.SetSize({40, 30});
        SetBackColor(Color::ButtonHighlight);
        SetBackgroundImage({png});
        SetBackgroundImageLayout(ImageLayout::Zoom);
        SetClientSize({546, 176});
        AddControl(filled);
        AddControl(see_through);
        SetFormBorderStyle(FormBorderStyle::FixedSingle);
        ResumeLayout(false);
        PerformLayout();
    }
    Label filled;
    Label see_through;
};

TEST_F(Window, ThePictureIsZoomedIntoTheMiddleWithTheWindowColourAroundAndThroughIt) {
    const std::string png = ReadFixture("zoom.png");
    PictureForm form(png);
    Show(form);
    const Pixels pixels = Grab(form);
    ASSERT_EQ(pixels.width, 546);
    ASSERT_EQ(pixels.height, 176);
    // 176 x 176 at x = 185: its first and last columns and rows are red, their neighbours not.
    EXPECT_EQ(pixels.At(5, 5), white);
    for (int y : {0, 88, 175}) {
        EXPECT_EQ(pixels.At(184, y), white) << y;
        EXPECT_EQ(pixels.At(185, y), red) << y;
        EXPECT_EQ(pixels.At(360, y), red) << y;
        EXPECT_EQ(pixels.At(361, y), white) << y;
    }
    // The transparent hole shows the window's colour.
    EXPECT_EQ(pixels.At(273, 88), white);
    // A filled label hides the picture; a see-through one shows it.
    for (int y = 20; y < 50; ++y) {
        EXPECT_EQ(pixels.At(220, y), white) << y;
        EXPECT_EQ(pixels.At(320, y), red) << y;
    }
}

TEST_F(Window, ACaptionOverThePictureHidesIt) {
    PinDefaultFont(TestFont::DesignCell);
    mainform form;
    Show(form);
    const Pixels pixels = Grab(form);
    // Outside the square nothing but the window's colour, where no control lies.
    for (int y : {5, 45, 130, 170}) {
        EXPECT_EQ(pixels.At(184, y), white) << y;
        EXPECT_EQ(pixels.At(361, y), white) << y;
    }
    // Behind "DirectX версия" (drawn in a font without smoothing) only its ink and the window's
    // colour.
    const Rectangle label6 = Bounds(Find(form, "label6"));
    ASSERT_GT(label6.Width, 0);
    for (int y = label6.Y; y < label6.Y + label6.Height; ++y)
        for (int x = label6.X; x < label6.X + label6.Width; ++x) {
            const std::uint32_t pixel = pixels.At(x, y);
            EXPECT_TRUE(pixel == white || pixel == black)
                << x << "," << y << ": " << std::hex << pixel;
        }
}

// label2 and label4 are white with black text wherever the window's colour is; label6 is filled
// with the window's colour, which is white here too. Each shows its ink and its background only.
TEST_F(Window, CaptionsAreDrawnInTheirColours) {
    PinDefaultFont(TestFont::DesignCell);
    mainform form;
    Show(form);
    const Pixels pixels = Grab(form);
    for (const char* caption : {"label2", "label4", "label6"}) {
        const Rectangle bounds = Bounds(Find(form, caption));
        ASSERT_GT(bounds.Width, 0) << caption;
        int ink = 0;
        int background = 0;
        for (int y = bounds.Y; y < bounds.Y + bounds.Height; ++y)
            for (int x = bounds.X; x < bounds.X + bounds.Width; ++x) {
                const std::uint32_t pixel = pixels.At(x, y);
                ink += pixel == black;
                background += pixel == white;
                EXPECT_TRUE(pixel == white || pixel == black)
                    << caption << " " << x << "," << y << ": " << std::hex << pixel;
            }
        EXPECT_GT(ink, 10) << caption;
        EXPECT_GT(background, ink) << caption;
    }
}

TEST_F(Window, BrokenOrMissingPicturesAreErrors) {
    EXPECT_THROW(PictureForm("not a picture"), Error);
    const ResourceManager resources("mainform");
    EXPECT_THROW(resources.GetImage("$this.Missing"), Error);
    for (const char* name : {"$this.BackgroundImage", "$this.Icon"})
        EXPECT_EQ(resources.GetImage(name).png.substr(0, 4), "\x89PNG") << name;
}

// The player reads the same words on both toolkits: the broken picture's step may follow in
// brackets where the toolkit names it.
TEST_F(Window, PictureErrorsNameWhatFailed) {
    const auto message = [](const std::function<void()>& fails) -> std::string {
        try {
            fails();
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([] { ResourceManager("mainform").GetImage("$this.Missing"); }),
              "В программе нет ресурса \"$this.Missing\" окна mainform.");
    const std::string broken = message([] { PictureForm form("not a picture"); });
    EXPECT_EQ(broken.rfind("Не удалось прочитать рисунок окна", 0), 0u) << broken;

    // The real picture with a whole header and a broken compressed stream: the size can be read,
    // the pixels cannot.
    std::string damaged(ResourceManager("mainform").GetImage("$this.BackgroundImage").png);
    const std::size_t data = damaged.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    damaged[data + 4] = '\xff';
    damaged[data + 5] = '\xff';
    const std::string undecodable = message([&] { PictureForm form(damaged); });
    EXPECT_EQ(undecodable.rfind("Не удалось прочитать рисунок окна", 0), 0u) << undecodable;
}

} // namespace
} // namespace Korvo_settings
