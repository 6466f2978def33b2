#pragma once

// The byte rules of a settings file, counted straight from its bytes so that a test does not have
// to trust the program's own line table: how many line feeds, how many of them after a CR, on which
// line the bare one is, how many lines are empty, whether any CR stands alone or any byte is not
// ASCII. Used by the unit tests, the window tests and the fuzz target alike.

#include <cstddef>
#include <string_view>

namespace test_support {

struct FileShape {
    std::size_t lf = 0;           // line feeds, so lines
    std::size_t cr = 0;           // carriage returns
    std::size_t crlf = 0;         // line feeds right after a carriage return
    std::size_t bare_lf_line = 0; // the line ending in the last bare line feed, 1-based; 0: none
    std::size_t empty_lines = 0;  // lines that are a CR LF alone
    bool lone_cr = false;         // a carriage return not followed by a line feed
    bool ascii = true;            // no byte of 0x80 or above
};

inline FileShape MeasureFile(std::string_view bytes) {
    FileShape shape;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        shape.ascii = shape.ascii && static_cast<unsigned char>(c) < 0x80;
        if (c == '\r') {
            ++shape.cr;
            shape.lone_cr = shape.lone_cr || i + 1 == bytes.size() || bytes[i + 1] != '\n';
        }
        if (c != '\n')
            continue;
        ++shape.lf;
        if (i > 0 && bytes[i - 1] == '\r')
            ++shape.crlf;
        else
            shape.bare_lf_line = shape.lf;
        shape.empty_lines += i == line_start + 1 && bytes[line_start] == '\r';
        line_start = i + 1;
    }
    return shape;
}

} // namespace test_support
