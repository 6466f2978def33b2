#include "settings/save_command.h"

#include "platform/command_interpreter.h"
#include "platform/file_system.h"
#include "platform/texts.h"

namespace Korvo_settings {

namespace {

constexpr const char* script_name = "command.bat";

} // namespace

void write_settings_file(const SelectorTexts& texts) {
    platform::ReplaceFile(std::string(settings_file_name), settings_file_bytes(texts));
}

std::optional<ScriptNotice> start_companion_script() {
    const platform::CommandResult result = platform::System(std::string("start ") + script_name);
    if (result.complaint.empty())
        return std::nullopt;
    // The save before it stands: the player must not take this for a failed save.
    return ScriptNotice{script_name,
                        platform::texts::SavedButScriptNotStarted(
                            platform::FullPath(std::string(settings_file_name)), result.complaint)};
}

} // namespace Korvo_settings
