// Any texts typed into the six selectors: the file must keep its shape and never take in a byte of
// what was typed. Input: the six texts separated by NUL bytes.
#include "settings/settings_file.h"
#include "tests/support/accepted_texts.h"
#include "tests/support/file_shape.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Korvo_settings;

namespace {

void Require(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    SelectorTexts texts;
    for (std::size_t i = 0; i < selector_count; ++i) {
        auto end = i + 1 < selector_count ? input.find('\0') : std::string_view::npos;
        texts[i] = std::string(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    }

    const std::string bytes = settings_file_bytes(texts);

    // The untouched window's file (2414 bytes) less its six slot lines, plus the line of every
    // slot whose text is accepted; and that line is in the file.
    std::size_t expected_size = 2414;
    for (std::string_view line : test_support::untouched_lines)
        expected_size -= line.size();
    for (const test_support::AcceptedRow& row : test_support::accepted_rows)
        if (texts[row.selector] == row.text) {
            expected_size += row.line.size();
            Require(bytes.find(std::string(row.line) + "\r\n") != std::string::npos);
        }
    Require(bytes.size() == expected_size);

    const test_support::FileShape shape = test_support::MeasureFile(bytes);
    Require(shape.ascii && !shape.lone_cr);
    Require(shape.lf == 72 && shape.crlf == 71);
    Require(bytes.ends_with("</Settings>\r\n"));
    return 0;
}
