#include "platform/error.h"
#include "platform/forms.h"
#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace test_support {

// A test name for a way of answering a dialog.
std::string AnswerName(const Answer& answer) {
    switch (answer.by) {
    case Answer::By::Click:
        return answer.button == "Продолжить" ? "ClickContinue"
               : answer.button == "Выход"    ? "ClickQuit"
                                             : "Click" + answer.button;
    case Answer::By::Escape:
        return "Escape";
    case Answer::By::Enter:
        return "Enter";
    case Answer::By::TabThenSpace:
        return "TabThenSpace";
    case Answer::By::CloseBox:
        return "CloseBox";
    }
    return "Unknown";
}

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << AnswerName(answer);
}

} // namespace test_support

namespace Korvo_settings {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace test_support;

std::string Fixture(const std::string& name) {
    return ReadFile(fs::path(KORVO_FIXTURES) / name);
}

struct Opening {
    const char* selector;
    const char* text;
    std::vector<std::string> items;
    int selected;
};

const Opening openings[] = {
    {"shadow_enable", "...", {"Откл.", "Низкие", "Высокие", "Очень высокие"}, -1},
    {"grass", "...", {"Низкие", "Высокие", "Очень высокие", "Ультра"}, -1},
    {"texture", "...", {"Низкие", "Высокие", "Очень высокие"}, -1},
    {"water", "...", {"Низкие", "Высокие", "Очень высокие"}, -1},
    {"vsync", "Откл.", {"Откл.", "Вкл", "50%"}, 0},
    {"directx", "...", {"10", "10.1", "11"}, -1},
};

TEST_F(Window, OpensWithTheInitialTextsAndTheFocusInWater) {
    mainform form;
    Show(form);
    for (const Opening& opening : openings) {
        const auto& box = Find<ComboBox>(form, opening.selector);
        EXPECT_EQ(box.GetText(), opening.text) << opening.selector;
        EXPECT_EQ(box.GetItems(), opening.items) << opening.selector;
        EXPECT_EQ(box.GetSelectedIndex(), opening.selected) << opening.selector;
    }
    EXPECT_EQ(FocusedControlName(form), "water");
}

// What a screen reader announces: each list by its caption, also once the player has typed
// into it, and each button by its text.
TEST_F(Window, ScreenReadersAnnounceEachListByItsCaptionAndEachButtonByItsText) {
    mainform form;
    Show(form);
    TabTo(form, "water");
    Type("Высокие");
    const std::pair<const char*, const char*> names[] = {
        {"shadow_enable", "Тени"}, {"grass", "Трава"},      {"texture", "Текстуры"},
        {"water", "Вода"},         {"vsync", "Вер.синхр."}, {"directx", "DirectX версия"},
        {"button1", "Сохранить"},  {"about", "О программе"}};
    for (const auto& [control, name] : names)
        EXPECT_EQ(AccessibleName(Find(form, control)), name) << control;
}

// A caption that changes its text renames its control, whether it was made a caption before or
// after the form's windows exist.
TEST_F(Window, ACaptionsNewTextRenamesItsControl) {
    Form form;
    Label before;
    ComboBox box;
    Label after;
    Button button;
    before.SetText("Первая");
    before.SetFor(box);
    form.SetClientSize({300, 100});
    before.SetLocation({8, 8});
    box.SetLocation({80, 8});
    box.SetSize({120, 21});
    after.SetLocation({8, 40});
    button.SetLocation({80, 40});
    button.SetSize({120, 23});
    for (Control* control : std::initializer_list<Control*>{&before, &box, &after, &button})
        form.AddControl(*control);
    Show(form);
    EXPECT_EQ(AccessibleName(box), "Первая");
    before.SetText("Вторая");
    EXPECT_EQ(AccessibleName(box), "Вторая");
    after.SetText("Кнопка");
    after.SetFor(button);
    EXPECT_EQ(AccessibleName(button), "Кнопка");
    form.Dispose();
}

// Either end of a caption's link may go first. A caption whose list is gone names nothing and
// may still change its text; a list whose caption is gone takes a new one.
TEST_F(Window, ACaptionAndItsControlMayEachBeDestroyedFirst) {
    Form form;
    Label caption;
    form.SetClientSize({300, 100});
    caption.SetText("Первая");
    form.AddControl(caption);
    {
        ComboBox box;
        caption.SetFor(box);
        form.AddControl(box);
        Show(form);
        EXPECT_EQ(AccessibleName(box), "Первая");
    }
    EXPECT_EQ(caption.GetFor(), nullptr);
    caption.SetText("Вторая");

    ComboBox box;
    form.AddControl(box);
    {
        Label gone;
        gone.SetText("Ушедшая");
        gone.SetFor(box);
    }
    caption.SetFor(box);
    EXPECT_EQ(caption.GetFor(), &box);
    EXPECT_EQ(AccessibleName(box), "Вторая");
    form.Dispose();
}

// Each control's text and colours, and the window's title, as the window's design gives them. The
// footer's text before its 74 blanks is our own.
struct Look {
    const char* name;
    std::string text;
    Color back;
    Color fore;
};

const Look looks[] = {
    {"label1", "Тени", Color::Default, Color::Default},
    {"label2", "Трава", Color::White, Color::Black},
    {"label3", "Текстуры", Color::Default, Color::Default},
    {"label4", "Вода", Color::White, Color::Black},
    {"label5", "Вер.синхр.", Color::Default, Color::Default},
    {"label6", "DirectX версия", Color::Default, Color::Default},
    {"label9", "Для Korvo" + std::string(74, ' ') + "korvo_settings v.1.0", Color::Transparent,
     Color::Default},
    {"button1", "Сохранить", Color::Default, Color::Default},
    {"about", "О программе", Color::Default, Color::Default},
};

TEST_F(Window, ShowsTheDesignsTextsAndColours) {
    mainform form;
    Show(form);
    EXPECT_EQ(form.GetText(), "korvo_settings");
    EXPECT_EQ(form.GetName(), "mainform");
    EXPECT_EQ(form.GetControls().size(), 15u);
    for (const Look& look : looks) {
        const Control& control = Find(form, look.name);
        EXPECT_EQ(control.GetText(), look.text) << look.name;
        EXPECT_EQ(control.GetBackColor(), look.back) << look.name;
        EXPECT_EQ(control.GetForeColor(), look.fore) << look.name;
    }
}

TEST_F(Window, TabAndShiftTabVisitTheControlsInTabOrderAndWrap) {
    mainform form;
    Show(form);
    const std::vector<std::string> forward = {"water",         "grass",   "texture",
                                              "shadow_enable", "button1", "vsync",
                                              "directx",       "about",   "water"};
    std::vector<std::string> seen = {FocusedControlName(form)};
    for (int i = 0; i < 8; ++i) {
        Press(Key::Tab);
        seen.push_back(FocusedControlName(form));
    }
    EXPECT_EQ(seen, forward);

    seen = {FocusedControlName(form)};
    for (int i = 0; i < 8; ++i) {
        Press(Key::ShiftTab);
        seen.push_back(FocusedControlName(form));
    }
    EXPECT_EQ(seen, std::vector<std::string>(forward.rbegin(), forward.rend()));
}

// What the player does in one selector: arrow keys ('D' down, 'U' up), then typed text.
struct Step {
    const char* selector;
    const char* keys;
    const char* typed;
    const char* shown; // the text the selector shows afterwards
};

enum class SaveBy { Mouse, Space };

struct SaveCase {
    const char* fixture;
    std::vector<Step> steps;
    SaveBy save_by;
};

void PrintTo(const SaveCase& save_case, std::ostream* out) {
    *out << save_case.fixture;
}

class Saving : public Window, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Saving, WritesTheChosenTextsAndStartsTheScript) {
    mainform form;
    Show(form);
    for (const Step& step : GetParam().steps) {
        TabTo(form, step.selector);
        for (const char* key = step.keys; *key; ++key)
            Press(*key == 'D' ? Key::Down : Key::Up);
        if (*step.typed)
            Type(step.typed);
        EXPECT_EQ(Find<ComboBox>(form, step.selector).GetText(), step.shown) << step.selector;
    }
    // Leaving each selector must not change what it shows or what its list holds.
    for (const Step& step : GetParam().steps)
        EXPECT_EQ(Find<ComboBox>(form, step.selector).GetText(), step.shown) << step.selector;
    for (const Opening& opening : openings)
        EXPECT_EQ(Find<ComboBox>(form, opening.selector).GetItems(), opening.items);

