#pragma once

// The steps that put a save's bytes on the disk, for a new file and for a linked file written in
// place alike. Each gives the errno that stopped it, 0 when it went through, so that a caller can
// still put the old bytes back before it gives up.

#include <string_view>

namespace platform {

// Writes `bytes` at the start of `fd`, whole. A short write is how a full disk or a file-size
// limit shows, so every count is checked.
int WriteFromStart(int fd, std::string_view bytes);

// Puts what was written on the disk. A file system without a flush (fsync's EINVAL: "cannot be
// synchronized") saves all the same, as it would for any other writer.
int FlushFile(int fd);

// Makes a rename or a removal in `folder` durable. A folder that cannot be synced (some file
// systems refuse) does not undo what was done.
void SyncFolder(int folder);

} // namespace platform
