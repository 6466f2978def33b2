#include "platform/contrast.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace platform {
namespace {

struct RatioCase {
    const char* name;
    Rgb first, second;
    double expected; // by the published formula, worked out by hand to two places
};

// Cases are shown by their names, not by their bytes (which hold a pointer that changes each run).
void PrintTo(const RatioCase& ratio, std::ostream* out) {
    *out << ratio.name;
}

class Contrast : public ::testing::TestWithParam<RatioCase> {};

TEST_P(Contrast, IsTheRatioOfTheLighterToTheDarkerLuminance) {
    EXPECT_NEAR(ContrastRatio(GetParam().first, GetParam().second), GetParam().expected, 0.01);
    EXPECT_NEAR(ContrastRatio(GetParam().second, GetParam().first), GetParam().expected, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, Contrast,
    ::testing::Values(RatioCase{"BlackOnWhite", {0, 0, 0}, {255, 255, 255}, 21.0},
                      RatioCase{"GreyJustReadable", {118, 118, 118}, {255, 255, 255}, 4.54},
                      RatioCase{"GreyLargePrintOnly", {128, 128, 128}, {255, 255, 255}, 3.95},
                      // qt6ct's darker scheme: white text on its light colour.
                      RatioCase{"Qt6ctDarker", {255, 255, 255}, {0x97, 0x97, 0x97}, 2.92},
                      // Pure green is far lighter than pure red or blue.
                      RatioCase{"GreenOnBlack", {0, 255, 0}, {0, 0, 0}, 15.3},
                      RatioCase{"BlueOnBlack", {0, 0, 255}, {0, 0, 0}, 2.44},
                      RatioCase{"SameColour", {40, 40, 40}, {40, 40, 40}, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* palette;
    Rgb preferred, back, expected;
};

void PrintTo(const TextCase& text, std::ostream* out) {
    *out << text.palette;
}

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
        // Mid-grey on white, 3.95 : 1, is enough only for large print: the text turns black.
        TextCase{"grey on white", {128, 128, 128}, {255, 255, 255}, {0, 0, 0}},
        // Just above the threshold (4.54) the desktop's colour is kept.
        TextCase{"threshold", {118, 118, 118}, {255, 255, 255}, {118, 118, 118}}),
    [](const auto& info) {
        // "qt6ct darker" becomes "Qt6ctDarker": each word starts upper case, signs dropped.
        std::string name;
        bool word_start = true;
        for (const char c : std::string(info.param.palette)) {
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                word_start = true;
                continue;
            }
            name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            word_start = false;
        }
        return name;
    });

} // namespace
} // namespace platform
