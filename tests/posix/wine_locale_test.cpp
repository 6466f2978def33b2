// Wine turns the script's path and its working folder into Windows names through the character
// set of its locale. Under the C locale (LANG unset, C or POSIX) a Cyrillic folder name cannot be
// turned, and Wine's start raises one «Invalid name.» box after another instead of running the
// script. So Wine is given a UTF-8 character locale wherever the player's locale has none, and the
// player's own locale wherever it has one. A stand-in for Wine records the locale it gets.

#include "tests/posix/script_start_fixture.h"

namespace Korvo_settings {
namespace {

using namespace script_tests;

constexpr const char* unset = "(unset)";

struct LocaleCase {
    const char* name;
    // LANG, LC_ALL, LC_CTYPE, LC_MESSAGES and LC_TERMINAL as the program gets them, nullptr for
    // unset, and as Wine must get them.
    const char* given[5];
    const char* wine_gets[5];
};

void PrintTo(const LocaleCase& locale, std::ostream* out) {
    *out << locale.name;
}

class WineLocale : public ScriptStart, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(WineLocale, HasUtf8CharactersAndThePlayersOtherCategories) {
    const fs::path folder = dir_ / "Мои игры";
    fs::create_directory(folder);
    fs::current_path(folder);
    std::ofstream(folder / "command.bat") << "@echo off\r\n";
    WriteStandIn(dir_ / "W", "wine", dir_ / "wine.log");
    ::setenv("PATH", (dir_ / "W").c_str(), 1);
    const char* names[5] = {"LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_TERMINAL"};
    for (int i = 0; i < 5; ++i) {
        if (const char* value = GetParam().given[i])
            ::setenv(names[i], value, 1);
        else
            ::unsetenv(names[i]);
    }

    mainform form;
    Show(form);
    EXPECT_FALSE(Save(form).has_value());

    const std::vector<Start> starts = AwaitStarts(dir_ / "wine.log", 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].locale,
              std::vector<std::string>(GetParam().wine_gets, GetParam().wine_gets + 5));
    EXPECT_EQ(starts[0].arguments,
              (std::vector<std::string>{"start", "/unix", (folder / "command.bat").string()}));
    EXPECT_EQ(ReadFile(folder / "settings.xml"), Fixture("untouched.xml"));
}

// Each row: LANG, LC_ALL, LC_CTYPE, LC_MESSAGES, LC_TERMINAL.
const LocaleCase locales[] = {
    {"NothingSet",
     {nullptr, nullptr, nullptr, nullptr, nullptr},
     {unset, unset, "C.UTF-8", unset, unset}},
    {"LangC", {"C", nullptr, nullptr, nullptr, nullptr}, {"C", unset, "C.UTF-8", unset, unset}},
    {"LangPosix",
     {"POSIX", nullptr, nullptr, nullptr, nullptr},
     {"POSIX", unset, "C.UTF-8", unset, unset}},
    // LC_ALL outweighs every category: its C stays for all but the characters. A variable that
    // only starts like a category, as a terminal's LC_TERMINAL does, is not outweighed and stays.
    {"LcAllC",
     {"C.UTF-8", "C", nullptr, "C.UTF-8", "iTerm2"},
     {"C", unset, "C.UTF-8", unset, "iTerm2"}},
    // An empty LC_ALL counts as unset: the other variables keep their say.
    {"LcAllEmpty", {"C", "", nullptr, "C", "iTerm2"}, {"C", "", "C.UTF-8", "C", "iTerm2"}},
    {"LcCtypeC",
     {"C.UTF-8", nullptr, "C", nullptr, nullptr},
     {"C.UTF-8", unset, "C.UTF-8", unset, unset}},
    // A UTF-8 locale by name that is not installed works as C does.
    {"NotInstalled",
     {"qq_QQ.UTF-8", nullptr, nullptr, nullptr, nullptr},
     {"qq_QQ.UTF-8", unset, "C.UTF-8", unset, unset}},
    // UTF-8 characters already: Wine gets the player's locale as it is.
    {"LangUtf8",
     {"C.UTF-8", nullptr, nullptr, "C", nullptr},
     {"C.UTF-8", unset, unset, "C", unset}},
    {"LcCtypeUtf8",
     {"C", nullptr, "C.UTF-8", nullptr, nullptr},
     {"C", unset, "C.UTF-8", unset, unset}},
    {"LcAllUtf8",
     {"C", "C.UTF-8", nullptr, nullptr, nullptr},
     {"C", "C.UTF-8", unset, unset, unset}},
};

INSTANTIATE_TEST_SUITE_P(Window, WineLocale, ::testing::ValuesIn(locales),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Korvo_settings