    if (GetParam().save_by == SaveBy::Mouse) {
        Click(Find(form, "button1"));
    } else {
        TabTo(form, "button1");
        Press(Key::Space);
    }
    EXPECT_EQ(Saved(), Fixture(GetParam().fixture));
    EXPECT_EQ(OpenerRecord(), Started("command.bat"));
    EXPECT_FALSE(form.IsDisposed());
}

INSTANTIATE_TEST_SUITE_P(
    Window, Saving,
    ::testing::Values(
        SaveCase{"untouched.xml", {}, SaveBy::Mouse},
        // The first Down picks the first option; Down past the end stays on the last one.
        SaveCase{"highest.xml",
                 {{"water", "DDD", "", "Очень высокие"},
                  {"grass", "DDDDD", "", "Ультра"},
                  {"texture", "DDD", "", "Очень высокие"},
                  {"shadow_enable", "DDDD", "", "Очень высокие"},
                  {"vsync", "DD", "", "50%"},
                  {"directx", "DDDUD", "", "11"}},
                 SaveBy::Space},
        // Typed texts stay exactly as typed, even one that differs from an option only in the
        // case of a letter, and none of them joins a list.
        SaveCase{"mixed.xml",
                 {{"water", "", "Ультра", "Ультра"},
                  {"grass", "", "низкие", "низкие"},
                  {"texture", "DD", "", "Высокие"},
                  {"shadow_enable", "DD", "", "Низкие"},
                  {"vsync", "", "...", "..."},
                  {"directx", "DD", "", "10.1"}},
                 SaveBy::Space}),
    [](const auto& info) {
        std::string name = info.param.fixture;
        return name.substr(0, name.find('.'));
    });

