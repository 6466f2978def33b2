#include "platform/win32/temporary_file.h"

#include "platform/retries.h"
#include "platform/win32/paths.h"
#include "platform/win32/save_failure.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/volume.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

namespace platform {
namespace {

// FileRenameInfoEx, which MinGW's headers leave out: Windows 10 1809's rename with flags.
constexpr auto file_rename_info_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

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

// Exactly what CandidateName makes after `prefix`: the owner's process id, then eight more hex
// digits, then ".tmp".
bool IsTemporaryName(const std::wstring& name, const std::wstring& prefix) {
    return name.size() == prefix.size() + 16 + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(prefix.size() + 16, 4, L".tmp") == 0 &&
           name.substr(prefix.size(), 16).find_first_not_of(L"0123456789abcdef") ==
               std::wstring::npos;
}

// Whether the program `owner` that made a file at `made` may still be saving: a process we may
// not look at is not known to be gone.
bool MaybeStillSaving(DWORD owner, const FILETIME& made) {
    const ProcessHandle process(
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, owner));
    if (!process)
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    // A process id is given out again once its process is gone, after a restart even to the very
    // process saving now: a process younger than the file did not make it.
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool younger = ::GetProcessTimes(process.get(), &created, &exited, &kernel, &user) &&
                         ::CompareFileTime(&created, &made) > 0;
    const bool running = ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
    return running && !younger;
}

// Whether `folder` is there: a create refused with "file not found" in it was not refused for a
// missing folder.
bool FolderExists(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

TemporaryFile::~TemporaryFile() {
    if (renamed || !file)
        return;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    const bool marked = system_calls::set_file_information(file.get(), FileDispositionInfo,
                                                           &disposition, sizeof disposition);
    file.Close();
    // A system without deletion through a handle: by its name, which is all that is left.
    if (!marked)
        ::DeleteFileW(name.c_str());
}

// Under Wine a file-size limit of the Unix side ends the process inside WriteFile, where no
// Windows program can catch it, and a power cut does the same on Windows: the temporary file
// stays. The next save removes those whose program is gone; a running copy's is left alone.
void RemoveAbandonedTemporaries(const std::wstring& target) {
    const std::wstring prefix = NameOf(target) + L".";
    WIN32_FIND_DATAW found;
    const FindHandle search(::FindFirstFileW((target + L".*.tmp").c_str(), &found));
    if (!search)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (!IsTemporaryName(name, prefix))
            continue;
        const DWORD owner = std::wcstoul(name.substr(prefix.size(), 8).c_str(), nullptr, 16);
        if (!MaybeStillSaving(owner, found.ftCreationTime))
            ::DeleteFileW(Beside(target, name).c_str());
    } while (::FindNextFileW(search.get(), &found));
}

void CreateTemporary(TemporaryFile& temporary, const std::wstring& target, DWORD attributes,
                     const std::string& shown) {
    for (int attempt = 0;; ++attempt) {
        const std::wstring name = CandidateName(target, static_cast<unsigned>(attempt));
        FileHandle file(system_calls::create_file(
            name.c_str(), GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC | WRITE_OWNER, 0,
            nullptr, CREATE_NEW, attributes, nullptr));
        if (file) {
            temporary.name = name;
            temporary.file = std::move(file);
            return;
        }
        const DWORD error = ::GetLastError();
        // The first file the save makes: refused, the folder is not the player's to write in, or
        // nothing may be written on that disk at all.
        if (error == ERROR_ACCESS_DENIED) {
            if (OnReadOnlyVolume(FolderOf(target)))
                FailWith(shown, texts::read_only_file_system);
            FailWith(shown, texts::FolderNotWritable(Reason(error)));
        }
        // Controlled Folder Access answers a program it does not trust, creating a file in a
        // folder it guards, as if the folder were not there.
        if (error == ERROR_FILE_NOT_FOUND && FolderExists(FolderOf(target)))
            FailWith(shown, texts::protected_folder);
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
            attempt + 1 == retries::temporary_name_tries)
            Fail(shown, error);
    }
}

DWORD RenameOver(TemporaryFile& temporary, const std::wstring& target, Replacing how) {
    // The new name in full, as SetFileInformationByHandle takes it, after the fixed part.
    const std::size_t name_bytes = target.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->FileName, target.c_str(), name_bytes + sizeof(wchar_t));
    FILE_INFO_BY_HANDLE_CLASS kind = FileRenameInfo;
    if (how == Replacing::even_if_open) {
        kind = file_rename_info_ex;
        rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    } else {
        rename->ReplaceIfExists = TRUE;
    }
    if (!system_calls::set_file_information(temporary.file.get(), kind, rename,
                                            static_cast<DWORD>(buffer.size())))
        return ::GetLastError();
    temporary.renamed = true;
    return 0;
}

} // namespace platform
