#pragma once

// What the file functions need of a full path (C:\..., \\server\share\..., or either after \\?\),
// written once.

#include <string>

namespace platform {

// The folder that holds `path`: "C:\" for a file at a drive's root.
std::wstring FolderOf(const std::wstring& path);
// The file `name` in the folder that holds `path`.
std::wstring Beside(const std::wstring& path, const std::wstring& name);
// The last part of `path`: the file's own name.
std::wstring NameOf(const std::wstring& path);
// `path` as the file functions take it whatever its length: a program not marked for long paths
// has them stop at MAX_PATH, except for "\\?\C:\..." and "\\?\UNC\server\share\...". A full path
// of that form is taken as it is, so it must already be whole (GetFullPathNameW's).
std::wstring LongForm(const std::wstring& path);
// Whether `path` lies in a network folder named by its server (\\server\share\...), which cmd
// cannot make its working folder.
bool InNetworkFolder(const std::wstring& path);

} // namespace platform
