// Saving on Windows, run under Wine: the file replaced in one step in a folder with any name a
// player's may have, every refusal leaving the old file and nothing else, and command.bat really
// started by cmd.

#include "platform/forms.h"
#include "platform/win32/linked_file.h"
#include "settings/save_command.h"
#include "tests/support/read_file.h"
#include "tests/win32/save_folder.h"
#include "window/mainform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace test_support;

TEST_F(WindowsSave, WritesExactlyTheBytesAndLeavesNothingElse) {
    // CR LF and bare LF kept as they are (no text mode), a zero byte, and a file bigger than any
    // single write buffer.
    std::string big(3 * 1024 * 1024 + 7, 'x');
    for (std::size_t i = 0; i < big.size(); i += 61)
        big[i] = static_cast<char>(i % 251);
    for (const std::string& content :
         {std::string("<?xml?>\r\n\n<Settings>\r\n"), std::string(), std::string("a\0b", 3), big}) {
        platform::ReplaceFile("settings.xml", content);
        EXPECT_EQ(test_support::ReadFile(target_), content);
        EXPECT_EQ(FilesIn(folder_), std::set<std::wstring>{L"settings.xml"});
    }
}

TEST_F(WindowsSave, KeepsTheOldFilesAttributes) {
    WriteBytes(target_, "old");
    ASSERT_TRUE(::SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_HIDDEN));
    platform::ReplaceFile("settings.xml", "new");
    EXPECT_EQ(test_support::ReadFile(target_), "new");
    EXPECT_TRUE(::GetFileAttributesW(target_.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(WindowsSave, ReadOnlyFileIsRefusedAndKept) {
    WriteBytes(target_, "old bytes\r\n");
    ASSERT_TRUE(::SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string error = SaveError("new");
    EXPECT_NE(error.find("Не удалось сохранить файл \"" + platform::Narrow(target_) + "\": "),
              std::string::npos)
        << error;
    EXPECT_EQ(test_support::ReadFile(target_), "old bytes\r\n");
    EXPECT_EQ(FilesIn(folder_), std::set<std::wstring>{L"settings.xml"});
}

TEST_F(WindowsSave, FileHeldOpenByAnotherProgramIsRefusedAndKept) {
    WriteBytes(target_, "old bytes\r\n");
    // Opened as most programs open a file they read: others may read and write, not delete or
    // rename it.
    HANDLE held = ::CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string error = SaveError("new");
    ::CloseHandle(held);
    // Windows refuses the move with "access denied", which would send the player to the
    // read-only advice: the message says the file is in use, in the program's own words, then
    // the words of the README's row for it.
    EXPECT_EQ(error, "Не удалось сохранить файл \"" + platform::Narrow(target_) +
                         "\": Файл занят: файл открыт в другой программе.");
    EXPECT_EQ(error.find("Отказано в доступе"), std::string::npos) << error;
    EXPECT_EQ(test_support::ReadFile(target_), "old bytes\r\n");
    EXPECT_EQ(FilesIn(folder_), std::set<std::wstring>{L"settings.xml"});
}

TEST_F(WindowsSave, MissingFolderNamesTheFullPathAndCreatesNothing) {
    std::string message;
    try {
        platform::ReplaceFile("нет такой\\settings.xml", "new");
    } catch (const platform::Error& e) {
        message = e.what();
    }
    const std::string full = platform::Narrow(folder_) + "\\нет такой\\settings.xml";
    EXPECT_EQ(message.rfind("Не удалось сохранить файл \"" + full + "\": ", 0), 0u) << message;
    // The reason follows, without the system's closing full stop and line break: the message's own
    // full stop ends it.
    EXPECT_GT(message.size(), ("Не удалось сохранить файл \"" + full + "\": .").size());
    EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
    EXPECT_TRUE(message.ends_with('.')) << message;
    EXPECT_FALSE(message.ends_with("..")) << message;
    EXPECT_EQ(platform::FullPath("settings.xml"), platform::Narrow(target_));
}

// Started in the Windows folder or the system folder (Wine starts a program in the Windows folder
// when it cannot open the one it was started from), a save is refused with the folder named and
// why; nothing is written there, and an old settings.xml there keeps its bytes.
struct SystemFolderCase {
    const char* name;
    const wchar_t* folder;
    bool old_file;
    const char* message;
};

void PrintTo(const SystemFolderCase& folder, std::ostream* out) {
    *out << folder.name;
}

constexpr const char* in_windows_folder =
    "Не удалось сохранить файл \"C:\\windows\\settings.xml\": это папка Windows "
    "\"C:\\windows\", а в неё программа не сохраняет. Программу запустили в этой папке, или Wine "
    "не смог открыть папку, из которой её запустили (например, путь к той папке слишком "
    "длинный). Запустите программу из своей папки с путём покороче.";

class SystemFolders : public WindowsSave, public ::testing::WithParamInterface<SystemFolderCase> {};

TEST_P(SystemFolders, AreNeverSavedInto) {
    const std::wstring folder = GetParam().folder;
    const std::wstring old = folder + L"\\settings.xml";
    if (GetParam().old_file)
        WriteBytes(old, "the player's own settings\r\n");
    const std::set<std::wstring> before = FilesIn(folder);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));

    EXPECT_EQ(SaveError("new"), GetParam().message);

    EXPECT_EQ(FilesIn(folder), before);
    if (GetParam().old_file) {
        EXPECT_EQ(test_support::ReadFile(old), "the player's own settings\r\n");
    }
    ::DeleteFileW(old.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    WindowsSave, SystemFolders,
    ::testing::Values(
        SystemFolderCase{"WindowsFolder", L"C:\\windows", false, in_windows_folder},
        SystemFolderCase{"WindowsFolderWithAnOldFile", L"C:\\windows", true, in_windows_folder},
        // By another name of the same folder.
        SystemFolderCase{"WindowsFolderInCapitals", L"C:\\WINDOWS", true,
                         "Не удалось сохранить файл \"C:\\WINDOWS\\settings.xml\": это папка "
                         "Windows \"C:\\windows\", а в неё программа не сохраняет. Программу "
                         "запустили в этой папке, или Wine не смог открыть папку, из которой её "
                         "запустили (например, путь к той папке слишком длинный). Запустите "
                         "программу из своей папки с путём покороче."},
        SystemFolderCase{"SystemFolderWithAnOldFile", L"C:\\windows\\system32", true,
                         "Не удалось сохранить файл \"C:\\windows\\system32\\settings.xml\": это "
                         "системная папка Windows \"C:\\windows\\system32\", а в неё программа "
                         "не сохраняет. Программу запустили в этой папке. Запустите программу из "
                         "своей папки."}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's Save handler in a player's folder: the file, then "start command.bat", which cmd
// runs from the working directory.
TEST_F(WindowsSave, SaveWritesTheFileAndCmdRunsCommandBat) {
    WriteBytes(folder_ + L"\\command.bat", "@echo off\r\necho ran> marker.txt\r\nexit\r\n");
    platform::Application::SetCompatibleTextRenderingDefault(false);
    Korvo_settings::mainform form;
    platform::Button* save = nullptr;
    for (platform::Control* control : form.GetControls())
        if (control->GetName() == "button1")
            save = dynamic_cast<platform::Button*>(control);
    ASSERT_NE(save, nullptr);
    save->Click();
    EXPECT_EQ(
        test_support::ReadFile(target_),
        test_support::ReadFile(platform::Widen(std::string(KORVO_FIXTURES) + "/untouched.xml")));
    // cmd runs the script on its own; wait for its mark, within reason.
    const std::wstring marker = folder_ + L"\\marker.txt";
    for (int i = 0; i < 600 && test_support::ReadFile(marker) != "ran\r\n"; ++i)
        ::Sleep(100);
    EXPECT_EQ(test_support::ReadFile(marker), "ran\r\n");
}

// A settings.xml hard-linked to the game's own file (`mklink /H`): the save changes the file both
// names share, so the game's name gets the new 72 lines too and stays the same file; a write that
// fails leaves both names with the old bytes and nothing beside them.
class HardLinkedSave : public WindowsSave {
protected:
    void SetUp() override {
        WindowsSave::SetUp();
        game_ = root_ + L"\\Игра";
        ::CreateDirectoryW(game_.c_str(), nullptr);
        WriteBytes(game_ + L"\\settings.xml", old_bytes);
        ASSERT_TRUE(
            ::CreateHardLinkW(target_.c_str(), (game_ + L"\\settings.xml").c_str(), nullptr))
            << ::GetLastError();
        identity_ = Identity(target_);
    }
    // The file's volume and index, and how many names it has.
    static BY_HANDLE_FILE_INFORMATION Identity(const std::wstring& path) {
        BY_HANDLE_FILE_INFORMATION info{};
        HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::GetFileInformationByHandle(file, &info);
            ::CloseHandle(file);
        }
        return info;
    }
    void ExpectBothNames(const std::string& bytes) {
        EXPECT_EQ(test_support::ReadFile(game_ + L"\\settings.xml"), bytes);
        EXPECT_EQ(test_support::ReadFile(target_), bytes);
        const BY_HANDLE_FILE_INFORMATION now = Identity(target_);
        EXPECT_EQ(now.nFileIndexLow, identity_.nFileIndexLow) << "no longer the game's file";
        EXPECT_EQ(now.nFileIndexHigh, identity_.nFileIndexHigh) << "no longer the game's file";
        EXPECT_EQ(now.nNumberOfLinks, 2u);
        EXPECT_EQ(FilesIn(game_), std::set<std::wstring>{L"settings.xml"});
        EXPECT_EQ(FilesIn(folder_), std::set<std::wstring>{L"settings.xml"});
    }

    const std::string old_bytes = "<the player's own settings>\r\n";
    std::wstring game_;
    BY_HANDLE_FILE_INFORMATION identity_{};
};

TEST_F(HardLinkedSave, GivesTheGameItsNewSettings) {
    Korvo_settings::write_settings_file({"...", "...", "...", "...", "Откл.", "..."});
    ExpectBothNames(
        test_support::ReadFile(platform::Widen(std::string(KORVO_FIXTURES) + "/untouched.xml")));
}

// A copy left by a save killed half-way, with the file cut off: the next save goes through.
TEST_F(HardLinkedSave, FinishesWhatAKilledSaveLeft) {
    WriteBytes(target_, "<the player's own sett");
    WriteBytes(target_ + L".korvo_settings-old", old_bytes);
    platform::ReplaceFile("settings.xml", "new\r\n");
    ExpectBothNames("new\r\n");
}

// The disk that fills up, or fails, in the middle of the write, on Windows as under Wine: a write
// of the test's own in place of WriteFile's, which writes what it is told to and then refuses.
struct FailingWrite {
    const char* name;
    DWORD error;
    DWORD bytes_first;  // written before it fails
    bool killed_before; // a copy of the old bytes left beside a cut-off file
    const char* reason; // the whole reason the player reads
};

constexpr const char* disk_full = "На устройстве не осталось свободного места: диск заполнен";

void PrintTo(const FailingWrite& c, std::ostream* os) {
    *os << c.name;
}

const FailingWrite* failing_write = nullptr;

BOOL WINAPI WriteThenFail(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                          LPOVERLAPPED overlapped) {
    const DWORD first = std::min(size, failing_write->bytes_first);
    if (first > 0 && !::WriteFile(file, data, first, written, overlapped))
        return FALSE;
    ::SetLastError(failing_write->error);
    return FALSE;
}

class FailedLinkedWrite : public HardLinkedSave,
                          public ::testing::WithParamInterface<FailingWrite> {};

TEST_P(FailedLinkedWrite, LeavesBothNamesWithTheOldBytes) {
    failing_write = &GetParam();
    if (GetParam().killed_before) {
        WriteBytes(target_, "<the player's own sett");
        WriteBytes(target_ + L".korvo_settings-old", old_bytes);
    }
    const std::string shown = platform::Narrow(target_);
    std::string message;
    try {
        platform::WriteLinkedFile(target_, std::string(5000, 'x'), shown, WriteThenFail);
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.kind(), platform::Error::Kind::save_failed);
        message = e.what();
    }
    EXPECT_EQ(message, "Не удалось сохранить файл \"" + shown + "\": " + GetParam().reason + ".");
    ExpectBothNames(old_bytes);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedLinkedWrite,
                         ::testing::Values(FailingWrite{"DiskFullHalfWay", ERROR_DISK_FULL, 4096,
                                                        false, disk_full},
                                           FailingWrite{"WriteFaultAtOnce", ERROR_WRITE_FAULT, 0,
                                                        false, "Ошибка ввода-вывода"},
                                           FailingWrite{"DiskFullAfterAKilledSave", ERROR_DISK_FULL,
                                                        100, true, disk_full}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
