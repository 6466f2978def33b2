#pragma once

// The system's accessible object of a window under another name, handed to a screen reader in
// answer to WM_GETOBJECT (accessibility.cpp).

#include "platform/win32/windows_api.h"

#include <string>

namespace platform {

// The answer to WM_GETOBJECT for the client area of `window`: the system's object, announced by
// `name`, or by the window's own text while `name` is empty. 0 where Active Accessibility or COM
// cannot be had, which leaves the request to the window's own procedure and the system's answer.
LRESULT AnswerGetObject(HWND window, WPARAM wparam, const std::wstring& name);

} // namespace platform
