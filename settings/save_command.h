#pragma once

#include "settings/settings_file.h"

namespace Korvo_settings {

// Replaces settings.xml in the working directory with the file for these texts. Throws
// platform::Error (path and reason, in Russian) and leaves the old file as it was on failure.
void write_settings_file(const SelectorTexts& texts);

// Starts command.bat from the working directory without waiting for it; its result is not looked
// at, as the script reports its own problems.
void start_companion_script();

} // namespace Korvo_settings
