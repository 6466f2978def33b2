#include "platform/win32/paths.h"

#include <string_view>

namespace platform {
namespace {

constexpr std::wstring_view long_prefix = L"\\\\?\\";
constexpr std::wstring_view long_unc_prefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view device_prefix = L"\\\\.\\";

std::size_t LastSeparator(const std::wstring& path) {
    return path.find_last_of(L"\\/");
}

} // namespace

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t last = LastSeparator(path);
    if (last == std::wstring::npos)
        return path;
    if (last == 0 || path[last - 1] == L':')
        return path.substr(0, last + 1);
    return path.substr(0, last);
}

std::wstring Beside(const std::wstring& path, const std::wstring& name) {
    const std::size_t last = LastSeparator(path);
    return (last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1)) + name;
}

std::wstring NameOf(const std::wstring& path) {
    const std::size_t last = LastSeparator(path);
    return last == std::wstring::npos ? path : path.substr(last + 1);
}

std::wstring LongForm(const std::wstring& path) {
    if (path.starts_with(long_prefix) || path.starts_with(device_prefix))
        return path;
    if (path.starts_with(L"\\\\"))
        return std::wstring(long_unc_prefix) + path.substr(2);
    return std::wstring(long_prefix) + path;
}

bool InNetworkFolder(const std::wstring& path) {
    if (path.starts_with(long_unc_prefix))
        return true;
    return path.starts_with(L"\\\\") && !path.starts_with(long_prefix) &&
           !path.starts_with(device_prefix);
}

} // namespace platform
