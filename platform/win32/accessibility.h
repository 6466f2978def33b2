#pragma once

// What screen readers hear a control called. Win32's own accessible objects name a list after
// nothing at all and, under Wine, a button after nothing either; these give them their names.

#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// From now on Active Accessibility (and UI Automation through its proxy for it) announces
// `window` by `name`, or by the window's own text while `name` is empty; everything else about
// its accessible object stays the system's. For a combo box the edit field inside it is named
// the same. Lasts as long as the window. `name` is the caller's, read whenever a screen reader
// asks, so it must last as long as the window (hence no temporaries); naming the window again
// reads another.
void SetAccessibleName(HWND window, const std::string& name); // UTF-8
void SetAccessibleName(HWND window, const std::wstring& name);
void SetAccessibleName(HWND window, std::string&& name) = delete;
void SetAccessibleName(HWND window, std::wstring&& name) = delete;

} // namespace platform
