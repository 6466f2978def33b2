#include "platform/win32/native.h"
#include "platform/win32/relabelled_message_box.h"
#include "platform/win32/system_libraries.h"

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

bool InitializeCom() {
    if (com_started)
        return true;
    const auto initialize =
        SystemFunction<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    if (!initialize)
        return false;
    // S_FALSE (someone started it before us) counts too and is ended once as well.
    // RPC_E_CHANGED_MODE (someone chose another model first) leaves COM usable and not ours.
    const HRESULT result = initialize(nullptr, COINIT_APARTMENTTHREADED);
    com_started = SUCCEEDED(result);
    return com_started || result == RPC_E_CHANGED_MODE;
}

void EndCom() {
    if (!com_started)
        return;
    // ole32 is loaded: COM was started through it.
    if (const auto uninitialize =
            SystemFunction<decltype(::CoUninitialize)>(L"ole32.dll", "CoUninitialize"))
        uninitialize();
    com_started = false;
}

Application::Application() {
    // Before anything else loads a DLL.
    SearchSystemFolderOnly();
}

Application::~Application() {
    EndCom();
}

void Application::SetCompatibleTextRenderingDefault(bool /*on*/) {
    // Controls here always draw their text with GDI: there is nothing to choose.
}

void Application::Run(Form& form) {
    Form::Native& native = *form.GetNative();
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
    // No button to rename: the box is shown for its long names, broken into lines. Without its
    // hooks it still tells the text, with the lines broken all the same.
    const std::wstring wide = Widen(text);
    if (!ShowRelabelledMessageBox(DialogOwner(), wide, Widen(caption), MB_OK, {}))
        ShowWithOkAlone(DialogOwner(), wide, Widen(caption));
    return DialogResult::OK;
}

} // namespace platform
