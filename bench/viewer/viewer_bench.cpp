// The viewer's commands on a generated text of 1 GiB, through VIEW itself on
// the headless console: End from the top, 1,000 Page Downs, 1,000 Page Ups
// from the end, and F and S for a text the file does not hold, beside
// grep -i -F -c and grep -F -c, and rg with the same options, for it on the
// same file. End is also timed on 1 MiB, to show its cost does not grow with
// the file; a child process per size reports the peak RSS of a whole session
// (5 GiB too with --huge, the file made in $TMPDIR and deleted after). These
// are headless sessions, without a terminal or a sound device:
// bench/viewer/vs_peers.py measures the programs as a user runs them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/personality.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_file.h"
#include "time_reporter.h"
#include "peak_rss.h"
#include "console/attach.h"
#include "console/headless.h"
#include "console/key_chars.h"
#include "console/keys.h"
#include "vyk/reader.h"
#include "vyk/view.h"

extern char** environ;

namespace {

namespace key = con::key;

constexpr std::int64_t BIG = 1LL << 30;
constexpr std::int64_t SMALL = 1LL << 20;
constexpr std::int64_t HUGE_FILE = 5LL << 30;

// Puts the file's directory on drive B: and names the file there, as a DOS
// name the viewer resolves.
void name_file(const std::string& path) {
    const auto slash = path.rfind('/');
    setenv("QX_DRIVE_B", path.substr(0, slash).c_str(), 1);
    const std::string name = "B:\\" + path.substr(slash + 1);
    std::snprintf(vyk::FILENAME, sizeof vyk::FILENAME, "%s", name.c_str());
}

std::vector<std::uint16_t> repeat(std::uint16_t k, int n) { return std::vector<std::uint16_t>(n, k); }

// The search key (F or S), the text, Enter; from the top the search rewinds
// and reads the whole file. Space answers "Not found.".
std::vector<std::uint16_t> absent_search(char command = 'F') {
    std::vector<std::uint16_t> keys{*key::for_char(static_cast<unsigned char>(command))};
    for (const char* p = qxbench::NEEDLE; *p; ++p) keys.push_back(*key::for_char(static_cast<unsigned char>(*p)));
    keys.push_back(key::ENTER);
    keys.push_back(key::SPACE);
    return keys;
}

// Runs argv with its output thrown away; false when it could not be started.
bool run_quietly(const std::vector<const char*>& args) {
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started) waitpid(pid, &status, 0);
    return started;
}

// One viewing of the file on the keys, ended by q.
void view_once(std::vector<std::uint16_t> keys) {
    keys.push_back(*key::for_char('q'));
    con::HeadlessBackend backend(std::move(keys));
    con::attach(&backend);
    vyk::VIEW();
    con::attach(nullptr);
}

void run(benchmark::State& state, std::int64_t bytes, const std::vector<std::uint16_t>& keys) {
    name_file(qxbench::bench_file(bytes));
    for (auto _ : state) view_once(keys);
}

void BM_Open(benchmark::State& s) { run(s, BIG, {}); }
void BM_End1MiB(benchmark::State& s) { run(s, SMALL, {key::END}); }
void BM_End1GiB(benchmark::State& s) { run(s, BIG, {key::END}); }
void BM_PageDown1000(benchmark::State& s) { run(s, BIG, repeat(key::PGDN, 1000)); }
void BM_PageUp1000FromTheEnd(benchmark::State& s) {
    auto keys = repeat(key::PGUP, 1000);
    keys.insert(keys.begin(), key::END);
    run(s, BIG, keys);
}
void BM_F1GiB(benchmark::State& s) {
    run(s, BIG, absent_search('F'));
    s.SetBytesProcessed(s.iterations() * BIG);
}
void BM_S1GiB(benchmark::State& s) {
    run(s, BIG, absent_search('S'));
    s.SetBytesProcessed(s.iterations() * BIG);
}
void peer(benchmark::State& s, const char* program, const char* options) {
    const std::string path = qxbench::bench_file(BIG);
    for (auto _ : s)
        if (!run_quietly({program, options, "-c", qxbench::NEEDLE, path.c_str()})) {
            s.SkipWithError("not installed");
            break;
        }
    s.SetBytesProcessed(s.iterations() * BIG);
}
void BM_GrepIgnoreCase1GiB(benchmark::State& s) { peer(s, "grep", "-iF"); }
void BM_GrepExact1GiB(benchmark::State& s) { peer(s, "grep", "-F"); }
void BM_RgIgnoreCase1GiB(benchmark::State& s) { peer(s, "rg", "-iF"); }
void BM_RgExact1GiB(benchmark::State& s) { peer(s, "rg", "-F"); }

BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_End1MiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_End1GiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageUp1000FromTheEnd)->Unit(benchmark::kMillisecond);
// Each search beside grep's, so that both see the same warm page cache.
BENCHMARK(BM_F1GiB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_GrepIgnoreCase1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RgIgnoreCase1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_S1GiB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_GrepExact1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RgExact1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// A child runs End, 1,000 Page Downs and the absent F and S in one viewing
// and prints its peak RSS. The figure moves by some 100 KiB from one process
// to the next with a randomised address-space layout, whatever the file, so
// the children run with a fixed one where the system allows it, three for
// each size.
void child_peak_rss(std::int64_t bytes) {
    static const bool fixed_layout = [] {
        const int current = personality(0xffffffff);
        return current != -1 && personality(static_cast<unsigned long>(current) | ADDR_NO_RANDOMIZE) != -1;
    }();
    if (!fixed_layout) std::printf("(address-space layout randomised)\n");
    const std::string arg = "--rss-child=" + std::to_string(bytes);
    char* argv[] = {const_cast<char*>("viewer_bench"), const_cast<char*>(arg.c_str()), nullptr};
    for (int run = 0; run < 3; ++run) {
        std::fflush(stdout);
        pid_t pid;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return;
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

int rss_child(std::int64_t bytes) {
    name_file(qxbench::bench_file(bytes));
    auto keys = repeat(key::PGDN, 1000);
    keys.insert(keys.begin(), key::END);
    keys.push_back(key::HOME);
    for (char command : {'F', 'S'})
        for (std::uint16_t k : absent_search(command)) keys.push_back(k);
    view_once(keys);
    std::printf("peak RSS of a headless session on a %lld-byte file: %ld KiB\n", static_cast<long long>(bytes),
                qxbench::own_peak_rss());
    return 0;
}

// The search's speed as a fraction of a peer's on the same file, from the medians.
void speed_beside(const std::map<std::string, double>& seconds, const char* ours, const char* theirs,
                  const char* what, const char* peer_what, double goal) {
    const auto a = seconds.find(ours), b = seconds.find(theirs);
    if (a == seconds.end() || b == seconds.end() || a->second <= 0 || b->second <= 0) return;
    const double ratio = b->second / a->second;
    std::printf("%s: %.0f ms, %s: %.0f ms: %.2f x its speed (goal >= %.1f)%s\n", what, a->second, peer_what,
                b->second, ratio, goal, ratio < goal ? " short of goal" : "");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], "--rss-child=", 12) == 0) return rss_child(std::atoll(argv[1] + 12));
    benchmark::Initialize(&argc, argv);
    const bool huge = argc == 2 && std::strcmp(argv[1], "--huge") == 0;
    qxbench::bench_file(SMALL);  // generated before any timing
    qxbench::bench_file(BIG);
    qxbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto small = reporter.times.find("BM_End1MiB"), big = reporter.times.find("BM_End1GiB");
    if (small != reporter.times.end() && big != reporter.times.end() && small->second > 0)
        std::printf("\nEnd, 1 GiB vs 1 MiB: ratio %.2f (goal <= 1.2)\n", big->second / small->second);
    speed_beside(reporter.times, "BM_F1GiB", "BM_GrepIgnoreCase1GiB", "F", "grep -i -F -c", 1.0);
    speed_beside(reporter.times, "BM_F1GiB", "BM_RgIgnoreCase1GiB", "F", "rg -i -F -c", 0.9);
    speed_beside(reporter.times, "BM_S1GiB", "BM_GrepExact1GiB", "S", "grep -F -c", 1.0);
    speed_beside(reporter.times, "BM_S1GiB", "BM_RgExact1GiB", "S", "rg -F -c", 0.9);
    child_peak_rss(SMALL);
    child_peak_rss(BIG);
    if (huge) {
        qxbench::bench_file(HUGE_FILE);  // made here: its writing buffer is no part of the session
        child_peak_rss(HUGE_FILE);
        std::remove(qxbench::bench_file(HUGE_FILE).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
