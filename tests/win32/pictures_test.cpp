// The Windows pictures' pixels: the shrink on small pictures worked out by hand, and the pixels the
// build prepared against the same pictures decoded and scaled at run time.
#include "platform/error.h"
#include "platform/forms.h"
#include "platform/win32/pictures.h"
#include "platform/win32/ready_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace Korvo_settings {
namespace {

using platform::Alpha;
using platform::Rgba;
using platform::Size;

// A picture of `width` × `height` pixels given as red, green, blue, alpha bytes.
Rgba Picture(int width, int height, const std::vector<unsigned char>& rgba) {
    Rgba picture;
    picture.width = width;
    picture.height = height;
    picture.bytes.reset(static_cast<unsigned char*>(std::malloc(rgba.size())));
    if (!picture.bytes)
        throw std::bad_alloc();
    std::memcpy(picture.data(), rgba.data(), rgba.size());
    return picture;
}

// Each expected pixel is 0xAARRGGBB, worked out by hand: a new pixel is the average of the source
// pixels it covers, weighed by the share of it each covers and by their alpha.
struct Shrink {
    const char* name;
    Size from;
    std::vector<unsigned char> rgba;
    Size to;
    std::vector<std::uint32_t> premultiplied;
    std::vector<std::uint32_t> straight;
};

// clang-format off
const Shrink shrinks[] = {
    // The middle pixel straddles both new ones: half of it to each, (0 + 0.5 × 255) / 1.5 = 85.
    {"BlackWhiteBlackToTwo", {3, 1},
     {0, 0, 0, 255,  255, 255, 255, 255,  0, 0, 0, 255}, {2, 1},
     {0xFF555555, 0xFF555555},
     {0xFF555555, 0xFF555555}},
    // A transparent white pixel between red and blue lends them none of its colour; its half
    // share lowers their alpha to 255 / 1.5 = 170.
    {"TransparentMiddleGivesNoColour", {3, 1},
     {255, 0, 0, 255,  255, 255, 255, 0,  0, 0, 255, 255}, {2, 1},
     {0xAAAA0000, 0xAA0000AA},
     {0xAAFF0000, 0xAA0000FF}},
    // A half-transparent red edge beside a transparent white pixel: alpha (0 + 128) / 2 = 64,
    // and the colour is the edge's own, red.
    {"HalfTransparentEdge", {2, 1},
     {255, 255, 255, 0,  255, 0, 0, 128}, {1, 1},
     {0x40400000},
     {0x40FF0000}},
    // Rows weigh as columns do: a white centre gives each new pixel a quarter of itself over
    // 2.25 pixels, 255 × 0.25 / 2.25 = 28.3.
    {"WhiteCentreOfThreeByThreeToTwoByTwo", {3, 3},
     {0, 0, 0, 255,  0, 0, 0, 255,        0, 0, 0, 255,
      0, 0, 0, 255,  255, 255, 255, 255,  0, 0, 0, 255,
      0, 0, 0, 255,  0, 0, 0, 255,        0, 0, 0, 255}, {2, 2},
     {0xFF1C1C1C, 0xFF1C1C1C, 0xFF1C1C1C, 0xFF1C1C1C},
     {0xFF1C1C1C, 0xFF1C1C1C, 0xFF1C1C1C, 0xFF1C1C1C}},
    // Five to two: 2.5 source pixels each, the third split. Red (10 + 200 + 0) / 2.5 = 84, green
    // (20 + 100) / 2.5 = 48, blue (30 + 50) / 2.5 = 32; then (0 + 90 + 255) / 2.5 = 138.
    {"FiveToTwo", {5, 1},
     {10, 20, 30, 255,  200, 100, 50, 255,  0, 0, 0, 255,  90, 90, 90, 255,  255, 255, 255, 255},
     {2, 1},
     {0xFF543020, 0xFF8A8A8A},
     {0xFF543020, 0xFF8A8A8A}},
    // Not scaled: only premultiplied, 128 × 128 / 255 = 64.3, and reordered for the screen.
    {"SameSizeIsOnlyReordered", {1, 1},
     {255, 128, 0, 128}, {1, 1},
     {0x80804000},
     {0x80FF8000}},
};
// clang-format on

void PrintTo(const Shrink& shrink, std::ostream* out) {
    *out << shrink.name;
}

class Shrinking : public ::testing::TestWithParam<Shrink> {};

TEST_P(Shrinking, AveragesTheCoveredAreaWeighedByAlpha) {
    const Shrink& shrink = GetParam();
    for (const Alpha alpha : {Alpha::Premultiplied, Alpha::Straight}) {
        Rgba picture = Picture(shrink.from.Width, shrink.from.Height, shrink.rgba);
        if (alpha == Alpha::Premultiplied)
            platform::Premultiply(picture);
        const platform::Pixels scaled = platform::Scale(picture, shrink.to);
        EXPECT_EQ(scaled.size, shrink.to);
        const auto& expected =
            alpha == Alpha::Premultiplied ? shrink.premultiplied : shrink.straight;
        ASSERT_EQ(scaled.data.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(scaled.data[i], expected[i])
                << (alpha == Alpha::Premultiplied ? "premultiplied" : "straight") << ", pixel " << i
                << ": " << std::hex << scaled.data[i] << " for " << expected[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Shrinking, ::testing::ValuesIn(shrinks),
                         [](const auto& info) { return std::string(info.param.name); });

// The build's pixels of the window's pictures, at the sizes Windows draws them at the design
// cell, against the same PNG decoded and scaled by the program as it runs.
struct Prepared {
    const char* resource;
    const char* png;
    Size size;
    Alpha alpha;
};

const Prepared prepared[] = {
    {"mainform/$this.BackgroundImage", "$this.BackgroundImage", {176, 176}, Alpha::Premultiplied},
    {"mainform/$this.Icon", "$this.Icon", {32, 32}, Alpha::Straight},
    {"mainform/$this.Icon", "$this.Icon", {16, 16}, Alpha::Straight},
};

void PrintTo(const Prepared& picture, std::ostream* out) {
    *out << picture.resource << " at " << picture.size.Width << "x" << picture.size.Height;
}

class PreparedPixels : public ::testing::TestWithParam<Prepared> {};

TEST_P(PreparedPixels, AreThoseTheProgramMakesWithinOnePerChannel) {
    const Prepared& picture = GetParam();
    const platform::ReadyPixels ready = platform::FindReadyPixels(picture.resource, picture.size);
    ASSERT_NE(ready.bgra, nullptr) << "the build prepared no pixels at this size";
    const Rgba decoded = platform::DecodePng(
        platform::ResourceManager("mainform").GetImage(picture.png).png, picture.alpha);
    const platform::Pixels scaled = platform::Scale(decoded, picture.size);
    ASSERT_EQ(scaled.data.size(),
              static_cast<std::size_t>(picture.size.Width) * picture.size.Height);
    int differing = 0;
    for (std::size_t i = 0; i < scaled.data.size(); ++i)
        for (int c = 0; c < 4; ++c) {
            const int made = static_cast<int>((scaled.data[i] >> (8 * c)) & 0xff);
            const int built = ready.bgra[i * 4 + static_cast<std::size_t>(c)];
            if (std::abs(made - built) > 1 && differing++ < 5)
                ADD_FAILURE() << "pixel " << i << ", byte " << c << ": " << built << " prepared, "
                              << made << " at run time";
        }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PreparedPixels, ::testing::ValuesIn(prepared),
                         [](const auto& info) {
                             return std::string(info.param.png + 6) + "_" +
                                    std::to_string(info.param.size.Width);
                         });

// A broken PNG given at run time names the step that failed: its header, read first, or its
// pixels, decoded when it is drawn.
TEST(BrokenPictures, NameTheStepThatFailed) {
    std::string damaged(platform::ResourceManager("mainform").GetImage("$this.Icon").png);
    const std::size_t data = damaged.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    damaged[data + 4] = '\xff';
    damaged[data + 5] = '\xff';
    const struct {
        std::string png;
        const char* error;
    } cases[] = {
        {"not a picture", "Не удалось прочитать рисунок окна: это не рисунок PNG."},
        {damaged, "Не удалось прочитать рисунок окна: рисунок PNG повреждён."},
    };
    for (const auto& c : cases) {
        try {
            platform::PngSize(c.png);
            platform::DecodePng(c.png, Alpha::Straight);
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const platform::Error& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

} // namespace
} // namespace Korvo_settings
