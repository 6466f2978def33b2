// Saves once, as the Save button does, in the working directory: the six selector texts come from
// the arguments (the untouched window when there are none), so that fault tests can run a save
// under another user, a limit or a tracer. Exits as tests/support/probe.h says.
#include "settings/save_command.h"
#include "tests/support/probe.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    using namespace test_support;
    Korvo_settings::SelectorTexts texts = UntouchedTexts();
    if (argc == 1 + static_cast<int>(texts.size()))
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = argv[i + 1];
    try {
        Korvo_settings::write_settings_file(texts);
        // The save stands even when the script cannot be started: the probe says why and
        // succeeds.
        if (const auto notice = Korvo_settings::start_companion_script())
            std::fprintf(stderr, "%s\n", notice->text.c_str());
    } catch (const std::exception& e) {
        return ProbeFailed(e);
    }
    return probe_saved;
}
