#pragma once

#include "settings/settings_file.h"

namespace Korvo_settings {

// Replaces settings.xml in the working directory with the file for these texts. Throws
// platform::SaveError (path and reason, in Russian) and leaves the old file as it was on failure.
void write_settings_file(const SelectorTexts& texts);

// Starts command.bat from the working directory without waiting for it; what the script does is
// not looked at, as it reports its own problems. Where the system itself reports that it could
// not start the script (not on Windows, where cmd.exe tells the player), throws
// platform::ScriptError saying that settings.xml was saved all the same, and why the script did
// not start.
void start_companion_script();

} // namespace Korvo_settings
