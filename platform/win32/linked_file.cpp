#include "platform/win32/linked_file.h"

#include "platform/retries.h"
#include "platform/texts.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/handles.h"
#include "platform/win32/rights.h"
#include "platform/win32/save_failure.h"
#include "platform/win32/temporary_file.h"


namespace platform {
namespace {

const std::wstring copy_mark = L".korvo_settings-old";

// Each step gives the error that stopped it, 0 when it went through, as the writing steps do.

DWORD CutAt(HANDLE file, std::size_t size) {
    if (const DWORD error = MoveTo(file, size))
        return error;
    return ::SetEndOfFile(file) ? 0 : ::GetLastError();
}

DWORD ReadAll(HANDLE file, std::string& bytes) {
    bytes.clear();
    if (const DWORD error = MoveTo(file, 0))
        return error;
    char buffer[8192];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr))
            return ::GetLastError();
        if (got == 0)
            return 0;
        bytes.append(buffer, got);
    }
}

// The new bytes over the old ones, cut to their length and flushed.
DWORD WriteInPlace(HANDLE file, std::string_view content, WriteStep write) {
    DWORD error = WriteFromStart(file, content, write);
    if (error == 0)
        error = CutAt(file, content.size());
    return error != 0 ? error : FlushFile(file);
}

// Open for no other writer meanwhile: another copy of the program saving at the same moment waits
// its turn, about a second as for a move; a game that holds the file without sharing it for
// writing gets the save refused as a file in use.
FileHandle OpenForWriting(const std::wstring& target, const std::string& shown) {
    for (int attempt = 1;; ++attempt) {
        FileHandle file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
            return file;
        const DWORD error = ::GetLastError();
        if (error != ERROR_SHARING_VIOLATION || attempt == retries::held_file_tries)
            Fail(shown, error);
        ::Sleep(retries::held_file_wait_ms);
    }
}

PSID OwnerIn(const FileRights& rights) {
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    auto* descriptor = const_cast<BYTE*>(rights.descriptor.data());
    return ::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) ? owner : nullptr;
}

// Whether `sid` is the saver's, or the owner his new files get (an administrator's group).
bool TheSaversOwn(PSID sid) {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened))
        return false;
    const TokenHandle token(opened);
    alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (::GetTokenInformation(opened, TokenUser, buffer, sizeof buffer, &size) &&
        ::EqualSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, sid))
        return true;
    return ::GetTokenInformation(opened, TokenOwner, buffer, sizeof buffer, &size) &&
           ::EqualSid(reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner, sid);
}

// The copy is the saver's own or the old file's owner's, whom the save gives it where it may;
// never one another user planted in a shared folder for the save to write into the file.
bool OwnedAsOurs(HANDLE copy, HANDLE file) {
    FileRights copy_rights, file_rights;
    if (ReadRights(copy, copy_rights) != 0 || ReadRights(file, file_rights) != 0)
        return false;
    const PSID owner = OwnerIn(copy_rights);
    const PSID file_owner = OwnerIn(file_rights);
    return owner && ((file_owner && ::EqualSid(owner, file_owner)) || TheSaversOwn(owner));
}

// The copy a killed save left: a plain file with one name, not a link nor a folder.
bool ReadLeftCopy(const std::wstring& copy, HANDLE file, std::string& old) {
    const FileHandle left(::CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    constexpr DWORD not_plain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return left && ::GetFileInformationByHandle(left.get(), &info) &&
           (info.dwFileAttributes & not_plain) == 0 && info.nNumberOfLinks == 1 &&
           OwnedAsOurs(left.get(), file) && ReadAll(left.get(), old) == 0;
}

// The bytes a failed write puts back. A copy left by a killed save holds them: the file may have
// been cut off in the middle of that save's write. Otherwise the file's own bytes, first put
// beside it whole: written to a temporary file with the file's rights, flushed, then named as the
// copy.
std::string KeepOldBytes(const std::wstring& target, HANDLE file, const std::string& shown) {
    std::string old;
    const std::wstring copy = target + copy_mark;
    if (ReadLeftCopy(copy, file, old))
        return old;
    if (const DWORD error = ReadAll(file, old))
        Fail(shown, error);
    FileRights rights;
    if (const DWORD error = ReadRights(file, rights))
        Fail(shown, error);
    TemporaryFile temporary;
    CreateTemporary(temporary, target, FILE_ATTRIBUTE_NORMAL, shown);
    if (const DWORD error = GiveRights(temporary.file.get(), temporary.name, rights))
        FailWith(shown, texts::RightsNotKept(Reason(error)));
    // Named as the copy through its own handle, as the save's own temporary file is.
    DWORD error = WriteFromStart(temporary.file.get(), old);
    if (error == 0)
        error = FlushFile(temporary.file.get());
    if (error == 0)
        error = RenameOver(temporary, copy, Replacing::classic);
    if (error != 0)
        Fail(shown, error);
    return old;
}

// Cut to the old length first: what the new bytes took beyond it is free again for the old ones.
// Only once they are back on the disk does the copy go; otherwise the next save takes it.
void PutBack(const std::wstring& target, HANDLE file, const std::string& old) {
    if (CutAt(file, old.size()) == 0 && WriteInPlace(file, old, ::WriteFile) == 0)
        ::DeleteFileW((target + copy_mark).c_str());
}

} // namespace

bool HasOtherNames(const std::wstring& target) {
    const FileHandle file(::CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return file && ::GetFileInformationByHandle(file.get(), &info) && info.nNumberOfLinks > 1;
}

void WriteLinkedFile(const std::wstring& target, std::string_view content, const std::string& shown,
                     WriteStep write) {
    const FileHandle file = OpenForWriting(target, shown);
    RemoveAbandonedTemporaries(target);
    const std::string old = KeepOldBytes(target, file.get(), shown);
    if (const DWORD error = WriteInPlace(file.get(), content, write)) {
        PutBack(target, file.get(), old);
        Fail(shown, error);
    }
    ::DeleteFileW((target + copy_mark).c_str());
}

} // namespace platform
