#include "platform/contrast.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct RatioCase {
    Rgb first, second;
    double expected; // by the published formula, worked out by hand to two places
};

class Contrast : public ::testing::TestWithParam<RatioCase> {};

TEST_P(Contrast, IsTheRatioOfTheLighterToTheDarkerLuminance) {
    EXPECT_NEAR(ContrastRatio(GetParam().first, GetParam().second), GetParam().expected, 0.01);
    EXPECT_NEAR(ContrastRatio(GetParam().second, GetParam().first), GetParam().expected, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Colours, Contrast,
                         ::testing::Values(RatioCase{{0, 0, 0}, {255, 255, 255}, 21.0},
                                           RatioCase{{118, 118, 118}, {255, 255, 255}, 4.54},
                                           // qt6ct's darker scheme: white text on its light colour.
                                           RatioCase{{255, 255, 255}, {0x97, 0x97, 0x97}, 2.92},
                                           // Pure green is far lighter than pure red or blue.
                                           RatioCase{{0, 255, 0}, {0, 0, 0}, 15.3},
                                           RatioCase{{0, 0, 255}, {0, 0, 0}, 2.44},
                                           RatioCase{{40, 40, 40}, {40, 40, 40}, 1.0}));

struct TextCase {
    const char* palette;
    Rgb preferred, back, expected;
};

class Readable : public ::testing::TestWithParam<TextCase> {};

TEST_P(Readable, KeepsTheDesktopsColourWhereReadableElseBlackOrWhite) {
    EXPECT_EQ(ReadableText(GetParam().preferred, GetParam().back), GetParam().expected)
        << GetParam().palette;
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, Readable,
    ::testing::Values(
        TextCase{"light", {0, 0, 0}, {255, 255, 255}, {0, 0, 0}},
        // A dark blue text on white is readable and stays the desktop's.
        TextCase{"light, coloured", {0, 0, 128}, {255, 255, 255}, {0, 0, 128}},
        TextCase{"qt6ct darker", {255, 255, 255}, {0x97, 0x97, 0x97}, {0, 0, 0}},
        // A dark palette whose light colour is dark as well keeps its light text.
        TextCase{"dark", {0xee, 0xee, 0xee}, {0x40, 0x40, 0x40}, {0xee, 0xee, 0xee}},
        // Grey on grey, the text too close in lightness: white stands out more on this one.
        TextCase{"dark, grey text", {0x80, 0x80, 0x80}, {0x50, 0x50, 0x50}, {255, 255, 255}},
        // Just above the threshold (4.54) the desktop's colour is kept.
        TextCase{"threshold", {118, 118, 118}, {255, 255, 255}, {118, 118, 118}}));

} // namespace
} // namespace platform
