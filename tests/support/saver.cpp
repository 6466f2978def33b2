// The Save button's work for the tests that change the folder under a running program, on both
// platforms, in two forms:
//   saver wait                says "ready", then for each line on standard input saves the
//                             untouched window's choices and starts command.bat, so that a test
//                             can change the folder under a program already running in it, and
//                             save again in the same program; at the end of the input it exits
//                             with the last save's code;
//   saver loop N t1..t6       saves the six texts N times over, without the script, so that two
//                             copies can race a reader without paying for a cmd start each time.
// Exits as tests/support/probe.h says. Texts are ASCII: a Windows program's argv comes in the ANSI
// code page.
#include "settings/save_command.h"
#include "tests/support/probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// A failed save says why, as the window would, and the program goes on.
int SaveAsTheWindowDoes() {
    try {
        Korvo_settings::write_settings_file(test_support::UntouchedTexts());
    } catch (const std::exception& e) {
        const int code = test_support::ProbeFailed(e);
        std::fflush(stderr);
        return code;
    }
    Korvo_settings::start_companion_script();
    return test_support::probe_saved;
}

} // namespace

int main(int argc, char** argv) {
    using namespace Korvo_settings;
    using namespace test_support;
    try {
        if (argc == 2 && std::strcmp(argv[1], "wait") == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
            int code = probe_other_failure; // no line at all
            for (char line[16]; std::fgets(line, sizeof line, stdin);)
                code = SaveAsTheWindowDoes();
            return code;
        }
        if (argc == 9 && std::strcmp(argv[1], "loop") == 0) {
            const SelectorTexts texts{argv[3], argv[4], argv[5], argv[6], argv[7], argv[8]};
            for (long i = std::atol(argv[2]); i > 0; --i)
                write_settings_file(texts);
            return probe_saved;
        }
    } catch (const std::exception& e) {
        return ProbeFailed(e);
    }
    std::fprintf(stderr, "usage: saver wait | saver loop N t1 t2 t3 t4 t5 t6\n");
    return probe_other_failure;
}