TEST_F(Window, EnterSavesNothingAndEscapeClosesNothing) {
    mainform form;
    Show(form);
    // Enter after a typed text must not add it to the list either.
    Type("Своё");
    for (const char* selector : {"water", "vsync", "directx"}) {
        TabTo(form, selector);
        Press(Key::Enter);
        Press(Key::Escape);
        EXPECT_EQ(FocusedControlName(form), selector);
    }
    EXPECT_EQ(Find<ComboBox>(form, "water").GetText(), "Своё");
    for (const Opening& opening : openings)
        EXPECT_EQ(Find<ComboBox>(form, opening.selector).GetItems(), opening.items);
    EXPECT_FALSE(fs::exists("settings.xml"));
    EXPECT_FALSE(form.IsDisposed());
}

// A settings.xml marked read-only is refused (even for root, which the suite runs as).
void MakeReadOnlySettings() {
    std::ofstream("settings.xml") << "old";
    constexpr fs::perms read_only =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions("settings.xml", read_only);
    ASSERT_EQ(fs::status("settings.xml").permissions() & fs::perms::all, read_only);
}

TEST_F(Window, AFailedSaveShowsTheErrorAndContinueKeepsTheWindowUsable) {
    mainform form;
    Show(form);
    MakeReadOnlySettings();
    Dialog seen;
    AnswerNextDialog([&](const Dialog& dialog) {
        seen = dialog;
        return "Продолжить";
    });
    Click(Find(form, "button1"));
    // Before anything else happens: the failed save started nothing.
    ExpectNothingStarted();

    EXPECT_FALSE(seen.title.empty());
    EXPECT_NE(seen.text.find((dir_ / "settings.xml").string()), std::string::npos) << seen.text;
    EXPECT_NE(
        seen.text.find("\"" + (dir_ / "settings.xml").string() + "\": " + AccessDeniedReason()),
        std::string::npos)
        << seen.text;
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Продолжить", "Выход"}));
    EXPECT_EQ(Saved(), "old");
    ASSERT_FALSE(form.IsDisposed());

    // Still usable: keys reach it, and Save works once the file may be written again.
    TabTo(form, "water");
    Type("Высокие");
    fs::permissions("settings.xml", fs::perms::owner_write, fs::perm_options::add);
    TabTo(form, "button1");
    Press(Key::Space);
    std::string expected = Fixture("untouched.xml");
    const std::string water = "<WaterQuality value=\"0\" />";
    expected.replace(expected.find(water), water.size(), "<WaterQuality value=\"1\" />");
    EXPECT_EQ(Saved(), expected);
    // Only the successful save started the script, once.
    EXPECT_EQ(OpenerRecord(), Started("command.bat"));
}

