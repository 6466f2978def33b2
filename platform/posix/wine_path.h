#pragma once
#include <string>
namespace platform {
// The name by which Windows programs under Wine know `path` (a full Unix path, UTF-8), in the Wine
// prefix the environment names (WINEPREFIX, else ~/.wine), as Wine itself makes it: the deepest
// folder on the path that is the root of one of the prefix's drives (its dosdevices) gives the
// drive letter, and the rest follows with backslashes. So a file in the prefix's drive_c is
// "C:\...", one elsewhere "Z:\..." through the drive of "/". A prefix not made yet is taken as Wine
// makes it, with "/" as drive Z:; a path that no drive reaches gets Wine's "\\?\unix\..." form.
std::string WindowsPath(const std::string& path);

// Whether Wine's start can run the file at `path` (a full Unix path): its Windows name, counted
// in UTF-16 characters as Windows counts them, whatever bytes the Unix name takes, is at most 259
// long (MAX_PATH less its closing null). Measured with Wine 8: a command.bat whose Windows name is
// 259 characters long runs; at 260 start shows «Path not found.» and «File not found.» boxes, one
// after another, each wanting OK, and runs nothing.
bool WineStartsPath(const std::string& path);

} // namespace platform
