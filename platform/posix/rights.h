#pragma once

// Who may do what with the new file: the old file's refusal to be written, its permission bits,
// owner and extended attributes (its access list among them), carried over to the file that
// replaces it without ever granting more.

#include "platform/posix/path_walk.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform {

// The old file's extended attributes, its access list among them.
struct Attributes {
    std::vector<std::pair<std::string, std::string>> items;
    bool known = false; // false: there may be an access list we could not read
    bool has_acl = false;
};

// Refuses a file the save could not or must not replace, with the real reason, before anything is
// written. Throws SaveError.
void CheckWritable(const Target& target, const std::string& shown);

// The extended attributes of `file` (opened as a place).
Attributes ReadAttributes(int file);

// What a file made where there was none asks for, as every writer's: read and write for all, of
// which the kernel takes what the umask or the folder's default access list says.
inline constexpr mode_t read_write_for_all =
    S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// Gives the new file `to` the owner of the file it replaces, `old`, where it may, and the old
// file's extended attributes; returns the permission bits the new file is to have.
mode_t KeepRights(int to, const struct stat& old, const Attributes& attributes);

// Gives the new file `to`, which replaces an old one, the permission bits `mode`, where the file
// system keeps them; the save is refused when the new file would grant more than `mode`. Throws
// SaveError naming `shown`.
void SetMode(int to, mode_t mode, const std::string& shown);

} // namespace platform
