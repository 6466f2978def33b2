// The program as app/main.cpp starts it, ended on the window's first painted frame.
#include "bench/win32/first_paint.h"
#include "bench/win32/form_window.h"
#include "platform/forms.h"
#include "window/mainform.h"

namespace {

WNDPROC form_procedure = nullptr;

// Sits in front of the toolkit's own window procedure, which paints first.
LRESULT CALLBACK AfterPaint(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    const LRESULT result = ::CallWindowProcW(form_procedure, hwnd, message, wparam, lparam);
    if (message == WM_PAINT)
        bench::ReportFirstPaint(hwnd);
    return result;
}

} // namespace

int main() {
    const platform::Application application;
    platform::Application::SetCompatibleTextRenderingDefault(false);
    Korvo_settings::mainform form;
    HWND hwnd = bench::FormWindow(form);
    form_procedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfterPaint)));
    platform::Application::Run(form);
    return 1; // closed before it painted
}
