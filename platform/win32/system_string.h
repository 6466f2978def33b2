#pragma once

// A text the system writes into a buffer of ours (a path, a folder's name). The calls that do so
// share one contract: given a buffer too small they write nothing and return the size they need,
// terminating zero included; given one large enough they return the length written, without it;
// they return 0 when they fail.

#include "platform/win32/windows_api.h"

#include <optional>
#include <string>

namespace platform {

// What `ask(buffer, size)` writes, in a buffer grown until it fits; none when it fails.
template <typename Ask> std::optional<std::wstring> TextFromSystem(Ask ask) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ask(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0)
            return std::nullopt;
        const bool fits = length < text.size();
        text.resize(length);
        if (fits)
            return text;
    }
}

} // namespace platform
