#pragma once

#include "settings/settings_file.h"

#include <optional>
#include <string>

namespace Korvo_settings {

// Replaces settings.xml in the working directory with the file for these texts. Throws
// platform::SaveError (path and reason, in Russian) and leaves the old file as it was on failure.
void write_settings_file(const SelectorTexts& texts);

// What the player is told when the system could not start command.bat after a save: a plain
// message, as a shell tells a command it cannot run. Not an error: the save stands.
struct ScriptNotice {
    std::string title;
    std::string text;
};

// Starts command.bat from the working directory without waiting for it; what the script does is
// not looked at, as it reports its own problems. Where the system itself could not start it,
// returns the notice, in the same words on every platform: settings.xml was saved all the same,
// and why the script did not start.
std::optional<ScriptNotice> start_companion_script();

} // namespace Korvo_settings
