// The pager's line count over a 1 GiB text, in the steps the command loop
// takes between looks at the keyboard, against `wc -l` on the same file (a
// process of its own, started and waited for). Prints the ratio of the times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "bench_file.h"
#include "time_reporter.h"
#include "vyk/scan/line_count.h"

extern char** environ;

namespace {

constexpr std::int64_t SIZE = 1LL << 30;
// What the command loop gives one step before it looks at the keyboard again.
constexpr auto STEP = std::chrono::milliseconds(10);

void BM_LineCount(benchmark::State& state) {
    const std::string path = qxbench::bench_file(SIZE);
    const int fd = open(path.c_str(), O_RDONLY);
    std::int64_t steps = 0;
    for (auto _ : state) {
        vyk::LineCount count(fd, '\n');
        count.count_to(SIZE);
        vyk::LineCount::Progress p;
        while (!p.done) {
            p = count.step({INT64_MAX, vyk::LineCount::Clock::now() + STEP});
            ++steps;
        }
        benchmark::DoNotOptimize(p.line_ends);
    }
    close(fd);
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * SIZE);
}

void BM_WcL(benchmark::State& state) {
    const std::string path = qxbench::bench_file(SIZE);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        char wc[] = "wc", l[] = "-l";
        char* argv[] = {wc, l, const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        int status = 0;
        const bool ran = posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ) == 0 &&
                         waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                         WEXITSTATUS(status) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!ran) {
            state.SkipWithError("wc -l did not run");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * SIZE);
}

BENCHMARK(BM_LineCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    qxbench::bench_file(SIZE);  // generated before any timing
    qxbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_LineCount"), wc = reporter.times.find("BM_WcL");
    if (ours != reporter.times.end() && wc != reporter.times.end() && wc->second > 0) {
        const double ratio = ours->second / wc->second;
        std::printf("\nline count %.0f ms vs wc -l %.0f ms: ratio %.2f (goal <= 1.2: %s)\n",
                    ours->second, wc->second, ratio, ratio <= 1.2 ? "met" : "not met");
    }
    benchmark::Shutdown();
    return 0;
}
