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

} // namespace platform
