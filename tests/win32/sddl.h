#pragma once

// Security descriptors for the tests written as the system's own text form (SDDL) and made by the
// system from it, the way a player's file gets them from Explorer's Security tab or icacls.

#include "platform/win32/access_list.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>

namespace sddl {

// `text` with every "me" replaced by `sid`: the SID of the user a descriptor is about.
inline std::wstring WithUser(std::wstring text, const std::wstring& sid) {
    for (std::size_t at = text.find(L"me"); at != std::wstring::npos; at = text.find(L"me", at))
        text.replace(at, 2, sid);
    return text;
}

// The self-relative descriptor of a null access list: anyone may do anything. Windows makes it of
// "D:NO_ACCESS_CONTROL", Wine an empty list, which lets no one do anything; so it is made here.
inline void MakeNullList(platform::FileRights& rights) {
    SECURITY_DESCRIPTOR absolute{};
    ASSERT_TRUE(::InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(::SetSecurityDescriptorDacl(&absolute, TRUE, nullptr, FALSE));
    DWORD size = 0;
    ::MakeSelfRelativeSD(&absolute, nullptr, &size);
    rights.descriptor.assign(size, 0);
    ASSERT_TRUE(::MakeSelfRelativeSD(&absolute, rights.descriptor.data(), &size))
        << "error " << ::GetLastError();
}

// The self-relative descriptor the system makes of `text`.
inline void Make(const std::wstring& text, platform::FileRights& rights) {
    if (text == L"D:NO_ACCESS_CONTROL")
        return MakeNullList(rights);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ULONG size = 0;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        text.c_str(), SDDL_REVISION_1, &descriptor, &size))
        << "error " << ::GetLastError();
    const auto* bytes = static_cast<const BYTE*>(descriptor);
    rights.descriptor.assign(bytes, bytes + size);
    ::LocalFree(descriptor);
}

} // namespace sddl
