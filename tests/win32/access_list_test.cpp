// Whether a new file's access list may stand for the old one's: the same list, and whether it lets
// anyone do what the old one did not, with descriptors the system makes from SDDL. Run under
// Wine, which runs this Windows logic as it is although it keeps only mode bits on disk.

#include "platform/win32/access_list.h"
#include "tests/win32/sddl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// The player's SID in every list below ("me"); BU is the Users group he is one of, WD Everyone.
const std::wstring player = L"S-1-5-21-1004336348-1177238915-682003330-1001";

struct ListCase {
    const char* name;
    const wchar_t* old_list;
    const wchar_t* new_list;
    bool same;           // the same list, protected alike: nothing to set
    bool grants_no_more; // no one may do anything with the new file he could not with the old
};

// Named in the test's name and in its failures, not as the bytes of its pointers.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

// A file in Program Files (x86), owned by TrustedInstaller (NT SERVICE\TrustedInstaller), which
// ALL APPLICATION PACKAGES (AC) and ALL RESTRICTED APPLICATION PACKAGES (S-1-15-2-2) may read.
const wchar_t program_files[] =
    L"O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
    L"D:AI(A;ID;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
    L"(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)(A;ID;0x1200a9;;;AC)"
    L"(A;ID;0x1200a9;;;S-1-15-2-2)";

