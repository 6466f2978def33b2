#pragma once

#include "platform/posix/descriptor.h"

#include <string>
#include <sys/stat.h>

namespace platform {

// What the save replaces: an entry `name` in the folder `folder` (both found without following
// any link we may not follow), and the file there, if any, opened as a place.
struct Target {
    Descriptor folder;
    std::string name;
    Descriptor file;
    struct stat info {};
};

// Walks `path` one name at a time, each opened as a place and never followed by the kernel, so
// that what is checked is what is used: a link swapped in between is seen, not followed. Links are
// followed by hand, up to the kernel's own limit of 40, and only where the link rule allows it
// (see path_walk.cpp). Only a regular file, or no file at all, comes out; a special file is never
// opened (opening a FIFO waits for a writer), and a link to a file that does not exist is refused
// rather than followed to create its far end. `shown` is the full path, for messages. Throws
// SaveError.
Target Resolve(const std::string& path, const std::string& shown);

} // namespace platform
