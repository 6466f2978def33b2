#include "platform/win32/access_list.h"

#include <cstring>

namespace platform {
namespace {

// A descriptor's access list and how it stands: its own pointer into the descriptor.
struct ListPart {
    // False where the system could not read the descriptor: then nothing else here is known, and
    // such a list is neither the same as another nor known to grant no more.
    bool readable = false;
    PACL list = nullptr;
    bool present = false; // without a list, or with a null one, everyone may do anything
    bool protected_list = false;
};

ListPart ListOf(const FileRights& rights) {
    ListPart part;
    if (rights.descriptor.empty())
        return part;
    auto* descriptor = const_cast<BYTE*>(rights.descriptor.data());
    BOOL present = FALSE, defaulted = FALSE;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!::GetSecurityDescriptorDacl(descriptor, &present, &part.list, &defaulted) ||
        !::GetSecurityDescriptorControl(descriptor, &control, &revision))
        return {};
    part.readable = true;
    part.present = present;
    if (!present)
        part.list = nullptr;
    part.protected_list = (control & SE_DACL_PROTECTED) != 0;
    return part;
}

bool GrantsEverything(const ListPart& part) {
    return part.readable && (!part.present || !part.list);
}

ACE_HEADER* AceAt(PACL list, DWORD index) {
    void* ace = nullptr;
    return ::GetAce(list, index, &ace) ? static_cast<ACE_HEADER*>(ace) : nullptr;
}

bool SameEntries(PACL a, PACL b) {
    if (a->AceCount != b->AceCount)
        return false;
    for (DWORD i = 0; i < a->AceCount; ++i) {
        ACE_HEADER* x = AceAt(a, i);
        ACE_HEADER* y = AceAt(b, i);
        if (!x || !y || x->AceSize != y->AceSize || std::memcmp(x, y, x->AceSize) != 0)
            return false;
    }
    return true;
}

// An entry as the access check reads it: whether it allows or denies, which rights, and to whom.
struct Rule {
    bool deny;
    ACCESS_MASK rights;
    PSID sid;
};

// The file rights of `mask`: a generic right (GENERIC_READ and the like) stands for the file's
// rights it maps to, in the old list and the new one alike, so that a list read against itself
// grants no more.
ACCESS_MASK FileRightsOf(ACCESS_MASK mask) {
    GENERIC_MAPPING file = file_generic_mapping;
    ::MapGenericMask(&mask, &file);
    return mask;
}

// The entries of `list` that decide access to the file itself, in order; false where one is of a
// kind not taken apart here (object or conditional entries).
bool RulesOf(PACL list, std::vector<Rule>& rules) {
    for (DWORD i = 0; i < list->AceCount; ++i) {
        ACE_HEADER* ace = AceAt(list, i);
        if (!ace)
            return false;
        if (ace->AceFlags & INHERIT_ONLY_ACE)
            continue;
        if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE && ace->AceType != ACCESS_DENIED_ACE_TYPE)
            return false;
        // Both kinds lay out the mask and then the SID alike.
        auto* entry = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
        const bool deny = ace->AceType == ACCESS_DENIED_ACE_TYPE;
        rules.push_back({deny, FileRightsOf(entry->Mask), &entry->SidStart});
    }
    return true;
}

bool Holds(const std::vector<PSID>& sids, PSID sid) {
    for (PSID held : sids)
        if (::EqualSid(held, sid))
            return true;
    return false;
}

// Whether the old list can refuse `right` to a user whose token holds `sid` and none of
// `lacking`, given some choice of the other SIDs it holds: the first entry naming the right for a
// SID the user holds decides, and none gives nothing. The other SIDs are chosen entry by entry,
// held where their entry denies and lacked where it allows.
bool OldCanRefuse(const std::vector<Rule>& old, ACCESS_MASK right, PSID sid,
                  std::vector<PSID> lacking) {
    for (const Rule& rule : old) {
        if (!(rule.rights & right))
            continue;
        if (::EqualSid(rule.sid, sid))
            return rule.deny;
        if (Holds(lacking, rule.sid))
            continue;
        if (rule.deny)
            return true;             // a user who also holds this SID is refused here
        lacking.push_back(rule.sid); // one who lacks it passes this entry by
    }
    return true;
}

// Whether some user gets `right` from the list now and not from the old one: each entry now that
// allows it is tried as the one that decides, for a user holding its SID and none of those denied
// the right above it. Every SID counts as one a token may hold or lack, whatever it holds besides:
// Everyone too, which an anonymous token lacks.
bool SomeoneGains(const std::vector<Rule>& now, const std::vector<Rule>& old, ACCESS_MASK right) {
    std::vector<PSID> denied_above;
    for (const Rule& rule : now) {
        if (!(rule.rights & right))
            continue;
        if (rule.deny)
            denied_above.push_back(rule.sid);
        else if (!Holds(denied_above, rule.sid) && OldCanRefuse(old, right, rule.sid, denied_above))
            return true;
    }
    return false;
}

} // namespace

bool SameAccessList(const FileRights& a, const FileRights& b) {
    const ListPart x = ListOf(a), y = ListOf(b);
    if (!x.readable || !y.readable)
        return false;
    if (x.present != y.present || !x.list != !y.list || x.protected_list != y.protected_list)
        return false;
    return !x.list || SameEntries(x.list, y.list);
}

bool GrantsNoMore(const FileRights& now, const FileRights& old) {
    const ListPart now_list = ListOf(now), old_list = ListOf(old);
    // A descriptor the system cannot read says nothing of who may do what: not that anyone may.
    if (!now_list.readable || !old_list.readable)
        return false;
    if (GrantsEverything(old_list))
        return true;
    if (GrantsEverything(now_list))
        return false;
    std::vector<Rule> now_rules, old_rules;
    // Entries of other kinds are not read here: only the very same entries are known to grant
    // no more.
    if (!RulesOf(now_list.list, now_rules) || !RulesOf(old_list.list, old_rules))
        return SameEntries(now_list.list, old_list.list);
    for (int bit = 0; bit < 32; ++bit)
        if (SomeoneGains(now_rules, old_rules, ACCESS_MASK{1} << bit))
            return false;
    return true;
}

bool ProtectedList(const FileRights& rights) {
    return ListOf(rights).protected_list;
}

std::vector<BYTE> OwnEntries(const FileRights& rights) {
    const PACL list = ListOf(rights).list;
    if (!list)
        return {};
    std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(list),
                           reinterpret_cast<const BYTE*>(list) + list->AclSize);
    auto* own = reinterpret_cast<PACL>(copy.data());
    for (DWORD i = 0; i < own->AceCount; ++i)
        if (ACE_HEADER* ace = AceAt(own, i))
            ace->AceFlags &= static_cast<BYTE>(~INHERITED_ACE);
    return copy;
}

} // namespace platform
