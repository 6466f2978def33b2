// A save the system refuses: the error dialog names the file and the reason, «Продолжить» and
// every other way out but «Выход» go back to a usable window, and «Выход» ends the program.

#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Korvo_settings {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace test_support;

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
    std::string expected = ReadFixture("untouched.xml");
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
    EXPECT_EQ(Saved(), ReadFixture("untouched.xml"));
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

} // namespace
} // namespace Korvo_settings
