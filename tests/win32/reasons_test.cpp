// The reasons a Windows player reads, the same on every Windows and in Wine: the program's own
// Russian words for each system error it names, and the system's only for the rest, in Russian
// where it has them, else in its own language (a seam at FormatMessageW stands for a Windows
// without the Russian language).

#include "platform/win32/reasons.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReasonCase {
    DWORD error;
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

// The system's words for `error` in `language`, as FormatMessageW gives them, without the closing
// full stop and line break.
std::string SystemWords(DWORD error, DWORD language) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring words(buffer ? buffer : L"", length);
    ::LocalFree(buffer);
    while (!words.empty() && std::wstring_view(L"\r\n. ").find(words.back()) != std::wstring::npos)
        words.pop_back();
    return platform::Narrow(words);
}

// A Windows without the Russian language: FormatMessageW finds no Russian message.
DWORD WINAPI FormatWithoutRussian(DWORD flags, LPCVOID source, DWORD error, DWORD language,
                                  LPWSTR buffer, DWORD size, va_list* arguments) {
    if (PRIMARYLANGID(LANGIDFROMLCID(language)) == LANG_RUSSIAN) {
        ::SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
        return 0;
    }
    return ::FormatMessageW(flags, source, error, language, buffer, size, arguments);
}

// A system with no words at all for the error.
DWORD WINAPI FormatNothing(DWORD, LPCVOID, DWORD, DWORD, LPWSTR, DWORD, va_list*) {
    ::SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
}

class SystemReason : public ::testing::Test {
protected:
    void TearDown() override { platform::system_calls::format_message = ::FormatMessageW; }
    // An error the program has no words of its own for: "the specified server cannot perform the
    // requested operation".
    static constexpr DWORD unnamed = ERROR_BAD_NET_RESP;
};

TEST_F(SystemReason, IsInRussianWhereTheSystemHasIt) {
    const std::string russian = SystemWords(unnamed, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    ASSERT_FALSE(russian.empty());
    EXPECT_EQ(platform::Reason(unnamed), russian);
}

TEST_F(SystemReason, IsInTheSystemsLanguageWhereItHasNoRussian) {
    platform::system_calls::format_message = FormatWithoutRussian;
    const std::string own = SystemWords(unnamed, 0);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(platform::Reason(unnamed), own);
    // The errors the program names keep its own words there too.
    EXPECT_EQ(platform::Reason(ERROR_ACCESS_DENIED), "Отказано в доступе");
}

TEST_F(SystemReason, IsTheErrorsNumberWhereTheSystemHasNoWords) {
    platform::system_calls::format_message = FormatNothing;
    EXPECT_EQ(platform::Reason(unnamed), "Системная ошибка 58");
}

} // namespace
