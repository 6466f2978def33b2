#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo_settings {

// The unset text: three full stops, not the single ellipsis character.
inline constexpr std::string_view unset_text = "...";

struct AcceptedText {
    std::string_view text;
    std::string_view element_line;
};

// One of the six selectors: everything the window and the file need to know about it.
struct Selector {
    std::string_view name; // control name, also the setting's identity
    std::string_view caption;
    std::vector<std::string_view> options; // in list order
    std::string_view initial_text;
    std::vector<AcceptedText> accepted;
};

// Indexes into selectors(); the file's slots and the window's rows both use them.
enum SelectorId : std::size_t { shadow_enable, grass, texture, water, vsync, directx };
inline constexpr std::size_t selector_count = 6;

const std::array<Selector, selector_count>& selectors();

// The element line a selector yields for the text it shows, or nothing when the text is not
// accepted. Whole-string, case-sensitive, no trimming: a typed text counts only if it is exactly
// an accepted text.
std::optional<std::string_view> line_for(SelectorId id, std::string_view text);

} // namespace Korvo_settings
