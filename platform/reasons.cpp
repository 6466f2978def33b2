#include "platform/reasons.h"

namespace platform::reasons {

const char* const access_denied = "Отказано в доступе";
const char* const not_permitted = "Операция не разрешена";
const char* const privilege_not_held = "У пользователя нет нужной для этого привилегии";
const char* const owner_not_allowed = "Этот пользователь или группа не может владеть файлом";
const char* const no_rights_here = "Файловая система не хранит права доступа";
const char* const rights_damaged = "Права доступа файла повреждены";
const char* const no_space = "На устройстве не осталось свободного места";
const char* const quota_exceeded = "Превышена дисковая квота";
const char* const file_too_big = "Файл слишком большой";
const char* const input_output = "Ошибка ввода-вывода";
const char* const device_not_ready = "Устройство не готово";
const char* const no_such_file_or_folder = "Нет такого файла или каталога";
const char* const file_not_found = "Файл не найден";
const char* const path_not_found = "Путь не найден";
const char* const not_a_folder = "Часть пути не является каталогом";
const char* const is_a_folder = "Это каталог";
const char* const already_exists = "Файл уже существует";
const char* const name_too_long = "Слишком длинное имя файла";
const char* const invalid_name = "Недопустимое имя файла или папки";
const char* const too_many_links = "Слишком много уровней символических ссылок";
const char* const file_busy = "Файл занят";
const char* const being_deleted = "Файл уже удаляется";
const char* const too_many_open_files = "Открыто слишком много файлов";
const char* const not_a_program = "Это не программа";
const char* const not_implemented = "Функция не реализована";
const char* const not_supported = "Операция не поддерживается";
const char* const invalid_argument = "Недопустимый аргумент";
const char* const out_of_memory = "Системе не хватает памяти или процессов";

} // namespace platform::reasons
