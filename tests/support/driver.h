#pragma once

// What the window tests need from the toolkit beyond platform/forms.h: driving it with real key
// and mouse events, answering modal dialogs, looking at pixels. One implementation per platform
// (tests/<platform>/driver.cpp), with the dialog-answer queue shared (dialog_answers.cpp); the
// tests themselves name no platform.

#include "platform/forms.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

// Starts the toolkit without a display. Call before any form exists; later calls do nothing.
void StartHeadless();

// Fonts to lay windows out with. DesignCell has exactly the 6 x 13 cell the window was drawn
// for; Large is an ordinary desktop font well above it in both directions, which dialogs take
// too.
enum class TestFont { DesignCell, Large };
// Makes `font` the default font of the forms created from now on; Unpin restores the desktop's.
void PinDefaultFont(TestFont font);
void UnpinDefaultFont();

// Shows the form as Application::Run does, without running a loop of its own.
void Show(platform::Form& form);
// Handles every pending event, deferred deletions included.
void ProcessEvents();
// Closes the form as the title bar's close button does.
void Close(platform::Form& form);
// Runs Application::Run(form); `script` runs once the loop is running. The form is closed after
// the script returns unless the script closed it, so a failing script cannot hang the test.
void RunWith(platform::Form& form, const std::function<void()>& script);

enum class Key { Tab, ShiftTab, Down, Up, Enter, Escape, Space };
// A key pressed and released in the active window, as the keyboard delivers it.
void Press(Key key);
// Types UTF-8 text into the active window, one key per character.
void Type(const std::string& text);
// A left-button click in the middle of the control.
void Click(const platform::Control& control);
// Turns the mouse wheel over the middle of the control by `notches` (negative: towards the
// player, down a list), one notch at a time, as the mouse delivers it.
void Wheel(const platform::Control& control, int notches);
// The name of the control holding the keyboard focus, "" when none of the form's does.
std::string FocusedControlName(const platform::Form& form);
// The part of a list's text that its editor shows selected, "" when none.
std::string SelectedText(const platform::ComboBox& box);

struct Dialog {
    std::string title;
    std::string text;
    std::vector<std::string> buttons; // their texts, without mnemonic marks
    bool has_icon = false;
    // For each button, in the order of `buttons`, as the dialog shows it: the room inside its
    // frame, and the room its text takes on one line in its font, in pixels.
    std::vector<platform::Size> button_rooms;
    std::vector<platform::Size> button_text_extents;
    // What a screen reader reads as the dialog's text, through the toolkit's accessibility.
    std::string spoken_text;
    // In pixels of the screen: the dialog's frame and the room its text is shown in; the room
    // the shown text needs in its font, wrapped at that width as the dialog wraps it; the screen.
    platform::Rectangle frame;
    platform::Rectangle text_area;
    platform::Size text_needs;
    platform::Size screen;
};
// How a player answers a dialog: a click on one of its buttons, named by its text, or keys or the
// title bar's close box, each delivered to the dialog as the keyboard, the mouse or the window
// system delivers them.
struct Answer {
    enum class By { Click, Escape, Enter, TabThenSpace, CloseBox };
    By by = By::Click;
    std::string button; // the button clicked
    Answer(const char* clicked) : button(clicked) {}
    Answer(std::string clicked) : button(std::move(clicked)) {}
    Answer(By way) : by(way) {}
};
// The answer as a test's name shows it: "ClickContinue", "Escape", "TabThenSpace" and so on.
std::string AnswerName(const Answer& answer);
void PrintTo(const Answer& answer, std::ostream* out);
// Answers the next modal dialog that opens: `choose` sees it and says how to answer. Answers queue
// up, one per dialog. A dialog that the answer leaves open is noted among the unanswered ones
// and dismissed, so that the test goes on.
void AnswerNextDialog(std::function<Answer(const Dialog&)> choose);
// Dialogs that opened with no answer queued. Each was dismissed as Escape dismisses it, so a
// stray dialog shows up here rather than hanging the test; taking them clears the list.
std::vector<Dialog> TakeUnansweredDialogs();

// Puts a recorder where the window's Save starts the companion script for a program working in
// `dir`: each start appends to `record` one line, "<name it was started by> in <folder it runs
// in>", and ends. RemoveScriptRecorder undoes what Install changed outside `dir`.
void InstallScriptRecorder(const std::filesystem::path& dir, const std::filesystem::path& record);
void RemoveScriptRecorder();
// The lines of a record the recorder has written, one per start, exactly as it meant them.
std::vector<std::string> ScriptRecord(const std::filesystem::path& record);

// The reason a save names when the system refuses to write a file, in the words the program
// shows.
std::string AccessDeniedReason();

// What a screen reader announces the control by, read through the toolkit's own accessibility
// interface.
std::string AccessibleName(const platform::Control& control);

// The desktop's colours for the forms created from now on: its own, or a dark scheme whose light
// colour (the one the main window is painted in) is mid-grey, #979797, with white text, as in
// qt6ct's "darker" scheme. Returns the desktop's own afterwards with Desktop.
enum class ColourScheme { Desktop, Dark };
void UseColourScheme(ColourScheme scheme);

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row
    std::uint32_t At(int x, int y) const { return rgb.at(static_cast<std::size_t>(y * width + x)); }
};
// The form's client area as it is drawn now.
Pixels Grab(const platform::Form& form);
// How many PNGs the toolkit has decoded in this process so far.
int DecodedPngs();
// Where the control lies in the form's client area, in pixels.
platform::Rectangle Bounds(const platform::Control& control);
// The size of the form's client area, in pixels.
platform::Size ClientSize(const platform::Form& form);
// The room `text` takes on one line in the control's font, in pixels.
platform::Size TextExtent(const platform::Control& control, const std::string& text);

} // namespace test_support
