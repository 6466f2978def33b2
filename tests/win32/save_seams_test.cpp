// What Windows does and Wine does not, shown to the save through its system calls
// (platform/win32/system_calls.h) with the errors Windows documents for each case: Controlled
// Folder Access, a rename refused over a file that is open, Windows 10's replace of an open file
// and the older Windows without it, an old file the player may not delete, and the MAX_PATH limit
// of a program not marked for long paths. Everything else the save does runs for real under Wine.

#include "platform/texts.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_calls.h"

#include "tests/support/read_file.h"
#include "tests/win32/save_folder.h"
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using namespace test_support;

// FileRenameInfoEx (Windows 10 1809), which MinGW's headers leave out.
constexpr auto rename_info_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// How the Windows of a case answers; 0 where it does as Wine does.
struct Answers {
    DWORD create_new = 0;        // CreateFileW making a new file (the temporary one)
    DWORD open_to_delete = 0;    // CreateFileW opening for DELETE or FILE_DELETE_CHILD
    DWORD posix_rename = 0;      // FileRenameInfoEx
    DWORD classic_rename = 0;    // FileRenameInfo
    bool max_path_limit = false; // a path of MAX_PATH or more without \\?\ as if not there
};

// What the save asked of the system.
struct Seen {
    int new_files = 0;
    std::vector<DWORD> rename_flags; // FileRenameInfoEx's
    int classic_renames = 0;
    int deletions_by_handle = 0;
};

Answers answers;
Seen seen;

BOOL Refuse(DWORD error) {
    ::SetLastError(error);
    return FALSE;
}

HANDLE WINAPI CreateFileAsWindows(LPCWSTR name, DWORD access, DWORD share,
                                  LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                  HANDLE model) {
    const std::wstring_view path(name);
    if (answers.max_path_limit && path.size() >= MAX_PATH && !path.starts_with(L"\\\\?\\")) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (disposition == CREATE_NEW) {
        ++seen.new_files;
        if (answers.create_new) {
            ::SetLastError(answers.create_new);
            return INVALID_HANDLE_VALUE;
        }
    }
    if ((access & (DELETE | FILE_DELETE_CHILD)) && disposition == OPEN_EXISTING &&
        answers.open_to_delete) {
        ::SetLastError(answers.open_to_delete);
        return INVALID_HANDLE_VALUE;
    }
    return ::CreateFileW(name, access, share, security, disposition, flags, model);
}

BOOL WINAPI SetInformationAsWindows(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                    DWORD size) {
    auto* rename = static_cast<FILE_RENAME_INFO*>(information);
    if (kind == rename_info_ex) {
        seen.rename_flags.push_back(rename->Flags);
        if (answers.posix_rename)
            return Refuse(answers.posix_rename);
        // Wine has no FileRenameInfoEx; its classic rename does the rest.
        std::vector<char> classic(static_cast<char*>(information),
                                  static_cast<char*>(information) + size);
        auto* copy = reinterpret_cast<FILE_RENAME_INFO*>(classic.data());
        copy->Flags = 0;
        copy->ReplaceIfExists = TRUE;
        return ::SetFileInformationByHandle(file, FileRenameInfo, copy, size);
    }
    if (kind == FileRenameInfo && ++seen.classic_renames && answers.classic_rename)
        return Refuse(answers.classic_rename);
    if (kind == FileDispositionInfo)
        ++seen.deletions_by_handle;
    return ::SetFileInformationByHandle(file, kind, information, size);
}

// Who else has the old file open while the save runs.
enum class Holder { none, sharing_delete, not_sharing_delete };

struct SeamCase {
    const char* name;
    Answers answers;
    Holder holder;
    const char* reason; // nullptr: the save stands
    // The access lists of the old file and its folder, in SDDL; nullptr: as Wine makes them.
    const wchar_t* file_rights = nullptr;
    const wchar_t* folder_rights = nullptr;
};

// Gives `path` the access list `sddl`.
// The case's rights: Wine keeps no file's access list but as its Unix mode, so they reach the save
// through GetFileSecurityW.
const SeamCase* rights_case = nullptr;

