// Two copies of the program saving different choices in a loop while a third reads the file: the
// game (or command.bat) must only ever see one complete file, never a mix and never a short one.

#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Starts `count` saves of the given choices, one after another, in `dir`.
pid_t StartSaving(const fs::path& dir, int count, const std::string& choices) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0)
            ::_exit(126);
        std::string script = "i=0; while [ $i -lt " + std::to_string(count) + " ]; do \"$0\" " +
                             choices + " || exit 1; i=$((i+1)); done";
        ::execl("/bin/sh", "sh", "-c", script.c_str(), KORVO_SAVE_PROBE, nullptr);
        ::_exit(127);
    }
    return pid;
}

bool Finished(pid_t pid, int& status) {
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

TEST(ConcurrentSaves, EveryReadSeesOneWholeFile) {
    char tmpl[] = "/tmp/korvo-load-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const std::string untouched =
        test_support::ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml");
    const std::string mixed = test_support::ReadFile(fs::path(KORVO_FIXTURES) / "mixed.xml");
    ASSERT_NE(untouched.size(), mixed.size());
    { std::ofstream(dir / "settings.xml", std::ios::binary) << untouched; }
    // No command.bat in the folder: the script start fails, the probe only says so.
    ::setenv("PATH", "/nonexistent:/bin:/usr/bin", 1);

    constexpr int saves_each = 300;
    pid_t a = StartSaving(dir, saves_each, "");
    pid_t b = StartSaving(dir, saves_each, "Низкие низкие Высокие Ультра ... 10.1");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);

    long reads = 0, bad = 0;
    int status_a = -1, status_b = -1;
    bool done_a = false, done_b = false;
    while (!(done_a && done_b)) {
        const std::string seen = test_support::ReadFile(dir / "settings.xml");
        ++reads;
        if (seen != untouched && seen != mixed && ++bad <= 3)
            ADD_FAILURE() << "read " << reads << " saw " << seen.size() << " bytes";
        done_a = done_a || Finished(a, status_a);
        done_b = done_b || Finished(b, status_b);
    }

    EXPECT_EQ(status_a, 0);
    EXPECT_EQ(status_b, 0);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 2 * saves_each / 10) << "the reader hardly ran";
    // Only the file itself is left: no temporary file from either copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    RecordProperty("reads", std::to_string(reads));
    RecordProperty("saves", std::to_string(2 * saves_each));
    std::printf("%d saves, %ld reads checked, %ld bad\n", 2 * saves_each, reads, bad);
    fs::remove_all(dir);
}

} // namespace
