// How long pressing Save keeps the window's thread, against the save alone, in the working
// directory. The desktop's opener is replaced by a stub that sleeps for ten minutes: a click that
// waited for the script would take that long. Prints markdown table rows (lines starting "|").
//
//   ui_block_bench [RUNS]
#include "platform/forms.h"
#include "platform/qt/native.h"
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

// Puts an xdg-open first on PATH that notes its pid and sleeps; returns the file of pids.
std::string InstallStubOpener() {
    char* cwd = ::getcwd(nullptr, 0);
    const std::string here = cwd;
    std::free(cwd);
    const std::string bin = here + "/stub-bin", pids = here + "/stub.pids";
    ::mkdir(bin.c_str(), 0755);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho $$ >> '" << pids << "'\nexec sleep 600\n";
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    std::remove(pids.c_str());
    ::setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
    return pids;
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

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
    const std::string pid_file = InstallStubOpener();

    platform::Application::SetCompatibleTextRenderingDefault(false);
    Korvo_settings::mainform form;
    platform::ShowForm(form);
    QApplication::processEvents();
    auto* save_button =
        qobject_cast<QAbstractButton*>(Named(form, "button1").GetNative()->widget.data());

    // The texts the window would save, for the save alone.
    Korvo_settings::SelectorTexts texts;
    for (std::size_t i = 0; i < Korvo_settings::selector_count; ++i)
        texts[i] = Named(form, Korvo_settings::selectors()[i].name).GetText();

    std::vector<double> click_ms, save_ms, script_ms;
    for (int i = 0; i < runs; ++i) {
        // Alternating, so drift in the disk's speed falls on both alike.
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
    for (int wait = 0; wait < 100 && (pids = ReadPids(pid_file)).size() < std::size_t(2 * runs);
         ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto alive =
        std::count_if(pids.begin(), pids.end(), [](pid_t pid) { return ::kill(pid, 0) == 0; });
    for (pid_t pid : pids)
        ::kill(pid, SIGTERM);

    const Summary click = Summarise(click_ms), save = Summarise(save_ms),
                  script = Summarise(script_ms);
    const double slowest_click_s = click.max / 1000;
    std::printf("| window's thread on Save (click to return) | %.2f ms (%.2f–%.2f) | save alone "
                "%.2f ms (%.2f–%.2f) | **%+.2f ms** | ≤ save + 5 ms |\n",
                click.median, click.min, click.max, save.median, save.min, save.max,
                click.median - save.median);
    std::printf("| of it: starting the script alone | %.2f ms (%.2f–%.2f) | — | — | — |\n",
                script.median, script.min, script.max);
    std::printf("| script started without waiting | %zu of %d starts ran it; %ld still "
                "sleeping (600 s) after the last; slowest click %.3f s | — | — | never waits |\n",
                pids.size(), 2 * runs, static_cast<long>(alive), slowest_click_s);
    form.Dispose();
    return pids.size() == std::size_t(2 * runs) && alive == 2 * runs ? 0 : 1;
}
