// The reasons a player reads on either system, in the program's own Russian words whatever the
// system's language: the errors a save and a script's start name, and a network folder whose
// connection was lost, which both systems tell alike.

#ifdef _WIN32
#include "platform/win32/reasons.h"
#else
#include "platform/posix/reasons.h"
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

#ifdef _WIN32
using Code = DWORD;
#else
using Code = int;
#endif

struct ReasonCase {
    Code error;
    const char* words;
};

void PrintTo(const ReasonCase& reason, std::ostream* out) {
    *out << reason.error;
}

constexpr const char* network_lost =
    "Связь с сетевой папкой потеряна. Подключите её снова и сохраните ещё раз";

class ReasonOf : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonOf, IsTheProgramsOwnWords) {
    EXPECT_EQ(platform::Reason(GetParam().error), GetParam().words);
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Windows, ReasonOf,
    ::testing::Values(
        ReasonCase{ERROR_ACCESS_DENIED, "Отказано в доступе"},
        // A share that refuses the player is a matter of rights, not of a lost connection.
        ReasonCase{ERROR_NETWORK_ACCESS_DENIED, "Отказано в доступе"},
        ReasonCase{ERROR_SHARING_VIOLATION, "Файл занят"},
        ReasonCase{ERROR_LOCK_VIOLATION, "Файл занят"},
        ReasonCase{ERROR_FILE_NOT_FOUND, "Файл не найден"},
        ReasonCase{ERROR_PATH_NOT_FOUND, "Путь не найден"},
        ReasonCase{ERROR_DISK_FULL, "На устройстве не осталось свободного места"},
        ReasonCase{ERROR_HANDLE_DISK_FULL, "На устройстве не осталось свободного места"},
        ReasonCase{ERROR_WRITE_PROTECT, "Файловая система доступна только для чтения"},
        ReasonCase{ERROR_PRIVILEGE_NOT_HELD, "У пользователя нет нужной для этого привилегии"},
        ReasonCase{ERROR_INVALID_OWNER, "Этот пользователь или группа не может владеть файлом"},
        ReasonCase{ERROR_INVALID_ACL, "Права доступа файла повреждены"},
        ReasonCase{ERROR_INVALID_NAME, "Недопустимое имя файла или папки"},
        ReasonCase{ERROR_FILENAME_EXCED_RANGE, "Слишком длинное имя файла"},
        ReasonCase{ERROR_NOT_READY, "Устройство не готово"},
        ReasonCase{ERROR_IO_DEVICE, "Ошибка ввода-вывода"},
        ReasonCase{ERROR_WRITE_FAULT, "Ошибка ввода-вывода"},
        ReasonCase{ERROR_READ_FAULT, "Ошибка ввода-вывода"},
        ReasonCase{ERROR_NETNAME_DELETED, network_lost},
        ReasonCase{ERROR_BAD_NETPATH, network_lost}, ReasonCase{ERROR_BAD_NET_NAME, network_lost},
        ReasonCase{ERROR_UNEXP_NET_ERR, network_lost},
        ReasonCase{ERROR_NETWORK_UNREACHABLE, network_lost},
        ReasonCase{ERROR_HOST_UNREACHABLE, network_lost},
        ReasonCase{ERROR_CONNECTION_ABORTED, network_lost},
        ReasonCase{ERROR_CONNECTION_REFUSED, network_lost},
        ReasonCase{ERROR_SEM_TIMEOUT, network_lost}, ReasonCase{ERROR_NETWORK_BUSY, network_lost},
        ReasonCase{ERROR_DEV_NOT_EXIST, network_lost}, ReasonCase{ERROR_REM_NOT_LIST, network_lost},
        ReasonCase{ERROR_NO_NET_OR_BAD_PATH, network_lost}));
#else
INSTANTIATE_TEST_SUITE_P(
    Linux, ReasonOf,
    ::testing::Values(ReasonCase{EACCES, "Отказано в доступе"},
                      ReasonCase{EROFS, "Файловая система доступна только для чтения"},
                      ReasonCase{ENOSPC, "На устройстве не осталось свободного места"},
                      ReasonCase{ENOENT, "Нет такого файла или каталога"},
                      ReasonCase{ETXTBSY, "Файл занят"}, ReasonCase{ENOTCONN, network_lost},
                      ReasonCase{ESTALE, network_lost}, ReasonCase{EHOSTDOWN, network_lost},
                      ReasonCase{EHOSTUNREACH, network_lost}, ReasonCase{ENETDOWN, network_lost},
                      ReasonCase{ENETUNREACH, network_lost}, ReasonCase{ENETRESET, network_lost},
                      ReasonCase{ETIMEDOUT, network_lost}, ReasonCase{ECONNABORTED, network_lost},
                      ReasonCase{ECONNRESET, network_lost}, ReasonCase{ECONNREFUSED, network_lost},
                      ReasonCase{EREMOTEIO, network_lost}));

// An error the program has no words for is named by its number and the system's own text.
TEST(UnnamedReason, IsTheNumberAndTheSystemsText) {
    EXPECT_EQ(platform::Reason(EXDEV),
              "Системная ошибка " + std::to_string(EXDEV) + " (" + std::strerror(EXDEV) + ")");
}
#endif

} // namespace
