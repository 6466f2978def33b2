// How long pressing Save keeps the window's thread, against the save alone, in the working
// directory, for both ways the script is started: through Wine, and through the desktop's opener
// where there is no Wine. Each is replaced by a stub that sleeps for ten minutes: a click that
// waited for the script would take that long. Prints markdown table rows (lines starting "|").
//
//   ui_block_bench [RUNS]
#include "bench/qt/form_window.h"
#include "platform/forms.h"
#include "settings/save_command.h"
#include "settings/selectors.h"
#include "window/mainform.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Summary {
    double median, min, max;
};

Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return {n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.front(),
            values.back()};
}

std::string WorkingFolder() {
    char* cwd = ::getcwd(nullptr, 0);
    const std::string here = cwd;
    std::free(cwd);
    return here;
}

// A stub `name` in a folder of its own that notes its pid and sleeps; returns the folder. It
// needs nothing from PATH.
std::string InstallStub(const std::string& name, const std::string& pid_file) {
    const std::string bin = WorkingFolder() + "/stub-" + name;
    ::mkdir(bin.c_str(), 0755);
    std::ofstream(bin + "/" + name)
        << "#!/bin/sh\necho $$ >> '" << pid_file << "'\nexec /bin/sleep 600\n";
    ::chmod((bin + "/" + name).c_str(), 0755);
    std::remove(pid_file.c_str());
    return bin;
}

std::vector<pid_t> ReadPids(const std::string& file) {
    std::vector<pid_t> pids;
    std::ifstream in(file);
    for (pid_t pid; in >> pid;)
        pids.push_back(pid);
    return pids;
}

const platform::Control& Named(const platform::Form& form, std::string_view name) {
    for (const platform::Control* control : form.GetControls())
        if (control->GetName() == name)
            return *control;
    std::fprintf(stderr, "ui_block_bench: no control %s\n", std::string(name).c_str());
    std::exit(1);
}

// One way of starting the script: the PATH that leads to its stub.
struct Starter {
    const char* how;  // for the rows: "through Wine", ...
    std::string path; // PATH while it is measured
    std::string pid_file;
};

// Alternates the click, the save alone and the script start alone, `runs` times each (so drift
// in the disk's speed falls on all alike), and prints the rows; false when a start did not run
// the stub or a stub was not still sleeping afterwards.
bool Measure(const Starter& starter, int runs, QAbstractButton* save_button,
             const Korvo_settings::SelectorTexts& texts) {
    ::setenv("PATH", starter.path.c_str(), 1);
    std::vector<double> click_ms, save_ms, script_ms;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        Korvo_settings::write_settings_file(texts);
        save_ms.push_back(Since(start));
        QApplication::processEvents();

        start = Clock::now();
        Korvo_settings::start_companion_script();
        script_ms.push_back(Since(start));

        start = Clock::now();
        save_button->click(); // emits clicked() at once: the handler runs inside
        click_ms.push_back(Since(start));
        QApplication::processEvents();
    }

    // Every click must have started the script, and every script must still be sleeping.
    std::vector<pid_t> pids;
    for (int wait = 0;
         wait < 100 && (pids = ReadPids(starter.pid_file)).size() < std::size_t(2 * runs); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto alive =
        std::count_if(pids.begin(), pids.end(), [](pid_t pid) { return ::kill(pid, 0) == 0; });
    for (pid_t pid : pids)
        ::kill(pid, SIGTERM);

    const Summary click = Summarise(click_ms), save = Summarise(save_ms),
                  script = Summarise(script_ms);
    std::printf("| window's thread on Save (click to return), %s | %.2f ms (%.2f–%.2f) | save "
                "alone %.2f ms (%.2f–%.2f) | **%+.2f ms** | ≤ save + 5 ms |\n",
                starter.how, click.median, click.min, click.max, save.median, save.min, save.max,
                click.median - save.median);
    std::printf("| of it: starting the script alone, %s | %.2f ms (%.2f–%.2f) | — | — | — |\n",
                starter.how, script.median, script.min, script.max);
    std::printf("| script started without waiting, %s | %zu of %d starts ran it; %ld still "
                "sleeping (600 s) after the last; slowest click %.3f s | — | — | never waits |\n",
                starter.how, pids.size(), 2 * runs, static_cast<long>(alive), click.max / 1000);
    return pids.size() == std::size_t(2 * runs) && alive == 2 * runs;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
    std::ofstream("command.bat") << "@echo off\r\n";
    const std::string here = WorkingFolder();
    // Wine is looked for first, wherever it is on PATH; the opener only where there is none, so
    // its PATH holds the stub alone.
    const Starter starters[] = {
        {"through Wine", InstallStub("wine", here + "/wine.pids") + ":" + std::getenv("PATH"),
         here + "/wine.pids"},
        {"through xdg-open (no Wine)", InstallStub("xdg-open", here + "/opener.pids"),
         here + "/opener.pids"},
    };

    platform::Application::SetCompatibleTextRenderingDefault(false);
    Korvo_settings::mainform form;
    QWidget& window = bench::FormWindow(form);
    window.show();
    QApplication::processEvents();
    auto* save_button = window.findChild<QAbstractButton*>(QStringLiteral("button1"));

    // The texts the window would save, for the save alone.
    Korvo_settings::SelectorTexts texts;
    for (std::size_t i = 0; i < Korvo_settings::selector_count; ++i)
        texts[i] = Named(form, Korvo_settings::selectors()[i].name).GetText();

    bool all_waited_for_nothing = true;
    for (const Starter& starter : starters)
        all_waited_for_nothing &= Measure(starter, runs, save_button, texts);
    form.Dispose();
    return all_waited_for_nothing ? 0 : 1;
}
