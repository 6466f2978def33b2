// A save killed at any point (a crash, kill -9, a power cut as far as this one process can tell):
// the save process is killed with SIGKILL at each of its system calls in turn, by strace, from its
// first to its last. Each time settings.xml must be the old file or the new one, whole, with its
// mode, and the next save must leave nothing but settings.xml in the folder.

#include "tests/posix/save_fixture.h"

#include <sstream>

namespace {

using namespace save_tests;

// The system calls of one run of the save process, in order, by name (its own thread only: the
// thread that waits for the opener is not traced and not killed).
std::vector<std::string> SystemCalls(const fs::path& trace) {
    std::vector<std::string> calls;
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        const auto paren = line.find('(');
        if (paren == std::string::npos || paren == 0 ||
            line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != paren)
            continue;
        calls.push_back(line.substr(0, paren));
    }
    // The first is strace starting the program, before the program runs at all.
    if (!calls.empty() && calls.front() == "execve")
        calls.erase(calls.begin());
    return calls;
}

TEST_F(SaveFaults, AKilledSaveLeavesTheOldOrTheNewFileWholeAndTheNextSaveNoStrayFile) {
    const fs::path file = work_ / "settings.xml";
    const std::string new_content = ReadFile(fs::path(KORVO_FIXTURES) / "untouched.xml");
    auto fresh = [&] {
        for (const auto& e : fs::directory_iterator(work_))
            fs::remove_all(e.path());
        Write(file, old_content);
        ::chmod(file.c_str(), 0640);
    };

    fresh();
    const fs::path trace = root_ / "trace";
    Result r = RunSave(Strace({"-o", trace.string()}), work_, stubs_, record_);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> calls = SystemCalls(trace);
    ASSERT_GT(calls.size(), 20u) << ReadFile(trace);

    int old_kept = 0, new_in_place = 0, stray_left = 0;
    std::string not_killed;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& call = calls[i];
        const std::string when = std::to_string(++seen[call]);
        SCOPED_TRACE("killed at system call " + std::to_string(i + 1) + " of " +
                     std::to_string(calls.size()) + ": " + call + " #" + when);
        fresh();
        r = RunSave(Strace({"-o", "/dev/null", "-e", "trace=" + call, "-e",
                            "inject=" + call + ":signal=KILL:when=" + when}),
                    work_, stubs_, record_);
        if (r.exit_code != 128 + SIGKILL)
            not_killed += " " + call + " #" + when + " (exit " + std::to_string(r.exit_code) + ")";
        const std::string now = ReadFile(file);
        EXPECT_TRUE(now == old_content || now == new_content) << now.size() << " bytes";
        EXPECT_EQ(Mode(file), 0640u);
        old_kept += now == old_content;
        new_in_place += now == new_content;
        stray_left += Listing(work_).size() > 1;

        r = RunSave({probe.string()}, work_, stubs_, record_);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(ReadFile(file), new_content);
        EXPECT_EQ(Listing(work_), std::set<std::string>{"settings.xml"});
        if (HasFailure())
            break;
    }
    // Killed every time, both before and after the rename, and in between with a temporary file
    // left for the next save to clear: otherwise the sweep did not test what it says.
    EXPECT_EQ(not_killed, "");
    EXPECT_GT(old_kept, 0);
    EXPECT_GT(new_in_place, 0);
    EXPECT_GT(stray_left, 0);
    std::printf("%zu system calls, killed at each: old file %d times, new file %d times, a "
                "temporary file left %d times, each cleared by the next save\n",
                calls.size(), old_kept, new_in_place, stray_left);
    RecordProperty("system_calls", std::to_string(calls.size()));
    RecordProperty("stray_left", std::to_string(stray_left));
}

} // namespace