// clang-format off
const ListCase list_cases[] = {
    // The same list, a narrower one and a wider one.
    {"SameList",            L"D:(A;;FA;;;SY)(A;;FA;;;me)", L"D:(A;;FA;;;SY)(A;;FA;;;me)", true, true},
    {"FewerRights",         L"D:(A;;FA;;;SY)(A;;FA;;;me)", L"D:(A;;FA;;;SY)(A;;FR;;;me)", false, true},
    {"AnEntryFewer",        L"D:(A;;FA;;;SY)(A;;FA;;;me)", L"D:(A;;FA;;;me)", false, true},
    {"MoreRights",          L"D:(A;;FR;;;me)", L"D:(A;;FA;;;me)", false, false},
    {"RightsOfTwoEntriesInOne", L"D:(A;;FR;;;me)(A;;FW;;;me)", L"D:(A;;0x12019f;;;me)", false, true},
    // Deny entries before and after allow entries: the first entry naming a right decides it.
    {"DenyBeforeAllowKept",    L"D:(D;;FW;;;BU)(A;;FA;;;me)", L"D:(D;;FW;;;BU)(A;;FA;;;me)", true, true},
    {"DenyBeforeAllowDropped", L"D:(D;;FW;;;BU)(A;;FA;;;me)", L"D:(A;;FA;;;me)", false, false},
    {"DenyMovedAfterAllow",    L"D:(D;;FW;;;BU)(A;;FA;;;me)", L"D:(A;;FA;;;me)(D;;FW;;;BU)", false, false},
    {"DenyAfterAllowDropped",  L"D:(A;;FA;;;me)(D;;FW;;;BU)", L"D:(A;;FA;;;me)", false, true},
    {"DenyMovedBeforeAllow",   L"D:(A;;FA;;;me)(D;;FW;;;BU)", L"D:(D;;FW;;;BU)(A;;FA;;;me)", false, true},
    {"OwnDenyDropped",         L"D:(D;;FW;;;me)(A;;FA;;;me)", L"D:(A;;FA;;;me)", false, false},
    {"DenyOfFewerRights",      L"D:(D;;FA;;;BU)(A;;FA;;;me)", L"D:(D;;FW;;;BU)(A;;FA;;;me)", false, false},
    {"DenyOfMoreRights",       L"D:(D;;FW;;;BU)(A;;FA;;;me)", L"D:(D;;FA;;;BU)(A;;FA;;;me)", false, true},
    {"GenericDenyDropped",     L"D:(D;;GW;;;BU)(A;;FA;;;me)", L"D:(A;;FA;;;me)", false, false},
    // An allow after a deny of the same rights to the same SID grants nothing: having it or not
    // changes no one's access, in either list.
    {"ShadowedAllowAdded",   L"D:(D;;FW;;;BU)(A;;FA;;;me)", L"D:(D;;FW;;;BU)(A;;FW;;;BU)(A;;FA;;;me)", false, true},
    {"ShadowedAllowDropped", L"D:(D;;FW;;;BU)(A;;FW;;;BU)(A;;FA;;;me)", L"D:(D;;FW;;;BU)(A;;FA;;;me)", false, true},
    // A generic right allowed stands for every file right it maps to.
    {"GenericAllowWider",    L"D:(A;;FR;;;me)", L"D:(A;;GW;;;me)", false, false},
    {"GenericAllowAll",      L"D:(A;;FR;;;me)", L"D:(A;;GA;;;me)", false, false},
    {"GenericAllowWithin",   L"D:(A;;FA;;;me)", L"D:(A;;GR;;;me)", false, true},
    // Protected and unprotected lists: protection decides only what the folder adds later.
    {"ProtectedKept",    L"D:P(A;;FA;;;me)", L"D:P(A;;FA;;;me)", true, true},
    {"ProtectionLost",   L"D:P(A;;FA;;;me)", L"D:(A;;FA;;;me)", false, true},
    {"ProtectionGained", L"D:(A;;FA;;;me)", L"D:P(A;;FA;;;me)", false, true},
    // Entries inherited from the folder count as any other.
    {"InheritedKept",     L"D:AI(A;ID;FA;;;SY)(A;ID;FA;;;me)", L"D:AI(A;ID;FA;;;SY)(A;ID;FA;;;me)", true, true},
    {"InheritedMadeOwn",  L"D:AI(A;ID;FA;;;SY)(A;ID;FA;;;me)", L"D:P(A;;FA;;;SY)(A;;FA;;;me)", false, true},
    {"InheritedAdded",    L"D:P(A;;FA;;;me)", L"D:AI(A;;FA;;;me)(A;ID;FR;;;BU)", false, false},
    // A null list lets anyone do anything; an empty one no one.
    {"NullKept",          L"D:NO_ACCESS_CONTROL", L"D:NO_ACCESS_CONTROL", true, true},
    {"NullBefore",        L"D:NO_ACCESS_CONTROL", L"D:(A;;FA;;;me)", false, true},
    {"NullNow",           L"D:(A;;FA;;;me)", L"D:NO_ACCESS_CONTROL", false, false},
    {"EmptyKept",         L"D:", L"D:", true, true},
    {"EmptyBefore",       L"D:", L"D:(A;;FR;;;me)", false, false},
    {"EmptyNow",          L"D:(A;;FA;;;me)", L"D:", false, true},
    {"EmptyBeforeNullNow", L"D:", L"D:NO_ACCESS_CONTROL", false, false},
    // Another group's entry.
    {"AnotherGroupAllowed", L"D:(A;;FA;;;me)", L"D:(A;;FA;;;me)(A;;FR;;;BU)", false, false},
    {"AnotherGroupDenied",  L"D:(A;;FA;;;me)", L"D:(D;;FR;;;BU)(A;;FA;;;me)", false, true},
    {"AnotherGroupInstead", L"D:(A;;FA;;;me)", L"D:(A;;FA;;;BU)", false, false},
    // An inherit-only entry is for the folder's new files and decides nothing about this one.
    {"InheritOnlyAllowAdded",  L"D:(A;;FA;;;me)", L"D:(A;;FA;;;me)(A;OICIIO;FA;;;BU)", false, true},
    {"InheritOnlyDenyDropped", L"D:(D;OICIIO;FW;;;BU)(A;;FA;;;me)", L"D:(A;;FA;;;me)", false, true},
    {"InheritOnlyDenyInstead", L"D:(D;;FW;;;BU)(A;;FA;;;me)", L"D:(D;OICIIO;FW;;;BU)(A;;FA;;;me)", false, false},
    // Entries of kinds not taken apart here (conditional or object entries) are known harmless
    // only where the old list had the very same entries. Wine's SDDL makes none of those kinds;
    // an audit entry, out of place in this list, stands in for them.
    {"OtherKindKept",  L"D:(A;;FA;;;me)(AU;SA;FA;;;WD)", L"D:(A;;FA;;;me)(AU;SA;FA;;;WD)", true, true},
    {"OtherKindAdded", L"D:(A;;FA;;;me)", L"D:(A;;FA;;;me)(AU;SA;FA;;;WD)", false, false},
    // The lists Windows gives a player's file, old, and the new one a save makes beside it. The
    // same list inherited again leaves nothing to set, whoever owns the old file; a made file
    // that differs is given the old list, which grants no more than itself.
    {"DocumentsOrOneDrive", L"D:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;me)",
                            L"D:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;me)", true, true},
    {"MadeElevated", L"O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;me)",
                     L"O:meD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;me)", true, true},
    {"GamesUnderTheSystemDrive",
     L"D:AI(A;ID;FA;;;BA)(A;ID;FA;;;SY)(A;ID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)",
     L"D:AI(A;ID;FA;;;BA)(A;ID;FA;;;SY)(A;ID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)", true, true},
    {"ProgramFiles", program_files, program_files, true, true},
    // An installer's file: the player's own new file would let him do anything with it.
    {"InstallersProgramData", L"O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)",
                              L"O:meD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;me)(A;ID;0x1200a9;;;BU)",
                              false, false},
    // Moved in from elsewhere with Everyone's reading: the new file lacks only that.
    {"MovedInWithEveryonesReading",
     L"D:AI(A;;0x1200a9;;;WD)(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;me)",
     L"D:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;me)", false, true},
    {"GenericRightsKept", L"D:(A;;GA;;;SY)(A;;FA;;;me)", L"D:(A;;GA;;;SY)(A;;FA;;;me)", true, true},
    {"GenericForFileRights", L"D:(A;;GA;;;SY)(A;;GR;;;me)", L"D:(A;;FA;;;SY)(A;;FR;;;me)", false, true},
    {"FileForGenericRights", L"D:(A;;FA;;;SY)(A;;FR;;;me)", L"D:(A;;GA;;;SY)(A;;GR;;;me)", false, true},
};
// clang-format on

