#include "platform/win32/rights.h"

#include <aclapi.h>

#include <cstring>

namespace platform {
namespace {

constexpr SECURITY_INFORMATION all_parts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// A descriptor's own pointers into itself. Under Wine they are read from the file's Unix mode bits
// each time the file is opened, so what a fresh open reads is what Wine really keeps.
struct Parts {
    PSID owner = nullptr;
    PSID group = nullptr;
    PACL list = nullptr; // null with `present`: everyone may do anything
    bool present = false;
    bool protected_list = false;
};

Parts PartsOf(const FileRights& rights) {
    Parts parts;
    auto* descriptor = const_cast<BYTE*>(rights.descriptor.data());
    BOOL defaulted = FALSE, present = FALSE;
    ::GetSecurityDescriptorOwner(descriptor, &parts.owner, &defaulted);
    ::GetSecurityDescriptorGroup(descriptor, &parts.group, &defaulted);
    ::GetSecurityDescriptorDacl(descriptor, &present, &parts.list, &defaulted);
    parts.present = present;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    parts.protected_list = (control & SE_DACL_PROTECTED) != 0;
    return parts;
}

bool SameSid(PSID a, PSID b) {
    return (!a && !b) || (a && b && ::EqualSid(a, b));
}

ACE_HEADER* AceAt(PACL list, DWORD index) {
    void* ace = nullptr;
    return ::GetAce(list, index, &ace) ? static_cast<ACE_HEADER*>(ace) : nullptr;
}

// An allow or deny entry's rights and whom they are for; other kinds of entry have neither.
struct Entry {
    BYTE type;
    bool inherit_only;
    ACCESS_MASK mask = 0;
    PSID sid = nullptr;
};

Entry EntryOf(ACE_HEADER* ace) {
    Entry entry{ace->AceType, (ace->AceFlags & INHERIT_ONLY_ACE) != 0};
    if (ace->AceType == ACCESS_ALLOWED_ACE_TYPE || ace->AceType == ACCESS_DENIED_ACE_TYPE) {
        // Both kinds lay out the mask and then the SID alike.
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
        entry.mask = allowed->Mask;
        entry.sid = &allowed->SidStart;
    }
    return entry;
}

bool SameAccessList(const Parts& a, const Parts& b) {
    if (a.present != b.present || !a.list != !b.list || a.protected_list != b.protected_list)
        return false;
    if (!a.list)
        return true;
    if (a.list->AceCount != b.list->AceCount)
        return false;
    for (DWORD i = 0; i < a.list->AceCount; ++i) {
        ACE_HEADER* x = AceAt(a.list, i);
        ACE_HEADER* y = AceAt(b.list, i);
        if (!x || !y || x->AceSize != y->AceSize || std::memcmp(x, y, x->AceSize) != 0)
            return false;
    }
    return true;
}

// Whether `list` has an entry of `type` for `sid` that covers at least `mask` (or, for a kind of
// entry we do not take apart, the very same entry).
bool Covers(PACL list, ACE_HEADER* wanted) {
    const Entry want = EntryOf(wanted);
    for (DWORD i = 0; i < list->AceCount; ++i) {
        ACE_HEADER* ace = AceAt(list, i);
        if (!ace || ace->AceType != wanted->AceType || (ace->AceFlags & INHERIT_ONLY_ACE))
            continue;
        const Entry have = EntryOf(ace);
        if (want.sid
                ? (have.sid && ::EqualSid(have.sid, want.sid) &&
                   (have.mask & want.mask) == want.mask)
                : (ace->AceSize == wanted->AceSize && std::memcmp(ace, wanted, ace->AceSize) == 0))
            return true;
    }
    return false;
}

// Whether the list `now` lets no one do what `old` did not: everything it allows the old list
// allowed to the same one, and everything the old list denied it denies still.
bool GrantsNoMore(const Parts& now, const Parts& old) {
    if (old.present && !old.list)
        return true;
    if (!now.present || !old.present)
        return now.present == old.present;
    if (!now.list)
        return false;
    for (DWORD i = 0; i < now.list->AceCount; ++i) {
        ACE_HEADER* ace = AceAt(now.list, i);
        if (!ace)
            return false;
        if (ace->AceType != ACCESS_DENIED_ACE_TYPE && !(ace->AceFlags & INHERIT_ONLY_ACE) &&
            !Covers(old.list, ace))
            return false;
    }
    for (DWORD i = 0; i < old.list->AceCount; ++i) {
        ACE_HEADER* ace = AceAt(old.list, i);
        if (ace && ace->AceType == ACCESS_DENIED_ACE_TYPE && !(ace->AceFlags & INHERIT_ONLY_ACE) &&
            !Covers(now.list, ace))
            return false;
    }
    return true;
}

DWORD ReadRightsOf(const std::wstring& name, FileRights& rights) {
    const FileHandle file(::CreateFileW(
        name.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file)
        return ::GetLastError();
    return ReadRights(file.get(), rights);
}

// What the file's rights are now, read through a fresh open, compared with the old file's.
bool NoWiderNow(const std::wstring& name, const FileRights& old) {
    FileRights now;
    return ReadRightsOf(name, now) == 0 && GrantsNoMore(PartsOf(now), PartsOf(old));
}

DWORD Set(HANDLE file, SECURITY_INFORMATION part, const FileRights& rights) {
    auto* descriptor = const_cast<BYTE*>(rights.descriptor.data());
    return ::SetKernelObjectSecurity(file, part, descriptor) ? 0 : ::GetLastError();
}

// The old list as it is, entries inherited from the folder included: the new file lies in the
// same folder, so they are what it would inherit. Set as given, not through SetSecurityInfo,
// which would merge in the folder's inheritable entries once more.
DWORD SetAccessList(HANDLE file, const FileRights& old) {
    const SECURITY_INFORMATION protection = PartsOf(old).protected_list
                                                ? PROTECTED_DACL_SECURITY_INFORMATION
                                                : UNPROTECTED_DACL_SECURITY_INFORMATION;
    return Set(file, DACL_SECURITY_INFORMATION | protection, old);
}

// The old list's entries, every one made the file's own and the list protected: nothing the
// folder lets its files inherit is added to them.
DWORD SetNarrowedAccessList(HANDLE file, const FileRights& old) {
    const Parts parts = PartsOf(old);
    if (!parts.list)
        return ERROR_INVALID_ACL;
    std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(parts.list),
                           reinterpret_cast<const BYTE*>(parts.list) + parts.list->AclSize);
    auto* list = reinterpret_cast<PACL>(copy.data());
    for (DWORD i = 0; i < list->AceCount; ++i)
        if (ACE_HEADER* ace = AceAt(list, i))
            ace->AceFlags &= static_cast<BYTE>(~INHERITED_ACE);
    return ::SetSecurityInfo(file, SE_FILE_OBJECT,
                             DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                             nullptr, nullptr, list, nullptr);
}

// Windows lets a saver without the restore privilege make only himself (or a group he may put as
// owner) the owner; Wine keeps the Unix owner whatever is asked. Either way the saver then owns
// the new file, as he would a file he made, and the access list still says who else may use it.
void KeepOwnerAndGroup(HANDLE file, const Parts& now, const FileRights& old) {
    const Parts wanted = PartsOf(old);
    if (wanted.owner && !SameSid(now.owner, wanted.owner))
        Set(file, OWNER_SECURITY_INFORMATION, old);
    if (wanted.group && !SameSid(now.group, wanted.group))
        Set(file, GROUP_SECURITY_INFORMATION, old);
}

} // namespace

DWORD ReadRights(HANDLE file, FileRights& rights) {
    DWORD needed = 0;
    rights.descriptor.assign(256, 0);
    while (!::GetKernelObjectSecurity(file, all_parts, rights.descriptor.data(),
                                      static_cast<DWORD>(rights.descriptor.size()), &needed)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER || needed <= rights.descriptor.size())
            return error;
        rights.descriptor.assign(needed, 0);
    }
    return 0;
}

DWORD GiveRights(HANDLE file, const std::wstring& name, const FileRights& old) {
    FileRights now;
    if (const DWORD error = ReadRightsOf(name, now))
        return error;
    const Parts made = PartsOf(now);
    KeepOwnerAndGroup(file, made, old);
    // A file made in the old one's folder usually has its rights already; under Wine setting them
    // anyway would widen them (an entry for the player sets the group's mode bits too).
    if (SameAccessList(made, PartsOf(old)))
        return 0;
    const DWORD error = SetAccessList(file, old);
    if (error == 0 && NoWiderNow(name, old))
        return 0;
    const DWORD narrowing = SetNarrowedAccessList(file, old);
    // Whatever was given in the end, the folder's rights the file was made with included.
    if (NoWiderNow(name, old))
        return 0;
    return error ? error : narrowing ? narrowing : ERROR_INVALID_ACL;
}

} // namespace platform
