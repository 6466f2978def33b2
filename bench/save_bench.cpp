// One save of settings.xml against two floors of the disk under the working directory, and
// building the file's bytes alone. After Google Benchmark's own output, prints markdown table
// rows (lines starting with "|") with medians, min–max and the save's ratio to each floor.
//
// Run it in a folder on the disk you care about, with repetitions, e.g.
//   save_bench --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true
#include "settings/save_command.h"
#include "settings/settings_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using Korvo_settings::SelectorTexts;

// The window as it opens with three choices made, so the file has chosen and unset lines alike.
const SelectorTexts texts{"Высокие", "...", "Очень высокие", "...", "Откл.", "11"};

void FileBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Korvo_settings::settings_file_bytes(texts));
}

// What the Save button does before it starts the script.
void Save(benchmark::State& state) {
    for (auto _ : state)
        Korvo_settings::write_settings_file(texts);
}

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

// The same bytes into a new file, flushed, renamed over the old one; with `durable`, the folder
// flushed after the rename as well, which is the least a replacement that survives a power cut
// can do (the folder stays open across saves, so not even its open is counted). No checks, no
// permission bits, no attributes.
void Replace(benchmark::State& state, bool durable) {
    const std::string bytes = Korvo_settings::settings_file_bytes(texts);
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        Fail("open .");
    for (auto _ : state) {
        int fd = ::open("floor.xml.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            Fail("open");
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            Fail("write");
        if (::fsync(fd) != 0)
            Fail("fsync");
        ::close(fd);
        if (::rename("floor.xml.tmp", "floor.xml") != 0)
            Fail("rename");
        if (durable && ::fsync(folder) != 0)
            Fail("fsync .");
    }
    ::close(folder);
}

void Floor(benchmark::State& state) {
    Replace(state, false);
}

void DurableFloor(benchmark::State& state) {
    Replace(state, true);
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

// The disk waits in fsync, not on the processor: wall-clock time is what the player feels.
void Register(const char* name, void (*function)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, function)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->ComputeStatistics("min", Min)
        ->ComputeStatistics("max", Max);
}

// Google Benchmark's console output, and the aggregates kept for the table.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate)
                figures[run.run_name.function_name][run.aggregate_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, double>> figures;
};

} // namespace

int main(int argc, char** argv) {
    Register("file_bytes", FileBytes);
    Register("save", Save);
    Register("floor", Floor);
    Register("durable_floor", DurableFloor);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& f = reporter.figures;
    if (!f.contains("save") || !f.contains("floor") || !f.contains("durable_floor") ||
        !f.contains("file_bytes")) {
        std::fprintf(stderr, "save_bench: run with --benchmark_repetitions=N (N > 1)\n");
        return 1;
    }
    auto cell = [&](const char* name) {
        char text[96];
        std::snprintf(text, sizeof text, "%.1f µs (%.1f–%.1f)", f[name]["median"], f[name]["min"],
                      f[name]["max"]);
        return std::string(text);
    };
    std::printf("\n| building the bytes | %s | — | — | a few µs |\n", cell("file_bytes").c_str());
    std::printf("| one save, against write + fsync + rename | %s | %s | **%.2f** | — |\n",
                cell("save").c_str(), cell("floor").c_str(),
                f["save"]["median"] / f["floor"]["median"]);
    std::printf("| one save, against the durable floor: write + fsync + rename + fsync of the "
                "folder | %s | %s | **%.2f** | ≤ 1.1 |\n",
                cell("save").c_str(), cell("durable_floor").c_str(),
                f["save"]["median"] / f["durable_floor"]["median"]);
    return 0;
}
