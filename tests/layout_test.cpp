#include "platform/layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace platform {
namespace {

// A case's description as the name of its test: each word capitalised, letters and digits only.
std::string NameOf(const char* what) {
    std::string name;
    bool word_start = true;
    for (const char* c = what; *c; ++c) {
        const auto letter = static_cast<unsigned char>(*c);
        if (std::isalnum(letter)) {
            name += word_start ? static_cast<char>(std::toupper(letter)) : *c;
            word_start = false;
        } else if (*c != '\'') { // "window's" is one word
            word_start = true;
        }
    }
    return name;
}

const auto by_what = [](const auto& info) { return NameOf(info.param.what); };

struct ZoomCase {
    const char* what;
    Size image, client;
    Rectangle expected;
};

void PrintTo(const ZoomCase& c, std::ostream* out) {
    *out << c.what;
}

class Zoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(Zoom, FitsCentredWithTheAspectKept) {
    EXPECT_EQ(ZoomRectangle(GetParam().image, GetParam().client), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sizes, Zoom,
    ::testing::Values(
        ZoomCase{"design size", {600, 600}, {546, 176}, {185, 0, 176, 176}},
        // Scaled windows: truncating 600 * (h / 600) loses a pixel at these heights.
        ZoomCase{"height 110", {600, 600}, {671, 110}, {280, 0, 110, 110}},
        ZoomCase{"height 171", {600, 600}, {700, 171}, {264, 0, 171, 171}},
        ZoomCase{"height 220", {600, 600}, {900, 220}, {340, 0, 220, 220}},
        ZoomCase{"narrow client centres vertically", {600, 300}, {100, 176}, {0, 63, 100, 50}},
        // 2 * 10 / 3 = 6.67: rounded, not truncated.
        ZoomCase{"height rounded not truncated", {3, 2}, {10, 10}, {0, 1, 10, 7}},
        ZoomCase{"empty image", {0, 0}, {546, 176}, {0, 0, 0, 0}}),
    by_what);
// clang-format on

struct ScaleCase {
    const char* what;
    Rectangle design;
    SizeF factor;
    Rectangle expected; // worked out by hand: each edge times the factor, to the nearest pixel
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.what;
}

class Scale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scale, RoundsEachEdgeToTheNearestPixel) {
    EXPECT_EQ(ScaleRectangle(GetParam().design, GetParam().factor), GetParam().expected);
}

// Ratios that do not come out exact: truncating instead of rounding loses a pixel in each.
INSTANTIATE_TEST_SUITE_P(
    Ratios, Scale,
    ::testing::Values(
        // A 7 x 15 cell: 8 * 7/6 = 9.33, 71 * 7/6 = 82.83, 34 * 15/13 = 39.23.
        ScaleCase{"label1 at 7 x 15", {8, 13, 63, 21}, {7.0 / 6, 15.0 / 13}, {9, 15, 74, 24}},
        // 71 * 7/6 = 82.83, 227 * 7/6 = 264.83, 13 * 15/13 = 15, 34 * 15/13 = 39.23.
        ScaleCase{"list at 7 x 15", {71, 13, 156, 21}, {7.0 / 6, 15.0 / 13}, {83, 15, 182, 24}},
        // A cell of 642/52 x 24: 407 * 107/52 = 837.48, 535 * 107/52 = 1100.87,
        // 119 * 24/13 = 219.69, 142 * 24/13 = 262.15.
        ScaleCase{"button at a fractional cell",
                  {407, 119, 128, 23},
                  {642.0 / 52 / 6, 24.0 / 13},
                  {837, 220, 264, 42}},
        // Shrinking: a 5 x 11 cell, 328 * 5/6 = 273.33, 366 * 5/6 = 305, 13 * 11/13 = 11,
        // 26 * 11/13 = 22; 57 * 11/13 = 48.23, 70 * 11/13 = 59.23.
        ScaleCase{
            "label2 shrunk to 5 x 11", {328, 13, 38, 13}, {5.0 / 6, 11.0 / 13}, {273, 11, 32, 11}},
        ScaleCase{
            "label3 shrunk to 5 x 11", {8, 57, 56, 13}, {5.0 / 6, 11.0 / 13}, {7, 48, 46, 11}}),
    by_what);

// Controls that touch at the design size still touch after scaling: both edges are scaled.
TEST(ScaleRectangle, KeepsNeighboursTouching) {
    const SizeF k = CellRatio({7, 15}, {6, 13});
    const Rectangle left = ScaleRectangle({8, 13, 63, 21}, k);
    const Rectangle right = ScaleRectangle({71, 13, 156, 21}, k);
    EXPECT_EQ(left.X + left.Width, right.X);
    EXPECT_EQ(ScaleRectangle({71, 13, 156, 21}, CellRatio({6, 13}, {6, 13})),
              (Rectangle{71, 13, 156, 21}));
    EXPECT_EQ(ScaleRectangle({0, 0, 546, 176}, CellRatio({9, 19.5}, {6, 13})),
              (Rectangle{0, 0, 819, 264}));
}

// The cell is the average letter width rounded to whole pixels, as dialog units measure it:
// 52 letters 312 pixels wide are a 6-pixel cell, and a half pixel rounds up.
TEST(FontCell, RoundsTheAverageWidthToWholePixels) {
    struct Case {
        Size letters;
        double width, height;
    };
    for (const Case& c : {Case{{312, 13}, 6, 13}, Case{{337, 15}, 6, 15}, Case{{338, 15}, 7, 15},
                          Case{{363, 16}, 7, 16}, Case{{364, 16}, 7, 16}, Case{{389, 19}, 7, 19},
                          Case{{390, 19}, 8, 19}, Case{{0, 0}, 0, 0}}) {
        const SizeF cell = FontCell(c.letters);
        EXPECT_EQ(cell.Width, c.width) << c.letters.Width;
        EXPECT_EQ(cell.Height, c.height) << c.letters.Width;
    }
}

// A label laid out among other controls, with every letter 6 pixels wide and 13 high.
struct FitCase {
    const char* what;
    std::string text;
    Point at;
    std::vector<Rectangle> others;
    int client_width;
    FittedLabel expected; // worked out by hand
};

Size Monospaced(const std::string& text) {
    int letters = 0;
    for (unsigned char c : text)
        letters += (c & 0xC0) != 0x80;
    return {6 * letters, 13};
}

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.what;
}

