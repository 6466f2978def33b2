#pragma once

// Win32 handles that free themselves: whatever way a scope is left, thrown out of or not, what it
// made or opened is given back, each kind with its own call.

#include "platform/win32/windows_api.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

namespace handle_deleters {
struct GdiObject {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
struct Icon {
    void operator()(HICON icon) const { ::DestroyIcon(icon); }
};
struct MemoryDc {
    void operator()(HDC dc) const { ::DeleteDC(dc); }
};
struct Hook {
    void operator()(HHOOK hook) const { ::UnhookWindowsHookEx(hook); }
};
} // namespace handle_deleters

namespace handle_closers {
struct KernelObject {
    static BOOL Close(HANDLE object) { return ::CloseHandle(object); }
};
struct Search {
    static BOOL Close(HANDLE search) { return ::FindClose(search); }
};
} // namespace handle_closers

template <class Handle, class Deleter>
using Scoped = std::unique_ptr<std::remove_pointer_t<Handle>, Deleter>;

// A bitmap, brush or font of our own making (DeleteObject).
template <class Handle> using GdiObject = Scoped<Handle, handle_deleters::GdiObject>;
using Bitmap = GdiObject<HBITMAP>;
using Brush = GdiObject<HBRUSH>;
// An icon of our own making (DestroyIcon).
using IconHandle = Scoped<HICON, handle_deleters::Icon>;
// A device context made by CreateCompatibleDC (DeleteDC).
using MemoryDc = Scoped<HDC, handle_deleters::MemoryDc>;
// A hook set by SetWindowsHookExW (UnhookWindowsHookEx).
using Hook = Scoped<HHOOK, handle_deleters::Hook>;

// A handle of the system's (a file's, a process's, a token's, a search's), closed by `Closer` when
// it goes. The calls that make them say "none" in two ways, CreateFileW and FindFirstFileW with
// INVALID_HANDLE_VALUE, OpenProcess with NULL: both are none here, so no caller has to remember
// which one its call gives.
template <class Closer> class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE handle) : handle_(Valid(handle) ? handle : nullptr) {}
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~ScopedHandle() { Close(); }
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Closes it now. False, with the system's error, where closing failed: for a file written
    // through it, the last of its data may be refused only then.
    bool Close() { return !handle_ || Closer::Close(std::exchange(handle_, nullptr)); }

private:
    static bool Valid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    HANDLE handle_ = nullptr;
};

// An open file or folder (CreateFileW), a process looked at (OpenProcess), or a process's security
// token (OpenProcessToken, DuplicateToken); CloseHandle.
using FileHandle = ScopedHandle<handle_closers::KernelObject>;
using ProcessHandle = FileHandle;
using TokenHandle = FileHandle;
// A listing of a folder's files under way (FindFirstFileW; FindClose).
using FindHandle = ScopedHandle<handle_closers::Search>;

// A window's device context, the screen's for a null window, given back to it (ReleaseDC).
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_)
            ::ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context for as long as this lives; then the one it replaced.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc ? ::SelectObject(dc, object) : nullptr) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (old_ && old_ != HGDI_ERROR)
            ::SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace platform
