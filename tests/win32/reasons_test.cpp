// The reasons of the errors the program has no words of its own for (those are in
// tests/reasons_test.cpp): the system's, in Russian where it has them, else in its own language (a
// seam at FormatMessageW stands for a Windows without the Russian language).

#include "platform/win32/reasons.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
