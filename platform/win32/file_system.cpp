#include "platform/file_system.h"

#include "platform/error.h"
#include "platform/texts.h"
#include "platform/win32/rights.h"
#include "platform/win32/unicode.h"
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace platform {
namespace {

std::wstring FormatSystemMessage(DWORD error, DWORD language) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message;
    if (length != 0 && buffer)
        message.assign(buffer, length);
    if (buffer)
        ::LocalFree(buffer);
    return message;
}

// The system's own words for the error: in Russian where Windows has them, else in the language
// of the installation. Its messages end in a full stop and a line break, which our sentence
// supplies itself.
std::string Reason(DWORD error) {
    std::wstring message = FormatSystemMessage(error, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    if (message.empty())
        message = FormatSystemMessage(error, 0);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    if (message.empty())
        return texts::SystemError(static_cast<long>(error));
    return Narrow(message);
}

[[noreturn]] void Fail(const std::string& path, DWORD error) {
    throw SaveError(texts::SaveFailed(path, Reason(error)));
}

std::wstring FullPathOf(const std::wstring& path) {
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    while (size != 0) {
        std::wstring full(size, L'\0');
        const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
        if (length < size) {
            full.resize(length);
            return full;
        }
        size = length;
    }
    return path;
}

// A name no other file in the folder has yet; CREATE_NEW makes sure of it, and a clash (another
// copy of the program saving at the same moment) just tries the next one.
std::wstring CandidateName(const std::wstring& target, unsigned attempt) {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    wchar_t suffix[48];
    std::swprintf(suffix, sizeof suffix / sizeof *suffix, L".%08lx%08lx.tmp",
                  static_cast<unsigned long>(::GetCurrentProcessId()),
                  static_cast<unsigned long>(now.LowPart + attempt * 7919u));
    return target + suffix;
}

// Removes the temporary file unless the move took it over.
struct TemporaryFile {
    std::wstring name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool moved = false;
    ~TemporaryFile() {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
        if (!moved && !name.empty())
            ::DeleteFileW(name.c_str());
    }
};

// Under Wine a file-size limit of the Unix side ends the process inside WriteFile, where no
// Windows program can catch it, and a power cut does the same on Windows: the temporary file
// stays. The next save removes those whose program is gone; a running copy's is left alone.
void RemoveAbandonedTemporaries(const std::wstring& target) {
    const std::size_t slash = target.rfind(L'\\') + 1;
    const std::wstring folder = target.substr(0, slash);
    const std::wstring prefix = target.substr(slash) + L".";
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((target + L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Exactly what CandidateName makes: the owner's process id, then eight more hex digits.
        const std::wstring name = found.cFileName;
        if (name.size() != prefix.size() + 16 + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(prefix.size() + 16, 4, L".tmp") != 0 ||
            name.substr(prefix.size(), 16).find_first_not_of(L"0123456789abcdef") !=
                std::wstring::npos)
            continue;
        const DWORD owner = std::wcstoul(name.substr(prefix.size(), 8).c_str(), nullptr, 16);
        const HANDLE process =
            ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, owner);
        if (process) {
            // A process id is given out again once its process is gone, after a restart even to
            // the very process saving now: a process younger than the file did not make it.
            FILETIME created{}, exited{}, kernel{}, user{};
            const bool younger = ::GetProcessTimes(process, &created, &exited, &kernel, &user) &&
                                 ::CompareFileTime(&created, &found.ftCreationTime) > 0;
            const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
            ::CloseHandle(process);
            if (running && !younger)
                continue;
        } else if (::GetLastError() != ERROR_INVALID_PARAMETER) {
            continue; // a process we may not look at is not known to be gone
        }
        ::DeleteFileW((folder + name).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Refuses a target that is a folder or marked read-only. MoveFileExW does the same on Windows, but
// Wine's replaces a read-only file, so the program says it itself.
void CheckTarget(const std::wstring& target, const std::string& shown, DWORD& attributes) {
    attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            Fail(shown, error);
        return;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        Fail(shown, ERROR_ACCESS_DENIED);
}

// The file a save replaces and what must carry over to the new one. A settings.xml that is a
// symbolic link (or lies in a linked folder) stays one: the file it leads to is replaced, in its
// own folder, as on Linux. Without an old file the new one takes the folder's rights.
struct OldFile {
    std::wstring path;
    bool exists = false;
    FileRights rights;
};

std::wstring FinalPathOf(HANDLE file, const std::wstring& given) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return given; // a file system that cannot tell: the name as given
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

OldFile FindOldFile(const std::wstring& given, const std::string& shown) {
    OldFile old;
    old.path = given;
    const FileHandle file(::CreateFileW(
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

// Whether `path` is open in another program that does not let it be deleted or renamed: Windows
// then refuses to move a file over it with "access denied", and only a try to open it for deleting
// tells the two apart.
bool HeldByAnotherProgram(const std::wstring& path) {
    const FileHandle file(
        ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !file && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

std::string FullPath(const std::string& path) {
    return Narrow(FullPathOf(Widen(path)));
}

void ReplaceFile(const std::string& path, std::string_view content) {
    const std::wstring given = FullPathOf(Widen(path));
    const std::string shown = Narrow(given);
    const OldFile old = FindOldFile(given, shown);
    const std::wstring& target = old.path;

    DWORD old_attributes = INVALID_FILE_ATTRIBUTES;
    CheckTarget(target, shown, old_attributes);
    // The new file looks like the old one: hidden stays hidden, and so on.
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD attributes =
        old_attributes == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : (old_attributes & kept);
    if (attributes == 0)
        attributes = FILE_ATTRIBUTE_NORMAL;

    RemoveAbandonedTemporaries(target);
    TemporaryFile temporary;
    for (unsigned attempt = 0; temporary.handle == INVALID_HANDLE_VALUE; ++attempt) {
        const std::wstring name = CandidateName(target, attempt);
        temporary.handle =
            ::CreateFileW(name.c_str(), GENERIC_WRITE | READ_CONTROL | WRITE_DAC | WRITE_OWNER, 0,
                          nullptr, CREATE_NEW, attributes, nullptr);
        if (temporary.handle != INVALID_HANDLE_VALUE) {
            temporary.name = name;
            break;
        }
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100)
            Fail(shown, error);
    }
    // Before the content goes in: no one gets to read it under the folder's wider rights.
    if (old.exists) {
        if (const DWORD error = GiveRights(temporary.handle, temporary.name, old.rights))
            throw SaveError(texts::SaveFailed(shown, texts::RightsNotKept(Reason(error))));
    }

    // A write may take fewer bytes than asked and still report success (Wine does on a full
    // disk), so every count is checked and the rest written again.
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(temporary.handle, data, chunk, &written, nullptr))
            Fail(shown, ::GetLastError());
        if (written == 0)
            Fail(shown, ERROR_DISK_FULL);
        data += written;
        left -= written;
    }
    if (!::FlushFileBuffers(temporary.handle))
        Fail(shown, ::GetLastError());
    const HANDLE handle = temporary.handle;
    temporary.handle = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle))
        Fail(shown, ::GetLastError());

    // Windows refuses to rename over a file that is open, and the old file may be open for a
    // moment: another copy of the program finishing its own move holds it until its MoveFileExW
    // returns, a reader may be copying it. So a refused move is tried again for about a second
    // before the save counts as failed. The old file may also have been marked read-only
    // meanwhile, which is final.
    for (int attempt = 0;; ++attempt) {
        CheckTarget(target, shown, old_attributes);
        if (::MoveFileExW(temporary.name.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && attempt == 50 && HeldByAnotherProgram(target))
            Fail(shown, ERROR_SHARING_VIOLATION);
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 50)
            Fail(shown, error);
        ::Sleep(20);
    }
    temporary.moved = true;
}

} // namespace platform
