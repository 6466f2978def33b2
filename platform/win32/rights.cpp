#include "platform/win32/rights.h"

#include "platform/win32/handles.h"

#include <aclapi.h>

namespace platform {
namespace {

constexpr SECURITY_INFORMATION all_parts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

DWORD ReadRightsOf(const std::wstring& name, FileRights& rights) {
    const FileHandle file(::CreateFileW(
        name.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file)
        return ::GetLastError();
    return ReadRights(file.get(), rights);
}

// What the file's rights are now, read through a fresh open, compared with the old file's. Under
// Wine a descriptor is read from the file's Unix mode bits at each open, so a fresh open reads
// what Wine really kept of what it was given.
bool NoWiderNow(const std::wstring& name, const FileRights& old) {
    FileRights now;
    return ReadRightsOf(name, now) == 0 && GrantsNoMore(now, old);
}

DWORD SetPart(HANDLE file, SECURITY_INFORMATION part, const FileRights& rights) {
    auto* descriptor = const_cast<BYTE*>(rights.descriptor.data());
    return ::SetKernelObjectSecurity(file, part, descriptor) ? 0 : ::GetLastError();
}

PSID OwnerOf(const FileRights& rights) {
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    ::GetSecurityDescriptorOwner(const_cast<BYTE*>(rights.descriptor.data()), &owner, &defaulted);
    return owner;
}

PSID GroupOf(const FileRights& rights) {
    PSID group = nullptr;
    BOOL defaulted = FALSE;
    ::GetSecurityDescriptorGroup(const_cast<BYTE*>(rights.descriptor.data()), &group, &defaulted);
    return group;
}

bool SameSid(PSID a, PSID b) {
    return (!a && !b) || (a && b && ::EqualSid(a, b));
}

// Windows lets a saver without the restore privilege make only himself (or a group he may put as
// owner) the owner; Wine keeps the Unix owner whatever is asked. Either way the saver then owns
// the new file, as he would a file he made, and the access list still says who else may use it.
// So neither result is looked at: a refusal leaves the owner and group the file was made with,
// and only the access list decides whether the file may stand.
void KeepOwnerAndGroup(HANDLE file, const FileRights& made, const FileRights& old) {
    if (OwnerOf(old) && !SameSid(OwnerOf(made), OwnerOf(old)))
        SetPart(file, OWNER_SECURITY_INFORMATION, old);
    if (GroupOf(old) && !SameSid(GroupOf(made), GroupOf(old)))
        SetPart(file, GROUP_SECURITY_INFORMATION, old);
}

// The old list's entries, every one made the file's own and the list protected: nothing the
// folder lets its files inherit is added to them.
DWORD GiveTheOldEntriesAsItsOwn(HANDLE file, const FileRights& old) {
    std::vector<BYTE> own = OwnEntries(old);
    if (own.empty())
        return ERROR_INVALID_ACL;
    return ::SetSecurityInfo(file, SE_FILE_OBJECT,
                             DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                             nullptr, nullptr, reinterpret_cast<PACL>(own.data()), nullptr);
}

// Sets nothing: what the file has now is read once more and stands if it grants no more. That is
// the folder's rights where the system refused both lists, else what it kept of the last one.
DWORD SetNothingMore(HANDLE, const FileRights&) {
    return 0;
}

} // namespace

// The old list as it is, entries inherited from the folder included: the new file lies in the
// same folder, so they are what it would inherit. Set as given, not through SetSecurityInfo,
// which would merge in the folder's inheritable entries once more.
DWORD GiveTheOldList(HANDLE file, const FileRights& old) {
    const SECURITY_INFORMATION protection = ProtectedList(old)
                                                ? PROTECTED_DACL_SECURITY_INFORMATION
                                                : UNPROTECTED_DACL_SECURITY_INFORMATION;
    return SetPart(file, DACL_SECURITY_INFORMATION | protection, old);
}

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

DWORD GiveRights(HANDLE file, const std::wstring& name, const FileRights& old, GiveList first_way) {
    FileRights made;
    if (const DWORD error = ReadRightsOf(name, made))
        return error;
    KeepOwnerAndGroup(file, made, old);
    // A file made in the old one's folder usually has its rights already; under Wine setting them
    // anyway would widen them (an entry for the player sets the group's mode bits too).
    if (SameAccessList(made, old))
        return 0;
    // What the file is given, best first. Whatever the system says, what it kept is read back
    // after each step and stands only if it grants no more than the old file did.
    const GiveList steps[] = {first_way, GiveTheOldEntriesAsItsOwn, SetNothingMore};
    DWORD refusal = 0;
    for (const GiveList give : steps) {
        const DWORD error = give(file, old);
        if (error == 0 && NoWiderNow(name, old))
            return 0;
        if (refusal == 0)
            refusal = error;
    }
    // The system's first refusal, or else that what it kept grants more.
    return refusal ? refusal : ERROR_INVALID_ACL;
}

} // namespace platform