class AccessList : public ::testing::TestWithParam<ListCase> {};

TEST_P(AccessList, IsTheSameOrGrantsNoMoreAsTheSystemReadsIt) {
    const ListCase& c = GetParam();
    platform::FileRights old_rights, new_rights;
    ASSERT_NO_FATAL_FAILURE(sddl::Make(sddl::WithUser(c.old_list, player), old_rights));
    ASSERT_NO_FATAL_FAILURE(sddl::Make(sddl::WithUser(c.new_list, player), new_rights));
    EXPECT_EQ(platform::SameAccessList(new_rights, old_rights), c.same);
    EXPECT_EQ(platform::SameAccessList(old_rights, new_rights), c.same);
    EXPECT_EQ(platform::GrantsNoMore(new_rights, old_rights), c.grants_no_more);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessList, ::testing::ValuesIn(list_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every list of the table, old or new, read against itself: the very same list, which grants no
// more, so a save that keeps a list is never refused for it.
TEST(AccessList, EveryListIsTheSameAsItselfAndGrantsNoMore) {
    for (const ListCase& c : list_cases)
        for (const wchar_t* list : {c.old_list, c.new_list}) {
            platform::FileRights rights;
            ASSERT_NO_FATAL_FAILURE(sddl::Make(sddl::WithUser(list, player), rights));
            const char* side = list == c.old_list ? " (old)" : " (new)";
            EXPECT_TRUE(platform::SameAccessList(rights, rights)) << c.name << side;
            EXPECT_TRUE(platform::GrantsNoMore(rights, rights)) << c.name << side;
        }
}

// The entries of a list, every one made the list's own: only the mark of an entry inherited from
// the folder goes, in the same order, with the same rights, deny entries too.
TEST(AccessList, OwnEntriesLoseOnlyTheInheritedMark) {
    const struct {
        const wchar_t* list;
        const wchar_t* own; // null: no entries to give
    } cases[] = {
        {L"D:AI(A;ID;FA;;;SY)(A;ID;FR;;;me)", L"D:(A;;FA;;;SY)(A;;FR;;;me)"},
        {L"D:(D;ID;FW;;;BU)(A;;FA;;;me)(A;ID;0x1200a9;;;WD)",
         L"D:(D;;FW;;;BU)(A;;FA;;;me)(A;;0x1200a9;;;WD)"},
        {L"D:P(A;;FA;;;me)", L"D:(A;;FA;;;me)"},
        {L"D:NO_ACCESS_CONTROL", nullptr},
    };
    for (const auto& c : cases) {
        platform::FileRights rights;
        ASSERT_NO_FATAL_FAILURE(sddl::Make(sddl::WithUser(c.list, player), rights));
        const std::vector<BYTE> own = platform::OwnEntries(rights);
        if (!c.own) {
            EXPECT_TRUE(own.empty());
            continue;
        }
        platform::FileRights expected;
        ASSERT_NO_FATAL_FAILURE(sddl::Make(sddl::WithUser(c.own, player), expected));
        BOOL present = FALSE, defaulted = FALSE;
        PACL list = nullptr;
        ASSERT_TRUE(
            ::GetSecurityDescriptorDacl(expected.descriptor.data(), &present, &list, &defaulted));
        ASSERT_TRUE(present && list);
        const auto* bytes = reinterpret_cast<const BYTE*>(list);
        EXPECT_EQ(own, std::vector<BYTE>(bytes, bytes + list->AclSize));
    }
}

// A descriptor the system cannot read (of a revision it does not know, or no bytes at all) tells
// nothing of who may do what: never the same list, and never known to grant no more, whichever
// side it is on. Read as "no list" it would grant everything.
TEST(AccessList, UnreadableDescriptorsGrantNothingKnown) {
    platform::FileRights readable;
    ASSERT_NO_FATAL_FAILURE(sddl::Make(sddl::WithUser(L"D:(A;;FA;;;me)", player), readable));
    platform::FileRights unknown_revision = readable;
    unknown_revision.descriptor[0] = 0x7f;
    const platform::FileRights no_bytes;
    for (const platform::FileRights& unreadable : {unknown_revision, no_bytes}) {
        EXPECT_FALSE(platform::GrantsNoMore(unreadable, readable));
        EXPECT_FALSE(platform::GrantsNoMore(readable, unreadable));
        EXPECT_FALSE(platform::GrantsNoMore(unreadable, unreadable));
        EXPECT_FALSE(platform::SameAccessList(unreadable, unreadable));
        EXPECT_TRUE(platform::OwnEntries(unreadable).empty());
    }
}

} // namespace
