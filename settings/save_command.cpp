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
    } catch (const platform::ScriptError& error) {
        // The save before it stands: the player must not take this for a failed save. The kind
        // stays; only the words for the player gain the sentence about the saved file.
        throw platform::ScriptError(platform::texts::SavedButScriptNotStarted(
            platform::FullPath(std::string(settings_file_name)), error.what()));
    }
}

} // namespace Korvo_settings
