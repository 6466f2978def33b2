#pragma once

// What the programs that save once for the fault tests share (save_probe, window_probe and the
// saver under Wine): the untouched window's texts and what their exit codes mean.

#include "platform/error.h"
#include "settings/settings_file.h"
#include "tests/support/accepted_texts.h"

#include <cstdio>
#include <exception>

namespace test_support {

// How a probe ends: the save stood (a notice that the script could not be started included), the
// save failed and the old file stands, or anything else (wrong arguments, an error of another
// kind where a save's is expected).
enum ProbeExit : int { probe_saved = 0, probe_save_failed = 1, probe_other_failure = 2 };

// What the window shows before the player changes anything: each selector's first text, as the
// design gives it (accepted_texts.h).
inline Korvo_settings::SelectorTexts UntouchedTexts() {
    Korvo_settings::SelectorTexts texts;
    for (const DesignedSelector& selector : designed_selectors)
        texts[selector.id] = selector.initial_text;
    return texts;
}

// Prints the error and gives the exit code for its kind.
inline int ProbeFailed(const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    const auto* ours = dynamic_cast<const platform::Error*>(&error);
    return ours && ours->kind() == platform::Error::Kind::save_failed ? probe_save_failed
                                                                      : probe_other_failure;
}

} // namespace test_support
