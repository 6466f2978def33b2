#include "platform/texts.h"

namespace platform::texts {

namespace {

// Every sentence of a message ends with a full stop. A reason inside one carries none of its own
// (the system's words lose theirs), but one that is a whole sentence may already end with it.
std::string Sentence(std::string text) {
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

} // namespace

const char* const error_title = "Ошибка в программе";
const char* const error_continue = "Продолжить";
const char* const error_quit = "Выход";
const char* const title_bar_minimize = "Свернуть";
const char* const title_bar_close = "Закрыть";
const char* const unknown_error = "Неизвестная ошибка.";

namespace {
const std::string error_happened = "В программе произошла ошибка.";
} // namespace

std::string ErrorDialogText(const std::string& message) {
    return error_happened + "\n«" + error_continue + "» — вернуться к окну программы, «" +
           error_quit + "» — немедленно закрыть программу.\n\n" + message;
}

std::string ErrorNoticeText(const std::string& message) {
    return error_happened + "\n\n" + message;
}

std::string SaveFailed(const std::string& path, const std::string& reason) {
    return Sentence("Не удалось сохранить файл \"" + path + "\": " + reason);
}

std::string SystemError(long code) {
    return "Системная ошибка " + std::to_string(code);
}

std::string LinkToMissingFile(const std::string& here) {
    return "ссылка ведёт на несуществующий файл \"" + here + "\"";
}

std::string LinkToMissingFolder(const std::string& here) {
    return "ссылка ведёт в несуществующую папку \"" + here + "\"";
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

std::string ReadOnlyFile(const std::string& reason) {
    return reason + ": файл только для чтения";
}

std::string FolderNotWritable(const std::string& reason) {
    return reason + ": нет права на запись в папку";
}

std::string FileInUse(const std::string& reason) {
    return reason + ": файл открыт в другой программе";
}

std::string DiskFull(const std::string& reason) {
    return reason + ": диск заполнен";
}

const char* const read_only_file_system = "Файловая система доступна только для чтения";

const char* const network_folder_lost =
    "Связь с сетевой папкой потеряна. Подключите её снова и сохраните ещё раз";

const char* const protected_folder =
    "папку охраняет «Контролируемый доступ к папкам» Windows, и он не дал программе записать в "
    "неё файл. Разрешите программе korvo_settings.exe менять файлы: «Безопасность Windows» → "
    "«Защита от вирусов и угроз» → «Управление защитой от программ-шантажистов» → «Разрешить "
    "работу приложения через контролируемый доступ к папкам». Или перенесите программу в папку "
    "вне «Документов», «Рабочего стола», «Изображений» и других охраняемых папок, например в "
    "C:\\Games\\korvo_settings";

const char* const old_file_not_replaceable =
    "нет права заменить этот файл: ни его права, ни права папки не разрешают вам его удалить. "
    "Дайте себе право на удаление этого файла (его «Свойства» → «Безопасность») или запустите "
    "программу из своей папки";

std::string RightsNotKept(const std::string& reason) {
    return "новому файлу не удалось дать права доступа старого (" + reason + ")";
}

std::string InWindowsFolder(const std::string& folder, bool under_wine) {
    const std::string refused = "это папка Windows \"" + folder +
                                "\", а в неё программа не сохраняет. Программу запустили в этой "
                                "папке";
    if (!under_wine)
        return refused + ". Запустите программу из своей папки";
    return refused + ", или Wine не смог открыть папку, из которой её запустили (например, путь к "
                     "той папке слишком длинный). Запустите программу из своей папки с путём "
                     "покороче";
}

std::string InSystemFolder(const std::string& folder) {
    return "это системная папка Windows \"" + folder +
           "\", а в неё программа не сохраняет. Программу запустили в этой папке. Запустите "
           "программу из своей папки";
}

namespace {
std::string LinkInto(const std::string& place, const std::string& folder) {
    return "это ссылка на файл в " + place + " \"" + folder +
           "\", а туда программа не сохраняет. Удалите ссылку, и программа сохранит настройки в "
           "своей папке";
}
} // namespace

std::string LinkIntoWindowsFolder(const std::string& folder) {
    return LinkInto("папке Windows", folder);
}

std::string LinkIntoSystemFolder(const std::string& folder) {
    return LinkInto("системной папке Windows", folder);
}

// The script's notice is read as a whole (it is no dialog's last part), so its sentences end
// with full stops.
std::string ScriptNotStarted(const std::string& path, const std::string& reason) {
    return Sentence("Не удалось запустить \"" + path + "\". " + reason);
}

const char* const script_missing = "В папке нет такого файла.";
const char* const script_is_folder = "Это папка, а не файл.";
const char* const script_unreadable = "Нет права читать этот файл.";
const char* const script_path_too_long_for_wine =
    "Путь к файлу слишком длинный для Wine: по такому пути Wine файлы не запускает. Сократите "
    "путь: переименуйте папки покороче или перенесите папку выше.";
const char* const script_path_too_long_for_windows =
    "Путь к файлу слишком длинный для Windows: по такому пути Windows файлы не запускает. "
    "Сократите путь: переименуйте папки покороче или перенесите папку выше.";
const char* const script_in_network_folder =
    "Это сетевая папка, а cmd не запускает файлы из сетевой папки (с путём вида "
    "\\\\сервер\\папка). Подключите её как сетевой диск (в Проводнике: «Подключить сетевой "
    "диск») и запустите программу с этого диска или перенесите папку на свой диск.";

std::string ThirtyTwoBitWinePrefix(const std::string& prefix) {
    return "Префикс Wine \"" + prefix +
           "\" 32-разрядный (WINEARCH=win32), а 64-разрядные программы Windows, как "
           "korvo_settings.exe, в таком префиксе не запускаются. Создайте 64-разрядный префикс, "
           "как это делают Proton и нынешний Wine (WINEPREFIX=<новая папка> wineboot), и "
           "запускайте игру в нём.";
}

std::string ProgramNotStarted(const std::string& program, const std::string& reason) {
    return Sentence("Программа \"" + program + "\" не запустилась: " + reason);
}

std::string NoProgramForScript(const std::string& wine, const std::string& opener) {
    return "Не найдены ни " + wine + ", ни " + opener + ". Установите Wine.";
}

std::string SavedButScriptNotStarted(const std::string& saved, const std::string& complaint) {
    return "Файл \"" + saved + "\" сохранён.\n\n" + complaint;
}

std::string MissingResource(const std::string& name, const std::string& owner) {
    return "В программе нет ресурса \"" + name + "\" окна " + owner + ".";
}

std::string BrokenPicture(PictureStep step) {
    const std::string text = "Не удалось прочитать рисунок окна: ";
    switch (step) {
    case PictureStep::Header:
        return text + "это не рисунок PNG.";
    case PictureStep::Pixels:
        return text + "рисунок PNG повреждён.";
    case PictureStep::Scaling:
        break;
    }
    return text + "не удалось изменить его размер.";
}

const char* const window_not_created = "Не удалось создать окно программы.";
const char* const control_not_created = "Не удалось создать элемент окна.";
const char* const icon_not_created = "Не удалось создать значок окна.";
const char* const window_not_drawn = "Не удалось нарисовать окно программы.";
const char* const window_closed = "Окно программы уже закрыто.";

// Lines of their own, each a sentence with its full stop.
const char* const no_display =
    "Окно программы негде показать: дисплей не задан (переменные DISPLAY и WAYLAND_DISPLAY пусты).";

std::string DisplayNotOpened(const std::string& display) {
    return "Окно программы негде показать: не удалось подключиться к дисплею \"" + display + "\".";
}

} // namespace platform::texts
