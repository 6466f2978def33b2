#pragma once

// A settings.xml with other names (hard links, `mklink /H`: the game's own file, say) is written
// in place, so that every name gets the new settings; a move would give this name a file of its
// own and leave the game's file as it was. Before the write a copy of the old bytes is put beside
// it, "<name>.korvo_settings-old", whole, flushed and with the old file's rights. A write that
// fails puts the old bytes back and removes the copy; a save killed half-way leaves the copy, and
// the next save takes the old bytes from it (the file itself may be cut off) and removes it once
// its own write is on the disk.

#include "platform/win32/file_writing.h"

#include <string>
#include <string_view>

namespace platform {

// Whether the file at `target` (a full path) has names besides this one. A file system that
// cannot tell says one, and the file is replaced as any other.
bool HasOtherNames(const std::wstring& target);

// Writes `content` into the linked file `target` as described above. Throws SaveError naming
// `shown`, with the old bytes in the file again.
void WriteLinkedFile(const std::wstring& target, std::string_view content, const std::string& shown,
                     WriteStep write = ::WriteFile);

} // namespace platform
