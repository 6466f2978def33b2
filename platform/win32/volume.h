#pragma once

#include <string>

namespace platform {

// Whether `folder` (a full path) lies on a volume mounted read-only. Windows says so of the
// volume; Wine reports a read-only Unix mount only as a denied access, and there the Unix mount
// table tells.
bool OnReadOnlyVolume(const std::wstring& folder);

} // namespace platform
