#pragma once

#include <string>
#include <vector>

namespace platform {

// The environment Wine is started with, as "NAME=value" entries: this process's own, unless the
// locale it names for characters (LC_ALL, LC_CTYPE or LANG, as setlocale reads them) is not a
// UTF-8 one, or is not installed. Wine would then read the folder's name in ASCII, and its start
// would answer a Cyrillic name with one «Invalid name.» box after another and never run the
// script. Such an environment gets LC_CTYPE=C.UTF-8, which glibc always has, and keeps every other
// category as it was: an LC_ALL, which would outweigh LC_CTYPE, gives its value to LANG instead,
// and the categories it outweighed go with it.
std::vector<std::string> WineEnvironment();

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
