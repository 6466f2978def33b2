#include "platform/posix/path_walk.h"

#include "platform/posix/save_failure.h"
#include "platform/texts.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The kernel's own limit on links followed in one path.
constexpr int max_links = 40;

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    // "name/" only names a folder: keep the slash's meaning.
    if (!parts.empty() && path.back() == '/')
        parts.push_back(".");
    return parts;
}

std::string Joined(const std::vector<std::string>& folders, const std::string& name) {
    std::string path;
    for (const auto& folder : folders)
        path += "/" + folder;
    return path + "/" + name;
}

// The rule the kernel applies with fs.protected_symlinks, applied whatever that setting is: in a
// folder anyone may write to and where only owners may delete (/tmp, a shared game folder), a link
// is followed only when it is the saver's own or the folder owner's. Anyone else could have
// planted it to make the save overwrite a file of the saver's choosing.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid())
        return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return link.st_uid == folder.st_uid;
}

std::string ReadLink(int link) {
    std::string text(256, '\0');
    for (;;) {
        ssize_t n = ::readlinkat(link, "", text.data(), text.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return texts::kind_folder;
    if (S_ISFIFO(mode))
        return texts::kind_fifo;
    if (S_ISSOCK(mode))
        return texts::kind_socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return texts::kind_device;
    return texts::kind_special;
}

// One walk of one path: the folder reached so far, the names still to go (the next one last), the
// folders' names as the player would write them, and how many links were followed.
class PathWalk {
public:
    PathWalk(const std::string& path, const std::string& shown);
    Target Run();

private:
    Descriptor OpenFolder(const char* where) const;
    struct stat Stat(int fd) const;
    void Queue(const std::string& path);
    [[noreturn]] void RefuseMissing(int error, const std::string& here) const;
    void FollowLink(int link, const struct stat& info, const std::string& here);
    void EnterFolder(Descriptor entry, const struct stat& info, const std::string& name);
    Target Found(std::string name, Descriptor file, const struct stat& info);
    Target Last(std::string name, Descriptor entry, const struct stat& info,
                const std::string& here);

    const std::string& shown_;
    Descriptor folder_;
    std::vector<std::string> pending_;
    std::vector<std::string> folders_;
    int links_ = 0;
    bool through_link_ = false;
};

PathWalk::PathWalk(const std::string& path, const std::string& shown)
    : shown_(shown), folders_(Components(DirectoryOf(shown))) {
    folder_ = OpenFolder(!path.empty() && path.front() == '/' ? "/" : ".");
    Queue(path);
    if (pending_.empty())
        Fail(shown_, EISDIR);
}

Descriptor PathWalk::OpenFolder(const char* where) const {
    Descriptor folder(::open(where, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        Fail(shown_, errno);
    return folder;
}

struct stat PathWalk::Stat(int fd) const {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        Fail(shown_, errno);
    return info;
}

void PathWalk::Queue(const std::string& path) {
    const std::vector<std::string> more = Components(path);
    pending_.insert(pending_.end(), more.rbegin(), more.rend());
}

Target PathWalk::Run() {
    while (!pending_.empty()) {
        std::string name = std::move(pending_.back());
        pending_.pop_back();
        const bool last = pending_.empty();
        const std::string here = Joined(folders_, name);
        Descriptor entry(::openat(folder_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry) {
            const int error = errno;
            if (error == ENOENT && last && !through_link_)
                return Found(std::move(name), Descriptor(), {}); // no file yet: the save creates it
            RefuseMissing(error, here);
        }
        const struct stat info = Stat(entry.get());
        if (S_ISLNK(info.st_mode))
            FollowLink(entry.get(), info, here);
        else if (!last)
            EnterFolder(std::move(entry), info, name);
        else
            return Last(std::move(name), std::move(entry), info, here);
    }
    Fail(shown_, EISDIR);
}

// A name that could not be opened. Behind a link, a missing one is never created: the link would
// send the new file wherever its maker chose. A missing name with more to follow is a folder.
void PathWalk::RefuseMissing(int error, const std::string& here) const {
    if (error == ENOENT && through_link_)
        FailWith(shown_, pending_.empty() ? texts::LinkToMissingFile(here)
                                          : texts::LinkToMissingFolder(here));
    Fail(shown_, error);
}

void PathWalk::FollowLink(int link, const struct stat& info, const std::string& here) {
    if (!MayFollow(info, Stat(folder_.get())))
        FailWith(shown_, texts::ForeignLinkInSharedFolder(here));
    if (++links_ > max_links)
        Fail(shown_, ELOOP);
    const std::string text = ReadLink(link);
    if (text.empty())
        Fail(shown_, errno ? errno : ENOENT);
    if (text.front() == '/') {
        folder_ = OpenFolder("/");
        folders_.clear();
    }
    Queue(text);
    if (pending_.empty())
        Fail(shown_, EISDIR); // a link to "/"
    through_link_ = true;
}

void PathWalk::EnterFolder(Descriptor entry, const struct stat& info, const std::string& name) {
    if (!S_ISDIR(info.st_mode))
        Fail(shown_, ENOTDIR);
    folder_ = std::move(entry);
    if (name == "..") {
        if (!folders_.empty())
            folders_.pop_back();
    } else {
        folders_.push_back(name);
    }
}

// The last name, opened: only a regular file is replaced.
Target PathWalk::Last(std::string name, Descriptor entry, const struct stat& info,
                      const std::string& here) {
    if (!S_ISREG(info.st_mode)) {
        if (through_link_)
            FailWith(shown_, texts::LinkToSpecialFile(KindOf(info.st_mode), here));
        FailWith(shown_, texts::SpecialFile(KindOf(info.st_mode)));
    }
    return Found(std::move(name), std::move(entry), info);
}

Target PathWalk::Found(std::string name, Descriptor file, const struct stat& info) {
    Target target;
    target.folder = std::move(folder_);
    target.name = std::move(name);
    target.file = std::move(file);
    target.info = info;
    return target;
}

} // namespace

Target Resolve(const std::string& path, const std::string& shown) {
    return PathWalk(path, shown).Run();
}

} // namespace platform
