#include "platform/win32/system_folders.h"

#include "platform/texts.h"
#include "platform/win32/handles.h"
#include "platform/win32/paths.h"
#include "platform/win32/save_failure.h"
#include "platform/win32/system_string.h"
#include "platform/win32/unicode.h"
#include "platform/win32/windows_api.h"

#include <optional>

namespace platform {
namespace {

using FolderGetter = UINT(WINAPI*)(LPWSTR, UINT);

// The folder the system names by `get` (GetWindowsDirectoryW, GetSystemDirectoryW); empty where
// it cannot tell.
std::wstring SystemFolder(FolderGetter get) {
    return TextFromSystem([&](wchar_t* buffer, DWORD size) { return get(buffer, size); })
        .value_or(std::wstring());
}

// Whether the program runs under Wine, whose ntdll alone has wine_get_version: only there does a
// program land in the Windows folder because the folder it was started from could not be opened.
bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// What tells one folder from every other, whatever name or link leads to it: its volume and its
// number on that volume. None where the folder cannot be opened.
struct Identity {
    DWORD volume;
    DWORD index_high;
    DWORD index_low;
};

std::optional<Identity> IdentityOf(const std::wstring& folder) {
    const FileHandle handle(::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                          nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle || !::GetFileInformationByHandle(handle.get(), &information))
        return std::nullopt;
    return Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                    information.nFileIndexLow};
}

// Whether `one` and `other` are the same folder: by identity where both have one, else by their
// full names, without regard to case, as Windows compares names.
bool SameFolder(const std::wstring& one, const std::wstring& other) {
    const std::optional<Identity> first = IdentityOf(one);
    const std::optional<Identity> second = IdentityOf(other);
    if (first && second)
        return first->volume == second->volume && first->index_high == second->index_high &&
               first->index_low == second->index_low;
    auto trimmed = [](std::wstring name) {
        while (name.size() > 3 && (name.back() == L'\\' || name.back() == L'/'))
            name.pop_back();
        return name;
    };
    const std::wstring a = trimmed(one);
    const std::wstring b = trimmed(other);
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

} // namespace

void RefuseSystemFolders(const std::wstring& path, const std::string& shown, Reached how) {
    const bool linked = how == Reached::through_link;
    const std::wstring folder = FolderOf(path);
    const std::string windows = Narrow(SystemFolder(::GetWindowsDirectoryW));
    if (SameFolder(folder, Widen(windows)))
        FailWith(shown, linked ? texts::LinkIntoWindowsFolder(windows)
                               : texts::InWindowsFolder(windows, UnderWine()));
    const std::string system = Narrow(SystemFolder(::GetSystemDirectoryW));
    if (SameFolder(folder, Widen(system)))
        FailWith(shown,
                 linked ? texts::LinkIntoSystemFolder(system) : texts::InSystemFolder(system));
}

} // namespace platform
