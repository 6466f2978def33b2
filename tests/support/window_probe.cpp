// Saves once as a player does: opens the window, puts the six texts from the arguments into its
// selectors (the untouched window when there are none) and runs Save's own Click handler, so
// that the window decides the order of saving and starting the script. Prints the error and exits
// 1 when the save failed; a message after a save that stood (the script could not be started) is
// answered and printed too, with exit code 0; any error other than a save's exits 2. The fault
// tests run it under another user or in a hostile folder and then look at whether the script was
// started.
#include "platform/error.h"
#include "platform/forms.h"
#include "tests/support/driver.h"
#include "window/mainform.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string_view>

namespace {

template <class T> T* Find(const platform::Form& form, std::string_view name) {
    for (platform::Control* control : form.GetControls())
        if (control->GetName() == name)
            return dynamic_cast<T*>(control);
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // No display is needed to press a button: the window is built off screen, and a message box
    // it shows is answered at once.
    test_support::StartHeadless();
    Korvo_settings::mainform form;
    constexpr const char* selectors[] = {"shadow_enable", "grass", "texture",
                                         "water",         "vsync", "directx"};
    auto* save = Find<platform::Button>(form, "button1");
    if (!save || (argc != 1 && argc != 1 + static_cast<int>(std::size(selectors)))) {
        std::fprintf(stderr, "usage: window_probe [six texts]; the window must have button1\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        auto* box = Find<platform::ComboBox>(form, selectors[i - 1]);
        if (!box)
            return 2;
        box->SetText(argv[i]);
    }
    // The handler itself, without the message loop, whose error dialog would wait for a player:
    // its error comes straight back here, and its kind says whether the save stood.
    test_support::AnswerNextDialog([](const test_support::Dialog& dialog) {
        std::fprintf(stderr, "%s\n", dialog.text.c_str());
        return "OK";
    });
    try {
        save->Click();
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        switch (e.kind()) {
        case platform::Error::Kind::save_failed:
            return 1;
        case platform::Error::Kind::toolkit:
        case platform::Error::Kind::launch_refused:
            return 2;
        }
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
