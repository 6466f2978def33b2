#include "platform/win32/delete_right.h"

#include "platform/win32/access_list.h"
#include "platform/win32/handles.h"
#include "platform/win32/paths.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/windows_api.h"

#include <cstddef>
#include <vector>

namespace platform {
namespace {

// Whether an open of `path` for `access` is refused as a matter of rights; one refused for
// another reason (another program holding the file) says nothing of them.
bool OpenRefused(const std::wstring& path, DWORD access) {
    const FileHandle file(system_calls::create_file(
        path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !file && ::GetLastError() == ERROR_ACCESS_DENIED;
}

// Whether the security descriptor of `path` grants the player `access`, checked against his own
// token as the system checks an open; not where it cannot be read.
bool RightsGrant(const std::wstring& path, DWORD access) {
    constexpr SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    system_calls::get_file_security(path.c_str(), parts, nullptr, 0, &size);
    std::vector<std::byte> descriptor(size);
    HANDLE process = nullptr;
    HANDLE impersonation = nullptr;
    if (size == 0 ||
        !system_calls::get_file_security(path.c_str(), parts, descriptor.data(), size, &size) ||
        !::OpenProcessToken(::GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process))
        return false;
    const TokenHandle process_token(process);
    if (!::DuplicateToken(process, SecurityImpersonation, &impersonation))
        return false;
    const TokenHandle token(impersonation);
    GENERIC_MAPPING mapping = file_generic_mapping;
    PRIVILEGE_SET privileges{};
    DWORD privileges_size = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    return ::AccessCheck(descriptor.data(), impersonation, access, &mapping, &privileges,
                         &privileges_size, &granted, &allowed) &&
           allowed;
}

} // namespace

DeleteRight DeleteRightOf(const std::wstring& path) {
    const std::wstring folder = FolderOf(path);
    if (!OpenRefused(path, DELETE) || !OpenRefused(folder, FILE_DELETE_CHILD))
        return DeleteRight::granted;
    if (RightsGrant(path, DELETE) || RightsGrant(folder, FILE_DELETE_CHILD))
        return DeleteRight::refused_otherwise;
    return DeleteRight::not_granted;
}

} // namespace platform
