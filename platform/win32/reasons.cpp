#include "platform/win32/reasons.h"

#include "platform/texts.h"
#include "platform/win32/unicode.h"

namespace platform {
namespace {

std::wstring FormatSystemMessage(DWORD error, DWORD language) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message;
    if (length != 0 && buffer)
        message.assign(buffer, length);
    if (buffer)
        ::LocalFree(buffer);
    return message;
}

} // namespace

// The system's own words for the error: in Russian where Windows has them, else in the language
// of the installation. Its messages end in a full stop and a line break, which our sentence
// supplies itself.
std::string Reason(DWORD error) {
    std::wstring message = FormatSystemMessage(error, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    if (message.empty())
        message = FormatSystemMessage(error, 0);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    if (message.empty())
        return texts::SystemError(static_cast<long>(error));
    return Narrow(message);
}

} // namespace platform
