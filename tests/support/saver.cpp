// The Save button's work for the tests that change the folder under a running program, on both
// platforms, in two forms:
//   saver wait                says "ready", waits for a line on standard input, then saves the
//                             untouched window's choices and starts command.bat, so that a test
//                             can change the folder under a program already running in it;
//   saver loop N t1..t6       saves the six texts N times over, without the script, so that two
//                             copies can race a reader without paying for a cmd start each time.
// A failed save prints its message and exits 1. Texts are ASCII: a Windows program's argv comes
// in the ANSI code page.
#include "settings/save_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    using namespace Korvo_settings;
    try {
        if (argc == 2 && std::strcmp(argv[1], "wait") == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 2;
            write_settings_file({"...", "...", "...", "...", "Откл.", "..."});
            start_companion_script();
            return 0;
        }
        if (argc == 9 && std::strcmp(argv[1], "loop") == 0) {
            const SelectorTexts texts{argv[3], argv[4], argv[5], argv[6], argv[7], argv[8]};
            for (long i = std::atol(argv[2]); i > 0; --i)
                write_settings_file(texts);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: saver wait | saver loop N t1 t2 t3 t4 t5 t6\n");
    return 2;
}