// Every way out of the error dialog but «Выход» goes back to the window, as «Продолжить» does:
// Escape, Enter (its default button is «Продолжить»), the close box and a click.
class ErrorDialogContinues : public Window, public ::testing::WithParamInterface<Answer> {};

TEST_P(ErrorDialogContinues, AndSaveWorksOnceTheCauseIsGone) {
    mainform form;
    Show(form);
    MakeReadOnlySettings();
    bool asked = false;
    AnswerNextDialog([&](const Dialog& dialog) {
        asked = true;
        EXPECT_EQ(dialog.buttons, (std::vector<std::string>{"Продолжить", "Выход"}));
        return GetParam();
    });
    Click(Find(form, "button1"));
    EXPECT_TRUE(asked);
    ASSERT_FALSE(form.IsDisposed());
    EXPECT_EQ(Saved(), "old");

    fs::permissions("settings.xml", fs::perms::owner_write, fs::perm_options::add);
    TabTo(form, "button1");
    Press(Key::Space);
    EXPECT_EQ(Saved(), Fixture("untouched.xml"));
    EXPECT_EQ(OpenerRecord(), Started("command.bat"));
}

INSTANTIATE_TEST_SUITE_P(Window, ErrorDialogContinues,
                         ::testing::Values(Answer(Answer::By::Escape), Answer(Answer::By::Enter),
                                           Answer(Answer::By::CloseBox), Answer("Продолжить")),
                         [](const auto& info) { return AnswerName(info.param); });

// The death test's child runs the fixture again and never reaches its TearDown: it works in a
// folder inside this test's, named through the environment, so nothing outlives the test.
void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// Only «Выход» quits: clicked, or reached with Tab from the default «Продолжить» and pressed with
// Space.
class ErrorDialogQuits : public Window, public ::testing::WithParamInterface<Answer> {};

