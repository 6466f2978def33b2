// The Windows path by which Wine knows a Unix one, in a prefix laid out as Wine lays it out: its
// drives are links in dosdevices, drive_c is C: and "/" is Z:. Wine starts no file by a Windows
// path longer than 259 characters, so that is the path whose length counts.

#include "platform/posix/wine_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct PathCase {
    const char* name;
    // A path under the prefix ("p/"), or under the test's folder outside it ("t/").
    const char* path;
    // The drives besides c:, each "letter:target" with the target under the test's folder.
    std::vector<std::string> more_drives;
    bool has_z;
    bool prefix_made;
    // The Windows path; "Z:" or "\\?\unix" followed by "t/..." stands for the test's folder.
    const char* windows;
};

void PrintTo(const PathCase& path_case, std::ostream* out) {
    *out << path_case.name;
}

class WinePath : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        char name[] = "/tmp/korvo-wine-path-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
        const char* prefix = std::getenv("WINEPREFIX");
        old_prefix_ = prefix != nullptr ? prefix : "";
        had_prefix_ = prefix != nullptr;
    }
    void TearDown() override {
        if (had_prefix_)
            ::setenv("WINEPREFIX", old_prefix_.c_str(), 1);
        else
            ::unsetenv("WINEPREFIX");
        fs::remove_all(dir_);
    }

    // "p/..." and "t/..." in the test's own folder.
    std::string Under(const std::string& path) const {
        return (dir_ / (path.starts_with("p/") ? "prefix/drive_c/" + path.substr(2)
                                               : "elsewhere/" + path.substr(2)))
            .string();
    }

    fs::path dir_;
    std::string old_prefix_;
    bool had_prefix_ = false;
};

TEST_P(WinePath, IsTheDeepestDrivesRootAndTheRest) {
    const PathCase& given = GetParam();
    const fs::path prefix = dir_ / "prefix";
    fs::create_directories(prefix / "drive_c");
    fs::create_directories(dir_ / "elsewhere");
    if (given.prefix_made) {
        fs::create_directories(prefix / "dosdevices");
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
        if (given.has_z)
            fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
        for (const std::string& drive : given.more_drives)
            fs::create_directory_symlink(Under(drive.substr(2)),
                                         prefix / "dosdevices" / (drive.substr(0, 1) + ":"));
    } else {
        fs::remove_all(prefix);
    }
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    const std::string path = Under(given.path);
    fs::create_directories(path);

    std::string expected = given.windows;
    if (const std::size_t test = expected.find("t/"); test != std::string::npos) {
        std::string unix_path = Under(expected.substr(test));
        std::replace(unix_path.begin(), unix_path.end(), '/', '\\');
        expected = expected.substr(0, test) + unix_path;
    }
    EXPECT_EQ(platform::WindowsPath(path), expected);
}

const PathCase paths[] = {
    {"InDriveC", "p/users/Иван/Мои игры", {}, true, true, "C:\\users\\Иван\\Мои игры"},
    {"DriveCItself", "p/", {}, true, true, "C:\\"},
    {"ElsewhereThroughZ", "t/Игры/Korvo", {}, true, true, "Z:t/Игры/Korvo"},
    // A drive of the player's own inside drive_c: the deeper root wins.
    {"DeepestDriveWins", "p/games/Korvo", {"d:p/games"}, true, true, "D:\\Korvo"},
    {"ADriveOutsideThePrefix", "t/Игры/Korvo", {"g:t/Игры"}, true, true, "G:\\Korvo"},
    // Wine makes a new prefix with "/" as Z:.
    {"PrefixNotMadeYet", "t/Игры", {}, true, false, "Z:t/Игры"},
    {"NoDriveReachesIt", "t/Игры", {}, false, true, "\\\\?\\unixt/Игры"},
};

INSTANTIATE_TEST_SUITE_P(Wine, WinePath, ::testing::ValuesIn(paths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
