// Saves once as a player does: opens the window, puts the six texts from the arguments into its
// selectors (the untouched window when there are none) and runs Save's own Click handler, so
// that the window decides the order of saving and starting the script. A message after a save
// that stood (the script could not be started) is answered and printed. Exits as
// tests/support/probe.h says. The fault tests run it under another user or in a hostile folder
// and then look at whether the script was started.
#include "platform/forms.h"
#include "tests/support/driver.h"
#include "tests/support/find_control.h"
#include "tests/support/probe.h"
#include "window/mainform.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    using namespace test_support;
    if (argc != 1 && argc != 1 + static_cast<int>(designed_selectors.size())) {
        std::fprintf(stderr, "usage: window_probe [six texts]\n");
        return probe_other_failure;
    }
    // The handler itself, without the message loop, whose error dialog would wait for a player:
    // its error comes straight back here, and its kind says whether the save stood.
    try {
        // No display is needed to press a button: the window is built off screen, and a message
        // box it shows is answered at once.
        StartHeadless();
        Korvo_settings::mainform form;
        auto& save = Find<platform::Button>(form, "button1");
        for (int i = 1; i < argc; ++i)
            Find<platform::ComboBox>(form, designed_selectors[static_cast<std::size_t>(i - 1)].name)
                .SetText(argv[i]);
        AnswerNextDialog([](const Dialog& dialog) {
            std::fprintf(stderr, "%s\n", dialog.text.c_str());
            return "OK";
        });
        save.Click();
    } catch (const std::exception& e) {
        return ProbeFailed(e);
    }
    return probe_saved;
}
