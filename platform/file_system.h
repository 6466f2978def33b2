#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces the file at `path` (relative to the working directory, UTF-8) with `content` in one
// step: the content goes to a fresh file beside it, is flushed to disk and then renamed over the
// old one, whose permission bits (and, where the system has them, access list and extended
// attributes) the new file keeps, never granting more than the old one did. A save that fails at
// any point leaves the old file as it was and nothing else behind; a save that is killed leaves
// the old file or the new one, whole, and the next save clears its temporary file. Only a regular
// file is replaced: a folder or a special file (FIFO, socket, device) is refused and left alone. A
// read-only file is refused, even for an administrator. On Windows nothing is ever written into
// the Windows folder or the system folder. No directory is created. Throws platform::SaveError
// naming the full path and the reason.
void ReplaceFile(const std::string& path, std::string_view content);

// The absolute form of a path relative to the working directory, for messages.
std::string FullPath(const std::string& path);

} // namespace platform
