#include "tests/support/driver.h"

#include "tests/support/dialog_answers.h"

#include "platform/win32/native.h"
#include "platform/win32/pictures.h"
#include "platform/win32/system_libraries.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace test_support {
namespace {

HWND WindowOf(const platform::Form& form) {
    HWND hwnd = form.GetNative()->hwnd;
    if (!hwnd)
        throw std::logic_error("the form has been disposed");
    return hwnd;
}

HWND WindowOf(const platform::Control& control) {
    HWND hwnd = control.GetNative()->hwnd;
    if (!hwnd)
        throw std::logic_error("the control has no window");
    return hwnd;
}

using platform::WindowText;

std::string WithoutMnemonic(std::wstring text) {
    std::wstring plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return platform::Narrow(plain);
}

bool IsDialogWindow(HWND hwnd) {
    return platform::IsOfClass(hwnd, L"#32770");
}

struct DialogButton {
    std::string text;
    HWND hwnd;
};

// Inside a push button's frame: its client area less the 3-D edge drawn on each side.
platform::Size ButtonRoom(HWND button) {
    RECT client;
    ::GetClientRect(button, &client);
    return {client.right - 2 * ::GetSystemMetrics(SM_CXEDGE),
            client.bottom - 2 * ::GetSystemMetrics(SM_CYEDGE)};
}

// The size `text` takes in `window`'s own font, as the system draws a control's text
// (DrawTextW's measuring pass), not with the platform's helper that the code under test sizes
// its labels with.
platform::Size DrawnExtent(HWND window, const std::wstring& text) {
    HDC dc = ::GetDC(window);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT bounds{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// What Active Accessibility reads as the window's name, as a screen reader asks for it.
std::string NameOf(HWND window);

// Where the box's static text is shown, what that text needs there (wrapped at the static's
// width as a static wraps it), and what is read of it.
void DescribeText(HWND text, Dialog& seen) {
    // No exception may leave the dialog's own loop: a name that cannot be read reads as such.
    try {
        seen.spoken_text += NameOf(text);
    } catch (const std::exception& error) {
        seen.spoken_text += std::string("<") + error.what() + ">";
    }
    RECT area;
    ::GetWindowRect(text, &area);
    seen.text_area = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    RECT client;
    ::GetClientRect(text, &client);
    const std::wstring shown = WindowText(text);
    HDC dc = ::GetDC(text);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0)));
    RECT needs{0, 0, client.right, 0};
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &needs,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(text, dc);
    seen.text_needs = {needs.right - needs.left, needs.bottom - needs.top};
}