BOOL WINAPI GetSecurityAsWindows(LPCWSTR name, SECURITY_INFORMATION parts,
                                 PSECURITY_DESCRIPTOR descriptor, DWORD size, LPDWORD needed) {
    const wchar_t* sddl = nullptr;
    if (rights_case)
        sddl = std::wstring_view(name).ends_with(L"\\settings.xml") ? rights_case->file_rights
                                                                    : rights_case->folder_rights;
    if (!sddl)
        return ::GetFileSecurityW(name, parts, descriptor, size, needed);
    PSECURITY_DESCRIPTOR made = nullptr;
    ULONG length = 0;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &made,
                                                                &length))
        return FALSE;
    *needed = length;
    const bool fits = size >= length;
    if (fits)
        std::memcpy(descriptor, made, length);
    ::LocalFree(made);
    if (!fits)
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return fits;
}

void PrintTo(const SeamCase& seam, std::ostream* out) {
    *out << seam.name;
}

constexpr const char* in_use = "Файл занят: файл открыт в другой программе";
constexpr const char* protected_folder =
    "папку охраняет «Контролируемый доступ к папкам» Windows, и он не дал программе записать в "
    "неё файл. Разрешите программе korvo_settings.exe менять файлы: «Безопасность Windows» → "
    "«Защита от вирусов и угроз» → «Управление защитой от программ-шантажистов» → «Разрешить "
    "работу приложения через контролируемый доступ к папкам». Или перенесите программу в папку "
    "вне «Документов», «Рабочего стола», «Изображений» и других охраняемых папок, например в "
    "C:\\Games\\korvo_settings";

class SaveOnWindows : public WindowsSave, public ::testing::WithParamInterface<SeamCase> {
protected:
    void SetUp() override {
        WindowsSave::SetUp();
        answers = GetParam().answers;
        seen = {};
        rights_case = &GetParam();
        platform::system_calls::create_file = CreateFileAsWindows;
        platform::system_calls::set_file_information = SetInformationAsWindows;
        platform::system_calls::get_file_security = GetSecurityAsWindows;
    }
    void TearDown() override {
        platform::system_calls::create_file = ::CreateFileW;
        platform::system_calls::set_file_information = ::SetFileInformationByHandle;
        platform::system_calls::get_file_security = ::GetFileSecurityW;
        rights_case = nullptr;
        WindowsSave::TearDown();
    }
};

