#include "platform/posix/wine_path.h"

#include "platform/posix/wine_prefix.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform {
namespace {

// The longest Windows name, in UTF-16 characters, by which Wine's start runs a file.
constexpr std::size_t longest_startable_path = 259;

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

} // namespace platform
