// The program as app/main.cpp starts it, ended on the window's first painted frame.
#include "bench/qt/first_paint.h"
#include "bench/qt/form_window.h"
#include "platform/forms.h"
#include "window/mainform.h"

int main() {
    const platform::Application application;
    platform::Application::SetCompatibleTextRenderingDefault(false);
    Korvo_settings::mainform form;
    bench::ExitOnFirstPaint exit_on_first_paint(bench::FormWindow(form));
    platform::Application::Run(form);
    return 1; // closed before it painted
}
