#pragma once

// The program's own Russian words for the system errors it names, the same on every system: the
// player's system may have no Russian words for them (glibc's are often not installed, an English
// Windows has none), and where it has, they differ from one system to the next. Each platform maps
// its error codes to these in a table of one shape (posix/reasons.cpp, win32/reasons.cpp); a reason
// carries no full stop of its own.

#include <cstddef>

namespace platform {

namespace reasons {
extern const char* const access_denied;
extern const char* const not_permitted;
extern const char* const privilege_not_held;
extern const char* const owner_not_allowed;
extern const char* const no_rights_here;
extern const char* const rights_damaged;
extern const char* const no_space;
extern const char* const quota_exceeded;
extern const char* const file_too_big;
extern const char* const input_output;
extern const char* const device_not_ready;
extern const char* const no_such_file_or_folder;
extern const char* const file_not_found;
extern const char* const path_not_found;
extern const char* const not_a_folder;
extern const char* const is_a_folder;
extern const char* const already_exists;
extern const char* const name_too_long;
extern const char* const invalid_name;
extern const char* const too_many_links;
extern const char* const file_busy;
extern const char* const being_deleted;
extern const char* const too_many_open_files;
extern const char* const not_a_program;
extern const char* const not_implemented;
extern const char* const not_supported;
extern const char* const invalid_argument;
extern const char* const out_of_memory;
} // namespace reasons

// One system error and the program's words for it.
template <class Code> struct ReasonRow {
    Code code;
    const char* words;
};

// The words `table` gives `code`; none where it has no row for it.
template <class Code, std::size_t size>
const char* WordsFor(Code code, const ReasonRow<Code> (&table)[size]) {
    for (const ReasonRow<Code>& row : table)
        if (row.code == code)
            return row.words;
    return nullptr;
}

} // namespace platform
