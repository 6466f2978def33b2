#include "platform/file_system.h"

#include "platform/error.h"
#include "platform/retries.h"
#include "platform/texts.h"
#include "platform/win32/delete_right.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/handles.h"
#include "platform/win32/linked_file.h"
#include "platform/win32/paths.h"
#include "platform/win32/reasons.h"
#include "platform/win32/rights.h"
#include "platform/win32/save_failure.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/system_folders.h"
#include "platform/win32/system_string.h"
#include "platform/win32/temporary_file.h"
#include "platform/win32/unicode.h"
#include "platform/win32/windows_api.h"

namespace platform {
namespace {

std::wstring FullPathOf(const std::wstring& path) {
    return TextFromSystem([&](wchar_t* buffer, DWORD size) {
               return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr);
           })
        .value_or(path);
}

// Refuses a target that is a folder or marked read-only. MoveFileExW does the same on Windows, but
// Wine's replaces a read-only file, so the program says it itself. Returns the target's attributes,
// INVALID_FILE_ATTRIBUTES where there is none yet.
DWORD CheckTarget(const std::wstring& target, const std::string& shown) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            Fail(shown, error);
        return attributes;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY)
        FailWith(shown, texts::ReadOnlyFile(Reason(ERROR_ACCESS_DENIED)));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        Fail(shown, ERROR_ACCESS_DENIED);
    return attributes;
}

// The file a save replaces and what must carry over to the new one. A settings.xml that is a
// symbolic link (or lies in a linked folder) stays one: the file it leads to is replaced, in its
// own folder, as on Linux. Without an old file the new one takes the folder's rights.
struct OldFile {
    std::wstring path;
    bool exists = false;
    FileRights rights;
};

// The name as given where the file system cannot tell.
std::wstring FinalPathOf(HANDLE file, const std::wstring& given) {
    return TextFromSystem([&](wchar_t* buffer, DWORD size) {
               return ::GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED);
           })
        .value_or(given);
}

