// Starts two programs alternately, many times, and prints one markdown table row: the time from
// the exec to the line each prints on its first painted frame, and peak resident memory.
//
//   startup_harness RUNS LABEL [--goal RATIO MIB] --floor COMMAND... --program COMMAND...
//
// The ratio and the memory above the floor are medians over the rounds, each round's program
// against the floor started right beside it, with the middle half of the rounds in brackets: a
// wide bracket means a noisy machine and a run to repeat. With --goal the row ends with whether
// the medians are within RATIO and MIB of the floor, or by how much they miss (0: no such goal).
//
// Every run goes through a fresh middle process that starts the command and reaps it: its
// RUSAGE_CHILDREN then holds the peak of that command's whole tree (everything in it that was
// waited for, across execs, as under Wine's loader), and of nothing else.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int timeout_ms = 60'000;

struct Run {
    double ms = 0;
    double rss_kib = 0;
};

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "startup_harness: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

// The middle process: starts the command with stdout on `out`, reaps it, reports the peak.
[[noreturn]] void Middle(char** argv, int out, int report) {
    ::setpgid(0, 0);
    pid_t child = ::fork();
    if (child < 0)
        ::_exit(3);
    if (child == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::close(out);
        ::close(report);
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    ::close(out);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const long peak = usage.ru_maxrss;
    [[maybe_unused]] ssize_t n = ::write(report, &peak, sizeof peak);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
}

Run RunOnce(std::vector<char*>& argv) {
    int out[2], report[2];
    if (::pipe(out) != 0 || ::pipe(report) != 0)
        Die("pipe");
    const auto start = Clock::now();
    pid_t middle = ::fork();
    if (middle < 0)
        Die("fork");
    if (middle == 0) {
        ::close(out[0]);
        ::close(report[0]);
        Middle(argv.data(), out[1], report[1]);
    }
    ::setpgid(middle, middle);
    ::close(out[1]);
    ::close(report[1]);

    // The clock stops at the end of the first line.
    std::string got;
    bool painted = false;
    while (!painted) {
        pollfd wait{out[0], POLLIN, 0};
        const auto left =
            timeout_ms -
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) == 0)
            break;
        char buffer[256];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
        painted = got.find('\n') != std::string::npos;
    }
    const auto stop = Clock::now();
    if (!painted) {
        ::kill(-middle, SIGKILL);
        std::fprintf(stderr, "startup_harness: %s printed no line within %d s\n", argv[0],
                     timeout_ms / 1000);
        std::exit(1);
    }

    long peak = 0;
    if (::read(report[0], &peak, sizeof peak) != sizeof peak)
        Die(std::string(argv[0]) + " did not end");
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(out[0]);
    ::close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_harness: %s ended with status %d\n", argv[0], status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(stop - start).count(),
            static_cast<double>(peak)};
}

struct Summary {
    double median, min, max;
};

double Quantile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.5), values.front(), values.back()};
}

// The median with its lower and upper quartile (in min and max).
Summary Quartiles(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.5), Quantile(values, 0.25), Quantile(values, 0.75)};
}

std::string Format(const char* format, double a, double b, double c) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// A limit of 0 or less is no goal.
std::string Goal(double ratio, double mib, double max_ratio, double max_mib) {
    char ratio_text[96] = "", mib_text[96] = "";
    if (max_ratio > 0 && ratio <= max_ratio)
        std::snprintf(ratio_text, sizeof ratio_text, "≤ %.2f ×: met", max_ratio);
    else if (max_ratio > 0)
        std::snprintf(ratio_text, sizeof ratio_text, "≤ %.2f ×: **missed by %.2f**", max_ratio,
                      ratio - max_ratio);
    if (max_mib > 0 && mib <= max_mib)
        std::snprintf(mib_text, sizeof mib_text, "+%g MiB: met", max_mib);
    else if (max_mib > 0)
        std::snprintf(mib_text, sizeof mib_text, "+%g MiB: **missed by %.1f MiB**", max_mib,
                      mib - max_mib);
    if (!*ratio_text && !*mib_text)
        return "—";
    return std::string(ratio_text) + (*ratio_text && *mib_text ? "; " : "") + mib_text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7)
        return std::fprintf(stderr,
                            "usage: %s RUNS LABEL [--goal RATIO MIB] --floor COMMAND... "
                            "--program COMMAND...\n",
                            argv[0]),
               2;
    const int runs = std::atoi(argv[1]);
    const std::string label = argv[2];
    std::vector<char*> floor, program;
    std::vector<char*>* into = nullptr;
    double max_ratio = 0, max_mib = 0;
    bool goal = false;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!into && arg == "--goal" && i + 2 < argc) {
            goal = true;
            max_ratio = std::atof(argv[i + 1]);
            max_mib = std::atof(argv[i + 2]);
            i += 2;
        } else if (arg == "--floor")
            into = &floor;
        else if (arg == "--program")
            into = &program;
        else if (into)
            into->push_back(argv[i]);
    }
    if (runs < 1 || floor.empty() || program.empty())
        return std::fprintf(stderr, "%s: nothing to run\n", argv[0]), 2;
    floor.push_back(nullptr);
    program.push_back(nullptr);

    // Warm the page cache and the display server for both; these runs are not counted.
    for (int i = 0; i < 3; ++i) {
        RunOnce(floor);
        RunOnce(program);
    }
    // Alternating, and swapping who goes first every round, so drift in the machine's load
    // falls on both alike.
    std::vector<double> floor_ms, floor_rss, program_ms, program_rss, ratios, above;
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool is_floor = (k == 0) == (i % 2 == 0);
            const Run run = RunOnce(is_floor ? floor : program);
            (is_floor ? floor_ms : program_ms).push_back(run.ms);
            (is_floor ? floor_rss : program_rss).push_back(run.rss_kib / 1024);
        }
        ratios.push_back(program_ms.back() / floor_ms.back());
        above.push_back(program_rss.back() - floor_rss.back());
    }
    const Summary fm = Summarise(floor_ms), pm = Summarise(program_ms);
    const Summary fr = Summarise(floor_rss), pr = Summarise(program_rss);
    const Summary ratio = Quartiles(ratios), mib = Quartiles(above);
    std::printf("| %s | %s | %s | %s | %s | %s | %s |", label.c_str(),
                Format("%.1f ms (%.1f–%.1f)", fm.median, fm.min, fm.max).c_str(),
                Format("%.1f ms (%.1f–%.1f)", pm.median, pm.min, pm.max).c_str(),
                Format("**%.2f** (%.2f–%.2f)", ratio.median, ratio.min, ratio.max).c_str(),
                Format("%.1f MiB (%.1f–%.1f)", fr.median, fr.min, fr.max).c_str(),
                Format("%.1f MiB (%.1f–%.1f)", pr.median, pr.min, pr.max).c_str(),
                Format("**%+.1f MiB** (%+.1f–%+.1f)", mib.median, mib.min, mib.max).c_str());
    if (goal)
        std::printf(" %s |", Goal(ratio.median, mib.median, max_ratio, max_mib).c_str());
    std::printf("\n");
    return 0;
}
