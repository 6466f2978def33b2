#include "platform/layout.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct ZoomCase {
    Size image, client;
    Rectangle expected;
};

class Zoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(Zoom, FitsCentredWithTheAspectKept) {
    EXPECT_EQ(ZoomRectangle(GetParam().image, GetParam().client), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Zoom,
                         ::testing::Values(ZoomCase{{600, 600},
                                                    {546, 176},
                                                    {185, 0, 176,
                                                     176}}, // the design size
                                                            // Scaled windows: truncating 600 * (h /
                                                            // 600) loses a pixel at these heights.
                                           ZoomCase{{600, 600}, {671, 110}, {280, 0, 110, 110}},
                                           ZoomCase{{600, 600}, {700, 171}, {264, 0, 171, 171}},
                                           ZoomCase{{600, 600}, {900, 220}, {340, 0, 220, 220}},
                                           ZoomCase{{600, 300}, {100, 176}, {0, 63, 100, 50}},
                                           ZoomCase{{0, 0}, {546, 176}, {0, 0, 0, 0}}));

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

} // namespace
} // namespace platform
