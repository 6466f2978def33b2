#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

namespace test_support {

// One way command.bat cannot be started after a save, and the reason the notice must give.
struct NoticeCase {
    const char* name;
    // Keeps the script from starting in `dir` (the test's folder), and puts that right; either may
    // set PATH or move the working folder.
    std::function<void(const std::filesystem::path& dir)> cause;
    std::function<void(const std::filesystem::path& dir)> cure;
    const char* reason;
};

inline void PrintTo(const NoticeCase& notice, std::ostream* out) {
    *out << notice.name;
}

} // namespace test_support
