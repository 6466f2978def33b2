#pragma once

#include "settings/selectors.h"

#include <array>
#include <string>
#include <string_view>

namespace Korvo_settings {

// The file's name, relative to the working directory: the game and command.bat expect it there.
inline constexpr std::string_view settings_file_name = "settings.xml";

// The texts the six selectors show, indexed by SelectorId.
using SelectorTexts = std::array<std::string, selector_count>;

// The complete 72-line file for the given selector texts, byte for byte.
std::string settings_file_bytes(const SelectorTexts& texts);

} // namespace Korvo_settings
