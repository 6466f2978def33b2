#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <ostream>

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

} // namespace
} // namespace Korvo_settings
