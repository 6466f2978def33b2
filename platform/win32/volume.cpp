#include "platform/win32/volume.h"

#include "platform/whole_file.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform {
namespace {

bool VolumeSaysReadOnly(const std::wstring& folder) {
    const FileHandle opened(
        ::CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    DWORD flags = 0;
    return opened &&
           ::GetVolumeInformationByHandleW(opened.get(), nullptr, 0, nullptr, nullptr, &flags,
                                           nullptr, 0) &&
           (flags & FILE_READ_ONLY_VOLUME) != 0;
}

// Wine's own conversions between its Windows and Unix names, which Windows lacks. Both give
// memory of the process heap.
using UnixNameOf = char*(CDECL*)(const wchar_t*);
using DosNameOf = wchar_t*(CDECL*)(const char*);

template <class Function> Function WineExport(const char* name) {
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    return kernel
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(kernel, name)))
               : nullptr;
}

template <class Char> std::basic_string<Char> TakeFromHeap(Char* given) {
    std::basic_string<Char> taken = given ? given : std::basic_string<Char>();
    if (given)
        ::HeapFree(::GetProcessHeap(), 0, given);
    return taken;
}

// The whole of a file that does not know its size beforehand, as /proc's do.
std::string ReadWhole(const std::wstring& path) {
    const FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
    if (!file)
        return {};
    return ReadToEnd([&file](char* buffer, std::size_t size) {
        DWORD got = 0;
        const bool read = ::ReadFile(file.get(), buffer, static_cast<DWORD>(size), &got, nullptr);
        return read ? static_cast<long long>(got) : -1LL;
    });
}

// A mount point as the mount table writes it: blanks, tabs, line breaks and backslashes as octal
// escapes.
std::string Unescaped(std::string_view field) {
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            path += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return path;
}

// `text` cut at each `separator`, empty pieces left out. No string streams: in a static exe they
// would bring the C++ library's locales along, more than the whole program.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        if (end > 0)
            pieces.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return pieces;
}

bool HasOption(std::string_view options, std::string_view wanted) {
    for (const std::string_view option : Split(options, ','))
        if (option == wanted)
            return true;
    return false;
}

// Whether `dos` is `root` or lies below it, both as Wine names them.
bool Within(const std::wstring& dos, std::wstring root) {
    if (!root.empty() && root.back() != L'\\')
        root += L'\\';
    return ::CompareStringOrdinal(dos.c_str(), -1, root.substr(0, root.size() - 1).c_str(), -1,
                                  TRUE) == CSTR_EQUAL ||
           (dos.size() >= root.size() &&
            ::CompareStringOrdinal(dos.c_str(), static_cast<int>(root.size()), root.c_str(),
                                   static_cast<int>(root.size()), TRUE) == CSTR_EQUAL);
}

// Under Wine: the mount the folder lies on, read-only. A drive's folder and the mount points are
// compared in Wine's Windows names, which reach each place by one name however it was given
// (C:\ and Z:\...\drive_c alike).
bool MountSaysReadOnly(const std::wstring& folder) {
    const auto unix_name = WineExport<UnixNameOf>("wine_get_unix_file_name");
    const auto dos_name = WineExport<DosNameOf>("wine_get_dos_file_name");
    if (!unix_name || !dos_name)
        return false;
    const std::wstring place =
        TakeFromHeap(dos_name(TakeFromHeap(unix_name(folder.c_str())).c_str()));
    const std::wstring table = TakeFromHeap(dos_name("/proc/self/mountinfo"));
    if (place.empty() || table.empty())
        return false;
    const std::string text = ReadWhole(table);
    std::size_t deepest = 0;
    bool read_only = false;
    for (const std::string_view line : Split(text, '\n')) {
        // id, parent, device, root, mount point, its options, ..., "-", type, source, the file
        // system's options.
        const std::vector<std::string_view> field = Split(line, ' ');
        std::size_t dash = 6;
        while (dash < field.size() && field[dash] != "-")
            ++dash;
        if (dash + 3 >= field.size())
            continue;
        const std::wstring root = TakeFromHeap(dos_name(Unescaped(field[4]).c_str()));
        // A later mount on the same place covers the earlier one.
        if (root.empty() || root.size() < deepest || !Within(place, root))
            continue;
        deepest = root.size();
        read_only = HasOption(field[5], "ro") || HasOption(field[dash + 3], "ro");
    }
    return read_only;
}

} // namespace

bool OnReadOnlyVolume(const std::wstring& folder) {
    return VolumeSaysReadOnly(folder) || MountSaysReadOnly(folder);
}

} // namespace platform
