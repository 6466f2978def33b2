#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces the file at `path` (relative to the working directory, UTF-8) with `content` in one
// step: the content goes to a fresh file beside it, is flushed to disk and then renamed over the
// old one, which keeps its permission bits. A save that fails at any point leaves the old file as
// it was and nothing else behind. A read-only file is refused, even for an administrator. No
// directory is created. Throws platform::Error naming the full path and the reason.
void ReplaceFile(const std::string& path, std::string_view content);

// The absolute form of a path relative to the working directory, for messages.
std::string FullPath(const std::string& path);

} // namespace platform
