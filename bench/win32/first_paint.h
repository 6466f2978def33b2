#pragma once

// Ends the process once a window's first frame is out: the harness that started it reads the line
// and stops its clock there. Shared by the real window's bench and the bare window, so both stop
// at the same point.

#include "platform/win32/windows_api.h"

namespace bench {

// Call right after the window's own WM_PAINT handling. The controls of a form get their WM_PAINT
// only when the queue runs dry; painting them here first makes the frame complete.
[[noreturn]] inline void ReportFirstPaint(HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    // A GUI program under Wine still has the standard handles of the shell that started it.
    constexpr char line[] = "painted\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line, sizeof line - 1, &written, nullptr);
    // Nothing after the first frame is measured: no teardown.
    ::ExitProcess(0);
}

} // namespace bench
