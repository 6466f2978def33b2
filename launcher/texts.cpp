/*
 * Composes the launcher's Russian messages. Both public refusals go through one builder and differ
 * only in the folder they advise; the reasons are fixed phrases or sentences built around the home
 * path.
 */
#include "launcher/texts.h"

#include "platform/program_name.h"

namespace launcher::texts {

const char* const title = "Настройки Korvo";

namespace {

// The refusal, then how to choose a folder: `wanted` says what the variable must name.
std::string Refusal(const std::string& folder, const std::string& reason, const char* wanted) {
    // The full stop after the reason is added here, so the reasons below end without one.
    return "Программа не запущена: папка \"" + folder +
           "\" не годится для settings.xml: " + reason +
           ".\n\nПапку задаёт переменная KORVO_SETTINGS_DIR: она должна указывать на " + wanted +
           ". Без неё программа работает в папке " + std::string(platform::program_name) +
           " в домашней папке.";
}

} // namespace

std::string FolderRefused(const std::string& folder, const std::string& reason) {
    return Refusal(folder, reason, "существующую папку");
}

std::string FolderDenied(const std::string& folder, const std::string& reason) {
    return Refusal(folder, reason, "папку, в которую вам можно входить и писать");
}

// For display only: when HOME is unset, this path is named in the refusal and never opened.
std::string DefaultFolder() {
    return "~/" + std::string(platform::program_name);
}

const char* const folder_missing = "Такой папки нет";
const char* const not_a_folder = "Это не папка";
const char* const home_unset = "Домашняя папка не задана (переменная HOME пуста)";
const char* const home_is_root = "Домашняя папка — корень файловой системы \"/\"";

std::string HomeNotAbsolute(const std::string& home) {
    return "Домашняя папка \"" + home + "\" задана не полным путём";
}

// The reason is itself one of the phrases here or the system's, nested after the colon.
std::string HomeUnusable(const std::string& home, const std::string& reason) {
    return "Домашняя папка \"" + home + "\": " + reason;
}

} // namespace launcher::texts
