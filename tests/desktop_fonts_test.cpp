// The window at fonts other than the design's: the desktop's own and fonts a player may have,
// wider or narrower. Whatever the font, no text lies under another control or outside the window,
// and none is cut.

#include "platform/forms.h"
#include "tests/support/desktop_fonts.h"
#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

namespace Korvo_settings {
namespace {

using namespace platform;
using namespace test_support;

// Each caption's whole text and the list it names.
struct Caption {
    const char* label;
    const char* text;
    const char* list;
};

const Caption captions[] = {
    {"label1", "Тени", "shadow_enable"}, {"label2", "Трава", "grass"},
    {"label3", "Текстуры", "texture"},   {"label4", "Вода", "water"},
    {"label5", "Вер.синхр.", "vsync"},   {"label6", "DirectX версия", "directx"},
};

const std::string footer_start = "Для Korvo ";
const std::string footer_end = " korvo_settings v.1.0";

bool Overlap(const Rectangle& a, const Rectangle& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height &&
           b.Y < a.Y + a.Height;
}

bool Inside(const Rectangle& r, Size client) {
    return r.X >= 0 && r.Y >= 0 && r.X + r.Width <= client.Width && r.Y + r.Height <= client.Height;
}

std::string Describe(const Rectangle& r) {
    return "(" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ", " + std::to_string(r.Width) +
           " x " + std::to_string(r.Height) + ")";
}

// The room a list has for its text: its box less the arrow, as wide as the box is high.
Rectangle ListRoom(const Rectangle& bounds) {
    return {bounds.X, bounds.Y, bounds.Width - bounds.Height, bounds.Height};
}

// Where a control's text lies: a label's is the label, which sizes itself to its text; a button's
// is its text, centred; a list's is its room.
Rectangle TextArea(const Control& control) {
    const Rectangle bounds = Bounds(control);
    if (dynamic_cast<const Button*>(&control)) {
        const Size text = TextExtent(control, control.GetText());
        return {bounds.X + (bounds.Width - text.Width) / 2,
                bounds.Y + (bounds.Height - text.Height) / 2, text.Width, text.Height};
    }
    if (dynamic_cast<const ComboBox*>(&control))
        return ListRoom(bounds);
    return bounds;
}

// The room a control's text must fit into, where the control does not size itself to it: a
// button's face and a list's room. A label is as large as its text by the very measure used
// here, so it has none to check; whether something lies over it is what can go wrong.
std::optional<Rectangle> FixedRoom(const Control& control) {
    if (dynamic_cast<const Button*>(&control))
        return Bounds(control);
    if (dynamic_cast<const ComboBox*>(&control))
        return ListRoom(Bounds(control));
    return std::nullopt;
}

// Every text the control may show on one line: a list's options and its text.
std::vector<std::string> Texts(const Control& control) {
    std::vector<std::string> texts{control.GetText()};
    if (const auto* box = dynamic_cast<const ComboBox*>(&control)) {
        const std::vector<std::string> items = box->GetItems();
        texts.insert(texts.end(), items.begin(), items.end());
    }
    return texts;
}

class DesktopFont : public Window, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        Window::SetUp();
        PinDesktopFont(GetParam());
    }
};

// No text lies under another control or outside the window, and a button's or a list's fits its
// room.
void ExpectNothingCovered(const mainform& form) {
    const Size client = ClientSize(form);
    for (const Control* control : form.GetControls()) {
        const Rectangle area = TextArea(*control);
        EXPECT_TRUE(Inside(area, client)) << control->GetName() << " " << Describe(area);
        for (const Control* other : form.GetControls()) {
            if (other != control) {
                EXPECT_FALSE(Overlap(area, Bounds(*other)))
                    << control->GetName() << " " << Describe(area) << " under " << other->GetName()
                    << " " << Describe(Bounds(*other));
            }
        }
        const std::optional<Rectangle> room = FixedRoom(*control);
        if (!room)
            continue;
        for (const std::string& text : Texts(*control)) {
            const Size extent = TextExtent(*control, text);
            EXPECT_LE(extent.Width, room->Width) << control->GetName() << ": " << text;
            EXPECT_LE(extent.Height, room->Height) << control->GetName() << ": " << text;
        }
    }
}