TEST_P(ErrorDialogQuits, EndingTheProcessWithCodeOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this line too; it keeps the name its parent gave.
    if (const char* given = std::getenv("KORVO_DEATH_TEST_FOLDER"); !given || !*given)
        SetEnvironment("KORVO_DEATH_TEST_FOLDER", (dir_ / "child").string());
    EXPECT_EXIT(
        {
            const fs::path folder = std::getenv("KORVO_DEATH_TEST_FOLDER");
            fs::current_path(folder.parent_path());
            RemoveFolder();
            fs::create_directory(folder);
            fs::current_path(folder);
            mainform form;
            Show(form);
            MakeReadOnlySettings();
            AnswerNextDialog([](const Dialog&) { return GetParam(); });
            Click(Find(form, "button1"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    SetEnvironment("KORVO_DEATH_TEST_FOLDER", "");
}

INSTANTIATE_TEST_SUITE_P(Window, ErrorDialogQuits,
                         ::testing::Values(Answer("Выход"), Answer(Answer::By::TabThenSpace)),
                         [](const auto& info) { return AnswerName(info.param); });

// The About text as the window's design gives it: bare line feeds, the blanks around them included.
const std::string about_text =
    "Данная программа позволяет изменять настройки игры Korvo не заходя в саму игру. \n\n \n\n\n "
    "Инструкция:  \n Всё очень просто.\n 1.Выбираем те настройки, которые нам нужны. \n 2.Жмём на "
    "кнопку Сохранить. \n 3.Готово! \n \n Внимание! Ваши старые настройки стираются. Так что "
    "сделайте копию файла настроек. \nВерсия: 1.0";

TEST_F(Window, AboutShowsItsTextAsGivenWithOnlyOkAndNoIcon) {
    mainform form;
    Show(form);
    Dialog seen;
    AnswerNextDialog([&](const Dialog& dialog) {
        seen = dialog;
        return "OK";
    });
    TabTo(form, "about");
    Press(Key::Space);

    EXPECT_EQ(seen.title, "О программе");
    EXPECT_EQ(seen.text, about_text);
    EXPECT_EQ(std::count(seen.text.begin(), seen.text.end(), '\n'), 12);
    EXPECT_NE(seen.text.find("игру. \n\n \n\n\n Инструкция:  \n"), std::string::npos);
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(seen.has_icon);
    EXPECT_EQ(FocusedControlName(form), "about");
    EXPECT_FALSE(fs::exists("settings.xml"));
}

// The About message goes away however the player answers it, and the window is usable after.
class AboutCloses : public Window, public ::testing::WithParamInterface<Answer> {};

TEST_P(AboutCloses, AndTheWindowTakesKeysAgain) {
    mainform form;
    Show(form);
    bool asked = false;
    AnswerNextDialog([&](const Dialog&) {
        asked = true;
        return GetParam();
    });
    TabTo(form, "about");
    Press(Key::Space);
    EXPECT_TRUE(asked);
    ASSERT_FALSE(form.IsDisposed());
    Press(Key::Tab);
    EXPECT_EQ(FocusedControlName(form), "water");
}

INSTANTIATE_TEST_SUITE_P(Window, AboutCloses,
                         ::testing::Values(Answer("OK"), Answer(Answer::By::Escape),
                                           Answer(Answer::By::Enter), Answer(Answer::By::CloseBox)),
                         [](const auto& info) { return AnswerName(info.param); });

TEST_F(Window, ClosingEndsRunDisposesOnceAndWritesNothing) {
    mainform form;
    bool ran = false;
    RunWith(form, [&] {
        ran = true;
        EXPECT_EQ(FocusedControlName(form), "water");
        Close(form);
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(form.IsDisposed());
    form.Dispose();
    EXPECT_TRUE(form.IsDisposed());
    EXPECT_FALSE(fs::exists("settings.xml"));
    EXPECT_FALSE(fs::exists(dir_ / "opened"));
}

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

} // namespace

} // namespace Korvo_settings

namespace test_support {
void PrintTo(TestFont font, std::ostream* os) {
    *os << (font == TestFont::DesignCell ? "DesignCell" : "Large");
}
} // namespace test_support

namespace Korvo_settings {
namespace {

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
    for (const Opening& opening : openings) {
        const auto& box = Find<ComboBox>(form, opening.selector);
        const Rectangle bounds = Bounds(box);
        for (const std::string& item : opening.items) {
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
    const std::string png = Fixture("zoom.png");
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
              "В программе нет ресурса \"$this.Missing\" окна mainform");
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
