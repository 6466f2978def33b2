#pragma once

// A fresh folder for each save test under Wine, shaped like a player's, and what a test looks at
// in it.

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/win32/native.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace test_support {

inline void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good());
}

inline std::set<std::wstring> FilesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.insert(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

inline void RemoveTree(const std::wstring& folder) {
    for (const std::wstring& name : FilesIn(folder)) {
        const std::wstring path = folder + L"\\" + name;
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(path);
        } else {
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(path.c_str());
        }
    }
    ::RemoveDirectoryW(folder.c_str());
}

// Each test works in a fresh folder shaped like a player's: Cyrillic, blanks, an ampersand and
// parentheses, which a command line would take apart if the path ever went through one.
class WindowsSave : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_NE(::GetTempPathW(MAX_PATH, temp), 0u);
        root_ = std::wstring(temp) + L"korvo-" + std::to_wstring(::GetCurrentProcessId());
        folder_ = root_ + L"\\Users\\Иван\\Мои игры (x86) & co";
        for (const std::wstring& step :
             {root_, root_ + L"\\Users", root_ + L"\\Users\\Иван", folder_})
            ::CreateDirectoryW(step.c_str(), nullptr);
        ASSERT_TRUE(::SetCurrentDirectoryW(folder_.c_str()));
        target_ = folder_ + L"\\settings.xml";
    }
    void TearDown() override {
        ::SetCurrentDirectoryW(root_.substr(0, root_.rfind(L'\\')).c_str());
        RemoveTree(root_);
    }

    // The save's error, which must come, and of the failed save's kind.
    std::string SaveError(const std::string& content) {
        try {
            platform::ReplaceFile("settings.xml", content);
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.kind(), platform::Error::Kind::save_failed) << error.what();
            return error.what();
        }
        ADD_FAILURE() << "the save did not fail";
        return {};
    }

    std::wstring root_;
    std::wstring folder_;
    std::wstring target_;
};

} // namespace test_support
