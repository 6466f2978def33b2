#include "platform/posix/reasons.h"

#include "platform/texts.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string Reason(int error) {
    switch (error) {
    case EACCES:
        return "Отказано в доступе";
    case EPERM:
        return "Операция не разрешена";
    case EROFS:
        return texts::read_only_file_system;
    case ENOSPC:
        return "На устройстве не осталось свободного места";
    case EDQUOT:
        return "Превышена дисковая квота";
    case EFBIG:
        return "Файл слишком большой";
    case EIO:
        return "Ошибка ввода-вывода";
    case ENOENT:
        return "Нет такого файла или каталога";
    case ENOTDIR:
        return "Часть пути не является каталогом";
    case EISDIR:
        return "Это каталог";
    case EEXIST:
        return "Файл уже существует";
    case ENAMETOOLONG:
        return "Слишком длинное имя файла";
    case ELOOP:
        return "Слишком много уровней символических ссылок";
    case EBUSY:
    case ETXTBSY:
        return "Файл занят";
    case EMFILE:
    case ENFILE:
        return "Открыто слишком много файлов";
    case ENOEXEC:
        return "Это не программа";
    case ENOSYS:
        return "Функция не реализована";
    case EOPNOTSUPP: // and ENOTSUP, the same number on Linux
        return "Операция не поддерживается";
    case EINVAL:
        return "Недопустимый аргумент";
    case ENOTCONN: // the share's connection lost; the other network reasons join it
        return "Связь с сетевой папкой потеряна. Подключите её снова и сохраните ещё раз";
    case EAGAIN:
    case ENOMEM:
        return "Системе не хватает памяти или процессов";
    default:
        return texts::SystemError(error) + " (" + std::strerror(error) + ")";
    }
}

} // namespace platform
