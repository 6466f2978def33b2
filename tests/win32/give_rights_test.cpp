// The old file's rights given to a new file, as a save gives them, under Wine. Wine takes any
// list and keeps of it only what Unix mode bits can say: no deny entries, and SYSTEM always
// allowed everything. What it kept is read back after each step and must not grant more than the
// old list; the list read back through the system is the file's from then on.

#include "platform/win32/handles.h"
#include "platform/win32/rights.h"
#include "tests/win32/sddl.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct GivenCase {
    const char* name;
    const wchar_t* old_list; // "me": the user running the test, who makes the file
    const wchar_t* kept;     // the list read back afterwards; null where the rights are refused,
                             // as_made where it is the one the file was made with
    // The old list as it is refused, as Windows refuses it to a saver who may not set some of its
    // entries: what follows is what the save falls back on. Wine never refuses it.
    bool whole_list_refused = false;
};

// Named in the test's name and in its failures, not as the bytes of its pointers.
void PrintTo(const GivenCase& c, std::ostream* os) {
    *os << c.name;
}

// The folder's rights, which a new file is made with.
const wchar_t as_made[] = L"as made";

// clang-format off
const GivenCase given_cases[] = {
    {"AListWineKeeps", L"D:(A;;FA;;;SY)(A;;FA;;;me)", L"D:(A;;FA;;;SY)(A;;FA;;;me)"},
    {"InheritedEntries", L"D:AI(A;ID;FA;;;SY)(A;ID;FA;;;me)", L"D:(A;;FA;;;SY)(A;;FA;;;me)"},
    // Generic rights stand for the file rights they map to, as Wine keeps them.
    {"GenericRights", L"D:(A;;GA;;;SY)(A;;FA;;;me)", L"D:(A;;FA;;;SY)(A;;FA;;;me)"},
    // Everyone's read denied after the entries that allow it: it denies no one anything, and
    // the list Wine keeps without it grants no more.
    {"ADenyAfterTheAllowsItDeniesNothing", L"D:(A;;FA;;;SY)(A;;FA;;;me)(D;;FR;;;WD)",
                                           L"D:(A;;FA;;;SY)(A;;FA;;;me)"},
    // Denied before them it denies SYSTEM reading, which Wine's list cannot say: refused, not
    // widened.
    {"ADenyWineCannotKeep", L"D:(D;;FR;;;WD)(A;;FA;;;SY)(A;;FA;;;me)", nullptr},
    // The old list refused as it is: its entries are given as the file's own instead, and Wine
    // keeps of them what mode bits say: Everyone reading and writing, not the folder's reading.
    {"TheEntriesAsItsOwn", L"D:AI(A;ID;FA;;;SY)(A;ID;FA;;;me)(A;ID;FA;;;WD)",
                           L"D:(A;;FA;;;SY)(A;;FA;;;me)(A;;0x1301ff;;;WD)", true},
    // A null list has no entries to give: the file keeps the folder's rights, which grant no more
    // than a null list does.
    {"TheFoldersRightsForANullList", L"D:NO_ACCESS_CONTROL", as_made, true},
    // Nothing given stands where what Wine keeps grants more (SYSTEM everything, not reading
    // alone), the entries as the file's own and the folder's rights included.
    {"NoListNarrowEnough", L"D:(A;;FR;;;SY)(A;;FR;;;me)", nullptr, true},
};
// clang-format on

// The access list of the file `name` as the system writes it out.
std::wstring AccessListOf(const std::wstring& name) {
    DWORD size = 0;
    ::GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<BYTE> descriptor(size);
    wchar_t* text = nullptr;
    if (size == 0 ||
        !::GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size,
                            &size) ||
        !::ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return L"error " + std::to_wstring(::GetLastError());
    std::wstring list = text;
    ::LocalFree(text);
    return list;
}

// The SID of the owner of the file `name` in SDDL: the user who made it.
std::wstring OwnerOf(const std::wstring& name) {
    DWORD size = 0;
    ::GetFileSecurityW(name.c_str(), OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<BYTE> descriptor(size);
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    wchar_t* text = nullptr;
    if (size == 0 ||
        !::GetFileSecurityW(name.c_str(), OWNER_SECURITY_INFORMATION, descriptor.data(), size,
                            &size) ||
        !::GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || !owner ||
        !::ConvertSidToStringSidW(owner, &text))
        return {};
    std::wstring sid = text;
    ::LocalFree(text);
    return sid;
}

// Each case in a fresh folder of its own, with a new file made there as a save makes it.
class GiveRights : public ::testing::TestWithParam<GivenCase> {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_NE(::GetTempPathW(MAX_PATH, temp), 0u);
        folder_ = std::wstring(temp) + L"korvo-rights-" + std::to_wstring(::GetCurrentProcessId());
        ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr));
        name_ = folder_ + L"\\settings.xml.tmp";
        file_ = platform::FileHandle(
            ::CreateFileW(name_.c_str(), GENERIC_WRITE | READ_CONTROL | WRITE_DAC | WRITE_OWNER, 0,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file_) << "error " << ::GetLastError();
        me_ = OwnerOf(name_);
        ASSERT_FALSE(me_.empty());
    }
    void TearDown() override {
        file_.Close();
        ::DeleteFileW(name_.c_str());
        ::RemoveDirectoryW(folder_.c_str());
    }

    std::wstring folder_, name_, me_;
    platform::FileHandle file_;
};

TEST_P(GiveRights, GivesWhatTheSystemKeepsOnlyWhereItGrantsNoMore) {
    const GivenCase& c = GetParam();
    platform::FileRights old;
    ASSERT_NO_FATAL_FAILURE(sddl::Make(sddl::WithUser(c.old_list, me_), old));
    const platform::GiveList refused = [](HANDLE, const platform::FileRights&) -> DWORD {
        return ERROR_ACCESS_DENIED;
    };
    const std::wstring made = AccessListOf(name_);
    const DWORD error = platform::GiveRights(
        file_.get(), name_, old, c.whole_list_refused ? refused : platform::GiveTheOldList);
    if (c.kept) {
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(AccessListOf(name_), c.kept == as_made ? made : sddl::WithUser(c.kept, me_));
    } else {
        EXPECT_NE(error, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GiveRights, ::testing::ValuesIn(given_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
