#include "settings/save_command.h"

#include "platform/command_interpreter.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/texts.h"

namespace Korvo_settings {

void write_settings_file(const SelectorTexts& texts) {
    platform::ReplaceFile(std::string(settings_file_name), settings_file_bytes(texts));
}

void start_companion_script() {
    try {
        platform::System("start command.bat");
    } catch (const platform::Error& error) {
        // The save before it stands: the player must not take this for a failed save.
        throw platform::Error(platform::texts::SavedButScriptNotStarted(
            platform::FullPath(std::string(settings_file_name)), error.what()));
    }
}

} // namespace Korvo_settings
