#pragma once

// The file a save writes before it is renamed over the old one. Temporary files are named
// "<name>.korvo_settings-XXXXXX", a name no other program makes, and each is locked (flock) for as
// long as its save runs. A save that was killed leaves its file unlocked, and the next save in the
// folder removes it; a locked one belongs to a copy saving at this moment and is left alone.

#include "platform/posix/descriptor.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// Removes the temporary file unless the rename took it over; the lock goes with the descriptor.
struct TemporaryFile {
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    int folder = -1;
    std::string name;
    Descriptor file;
    bool renamed = false;
};

// Removes the temporary files of `name` in `folder` that no running save holds.
void RemoveAbandonedTemporaries(int folder, const std::string& name);

// The mode of a file that holds a player's bytes before it has their file's own rights.
inline constexpr mode_t owner_only = S_IRUSR | S_IWUSR;

// Creates and locks a new temporary file for `name` in `folder`, made with `mode` (less the umask,
// or as the folder's default access list says). Throws SaveError naming `shown`.
void CreateTemporary(TemporaryFile& temporary, int folder, const std::string& name, mode_t mode,
                     const std::string& shown);

} // namespace platform
