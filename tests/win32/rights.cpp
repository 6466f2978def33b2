// A file's security descriptor for the shell tests under Wine, written and read as the system's
// own text form (SDDL), with the parts a save must keep: owner, group and access list.
//   rights.exe user              prints the SID of the user running it
//   rights.exe set FILE SDDL     gives FILE the parts SDDL has, as Explorer's Security tab would
//   rights.exe get FILE          prints FILE's owner, group and access list
// Exits 1 with the system's error code when the system refuses.
#include "platform/win32/windows_api.h"

#include <sddl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr SECURITY_INFORMATION all_parts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

int Refused(const char* what) {
    std::fprintf(stderr, "%s: error %lu\n", what, ::GetLastError());
    return 1;
}

void Print(const wchar_t* text) {
    // The SDDL of a descriptor is ASCII.
    for (const wchar_t* c = text; *c; ++c)
        std::putchar(static_cast<char>(*c));
    std::putchar('\n');
}

int User() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return Refused("OpenProcessToken");
    std::vector<BYTE> buffer(512);
    DWORD size = 0;
    const BOOL read = ::GetTokenInformation(token, TokenUser, buffer.data(),
                                            static_cast<DWORD>(buffer.size()), &size);
    ::CloseHandle(token);
    wchar_t* text = nullptr;
    if (!read ||
        !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return Refused("TokenUser");
    Print(text);
    ::LocalFree(text);
    return 0;
}

int Set(const wchar_t* file, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor,
                                                                nullptr))
        return Refused("SDDL");
    SECURITY_INFORMATION parts = DACL_SECURITY_INFORMATION;
    if (std::wcsstr(sddl, L"O:"))
        parts |= OWNER_SECURITY_INFORMATION;
    if (std::wcsstr(sddl, L"G:"))
        parts |= GROUP_SECURITY_INFORMATION;
    const BOOL set = ::SetFileSecurityW(file, parts, descriptor);
    ::LocalFree(descriptor);
    return set ? 0 : Refused("SetFileSecurityW");
}

int Get(const wchar_t* file) {
    DWORD size = 0;
    ::GetFileSecurityW(file, all_parts, nullptr, 0, &size);
    std::vector<BYTE> descriptor(size);
    wchar_t* text = nullptr;
    if (size == 0 || !::GetFileSecurityW(file, all_parts, descriptor.data(), size, &size) ||
        !::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1,
                                                                all_parts, &text, nullptr))
        return Refused("GetFileSecurityW");
    Print(text);
    ::LocalFree(text);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"user" && argc == 2)
        return User();
    if (command == L"set" && argc == 4)
        return Set(argv[2], argv[3]);
    if (command == L"get" && argc == 3)
        return Get(argv[2]);
    std::fprintf(stderr, "usage: rights.exe user | set FILE SDDL | get FILE\n");
    return 2;
}
