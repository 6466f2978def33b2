#pragma once

// A file read to its end a piece at a time: one that does not know its size beforehand, as those
// under /proc do not. Each platform brings its own call that reads one piece.

#include <cstddef>
#include <string>

namespace platform {

// What `read_piece(buffer, size)` gives, piece after piece, until it gives 0 at the end; "" where
// a piece fails (a count below 0): a part of such a file would be taken for the whole.
template <class ReadPiece> std::string ReadToEnd(ReadPiece read_piece) {
    std::string whole;
    char buffer[4096];
    for (;;) {
        const long long got = read_piece(buffer, sizeof buffer);
        if (got < 0)
            return {};
        if (got == 0)
            return whole;
        whole.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace platform
