#include "platform/texts.h"

namespace platform::texts {

// The messages carry no closing full stop: the save's message cannot have one (its reason is the
// system's), and the others match it.

const char* const error_title = "Ошибка в программе";
const char* const error_continue = "Продолжить";
const char* const error_quit = "Выход";
const char* const unknown_error = "Неизвестная ошибка";

std::string ErrorDialogText(const std::string& message) {
    return std::string("В программе произошла ошибка.\n«") + error_continue +
           "» — вернуться к окну программы, «" + error_quit +
           "» — немедленно закрыть программу.\n\n" + message;
}

std::string SaveFailed(const std::string& path, const std::string& reason) {
    return "Не удалось сохранить файл \"" + path + "\": " + reason;
}

std::string SystemError(long code) {
    return "Системная ошибка " + std::to_string(code);
}

std::string LinkToMissingFile(const std::string& here) {
    return "ссылка ведёт на несуществующий файл \"" + here + "\"";
}

std::string ForeignLinkInSharedFolder(const std::string& link) {
    return "символическая ссылка \"" + link +
           "\" принадлежит другому пользователю, а папка открыта всем на запись";
}

std::string LinkToSpecialFile(const char* kind, const std::string& here) {
    return std::string("ссылка ведёт на ") + kind + " \"" + here + "\", а не на обычный файл";
}

std::string SpecialFile(const char* kind) {
    return std::string("это ") + kind + ", а не обычный файл";
}

const char* const kind_folder = "каталог";
const char* const kind_fifo = "именованный канал";
const char* const kind_socket = "сокет";
const char* const kind_device = "файл устройства";
const char* const kind_special = "не обычный файл";

std::string ImmutableFile(const std::string& reason) {
    return reason + ": файл помечен как неизменяемый";
}

std::string AppendOnlyFile(const std::string& reason) {
    return reason + ": в файл разрешено только дописывать";
}

std::string RightsNotKept(const std::string& reason) {
    return "новому файлу не удалось дать права доступа старого (" + reason + ")";
}

// The script's notice is read as a whole (it is no dialog's last part), so its sentences end
// with full stops.
std::string ScriptNotStarted(const std::string& path, const std::string& reason) {
    const bool ended = !reason.empty() && reason.back() == '.';
    return "Не удалось запустить \"" + path + "\". " + reason + (ended ? "" : ".");
}

const char* const script_missing = "В папке нет такого файла.";
const char* const script_is_folder = "Это папка, а не файл.";
const char* const script_unreadable = "Нет права читать этот файл.";

std::string ProgramNotStarted(const std::string& program, const std::string& reason) {
    return "Программа \"" + program + "\" не запустилась: " + reason;
}

std::string NoProgramForScript(const std::string& wine, const std::string& opener) {
    return "Не найдены ни " + wine + ", ни " + opener + ". Установите Wine.";
}

std::string SavedButScriptNotStarted(const std::string& saved, const std::string& complaint) {
    return "Файл \"" + saved + "\" сохранён.\n\n" + complaint;
}

// The menu entry's own name, which is what the player chose.
const char* const launcher_title = "Настройки Korvo";

std::string FolderRefused(const std::string& folder, const std::string& reason) {
    return "Программа не запущена: папка \"" + folder +
           "\" не годится для settings.xml: " + reason +
           "\n\nПапку задаёт переменная KORVO_SETTINGS_DIR: она должна указывать на существующую "
           "папку. Без неё программа работает в папке korvo_settings в домашней папке";
}

const char* const default_folder = "~/korvo_settings";
const char* const folder_missing = "Такой папки нет";
const char* const not_a_folder = "Это не папка";
const char* const home_unset = "Домашняя папка не задана (переменная HOME пуста)";
const char* const home_is_root = "Домашняя папка — корень файловой системы \"/\"";

std::string HomeNotAbsolute(const std::string& home) {
    return "Домашняя папка \"" + home + "\" задана не полным путём";
}

std::string HomeUnusable(const std::string& home, const std::string& reason) {
    return "Домашняя папка \"" + home + "\": " + reason;
}

std::string MissingResource(const std::string& name, const std::string& owner) {
    return "В программе нет ресурса \"" + name + "\" окна " + owner;
}

std::string BrokenPicture(const std::string& detail) {
    std::string text = "Не удалось прочитать рисунок окна";
    if (!detail.empty())
        text += " (" + detail + ")";
    return text;
}

const char* const window_not_created = "Не удалось создать окно программы";
const char* const control_not_created = "Не удалось создать элемент окна";
const char* const icon_not_created = "Не удалось создать значок окна";
const char* const window_not_drawn = "Не удалось нарисовать окно программы";
const char* const window_closed = "Окно программы уже закрыто";

} // namespace platform::texts
