#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// The program's texts are UTF-8 in std::string; a path's name in the same form, to build the text
// a test expects.
inline std::string Utf8(const std::u8string& text) {
    return {text.begin(), text.end()};
}

inline std::string Utf8(const std::filesystem::path& path) {
    return Utf8(path.u8string());
}

} // namespace test_support