OldFile FindOldFile(const std::wstring& given, const std::string& shown) {
    OldFile old;
    old.path = given;
    const FileHandle file(system_calls::create_file(
        given.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        // Not there at all: a first save. A link that leads nowhere is there (Windows gives a
        // link's own attributes), and is refused, as on Linux: the file at its far end may be on
        // a disk not mounted now. Wine shows such a Unix link as nothing at all.
        if (error == ERROR_FILE_NOT_FOUND &&
            ::GetFileAttributesW(given.c_str()) == INVALID_FILE_ATTRIBUTES)
            return old;
        Fail(shown, error);
    }
    old.path = FinalPathOf(file.get(), given);
    old.exists = true;
    // Rights that cannot be read cannot be kept, and the new file might grant more.
    if (const DWORD error = ReadRights(file.get(), old.rights))
        Fail(shown, error);
    return old;
}

// Whether `path` is open in another program, with delete sharing or without: Windows then refuses
// to rename a file over it with "access denied". Only an open that shares nothing tells.
bool HeldByAnotherProgram(const std::wstring& path) {
    const FileHandle file(system_calls::create_file(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !file && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Before anything is written: a rename over the old file needs the right to delete it. Without it
// the save would fail at its end, and in such a folder the temporary file might be one the player
// cannot remove. Where his rights give it and the system refuses it anyway, Controlled Folder
// Access guards the folder.
void RefuseUnreplaceable(const OldFile& old, const std::string& shown) {
    if (!old.exists)
        return;
    switch (DeleteRightOf(old.path)) {
    case DeleteRight::granted:
        return;
    case DeleteRight::not_granted:
        FailWith(shown, texts::old_file_not_replaceable);
    case DeleteRight::refused_otherwise:
        FailWith(shown, texts::protected_folder);
    }
}

// The attributes the new file takes from the old one: hidden stays hidden, and so on.
DWORD KeptAttributes(DWORD old_attributes) {
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD attributes =
        old_attributes == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : (old_attributes & kept);
    if (attributes == 0)
        attributes = FILE_ATTRIBUTE_NORMAL;
    return attributes;
}

// Before the content goes in: no one gets to read it under the folder's wider rights.
void GiveOldRights(const TemporaryFile& temporary, const OldFile& old, const std::string& shown) {
    if (old.exists) {
        if (const DWORD error = GiveRights(temporary.file.get(), temporary.name, old.rights))
            FailWith(shown, texts::RightsNotKept(Reason(error)));
    }
}

// Writes `content` into the temporary file and flushes it; it stays open to be renamed.
void WriteAndFlush(TemporaryFile& temporary, std::string_view content, const std::string& shown) {
    DWORD error = WriteFromStart(temporary.file.get(), content);
    if (error == 0)
        error = FlushFile(temporary.file.get());
    if (error != 0)
        Fail(shown, error);
}

// A rename refused to the end: the old file open in another program, whether it lets others
// delete it or not; else, since the right to replace it was there, Controlled Folder Access,
// which refuses changes in the folders it guards with "access denied".
[[noreturn]] void RefuseMove(const std::wstring& target, DWORD error, const std::string& shown) {
    if (HeldByAnotherProgram(target))
        Fail(shown, ERROR_SHARING_VIOLATION);
    if (error == ERROR_ACCESS_DENIED)
        FailWith(shown, texts::protected_folder);
    Fail(shown, error);
}

// Windows 10 1809 and later replace the old file even while another program has it open (a game
// keeping it open, a scanner reading it). Elsewhere Windows refuses that, and the old file may be
// open for a moment: another copy of the program finishing its own move, a reader copying it. So
// a refused move is tried again for about a second before the save counts as failed. The old file
// may also have been marked read-only meanwhile, which is final.
void MoveOver(TemporaryFile& temporary, const std::wstring& target, const std::string& shown) {
    CheckTarget(target, shown);
    if (RenameOver(temporary, target, Replacing::even_if_open) == 0)
        return;
    for (int attempt = 1;; ++attempt) {
        CheckTarget(target, shown);
        const DWORD error = RenameOver(temporary, target, Replacing::classic);
        if (error == 0)
            return;
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            Fail(shown, error);
        if (attempt == retries::held_file_tries)
            RefuseMove(target, error, shown);
        ::Sleep(retries::held_file_wait_ms);
    }
}

} // namespace

std::string FullPath(const std::string& path) {
    return Narrow(FullPathOf(Widen(path)));
}

void ReplaceFile(const std::string& path, std::string_view content) {
    const std::wstring given = FullPathOf(Widen(path));
    const std::string shown = Narrow(given);
    // Neither the folder the program runs in nor the one a link leads to may be the system's.
    RefuseSystemFolders(given, shown, Reached::started_there);
    // The file functions are given the long form of every path: a working folder of MAX_PATH
    // letters or near it is a player's folder like any other.
    const OldFile old = FindOldFile(LongForm(given), shown);
    const std::wstring target = LongForm(old.path);
    RefuseSystemFolders(target, shown, Reached::through_link);

    const DWORD attributes = KeptAttributes(CheckTarget(target, shown));
    // A move would leave the file's other names (the game's own, say) with the old bytes.
    if (old.exists && HasOtherNames(target))
        return WriteLinkedFile(target, content, shown);
    RefuseUnreplaceable(old, shown);

    RemoveAbandonedTemporaries(target);
    TemporaryFile temporary;
    CreateTemporary(temporary, target, attributes, shown);
    GiveOldRights(temporary, old, shown);
    WriteAndFlush(temporary, content, shown);
    MoveOver(temporary, target, shown);
    // The content was flushed before the rename, so a handle that then fails to close loses
    // nothing, and the new file stands.
    temporary.file.Close();
}

} // namespace platform
