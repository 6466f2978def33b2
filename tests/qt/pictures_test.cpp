// The pixels the build prepared on Qt against the same pictures decoded and scaled as the program
// runs.
#include "platform/forms.h"
#include "platform/qt/native.h"
#include "tests/support/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace Korvo_settings {
namespace {

struct Prepared {
    const char* name;
    QSize size;
};

// The background at the design cell and at Qt's default font on Debian's desktops, and the icon
// at its own size.
const Prepared prepared[] = {
    {"$this.BackgroundImage", {176, 176}},
    {"$this.BackgroundImage", {190, 190}},
    {"$this.Icon", {128, 128}},
};

void PrintTo(const Prepared& picture, std::ostream* out) {
    *out << picture.name << " at " << picture.size.width() << "x" << picture.size.height();
}

class PreparedPixels : public ::testing::TestWithParam<Prepared> {
protected:
    static void SetUpTestSuite() { test_support::StartHeadless(); }
};

TEST_P(PreparedPixels, AreThoseTheProgramMakesWithinOnePerChannel) {
    const platform::Image image = platform::ResourceManager("mainform").GetImage(GetParam().name);
    const QSize size = GetParam().size;
    const int before = platform::DecodedPngs();
    platform::Picture ready(image.png, image.resource);
    const QImage built = ready.At(size);
    ASSERT_EQ(platform::DecodedPngs(), before) << "the build prepared no pixels at this size";
    // The same bytes under no resource's name are decoded and scaled.
    platform::Picture decoded(image.png, "");
    const QImage made = decoded.At(size);
    ASSERT_EQ(platform::DecodedPngs(), before + 1);
    ASSERT_EQ(built.size(), size);
    ASSERT_EQ(made.size(), size);
    ASSERT_EQ(built.format(), made.format());
    int differing = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() * 4; ++x) {
            const int a = built.constScanLine(y)[x];
            const int b = made.constScanLine(y)[x];
            if (std::abs(a - b) > 1 && differing++ < 5)
                ADD_FAILURE() << x / 4 << "," << y << ", byte " << x % 4 << ": " << a
                              << " prepared, " << b << " at run time";
        }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PreparedPixels, ::testing::ValuesIn(prepared),
                         [](const auto& info) {
                             return std::string(info.param.name + 6) + "_" +
                                    std::to_string(info.param.size.width());
                         });

} // namespace
} // namespace Korvo_settings
