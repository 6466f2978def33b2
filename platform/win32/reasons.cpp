#include "platform/win32/reasons.h"

#include "platform/reasons.h"
#include "platform/texts.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/unicode.h"

namespace platform {
namespace {

using Row = ReasonRow<DWORD>;

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers leave out.
constexpr DWORD disk_quota_exceeded = 1295;

// Every error a save or a script's start names in its message, as the program words it on Linux.
const Row rows[] = {
    {ERROR_ACCESS_DENIED, reasons::access_denied},
    // "Network access is denied": the share refused the player, which is a matter of rights.
    {ERROR_NETWORK_ACCESS_DENIED, reasons::access_denied},
    {ERROR_PRIVILEGE_NOT_HELD, reasons::privilege_not_held},
    {ERROR_INVALID_OWNER, reasons::owner_not_allowed},
    {ERROR_INVALID_PRIMARY_GROUP, reasons::owner_not_allowed},
    {ERROR_NO_SECURITY_ON_OBJECT, reasons::no_rights_here},
    {ERROR_INVALID_ACL, reasons::rights_damaged},
    {ERROR_INVALID_SECURITY_DESCR, reasons::rights_damaged},
    {ERROR_WRITE_PROTECT, texts::read_only_file_system},
    {ERROR_DISK_FULL, reasons::no_space},
    {ERROR_HANDLE_DISK_FULL, reasons::no_space},
    {disk_quota_exceeded, reasons::quota_exceeded},
    {ERROR_FILE_TOO_LARGE, reasons::file_too_big},
    {ERROR_IO_DEVICE, reasons::input_output},
    {ERROR_CRC, reasons::input_output},
    {ERROR_WRITE_FAULT, reasons::input_output},
    {ERROR_READ_FAULT, reasons::input_output},
    {ERROR_GEN_FAILURE, reasons::input_output},
    {ERROR_NOT_READY, reasons::device_not_ready},
    {ERROR_FILE_NOT_FOUND, reasons::file_not_found},
    {ERROR_PATH_NOT_FOUND, reasons::path_not_found},
    {ERROR_DIRECTORY, reasons::not_a_folder},
    {ERROR_FILE_EXISTS, reasons::already_exists},
    {ERROR_ALREADY_EXISTS, reasons::already_exists},
    {ERROR_FILENAME_EXCED_RANGE, reasons::name_too_long},
    {ERROR_INVALID_NAME, reasons::invalid_name},
    {ERROR_BAD_PATHNAME, reasons::invalid_name},
    {ERROR_CANT_RESOLVE_FILENAME, reasons::too_many_links},
    {ERROR_SHARING_VIOLATION, reasons::file_busy},
    {ERROR_LOCK_VIOLATION, reasons::file_busy},
    {ERROR_USER_MAPPED_FILE, reasons::file_busy},
    {ERROR_DELETE_PENDING, reasons::being_deleted},
    {ERROR_TOO_MANY_OPEN_FILES, reasons::too_many_open_files},
    {ERROR_BAD_EXE_FORMAT, reasons::not_a_program},
    {ERROR_CALL_NOT_IMPLEMENTED, reasons::not_implemented},
    {ERROR_INVALID_FUNCTION, reasons::not_implemented},
    {ERROR_NOT_SUPPORTED, reasons::not_supported},
    {ERROR_INVALID_PARAMETER, reasons::invalid_argument},
    {ERROR_NOT_ENOUGH_MEMORY, reasons::out_of_memory},
    {ERROR_OUTOFMEMORY, reasons::out_of_memory},
    {ERROR_NO_SYSTEM_RESOURCES, reasons::out_of_memory},
    // The share or its server went away, or the network to it: the fix is to connect it again.
    {ERROR_NETNAME_DELETED, texts::network_folder_lost},
    {ERROR_BAD_NETPATH, texts::network_folder_lost},
    {ERROR_BAD_NET_NAME, texts::network_folder_lost},
    {ERROR_UNEXP_NET_ERR, texts::network_folder_lost},
    {ERROR_NET_WRITE_FAULT, texts::network_folder_lost},
    {ERROR_NETWORK_BUSY, texts::network_folder_lost},
    {ERROR_DEV_NOT_EXIST, texts::network_folder_lost},
    {ERROR_REM_NOT_LIST, texts::network_folder_lost},
    {ERROR_VC_DISCONNECTED, texts::network_folder_lost},
    {ERROR_SEM_TIMEOUT, texts::network_folder_lost},
    {ERROR_NO_NET_OR_BAD_PATH, texts::network_folder_lost},
    {ERROR_NO_NETWORK, texts::network_folder_lost},
    {ERROR_CONNECTION_UNAVAIL, texts::network_folder_lost},
    {ERROR_CONNECTION_REFUSED, texts::network_folder_lost},
    {ERROR_CONNECTION_ABORTED, texts::network_folder_lost},
    {ERROR_NETWORK_UNREACHABLE, texts::network_folder_lost},
    {ERROR_HOST_UNREACHABLE, texts::network_folder_lost},
    {ERROR_NOT_CONNECTED, texts::network_folder_lost},
};

std::wstring FormatSystemMessage(DWORD error, DWORD language) {
    wchar_t* buffer = nullptr;
    const DWORD length = system_calls::format_message(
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

// The system's own words only for an error the program has none for: in Russian where Windows has
// them (a Windows without the Russian language has none), else in the installation's language.
// Its messages end in a full stop and a line break, which our sentence supplies itself.
std::string Reason(DWORD error) {
    if (const char* words = WordsFor(error, rows))
        return words;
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