// Only the footer's run of blanks may give way; every word stays.
void ExpectEveryWord(const mainform& form) {
    for (const Caption& caption : captions)
        EXPECT_EQ(Find(form, caption.label).GetText(), caption.text);
    const std::string text = Find(form, "label9").GetText();
    ASSERT_GE(text.size(), footer_start.size() + footer_end.size()) << text;
    EXPECT_EQ(text.substr(0, footer_start.size()), footer_start);
    EXPECT_EQ(text.substr(text.size() - footer_end.size()), footer_end);
    EXPECT_EQ(text.find_first_not_of(' ', footer_start.size()), text.size() - footer_end.size() + 1)
        << "not only blanks between the footer's two parts: " << text;
}

bool Dark(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && (rgb & 0xFF) < 0x80;
}

// The first and the last column of `bounds` in which `pixels` show black ink, counted from its
// left edge; -1 when there is none.
struct InkSpan {
    int first = -1;
    int last = -1;
};

InkSpan Ink(const Pixels& pixels, const Rectangle& bounds) {
    InkSpan span;
    for (int x = std::max(bounds.X, 0); x < std::min(bounds.X + bounds.Width, pixels.width); ++x)
        for (int y = std::max(bounds.Y, 0); y < std::min(bounds.Y + bounds.Height, pixels.height);
             ++y)
            if (Dark(pixels.At(x, y))) {
                if (span.first < 0)
                    span.first = x - bounds.X;
                span.last = x - bounds.X;
                break;
            }
    return span;
}

// The ink of each text in a label of its own, one below the other in a window of their own, at
// the same font.
std::vector<InkSpan> InkAlone(const std::vector<std::string>& texts) {
    Form form;
    std::vector<std::unique_ptr<Label>> labels;
    for (const std::string& text : texts) {
        labels.push_back(std::make_unique<Label>());
        labels.back()->SetAutoSize(true);
        labels.back()->SetText(text);
        labels.back()->SetLocation({0, 50 * static_cast<int>(labels.size() - 1)});
        form.AddControl(*labels.back());
    }
    form.SetClientSize({1200, 50 * static_cast<int>(texts.size())});
    Show(form);
    const Pixels pixels = Grab(form);
    std::vector<InkSpan> spans;
    for (const auto& label : labels)
        spans.push_back(Ink(pixels, Bounds(*label)));
    return spans;
}

// On screen each label's ink runs from where it runs to where it ends when the label is alone:
// a control over its end, or over its start, would take some away. The picture behind is pale.
void ExpectLabelsDrawnWhole(const mainform& form, const Pixels& pixels) {
    std::vector<const Control*> labels{&Find(form, "label9")};
    for (const Caption& caption : captions)
        labels.push_back(&Find(form, caption.label));
    std::vector<std::string> texts;
    for (const Control* label : labels)
        texts.push_back(label->GetText());
    const std::vector<InkSpan> alone = InkAlone(texts);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const InkSpan seen = Ink(pixels, Bounds(*labels[i]));
        ASSERT_GE(alone[i].first, 0) << labels[i]->GetName();
        EXPECT_NEAR(seen.first, alone[i].first, 1) << labels[i]->GetName();
        EXPECT_NEAR(seen.last, alone[i].last, 1) << labels[i]->GetName();
    }
}

// label2 and label4 are white with black text, label6 is filled with the window's colour: at any
// font each shows its ink on its own background, in greys only, and never the bluish picture.
void ExpectCaptionsHideThePicture(const mainform& form, const Pixels& pixels) {
    for (const char* caption : {"label2", "label4", "label6"}) {
        const Rectangle bounds = Bounds(Find(form, caption));
        ASSERT_GT(bounds.Width, 0) << caption;
        int ink = 0;
        for (int y = bounds.Y; y < bounds.Y + bounds.Height; ++y)
            for (int x = bounds.X; x < bounds.X + bounds.Width; ++x) {
                const std::uint32_t pixel = pixels.At(x, y);
                const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
                EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 8)
                    << caption << " " << x << "," << y << ": " << std::hex << pixel;
                ink += Dark(pixel);
            }
        EXPECT_GT(ink, 10) << caption;
    }
}

TEST_P(DesktopFont, NoTextIsCoveredOrCut) {
    mainform form;
    Show(form);
    ExpectNothingCovered(form);
    ExpectEveryWord(form);
}

TEST_P(DesktopFont, LabelsAreDrawnWholeInTheirColours) {
    mainform form;
    Show(form);
    const Pixels pixels = Grab(form);
    ExpectLabelsDrawnWhole(form, pixels);
    ExpectCaptionsHideThePicture(form, pixels);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Window, DesktopFont, ::testing::ValuesIn(DesktopFonts()), TestName);

} // namespace
} // namespace Korvo_settings
