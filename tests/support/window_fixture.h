#pragma once

// The fixture every window test starts from: the toolkit started headless, a fresh working folder
// of its own, and the companion script replaced by a recorder, all undone afterwards.

#include "platform/forms.h"
#include "tests/support/driver.h"
#include "tests/support/find_control.h"
#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test_support {

namespace fs = std::filesystem;
using platform::Control;
using platform::Form;

// Moves the focus with Tab until it reaches `name`; a control Tab never reaches fails the test.
inline void TabTo(const Form& form, const std::string& name) {
    for (int i = 0; i <= 8 && FocusedControlName(form) != name; ++i)
        Press(Key::Tab);
    ASSERT_EQ(FocusedControlName(form), name);
}

// The bytes of one of the files in tests/fixtures.
inline std::string ReadFixture(const std::string& name) {
    return ReadFile(fs::path(KORVO_FIXTURES) / name);
}

// A settings.xml marked read-only in the working folder, which a save must refuse (even for root,
// which the suite runs as).
inline void MakeReadOnlySettings() {
    std::ofstream("settings.xml") << "old";
    constexpr fs::perms read_only =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions("settings.xml", read_only);
    ASSERT_EQ(fs::status("settings.xml").permissions() & fs::perms::all, read_only);
}

// A folder of its own under the system's temporary one, made by whoever gets its name first.
inline fs::path MakeUniqueFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("korvo-window-" + std::to_string(random()));
        if (fs::create_directory(candidate))
            return candidate;
    }
    throw std::runtime_error("no free folder name under " + fs::temp_directory_path().string());
}

// Each test runs in a fresh working directory, where starting the companion script only adds a
// line to `opened` saying what it was started as and where it ran.
class Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartHeadless(); }

    void SetUp() override {
        dir_ = MakeUniqueFolder();
        old_cwd_ = fs::current_path();
        fs::current_path(dir_);
        InstallScriptRecorder(dir_, dir_ / "opened");
    }

    void TearDown() override {
        for (const Dialog& dialog : TakeUnansweredDialogs())
            ADD_FAILURE() << "a dialog nobody answered: " << dialog.title << ": " << dialog.text;
        UnpinDefaultFont();
        RemoveScriptRecorder();
        fs::current_path(old_cwd_);
        RemoveFolder();
    }

    // A file left read-only would refuse deletion, and the started script may still be running
    // in the folder, which keeps it from going; the limit only keeps a stuck script from hanging
    // the suite.
    void RemoveFolder() const {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(dir_, error))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
        for (int i = 0; i < 500; ++i) {
            fs::remove_all(dir_, error);
            if (!fs::exists(dir_))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "cannot remove " << dir_ << ": " << error.message();
    }

    std::string Saved() const {
        if (!fs::exists(dir_ / "settings.xml"))
            throw std::runtime_error("nothing was saved in " + dir_.string());
        return ReadFile(dir_ / "settings.xml");
    }

    // The script runs detached from us, so its record is awaited; the limit only keeps a broken
    // start from hanging the suite.
    std::vector<std::string> OpenerRecord() const {
        const fs::path record = dir_ / "opened";
        // The recorder appends: the file may exist a moment before its line does.
        auto whole = [&] {
            std::error_code error;
            if (!fs::exists(record, error))
                return false;
            const std::string text = ReadFile(record);
            return !text.empty() && text.back() == '\n';
        };
        for (int i = 0; i < 3000 && !whole(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ScriptRecord(record);
    }

    // A script started by mistake shows within moments, though it runs detached from us: the
    // record is watched for two seconds before its absence counts.
    void ExpectNothingStarted() const {
        const fs::path record = dir_ / "opened";
        for (int i = 0; i < 200 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fs::exists(record))
            ADD_FAILURE() << "the script was started: "
                          << ::testing::PrintToString(ScriptRecord(record));
    }

    // The record of one start of `file` from the test's folder.
    std::vector<std::string> Started(const std::string& file) const {
        return {file + " in " + dir_.string()};
    }

    fs::path dir_;
    fs::path old_cwd_;
};

} // namespace test_support
