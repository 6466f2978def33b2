#include "platform/file_system.h"

#include "platform/error.h"
#include "platform/texts.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The player's desktop may not be in Russian and glibc's Russian messages are often not
// installed, so the reasons players meet on a save are our own.
std::string Reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "Отказано в доступе";
    case EROFS:
        return "Файловая система доступна только для чтения";
    case ENOSPC:
        return "На устройстве не осталось свободного места";
    case EDQUOT:
        return "Превышена дисковая квота";
    case EFBIG:
        return "Файл слишком большой";
    case EIO:
        return "Ошибка ввода-вывода";
    case ENOENT:
        return "Нет такого файла или каталога";
    case ENOTDIR:
        return "Часть пути не является каталогом";
    case EISDIR:
        return "Это каталог";
    case ENAMETOOLONG:
        return "Слишком длинное имя файла";
    case ELOOP:
        return "Слишком много уровней символических ссылок";
    case EBUSY:
    case ETXTBSY:
        return "Файл занят";
    case EMFILE:
    case ENFILE:
        return "Открыто слишком много файлов";
    default:
        return texts::SystemError(error) + " (" + std::strerror(error) + ")";
    }
}

[[noreturn]] void Fail(const std::string& path, int error) {
    throw Error(texts::SaveFailed(path, Reason(error)));
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Removes the temporary file unless the rename took it over.
struct TemporaryFile {
    std::string name;
    int fd = -1;
    bool renamed = false;
    ~TemporaryFile() {
        if (fd >= 0)
            ::close(fd);
        if (!renamed && !name.empty())
            ::unlink(name.c_str());
    }
};

// A file-size limit would otherwise kill the whole program in the middle of a write; ignored, it
// turns into a short write and EFBIG, which is reported like any other failed save.
struct IgnoreFileSizeSignal {
    struct sigaction old {};
    IgnoreFileSizeSignal() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &old);
    }
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &old, nullptr); }
};

} // namespace

std::string FullPath(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    std::string cwd;
    if (char* dir = ::getcwd(nullptr, 0)) {
        cwd = dir;
        std::free(dir);
    } else {
        // The working folder was removed while the window was open: the kernel still knows where
        // it was, and that is the path the player needs to see.
        char link[PATH_MAX];
        ssize_t n = ::readlink("/proc/self/cwd", link, sizeof link - 1);
        cwd = n > 0 ? std::string(link, static_cast<std::size_t>(n)) : ".";
        constexpr std::string_view deleted = " (deleted)";
        if (cwd.ends_with(deleted))
            cwd.resize(cwd.size() - deleted.size());
    }
    return cwd == "/" ? "/" + path : cwd + "/" + path;
}

void ReplaceFile(const std::string& path, std::string_view content) {
    const std::string shown = FullPath(path);

    // A link to the player's real file (in the game's folder, say) stays a link: the file it
    // points to is the one replaced.
    std::string target = path;
    struct stat link_info {};
    if (::lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved))
            Fail(shown, errno);
        target = resolved;
    }

    struct stat old_info {};
    const bool exists = ::stat(target.c_str(), &old_info) == 0;
    if (!exists && errno != ENOENT)
        Fail(shown, errno);
    if (exists) {
        if (S_ISDIR(old_info.st_mode))
            Fail(shown, EISDIR);
        // rename() replaces a read-only file whenever the folder is writable, and root may write
        // anything: a file marked read-only is the player saying "leave it", so refuse it.
        if ((old_info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            Fail(shown, EACCES);
    }

    const std::string directory = DirectoryOf(target);
    const IgnoreFileSizeSignal ignore_file_size_signal;
    TemporaryFile temporary;
    std::string name = target + ".XXXXXX";
    temporary.fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (temporary.fd < 0)
        Fail(shown, errno);
    temporary.name = name;

    // A short write is not an error to write(): a full disk or a file-size limit shows as a
    // count below what was asked, so every count is checked.
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(temporary.fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(shown, errno);
        }
        if (written == 0)
            Fail(shown, ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }

    const mode_t mode = exists ? (old_info.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(temporary.fd, mode) != 0)
        Fail(shown, errno);
    // Keep the owner too when we can (an administrator saving a player's file); failing to is
    // not a reason to refuse the save.
    if (exists && (old_info.st_uid != ::geteuid() || old_info.st_gid != ::getegid())) {
        if (::fchown(temporary.fd, old_info.st_uid, old_info.st_gid) != 0) {
        }
    }
    if (::fsync(temporary.fd) != 0)
        Fail(shown, errno);
    int fd = temporary.fd;
    temporary.fd = -1;
    if (::close(fd) != 0)
        Fail(shown, errno);

    if (::rename(temporary.name.c_str(), target.c_str()) != 0)
        Fail(shown, errno);
    temporary.renamed = true;

    // Make the rename itself durable. The new file is already in place; a folder that cannot be
    // synced (some file systems refuse) does not undo the save.
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace platform
