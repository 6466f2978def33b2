#pragma once

// What the Linux tests of starting command.bat share: stand-ins for Wine and the opener that
// record how they were started, and a window fixture that saves through the window and answers
// the message that may follow.

#include "platform/forms.h"
#include "tests/support/driver.h"
#include "tests/support/window_fixture.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Korvo_settings::script_tests {

using namespace platform;
using namespace test_support;

inline std::string Fixture(const std::string& name) {
    return ReadFile(fs::path(KORVO_FIXTURES) / name);
}

// One start of a stand-in, as it saw itself.
struct Start {
    std::string pid;
    std::string session;
    std::string cwd;
    std::string wineprefix;
    // LANG, LC_ALL, LC_CTYPE, LC_MESSAGES and LC_TERMINAL (a terminal's, no locale category) as
    // it got them, "(unset)" for one it did not get.
    std::vector<std::string> locale;
    std::vector<std::string> arguments; // without the program's own name
};

// A stand-in program `name` in `folder`: each start appends one line to `log` with its pid, its
// session, its working folder, WINEPREFIX, the LC_ variables and its arguments, separated by
// tabs. It needs nothing from PATH (only the shell's built-ins), as PATH may hold nothing else.
inline void WriteStandIn(const fs::path& folder, const std::string& name, const fs::path& log) {
    fs::create_directories(folder);
    std::ofstream(folder / name)
        << "#!/bin/sh\n"
           "read -r pid comm state ppid group session rest </proc/$$/stat\n"
           "line=$(printf '%s\\t' \"$$\" \"$session\" \"$PWD\" \"${WINEPREFIX-(unset)}\" "
           "\"${LANG-(unset)}\" \"${LC_ALL-(unset)}\" \"${LC_CTYPE-(unset)}\" "
           "\"${LC_MESSAGES-(unset)}\" \"${LC_TERMINAL-(unset)}\" \"$@\")\n"
           "printf '%s\\n' \"$line\" >>'"
        << log.string() << "'\n";
    fs::permissions(folder / name, fs::perms::owner_all);
}

inline std::vector<Start> ReadStarts(const fs::path& log) {
    std::vector<Start> starts;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 9) {
            ADD_FAILURE() << "a torn line in " << log << ": " << line;
            continue;
        }
        starts.push_back({fields[0],
                          fields[1],
                          fields[2],
                          fields[3],
                          {fields.begin() + 4, fields.begin() + 9},
                          {fields.begin() + 9, fields.end()}});
    }
    return starts;
}

// The stand-ins run detached from us: their lines are awaited; the limit only keeps a broken start
// from hanging the suite. Waiting for nothing gives a start that should not happen time to show.
inline std::vector<Start> AwaitStarts(const fs::path& log, std::size_t count) {
    const auto limit = std::chrono::milliseconds(count == 0 ? 300 : 10000);
    for (auto until = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        if (count > 0 && ReadStarts(log).size() >= count)
            break;
    return ReadStarts(log);
}

// Each test sets PATH, WINEPREFIX and the locale as a player's desktop might; the window fixture
// puts PATH back, this puts the others back.
class ScriptStart : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        for (const char* name : kept)
            if (const char* value = std::getenv(name))
                before_.emplace_back(name, value);
    }
    void TearDown() override {
        for (const char* name : kept)
            ::unsetenv(name);
        for (const auto& [name, value] : before_)
            ::setenv(name.c_str(), value.c_str(), 1);
        Window::TearDown();
    }

    // Saves through the window; returns the message that followed, which must be a plain one
    // with OK alone (never the error dialog), or nullopt when none did.
    std::optional<Dialog> Save(mainform& form) {
        std::optional<Dialog> seen;
        AnswerNextDialog([&](const Dialog& dialog) {
            seen = dialog;
            EXPECT_EQ(dialog.buttons, std::vector<std::string>{"OK"});
            EXPECT_FALSE(dialog.has_icon);
            return "OK";
        });
        Click(Find(form, "button1"));
        // Drops the answer when no dialog came; a second dialog would be left here.
        for (const Dialog& dialog : TakeUnansweredDialogs())
            ADD_FAILURE() << "a second dialog: " << dialog.title << ": " << dialog.text;
        return seen;
    }

private:
    static constexpr const char* kept[] = {"WINEPREFIX", "LANG",        "LC_ALL",
                                           "LC_CTYPE",   "LC_MESSAGES", "LC_TERMINAL"};
    std::vector<std::pair<std::string, std::string>> before_;
};

} // namespace Korvo_settings::script_tests
