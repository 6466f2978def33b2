#include "platform/win32/native.h"

#include <objbase.h>

#include <algorithm>

namespace platform {
namespace {

// Whether this thread's COM was started here and is still to be ended.
bool com_started = false;

// The forms that have a window, so that a message box has an owner even when no window of ours
// is active (a test's hidden display, a window just opened).
std::vector<Form::Native*>& LiveForms() {
    static std::vector<Form::Native*> forms;
    return forms;
}

} // namespace

void AddLiveForm(Form::Native& form) {
    LiveForms().push_back(&form);
}

void RemoveLiveForm(Form::Native& form) {
    std::erase(LiveForms(), &form);
}

HWND DialogOwner() {
    if (HWND active = ::GetActiveWindow())
        return active;
    for (Form::Native* form : LiveForms())
        if (form->hwnd && ::IsWindowVisible(form->hwnd))
            return form->hwnd;
    return nullptr;
}

void InitializeCom() {
    if (com_started)
        return;
    // S_FALSE (someone started it before us) counts too and is ended once as well.
    // RPC_E_CHANGED_MODE (someone chose another model first) leaves COM usable and not ours.
    com_started = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void EndCom() {
    if (!com_started)
        return;
    ::CoUninitialize();
    com_started = false;
}

Application::Application() = default;

Application::~Application() {
    EndCom();
}

void Application::SetCompatibleTextRenderingDefault(bool /*on*/) {
    // Controls here always draw their text with GDI. What is left to do before the first window
    // is to make this thread a single-threaded COM apartment, as the picture decoder expects.
    InitializeCom();
}

void Application::Run(Form& form) {
    Form::Native& native = *form.GetNative();
    if (form.IsDisposed() || !native.hwnd)
        return;
    ShowForm(form);
    // IsDialogMessage gives the window a dialog's keyboard: Tab and Shift+Tab, arrow keys.
    MSG message;
    while (!form.IsDisposed() && native.hwnd) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) // someone asked the whole thread to quit: pass it on
                ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!native.hwnd || !::IsDialogMessageW(native.hwnd, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

DialogResult MessageBox::Show(const std::string& text, const std::string& caption) {
    ::MessageBoxW(DialogOwner(), Widen(text).c_str(), Widen(caption).c_str(), MB_OK);
    return DialogResult::OK;
}

} // namespace platform
