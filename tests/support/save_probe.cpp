// Saves once, as the Save button does, in the working directory: the six selector texts come from
// the arguments (the untouched window when there are none). Prints the error and exits 1 when the
// save fails, so that fault tests can run a save under another user, a limit or a tracer; an
// error of any other kind where a save's is expected exits 2.
#include "platform/error.h"
#include "settings/save_command.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    Korvo_settings::SelectorTexts texts{"...", "...", "...", "...", "Откл.", "..."};
    if (argc == 1 + static_cast<int>(texts.size()))
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = argv[i + 1];
    try {
        Korvo_settings::write_settings_file(texts);
    } catch (const platform::SaveError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    // The save stands even when the script cannot be started: the probe says why and succeeds.
    try {
        if (const auto notice = Korvo_settings::start_companion_script())
            std::fprintf(stderr, "%s\n", notice->text.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
