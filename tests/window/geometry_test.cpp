// Where everything lies: the design's places at its own font cell and scaled to larger ones, no
// text cut in the window or in its dialogs, and a suspended layout that moves nothing.

#include "tests/support/accepted_texts.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace test_support {
void PrintTo(TestFont font, std::ostream* os) {
    *os << (font == TestFont::DesignCell ? "DesignCell" : "Large");
}
} // namespace test_support

namespace Korvo_settings {
namespace {

using namespace platform;
using namespace test_support;

// Where each control sits at the design cell of 6 x 13.
struct Placement {
    const char* name;
    Rectangle bounds;
    bool label; // sized by its text
};

const Placement design[] = {
    {"label1", {8, 13, 32, 13}, true},       {"shadow_enable", {71, 13, 156, 21}, false},
    {"label2", {328, 13, 38, 13}, true},     {"grass", {372, 13, 163, 21}, false},
    {"label3", {8, 57, 56, 13}, true},       {"texture", {71, 57, 156, 21}, false},
    {"label4", {328, 57, 32, 13}, true},     {"water", {372, 57, 163, 21}, false},
    {"button1", {407, 119, 128, 23}, false}, {"label9", {8, 151, 386, 13}, true},
    {"vsync", {71, 95, 156, 21}, false},     {"label5", {8, 95, 61, 13}, true},
    {"directx", {372, 92, 163, 21}, false},  {"label6", {285, 95, 81, 13}, true},
    {"about", {407, 146, 128, 23}, false},
};

// Where the controls land at each font cell the tests lay windows out with, worked out by hand
// from `design`: each edge multiplied by the cell's ratio to 6 x 13 and rounded to the nearest
// pixel, so that controls touching at the design size still touch. Labels size themselves to
// their text: of theirs only the place counts. Rows in the order of `design`.
struct ScaledLayout {
    double cell_width;
    double cell_height;
    Size client;
    Rectangle bounds[std::size(design)];
};

// clang-format off
const ScaledLayout layouts[] = {
    // The design cell: nothing moves.
    {6, 13, {546, 176}, {}},
    // DejaVu Sans at 20 pixels (Qt): a 12 x 24 cell.
    {12, 24, {1092, 325},
     {{16, 24, 64, 24},     {142, 24, 312, 39},   // label1, shadow_enable
      {656, 24, 76, 24},    {744, 24, 326, 39},   // label2, grass
      {16, 105, 112, 24},   {142, 105, 312, 39},  // label3, texture
      {656, 105, 64, 24},   {744, 105, 326, 39},  // label4, water
      {814, 220, 256, 42},  {16, 279, 772, 24},   // button1, label9
      {142, 175, 312, 39},  {16, 175, 122, 24},   // vsync, label5
      {744, 170, 326, 39},  {570, 175, 162, 24},  // directx, label6
      {814, 270, 256, 42}}},                      // about
    // Tahoma at 20 pixels (Win32): an 11 x 24 cell. label6's x, 285 * 11/6 = 522.5, is a half
    // and goes up.
    {11, 24, {1001, 325},
     {{15, 24, 58, 24},     {130, 24, 286, 39},   // label1, shadow_enable
      {601, 24, 70, 24},    {682, 24, 299, 39},   // label2, grass
      {15, 105, 102, 24},   {130, 105, 286, 39},  // label3, texture
      {601, 105, 59, 24},   {682, 105, 299, 39},  // label4, water
      {746, 220, 235, 42},  {15, 279, 707, 24},   // button1, label9
      {130, 175, 286, 39},  {15, 175, 112, 24},   // vsync, label5
      {682, 170, 299, 39},  {523, 175, 148, 24},  // directx, label6
      {746, 270, 235, 42}}},                      // about
};
// clang-format on

class Geometry : public Window, public ::testing::WithParamInterface<TestFont> {};

TEST_P(Geometry, EverythingScalesWithTheFontCell) {
    PinDefaultFont(GetParam());
    mainform form;
    Show(form);
    const SizeF k = form.ScaleFactor();
    if (GetParam() == TestFont::DesignCell) {
        EXPECT_EQ(k.Width, 1.0);
        EXPECT_EQ(k.Height, 1.0);
        EXPECT_EQ(ClientSize(form), (Size{546, 176}));
    } else {
        EXPECT_GT(k.Width, 1.2);
        EXPECT_GT(k.Height, 1.2);
    }
    const ScaledLayout* layout = nullptr;
    for (const ScaledLayout& candidate : layouts)
        if (std::abs(candidate.cell_width - 6 * k.Width) < 1e-9 &&
            std::abs(candidate.cell_height - 13 * k.Height) < 1e-9)
            layout = &candidate;
    ASSERT_NE(layout, nullptr) << "no layout is worked out for the font cell " << 6 * k.Width
                               << " x " << 13 * k.Height;
    const bool design_cell = layout == &layouts[0];
    EXPECT_EQ(ClientSize(form), layout->client);
    EXPECT_EQ(form.GetClientSize(), (Size{546, 176}));

    for (std::size_t i = 0; i < std::size(design); ++i) {
        const Placement& placement = design[i];
        const Control& control = Find(form, placement.name);
        const Rectangle expected = design_cell ? placement.bounds : layout->bounds[i];
        const Rectangle actual = Bounds(control);
        if (placement.label) {
            const Size text = TextExtent(control, control.GetText());
            EXPECT_EQ(actual, (Rectangle{expected.X, expected.Y, text.Width, text.Height}))
                << placement.name;
        } else {
            EXPECT_EQ(actual, expected) << placement.name;
        }
    }
}

// With an ordinary proportional font nothing is cut: each caption ends before its selector and
// inside the window, every option fits beside the arrow, each button's text fits its button.
// (The footer is left out: its blanks run it under the buttons on purpose.)
TEST_F(Window, ALargerFontCutsNoText) {
    PinDefaultFont(TestFont::Large);
    mainform form;
    Show(form);
    const Size client = ClientSize(form);
    const std::pair<const char*, const char*> captions[] = {
        {"label1", "shadow_enable"}, {"label2", "grass"}, {"label3", "texture"},
        {"label4", "water"},         {"label5", "vsync"}, {"label6", "directx"}};
    for (const auto& [caption, selector] : captions) {
        const Rectangle label = Bounds(Find(form, caption));
        const Rectangle box = Bounds(Find(form, selector));
        EXPECT_LE(label.X + label.Width, box.X) << caption;
        EXPECT_LE(label.Y + label.Height, client.Height) << caption;
    }
    for (const DesignedSelector& selector : designed_selectors) {
        const auto& box = Find<ComboBox>(form, selector.name);
        const Rectangle bounds = Bounds(box);
        for (const std::string& item : OptionTexts(selector)) {
            const Size text = TextExtent(box, item);
            EXPECT_LE(text.Width + bounds.Height, bounds.Width) << item;
            EXPECT_LE(text.Height, bounds.Height) << item;
        }
    }
    for (const char* name : {"button1", "about"}) {
        const Control& button = Find(form, name);
        const Size text = TextExtent(button, button.GetText());
        const Rectangle bounds = Bounds(button);
        EXPECT_LT(text.Width, bounds.Width) << name;
        EXPECT_LE(text.Height, bounds.Height) << name;
        EXPECT_LE(bounds.X + bounds.Width, client.Width) << name;
        EXPECT_LE(bounds.Y + bounds.Height, client.Height) << name;
    }
}

// Neither dialog cuts a button's text: the error dialog, whose buttons are named by the program,
// and the About message.
TEST_P(Geometry, DialogButtonsHoldTheirWholeTexts) {
    PinDefaultFont(GetParam());
    mainform form;
    Show(form);
    MakeReadOnlySettings();
    std::vector<Dialog> seen;
    const auto answer = [&](const char* button) {
        AnswerNextDialog([&seen, button](const Dialog& dialog) {
            seen.push_back(dialog);
            return std::string(button);
        });
    };
    answer("Продолжить");
    Click(Find(form, "button1"));
    answer("OK");
    Click(Find(form, "about"));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"Продолжить", "Выход"}));
    EXPECT_EQ(seen[1].buttons, (std::vector<std::string>{"OK"}));
    for (const Dialog& dialog : seen) {
        ASSERT_EQ(dialog.button_rooms.size(), dialog.buttons.size());
        ASSERT_EQ(dialog.button_text_extents.size(), dialog.buttons.size());
        for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
            EXPECT_LT(dialog.button_text_extents[i].Width, dialog.button_rooms[i].Width)
                << dialog.buttons[i];
            EXPECT_LE(dialog.button_text_extents[i].Height, dialog.button_rooms[i].Height)
                << dialog.buttons[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Window, Geometry, ::testing::Values(TestFont::DesignCell, TestFont::Large),
                         [](const auto& info) {
                             return info.param == TestFont::DesignCell ? "DesignCell" : "Large";
                         });

// While the layout is suspended nothing moves; resuming lays out what changed meanwhile.
TEST_F(Window, ASuspendedLayoutMovesNothingUntilResumed) {
    Form form;
    Label label;
    label.SetLocation({10, 10});
    label.SetSize({40, 20});
    form.SetClientSize({240, 120});
    form.AddControl(label);
    Show(form);
    ASSERT_EQ(Bounds(label), (Rectangle{10, 10, 40, 20}));
    form.SuspendLayout();
    label.SetLocation({100, 50});
    form.SetClientSize({300, 150});
    ProcessEvents();
    EXPECT_EQ(Bounds(label), (Rectangle{10, 10, 40, 20}));
    EXPECT_EQ(ClientSize(form), (Size{240, 120}));
    form.ResumeLayout(true);
    ProcessEvents();
    EXPECT_EQ(Bounds(label), (Rectangle{100, 50, 40, 20}));
    EXPECT_EQ(ClientSize(form), (Size{300, 150}));
}

} // namespace
} // namespace Korvo_settings