class FitLabels : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitLabels, KeepTheirTextClearOfOtherControls) {
    const FitCase& c = GetParam();
    const FittedLabel fitted = FitLabel(c.text, c.at, c.others, c.client_width, Monospaced);
    EXPECT_EQ(fitted.text, c.expected.text) << c.what;
    EXPECT_EQ(fitted.bounds, c.expected.bounds) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FitLabels, ::testing::Values(
    FitCase{"room enough: nothing changes, touching is no overlap",
            "ab    cd", {8, 0}, {{56, 0, 50, 21}}, 200, {"ab    cd", {8, 0, 48, 13}}},
    // 14 letters need 84 pixels, 62 are left before the list at 70: 4 blanks go.
    FitCase{"the run of blanks shortens just enough",
            "ab          cd", {8, 0}, {{70, 0, 50, 21}}, 200, {"ab      cd", {8, 0, 60, 13}}},
    FitCase{"the longest run gives up blanks first",
            "a  b    c", {0, 0}, {{42, 0, 9, 9}}, 200, {"a  b  c", {0, 0, 42, 13}}},
    FitCase{"Cyrillic letters count as one each",
            "Для   ко", {0, 0}, {{36, 0, 9, 9}}, 200, {"Для ко", {0, 0, 36, 13}}},
    // One blank stays: 30 pixels from 8 would reach 38; the label moves to 0.
    FitCase{"then it moves left",
            "ab   cd", {8, 0}, {{30, 0, 50, 21}}, 200, {"ab cd", {0, 0, 30, 13}}},
    FitCase{"no further than the control to its left",
            "abcdef", {50, 0}, {{0, 0, 40, 21}, {80, 0, 50, 21}}, 200, {"abcdef", {44, 0, 36, 13}}},
    FitCase{"nor into it, even when that leaves it short of room",
            "abcdef", {50, 0}, {{0, 0, 40, 21}, {70, 0, 50, 21}}, 200, {"abcdef", {40, 0, 36, 13}}},
    FitCase{"controls in other rows leave it be",
            "abcdef", {0, 20}, {{10, 0, 50, 20}, {10, 33, 50, 20}}, 200, {"abcdef", {0, 20, 36, 13}}},
    FitCase{"the window's edge counts as a control",
            "ab  cd", {10, 0}, {}, 40, {"ab cd", {10, 0, 30, 13}}}),
    by_what);
// clang-format on

// Long words in a message box's text, every letter 6 pixels wide; most at 60 pixels a line, ten
// letters. Each expected text is worked out by hand.
struct BreakCase {
    const char* what;
    std::string text;
    std::string expected;
    int width = 60;
};

void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.what;
}

class BreakWords : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakWords, AfterSeparatorsOrAnywhere) {
    const auto width = [](const std::string& text) { return Monospaced(text).Width; };
    EXPECT_EQ(BreakLongWords(GetParam().text, GetParam().width, width), GetParam().expected)
        << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BreakWords, ::testing::Values(
    BreakCase{"words that fit stay, blanks and all",
              "папка \"/tmp/a\"  нет", "папка \"/tmp/a\"  нет"},
    BreakCase{"ten letters fit", "0123456789 x", "0123456789 x"},
    BreakCase{"a path breaks after its separators",
              "в \"/home/player/games/korvo\":", "в \"/home/\nplayer/\ngames/\nkorvo\":"},
    BreakCase{"a part wider than the line breaks anywhere, between whole letters",
              "/tmp/Сохранённые_настройки", "/tmp/\nСохранённы\nе_настройк\nи"},
    BreakCase{"Windows paths break after backslashes",
              "C:\\Users\\Игрок\\Документы\\korvo", "C:\\Users\\\nИгрок\\\nДокументы\\\nkorvo"},
    BreakCase{"line feeds and blanks around a long word are kept",
              "a\n\nxxxxxxxxxxxx b", "a\n\nxxxxxxxxxx\nxx b"},
    // Every letter is wider than the line: each stands alone on its line, whole (a Cyrillic
    // letter is two bytes), and no line is empty; a separator too.
    BreakCase{"letters wider than the line stand alone",
              "жук/ab c", "ж\nу\nк\n/\na\nb c", 4},
    BreakCase{"a width of 0 puts every letter alone", "ab\nяд", "a\nb\nя\nд", 0}),
    by_what);
// clang-format on

TEST(MessageLineWidth, IsHalfTheScreenUpTo400Pixels) {
    EXPECT_EQ(MessageLineWidth(640), 320);
    EXPECT_EQ(MessageLineWidth(800), 400);
    EXPECT_EQ(MessageLineWidth(1920), 400);
}

} // namespace
} // namespace platform
