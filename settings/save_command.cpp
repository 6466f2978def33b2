#include "settings/save_command.h"

#include "platform/command_interpreter.h"
#include "platform/file_system.h"

namespace Korvo_settings {

void write_settings_file(const SelectorTexts& texts) {
    platform::ReplaceFile(std::string(settings_file_name), settings_file_bytes(texts));
}

void start_companion_script() {
    platform::System("start command.bat");
}

} // namespace Korvo_settings
