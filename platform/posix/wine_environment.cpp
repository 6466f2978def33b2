#include "platform/posix/wine_environment.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view utf8_characters = "LC_CTYPE=C.UTF-8";

// The variables that name a locale category, as glibc reads them; LC_ALL is not one of them, it
// outweighs them all. Other variables that start with "LC_" (a terminal's LC_TERMINAL) are no
// locale's business and stay.
constexpr std::string_view categories[] = {
    "LC_CTYPE", "LC_NUMERIC", "LC_TIME",    "LC_COLLATE",   "LC_MONETARY",    "LC_MESSAGES",
    "LC_PAPER", "LC_NAME",    "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// Whether the environment names an installed locale with UTF-8 characters, as Wine's own
// setlocale(LC_CTYPE, "") would find it.
bool NamesUtf8Characters() {
    const locale_t named = ::newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (named == locale_t{})
        return false;
    const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, named)) == "UTF-8";
    ::freelocale(named);
    return utf8;
}

// Whether `variable` ("NAME=value") sets `name`.
bool Sets(std::string_view variable, std::string_view name) {
    return variable.size() > name.size() && variable.starts_with(name) &&
           variable[name.size()] == '=';
}

bool SetsACategory(std::string_view variable) {
    return std::any_of(std::begin(categories), std::end(categories),
                       [&](std::string_view category) { return Sets(variable, category); });
}

// LC_ALL, empty when unset: glibc reads an empty one as unset too.
std::string LocaleForAll() {
    const char* all = std::getenv("LC_ALL");
    return all != nullptr ? all : "";
}

// The longest Windows name, in UTF-16 characters, by which Wine's start runs a file.
constexpr std::size_t longest_startable_path = 259;

// The Wine prefix, found as Wine finds it: WINEPREFIX, else .wine in the home folder.
std::string WinePrefix() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
        return prefix;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        if (const passwd* user = ::getpwuid(::getuid()))
            home = user->pw_dir;
    return std::string(home != nullptr ? home : "") + "/.wine";
}

// A drive of the prefix: its letter and the folder its root is, as the file system knows it, so
// that a drive reached through a link is found as Wine finds it.
struct Drive {
    char letter;
    dev_t device;
    ino_t inode;
};

std::vector<Drive> Drives(const std::string& prefix) {
    std::vector<Drive> drives;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string root = prefix + "/dosdevices/" + letter + ":";
        struct stat info {};
        if (::stat(root.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            drives.push_back({static_cast<char>(std::toupper(letter)), info.st_dev, info.st_ino});
    }
    return drives;
}

// The drive whose root is `folder`, or nullptr.
const Drive* DriveAt(const std::vector<Drive>& drives, const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return nullptr;
    for (const Drive& drive : drives)
        if (drive.device == info.st_dev && drive.inode == info.st_ino)
            return &drive;
    return nullptr;
}

// UTF-16 characters in UTF-8 `text`: one for each character, two for one beyond the first 65536.
std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (const unsigned char byte : text)
        if ((byte & 0xC0) != 0x80)
            length += byte >= 0xF0 ? 2 : 1;
    return length;
}

} // namespace

std::string WindowsPath(const std::string& path) {
    const std::vector<Drive> drives = Drives(WinePrefix());
    std::string name = "Z:" + path;
    if (!drives.empty()) {
        name = "\\\\?\\unix" + path;
        // From the path itself up to "/": the first drive root met is the deepest.
        for (std::size_t length = path.size();;) {
            if (const Drive* drive = DriveAt(drives, length == 0 ? "/" : path.substr(0, length))) {
                name = std::string{drive->letter, ':'} + path.substr(length);
                break;
            }
            if (length == 0)
                break;
            length = path.rfind('/', length - 1);
            if (length == std::string::npos)
                break;
        }
    }
    std::replace(name.begin(), name.end(), '/', '\\');
    if (name.size() == 2)
        name += '\\';
    return name;
}

bool WineStartsPath(const std::string& path) {
    return Utf16Length(WindowsPath(path)) <= longest_startable_path;
}

std::vector<std::string> WineEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    if (NamesUtf8Characters())
        return variables;

    // An LC_ALL would outweigh the LC_CTYPE given below: its value goes to LANG, which every
    // category but the characters then follows, as each followed LC_ALL.
    if (const std::string all = LocaleForAll(); !all.empty()) {
        std::erase_if(variables, [](const std::string& variable) {
            return Sets(variable, "LC_ALL") || Sets(variable, "LANG") || SetsACategory(variable);
        });
        variables.push_back("LANG=" + all);
    }
    // The characters alone change.
    std::erase_if(variables,
                  [](const std::string& variable) { return Sets(variable, "LC_CTYPE"); });
    variables.emplace_back(utf8_characters);
    return variables;
}

} // namespace platform
