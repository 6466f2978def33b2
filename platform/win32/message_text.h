#pragma once

#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// What a message box over `owner` shows of `text`: each name too long for a line broken into lines
// (platform/layout.h), measured in the desktop's message font, which the box draws with, against
// the usable area of the screen the box opens on.
std::wstring MessageBoxText(HWND owner, const std::wstring& text);

// Once the box is made: screen readers read its text as `text`, without the breaks that
// MessageBoxText put in.
void NameMessageText(HWND box, const std::wstring& text);

} // namespace platform