Dialog Describe(HWND box, std::vector<DialogButton>& buttons) {
    Dialog seen;
    seen.title = platform::Narrow(WindowText(box));
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        const bool is_static = platform::IsOfClass(child, L"Static");
        if (platform::IsOfClass(child, L"Button")) {
            buttons.push_back({WithoutMnemonic(WindowText(child)), child});
            seen.buttons.push_back(buttons.back().text);
            seen.button_rooms.push_back(ButtonRoom(child));
            seen.button_text_extents.push_back(
                DrawnExtent(child, platform::Widen(buttons.back().text)));
        } else if (is_static && (style & SS_TYPEMASK) == SS_ICON) {
            if ((style & WS_VISIBLE) && ::SendMessageW(child, STM_GETICON, 0, 0))
                seen.has_icon = true;
        } else if (is_static) {
            const std::string text = platform::Narrow(WindowText(child));
            if (!text.empty()) {
                seen.text += text;
                DescribeText(child, seen);
            }
        }
    }
    RECT frame;
    ::GetWindowRect(box, &frame);
    seen.frame = {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
    seen.screen = {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return seen;
}

HWND last_answered = nullptr;
HHOOK dialog_hook = nullptr;

void Press(HWND box, HWND button) {
    const int id = ::GetDlgCtrlID(button);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

INPUT Stroke(WORD code, bool up, DWORD flags = 0, WORD scan = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

// A left-button click in the middle of `hwnd`, as the mouse delivers it; false when the system
// refused it.
// The mouse over the middle of `hwnd`, as an input for SendInput.
INPUT PointerAt(HWND hwnd) {
    RECT r;
    ::GetWindowRect(hwnd, &r);
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    const auto normal = [](int v, int size) {
        return static_cast<LONG>((v * 65535 + size / 2) / (size - 1));
    };
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = normal((r.left + r.right) / 2, width);
    input.mi.dy = normal((r.top + r.bottom) / 2, height);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

bool ClickAt(HWND hwnd) {
    INPUT inputs[3] = {PointerAt(hwnd), PointerAt(hwnd), PointerAt(hwnd)};
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    return ::SendInput(3, inputs, sizeof(INPUT)) == 3;
}

// One input per notch, each of them a wheel turn with the mouse over the middle of `hwnd`.
bool WheelAt(HWND hwnd, int notches) {
    std::vector<INPUT> inputs;
    for (int i = 0; i < std::abs(notches); ++i) {
        INPUT input = PointerAt(hwnd);
        input.mi.dwFlags |= MOUSEEVENTF_WHEEL;
        input.mi.mouseData = static_cast<DWORD>(notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA);
        inputs.push_back(input);
    }
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

// As Escape would, where the dialog has a way back; a Yes/No box has none, and its first button
// is the harmless one.
void Dismiss(HWND box, const std::vector<DialogButton>& buttons) {
    HWND cancel = ::GetDlgItem(box, IDCANCEL);
    if (!cancel)
        cancel = ::GetDlgItem(box, IDOK);
    if (!cancel && !buttons.empty())
        cancel = buttons.front().hwnd;
    if (cancel)
        Press(box, cancel);
}

// The dialog being answered: what it showed and how it is answered, for the timers below.
struct Answering {
    HWND box = nullptr;
    Dialog seen;
    std::vector<DialogButton> buttons;
    Answer answer = Answer::By::Escape;
};
Answering answering;
constexpr UINT_PTR answer_timer = 0x4B01;
constexpr UINT_PTR watch_timer = 0x4B02;

// An answer that leaves the dialog open would wait for ever: it is noted and dismissed.
void CALLBACK WatchAnswer(HWND box, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(box, timer);
    if (box != answering.box || !::IsWindow(box))
        return;
    StillOpen(answering.seen);
    Dismiss(box, answering.buttons);
}

// Runs in the dialog's own loop once it is active, so that the keys and the click reach the
// dialog as a player's would: through its dialog manager.
void CALLBACK GiveAnswer(HWND box, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(box, timer);
    if (box != answering.box)
        return;
    const Answer& answer = answering.answer;
    switch (answer.by) {
    case Answer::By::Click: {
        HWND target = nullptr;
        for (const DialogButton& button : answering.buttons)
            if (button.text == answer.button)
                target = button.hwnd;
        if (!target) {
            NoSuchButton(answering.seen, answer.button);
            Dismiss(box, answering.buttons);
            return;
        }
        ClickAt(target);
        break;
    }
    case Answer::By::Escape: {
        INPUT keys[] = {Stroke(VK_ESCAPE, false), Stroke(VK_ESCAPE, true)};
        ::SendInput(2, keys, sizeof(INPUT));
        break;
    }
    case Answer::By::Enter: {
        INPUT keys[] = {Stroke(VK_RETURN, false), Stroke(VK_RETURN, true)};
        ::SendInput(2, keys, sizeof(INPUT));
        break;
    }
    case Answer::By::TabThenSpace: {
        INPUT keys[] = {Stroke(VK_TAB, false), Stroke(VK_TAB, true), Stroke(VK_SPACE, false),
                        Stroke(VK_SPACE, true)};
        ::SendInput(4, keys, sizeof(INPUT));
        break;
    }
    case Answer::By::CloseBox:
        // What the title bar's close box sends.
        ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    ::SetTimer(box, watch_timer, 3000, WatchAnswer);
}

// Looks at a modal dialog from its own loop, once it shows as the player sees it, and answers it
// a moment later, once it is active.
void AnswerDialog(HWND box) {
    std::vector<DialogButton> buttons;
    const Dialog seen = Describe(box, buttons);
    const std::optional<Answer> answer = NextAnswer(seen);
    if (!answer) {
        Dismiss(box, buttons);
        return;
    }
    answering = {box, seen, buttons, *answer};
    ::SetTimer(box, answer_timer, 50, GiveAnswer);
}

// A dialog may be activated before it has laid itself out (Wine's message box is, from the
// middle of WM_INITDIALOG), so the answer waits for the first message of the dialog's own loop.
const UINT answer_message = ::RegisterWindowMessageW(L"KorvoSettingsTestAnswer");
HHOOK answer_hook = nullptr;

LRESULT CALLBACK WatchDialogs(int code, WPARAM wparam, LPARAM lparam) {
    HWND hwnd = reinterpret_cast<HWND>(wparam);
    if (code == HCBT_ACTIVATE && hwnd != last_answered && IsDialogWindow(hwnd)) {
        last_answered = hwnd;
        ::PostMessageW(hwnd, answer_message, 0, 0);
    } else if (code == HCBT_DESTROYWND && hwnd == last_answered) {
        last_answered = nullptr;
        if (answering.box == hwnd)
            answering.box = nullptr;
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK AnswerFromTheDialogsLoop(int code, WPARAM wparam, LPARAM lparam) {
    auto& message = *reinterpret_cast<MSG*>(lparam);
    if (code == HC_ACTION && wparam == PM_REMOVE && message.message == answer_message) {
        message.message = WM_NULL;
        if (message.hwnd && message.hwnd == last_answered)
            AnswerDialog(message.hwnd);
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

bool IsFormWindow(HWND hwnd) {
    return platform::IsOfClass(hwnd, platform::form_class);
}

void SendKeys(std::vector<INPUT> keys) {
    const UINT sent = ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    if (sent != keys.size())
        throw std::runtime_error("SendInput refused the keys");
    ProcessEvents();
}

} // namespace

void StartHeadless() {
    if (dialog_hook)
        return;
    // Under Wine the display is the virtual X server the test script starts.
    platform::Application::SetCompatibleTextRenderingDefault(false);
    dialog_hook = ::SetWindowsHookExW(WH_CBT, WatchDialogs, nullptr, ::GetCurrentThreadId());
    answer_hook = ::SetWindowsHookExW(WH_GETMESSAGE, AnswerFromTheDialogsLoop, nullptr,
                                      ::GetCurrentThreadId());
    if (!dialog_hook || !answer_hook)
        throw std::runtime_error("cannot watch for dialogs");
}

namespace {

// The desktop's metrics as the suite found them.
NONCLIENTMETRICSW DesktopMetrics() {
    static const NONCLIENTMETRICSW found = [] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            throw std::runtime_error("cannot read the desktop's metrics");
        return metrics;
    }();
    return found;
}

} // namespace

void PinDefaultFont(TestFont font) {
    // Wine's Tahoma at 11 pixels is drawn on the 6 x 13 cell, here without smoothing so that text
    // has only its ink and the background; at 20 pixels on a much larger cell. Each font is made
    // once and kept, as forms made with it may outlive the pin.
    static HFONT fonts[2] = {};
    HFONT& slot = fonts[font == TestFont::DesignCell ? 0 : 1];
    if (!slot) {
        slot =
            ::CreateFontW(font == TestFont::DesignCell ? -11 : -20, 0, 0, 0, FW_NORMAL, FALSE,
                          FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          font == TestFont::DesignCell ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
        HDC dc = ::GetDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, slot);
        wchar_t face[LF_FACESIZE] = {};
        ::GetTextFaceW(dc, LF_FACESIZE, face);
        ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
        if (std::wstring_view(face) != L"Tahoma") {
            ::DeleteObject(slot);
            slot = nullptr;
            throw std::runtime_error("Wine's Tahoma is not installed in the Wine prefix");
        }
    }
    platform::SetDefaultFont(slot);
    // Message boxes take the desktop's message font: the large one is set for this session of
    // the Wine prefix alone, never written to its registry, and put back on unpinning.
    if (font == TestFont::Large) {
        NONCLIENTMETRICSW metrics = DesktopMetrics();
        metrics.lfMessageFont.lfHeight = -20;
        std::wcscpy(metrics.lfMessageFont.lfFaceName, L"Tahoma");
        if (!::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            throw std::runtime_error("cannot set the desktop's message font");
    }
}

void UnpinDefaultFont() {
    platform::SetDefaultFont(nullptr);
    NONCLIENTMETRICSW metrics = DesktopMetrics();
    ::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
}

void Show(platform::Form& form) {
    platform::ShowForm(form);
    ProcessEvents();
    if (::GetForegroundWindow() != WindowOf(form))
        throw std::runtime_error("the form's window did not become active");
}

void ProcessEvents() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // Keys for a form go through the dialog manager, as in Application::Run's loop.
        HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root && IsFormWindow(root) && ::IsDialogMessageW(root, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void Close(platform::Form& form) {
    ::SendMessageW(WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    ProcessEvents();
}

namespace {
const std::function<void()>* pending_script = nullptr;
platform::Form* pending_form = nullptr;
std::exception_ptr script_failure;

void CALLBACK RunScript(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    try {
        (*pending_script)();
    } catch (...) {
        script_failure = std::current_exception();
    }
    if (!pending_form->IsDisposed())
        Close(*pending_form);
}
} // namespace

void RunWith(platform::Form& form, const std::function<void()>& script) {
    pending_script = &script;
    pending_form = &form;
    script_failure = nullptr;
    // A thread timer's message is the first thing the loop dispatches once it runs.
    ::SetTimer(nullptr, 0, 0, RunScript);
    platform::Application::Run(form);
    pending_script = nullptr;
    pending_form = nullptr;
    if (script_failure)
        std::rethrow_exception(std::exchange(script_failure, nullptr));
}

void Press(Key key) {
    switch (key) {
    case Key::Tab:
        SendKeys({Stroke(VK_TAB, false), Stroke(VK_TAB, true)});
        break;
    case Key::ShiftTab:
        SendKeys({Stroke(VK_SHIFT, false), Stroke(VK_TAB, false), Stroke(VK_TAB, true),
                  Stroke(VK_SHIFT, true)});
        break;
    case Key::Down:
        SendKeys({Stroke(VK_DOWN, false, KEYEVENTF_EXTENDEDKEY),
                  Stroke(VK_DOWN, true, KEYEVENTF_EXTENDEDKEY)});
        break;
    case Key::Up:
        SendKeys({Stroke(VK_UP, false, KEYEVENTF_EXTENDEDKEY),
                  Stroke(VK_UP, true, KEYEVENTF_EXTENDEDKEY)});
        break;
    case Key::Enter:
        SendKeys({Stroke(VK_RETURN, false), Stroke(VK_RETURN, true)});
        break;
    case Key::Escape:
        SendKeys({Stroke(VK_ESCAPE, false), Stroke(VK_ESCAPE, true)});
        break;
    case Key::Space:
        SendKeys({Stroke(VK_SPACE, false), Stroke(VK_SPACE, true)});
        break;
    }
}

void Type(const std::string& text) {
    // Each character as the keyboard's Unicode packet, so that no layout needs to be set up.
    std::vector<INPUT> keys;
    for (wchar_t character : platform::Widen(text)) {
        keys.push_back(Stroke(0, false, KEYEVENTF_UNICODE, static_cast<WORD>(character)));
        keys.push_back(Stroke(0, true, KEYEVENTF_UNICODE, static_cast<WORD>(character)));
    }
    SendKeys(std::move(keys));
}

void Click(const platform::Control& control) {
    if (!ClickAt(WindowOf(control)))
        throw std::runtime_error("SendInput refused the click");
    ProcessEvents();
}

void Wheel(const platform::Control& control, int notches) {
    if (!WheelAt(WindowOf(control), notches))
        throw std::runtime_error("SendInput refused the wheel");
    ProcessEvents();
}

std::string FocusedControlName(const platform::Form& form) {
    // Only the form's own controls are found, so the one found is the form's.
    const platform::Control* focused = platform::ControlFromWindow(form, ::GetFocus());
    return focused ? focused->GetName() : std::string();
}

namespace {
// The system colours a dark scheme changes, as a player's HKCU\Control Panel\Colors sets them.
constexpr int scheme_elements[] = {COLOR_BTNFACE,  COLOR_BTNTEXT,    COLOR_BTNHIGHLIGHT,
                                   COLOR_WINDOW,   COLOR_WINDOWTEXT, COLOR_3DLIGHT,
                                   COLOR_BTNSHADOW};
constexpr COLORREF dark_scheme[] = {RGB(45, 45, 45), RGB(255, 255, 255), RGB(151, 151, 151),
                                    RGB(30, 30, 30), RGB(255, 255, 255), RGB(90, 90, 90),
                                    RGB(20, 20, 20)};
} // namespace

void UseColourScheme(ColourScheme scheme) {
    static COLORREF desktop[std::size(scheme_elements)] = {};
    static bool kept = false;
    if (!kept) {
        for (std::size_t i = 0; i < std::size(scheme_elements); ++i)
            desktop[i] = ::GetSysColor(scheme_elements[i]);
        kept = true;
    }
    ::SetSysColors(static_cast<int>(std::size(scheme_elements)), scheme_elements,
                   scheme == ColourScheme::Dark ? dark_scheme : desktop);
}

std::string SelectedText(const platform::ComboBox& box) {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(WindowOf(box), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    const std::wstring text = WindowText(WindowOf(box));
    if (end <= start || start >= text.size())
        return {};
    return platform::Narrow(text.substr(start, end - start));
}

void InstallScriptRecorder(const std::filesystem::path& dir, const std::filesystem::path& record) {
    // Save has cmd start command.bat from the working folder, so the recorder is a command.bat
    // there. cmd reads a script in the console's code page and wants CR LF: the text is kept to
    // ASCII and written byte for byte. Each start appends one line, so two starts never look like
    // one; the blank before >> keeps a digit ending the folder's name from reading as a stream
    // number.
    const std::string target = record.string();
    if (std::any_of(target.begin(), target.end(), [](char c) { return c < 0x20 || c > 0x7E; }))
        throw std::logic_error("the record's path must be plain ASCII for cmd: " + target);
    std::ofstream script(dir / "command.bat", std::ios::binary);
    script << "@echo off\r\n"
              "echo %~nx0 in %CD% >>\""
           << target
           << "\"\r\n"
              "exit\r\n";
    if (!script.flush())
        throw std::runtime_error("cannot write the recorder into " + dir.string());
}

void RemoveScriptRecorder() {}

std::vector<std::string> ScriptRecord(const std::filesystem::path& record) {
    // cmd's echo keeps the blank before the redirection, and its lines end in CR LF.
    std::ifstream in(record, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

namespace {

// Active Accessibility as a screen reader has it, loaded on the first question, from System32.
struct ScreenReader {
    decltype(::AccessibleObjectFromWindow)* object_from_window = nullptr;
    decltype(::SysStringLen)* string_length = nullptr;
    decltype(::SysFreeString)* free_string = nullptr;
};

const ScreenReader& LoadScreenReader() {
    // The program loads Active Accessibility only when a screen reader first asks, and decodes
    // its pictures without the Windows Imaging Component: until this first question neither may
    // be in the process, however long the window has been open.
    for (const wchar_t* dll : {L"oleacc.dll", L"windowscodecs.dll"})
        if (::GetModuleHandleW(dll))
            throw std::runtime_error(platform::Narrow(dll) +
                                     " was loaded before a screen reader asked");
    static const ScreenReader reader{
        platform::SystemFunction<decltype(::AccessibleObjectFromWindow)>(
            L"oleacc.dll", "AccessibleObjectFromWindow"),
        platform::SystemFunction<decltype(::SysStringLen)>(L"oleaut32.dll", "SysStringLen"),
        platform::SystemFunction<decltype(::SysFreeString)>(L"oleaut32.dll", "SysFreeString"),
    };
    if (!reader.object_from_window || !reader.string_length || !reader.free_string)
        throw std::runtime_error("Active Accessibility cannot be loaded");
    return reader;
}

} // namespace

namespace {

std::string NameOf(HWND window) {
    static const ScreenReader& reader = LoadScreenReader();
    // The object comes to us through COM, which the program starts only for screen readers.
    platform::InitializeCom();
    IAccessible* accessible = nullptr;
    if (FAILED(reader.object_from_window(window, static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&accessible))))
        throw std::runtime_error("the window has no accessible object");
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT result = accessible->get_accName(self, &name);
    accessible->Release();
    std::string text =
        name ? platform::Narrow(std::wstring_view(name, reader.string_length(name))) : "";
    reader.free_string(name);
    if (FAILED(result))
        throw std::runtime_error("the window's accessible object has no name");
    return text;
}

} // namespace

std::string AccessibleName(const platform::Control& control) {
    return NameOf(WindowOf(control));
}

std::string AccessDeniedReason() {
    // The program's own words for ERROR_ACCESS_DENIED, on every Windows and in Wine alike.
    return "Отказано в доступе";
}

Pixels Grab(const platform::Form& form) {
    HWND hwnd = WindowOf(form);
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ProcessEvents();
    RECT client;
    ::GetClientRect(hwnd, &client);
    Pixels pixels;
    pixels.width = client.right;
    pixels.height = client.bottom;
    std::uint32_t* bits = nullptr;
    const platform::Bitmap bitmap = platform::CreateDib(pixels.width, pixels.height, &bits);
    if (!bitmap)
        throw std::runtime_error("no room for a copy of the window");
    {
        const platform::WindowDc window_dc(hwnd);
        const platform::MemoryDc memory(::CreateCompatibleDC(window_dc.get()));
        const platform::Selection selected(memory.get(), bitmap.get());
        // What the window shows, its controls included.
        ::BitBlt(memory.get(), 0, 0, pixels.width, pixels.height, window_dc.get(), 0, 0, SRCCOPY);
        ::GdiFlush();
    }
    pixels.rgb.assign(bits, bits + static_cast<std::size_t>(pixels.width) * pixels.height);
    for (std::uint32_t& pixel : pixels.rgb)
        pixel &= 0xFFFFFFu;
    return pixels;
}

int DecodedPngs() {
    return platform::DecodedPngs();
}

platform::Rectangle Bounds(const platform::Control& control) {
    HWND hwnd = WindowOf(control);
    RECT r;
    ::GetWindowRect(hwnd, &r);
    ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

platform::Size ClientSize(const platform::Form& form) {
    RECT r;
    ::GetClientRect(WindowOf(form), &r);
    return {r.right, r.bottom};
}

platform::Size TextExtent(const platform::Control& control, const std::string& utf8) {
    return DrawnExtent(WindowOf(control), platform::Widen(utf8));
}

} // namespace test_support