TEST_P(SaveOnWindows, ReplacesTheFileOrRefusesWithItsReasonLeavingNothing) {
    WriteBytes(target_, "old bytes\r\n");
    platform::FileHandle holder;
    if (GetParam().holder != Holder::none) {
        const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE |
                            (GetParam().holder == Holder::sharing_delete ? FILE_SHARE_DELETE : 0);
        holder = platform::FileHandle(::CreateFileW(target_.c_str(), GENERIC_READ, share, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder);
    }
    if (GetParam().reason) {
        EXPECT_EQ(SaveError("new"), "Не удалось сохранить файл \"" + platform::Narrow(target_) +
                                        "\": " + GetParam().reason + ".");
        EXPECT_EQ(test_support::ReadFile(target_), "old bytes\r\n");
    } else {
        platform::ReplaceFile("settings.xml", "new");
        EXPECT_EQ(test_support::ReadFile(target_), "new");
    }
    holder.Close();
    EXPECT_EQ(FilesIn(folder_), std::set<std::wstring>{L"settings.xml"});
    // Windows 10's replace is asked for first, always with its two flags; where it works, the
    // classic rename is never asked.
    if (seen.new_files > 0 && GetParam().answers.create_new == 0) {
        ASSERT_FALSE(seen.rename_flags.empty());
        EXPECT_EQ(seen.rename_flags[0],
                  DWORD{FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS});
        if (GetParam().answers.posix_rename == 0) {
            EXPECT_EQ(seen.classic_renames, 0);
        }
    }
    // A temporary file that was not renamed went through its own handle.
    if (GetParam().reason && seen.new_files > 0 && GetParam().answers.create_new == 0) {
        EXPECT_EQ(seen.deletions_by_handle, 1);
    }
}

const SeamCase seam_cases[] = {
    // Windows 10 1809 and later replace the file by its POSIX rename (which would do so while
    // the game has it open; Wine's rename cannot show that part).
    {"ReplacedByThePosixRenameOnWindows10", {}, Holder::none, nullptr},
    // Older Windows (and Wine) have no FileRenameInfoEx: the classic rename does it.
    {"NoPosixRenameOnOlderWindows",
     {.posix_rename = ERROR_INVALID_PARAMETER},
     Holder::none,
     nullptr},
    {"NoPosixRenameOnAFileSystemWithout",
     {.posix_rename = ERROR_NOT_SUPPORTED},
     Holder::none,
     nullptr},
    // There Windows refuses to rename over a file that is open, with "access denied", whether
    // the holder lets others delete it or not (MS-FSCC, FileRenameInformation).
    {"HolderSharingDeleteOnOlderWindows",
     {.posix_rename = ERROR_INVALID_PARAMETER, .classic_rename = ERROR_ACCESS_DENIED},
     Holder::sharing_delete,
     in_use},
    {"HolderNotSharingDeleteOnOlderWindows",
     {.posix_rename = ERROR_INVALID_PARAMETER, .classic_rename = ERROR_ACCESS_DENIED},
     Holder::not_sharing_delete,
     in_use},
    // Even Windows 10 replaces no file whose holder does not share deleting.
    {"HolderNotSharingDeleteOnWindows10",
     {.posix_rename = ERROR_ACCESS_DENIED, .classic_rename = ERROR_ACCESS_DENIED},
     Holder::not_sharing_delete,
     in_use},
    // Controlled Folder Access: a new file in a folder it guards is "not found", a rename there
    // "access denied".
    {"ProtectedFolderRefusesTheNewFile",
     {.create_new = ERROR_FILE_NOT_FOUND},
     Holder::none,
     protected_folder},
    {"ProtectedFolderRefusesTheRename",
     {.posix_rename = ERROR_ACCESS_DENIED, .classic_rename = ERROR_ACCESS_DENIED},
     Holder::none,
     protected_folder},
    // Neither the old file's rights (reading and writing) nor its folder's (all but deleting what
    // is in
    // it) let the player delete it: refused by Windows, and said so.
    {"NoRightToDeleteTheOldFile",
     {.open_to_delete = ERROR_ACCESS_DENIED},
     Holder::none,
     "нет права заменить этот файл: ни его права, ни права папки не разрешают вам его удалить. "
     "Дайте себе право на удаление этого файла (его «Свойства» → «Безопасность») или запустите "
     "программу из своей папки",
     L"O:SYG:SYD:P(A;;0x12019f;;;WD)",
     L"O:SYG:SYD:P(A;;0x1301bf;;;WD)"},
    // The rights allow it, and the open to delete is refused all the same: Controlled Folder
    // Access.
    {"ProtectedFolderRefusesTheDelete",
     {.open_to_delete = ERROR_ACCESS_DENIED},
     Holder::none,
     protected_folder},
};

INSTANTIATE_TEST_SUITE_P(WindowsSave, SaveOnWindows, ::testing::ValuesIn(seam_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Refused before anything is written: no temporary file was ever made.
TEST_F(WindowsSave, AnOldFileThatMayNotBeDeletedIsRefusedBeforeAnythingIsWritten) {
    WriteBytes(target_, "old bytes\r\n");
    answers = {.open_to_delete = ERROR_ACCESS_DENIED};
    seen = {};
    platform::system_calls::create_file = CreateFileAsWindows;
    SaveError("new");
    platform::system_calls::create_file = ::CreateFileW;
    EXPECT_EQ(seen.new_files, 0);
}

// A working folder of 250 letters: settings.xml's path is past MAX_PATH, where Windows' file
// functions stop for a program not marked for long paths, and the save works all the same.
TEST_F(WindowsSave, SavesInAFolderOf250Letters) {
    std::wstring folder = folder_;
    while (folder.size() < 250) {
        folder += L"\\" + std::wstring(std::min<std::size_t>(100, 249 - folder.size()), L'я');
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    }
    ASSERT_EQ(folder.size(), 250u);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));
    answers = {.max_path_limit = true};
    platform::system_calls::create_file = CreateFileAsWindows;
    platform::ReplaceFile("settings.xml", "new");
    platform::ReplaceFile("settings.xml", "newer");
    platform::system_calls::create_file = ::CreateFileW;
    EXPECT_EQ(test_support::ReadFile(L"\\\\?\\" + folder + L"\\settings.xml"), "newer");
    EXPECT_EQ(FilesIn(L"\\\\?\\" + folder), std::set<std::wstring>{L"settings.xml"});
    ::SetCurrentDirectoryW(folder_.c_str());
}

// Under Wine the refusal of the Windows folder also names Wine's fall-back into it (save_test.cpp
// and save_faults.sh); on Windows, where a launcher may start the program there, it names no Wine.
TEST(WindowsFolderRefusal, SpeaksOfWineOnlyUnderWine) {
    EXPECT_EQ(platform::texts::InWindowsFolder("C:\\Windows", false),
              "это папка Windows \"C:\\Windows\", а в неё программа не сохраняет. Программу "
              "запустили в этой папке. Запустите программу из своей папки");
}

} // namespace
