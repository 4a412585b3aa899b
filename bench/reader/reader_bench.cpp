// The reader's record scan and the F and S searches over a 256 MiB text,
// against plain block reads of the same file: counting line feeds with
// memchr, memmem for the needle, and folding to lower case then memmem.
// Prints MB/s, each ratio to its baseline, and the peak RSS of a run over a
// 1 MiB and a 256 MiB file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "bench_file.h"
#include "peak_rss.h"
#include "dos/files.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/search.h"

extern char** environ;

namespace {

constexpr std::int64_t BIG = 256LL << 20;
constexpr std::int64_t SMALL = 1LL << 20;
const int NEEDLE_LEN = static_cast<int>(std::strlen(qxbench::NEEDLE));

// Opens the file as the viewer does: through its DOS name on a drive.
bool open_reader(const std::string& path) {
    const auto slash = path.rfind('/');
    setenv("QX_DRIVE_B", path.substr(0, slash).c_str(), 1);
    const std::string name = "B:\\" + path.substr(slash + 1);
    vyk::FH = dos::OPEN(name.c_str(), dos::OPEN_READ | dos::OPEN_BINARY);
    if (vyk::FH < 0) return false;
    if (!vyk::FILE_BUFF_PTR) vyk::FILE_BUFF_PTR.reset(new (std::nothrow) unsigned char[vyk::FILE_BUFF_SIZE]());
    vyk::open_reader();
    vyk::LINE_END_CHAR = 10;
    return vyk::FILE_BUFF_PTR != nullptr;
}

void rewind() { vyk::rewind_reader(); }

// Every record through FGETRECORD, each tested with SEARCH when asked, as the
// find command does; returns the hits (none: the needle is absent).
std::int64_t scan(bool search) {
    rewind();
    std::int64_t hits = 0;
    const auto* pat = reinterpret_cast<const unsigned char*>(qxbench::NEEDLE);
    const auto* text = reinterpret_cast<const unsigned char*>(vyk::STRING.data());
    while (vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE) == 0) {
        if (search && vyk::SEARCH(pat, NEEDLE_LEN, text, vyk::string_length()) >= 0)
            ++hits;
    }
    return hits;
}

void reader_run(benchmark::State& state, bool search, int icase) {
    if (!open_reader(qxbench::bench_file(BIG))) {
        state.SkipWithError("cannot open the bench file");
        return;
    }
    vyk::SEARCH_SETUP(reinterpret_cast<const unsigned char*>(qxbench::NEEDLE), NEEDLE_LEN, icase);
    for (auto _ : state) benchmark::DoNotOptimize(scan(search));
    state.SetBytesProcessed(state.iterations() * vyk::FILESIZE);
    dos::CLOSE(vyk::FH);
}

void BM_RecordScan(benchmark::State& state) { reader_run(state, false, 0); }
void BM_SearchFolded(benchmark::State& state) { reader_run(state, true, 1); }
void BM_SearchExact(benchmark::State& state) { reader_run(state, true, 0); }

// The baselines: the same file in 4,096-byte blocks with pread.
template <typename PerBlock>
void baseline(benchmark::State& state, PerBlock per_block) {
    const int fd = open(qxbench::bench_file(BIG).c_str(), O_RDONLY);
    if (fd < 0) {
        state.SkipWithError("cannot open the bench file");
        return;
    }
    std::array<unsigned char, 4096> block;
    std::int64_t size = 0;
    for (auto _ : state) {
        std::int64_t offset = 0, found = 0;
        for (ssize_t got; (got = pread(fd, block.data(), block.size(), offset)) > 0; offset += got)
            found += per_block(block.data(), static_cast<std::size_t>(got));
        benchmark::DoNotOptimize(found);
        size = offset;
    }
    state.SetBytesProcessed(state.iterations() * size);
    close(fd);
}

void BM_BaselineMemchr(benchmark::State& state) {
    baseline(state, [](const unsigned char* p, std::size_t n) {
        std::int64_t lines = 0;
        for (const void* at; (at = std::memchr(p, '\n', n)) != nullptr; ++lines) {
            const auto* next = static_cast<const unsigned char*>(at) + 1;
            n -= static_cast<std::size_t>(next - p);
            p = next;
        }
        return lines;
    });
}

void BM_BaselineMemmem(benchmark::State& state) {
    baseline(state, [](const unsigned char* p, std::size_t n) {
        return std::int64_t{memmem(p, n, qxbench::NEEDLE, static_cast<std::size_t>(NEEDLE_LEN)) != nullptr};
    });
}

void BM_BaselineFoldMemmem(benchmark::State& state) {
    static std::array<unsigned char, 256> lower;
    for (int v = 0; v < 256; ++v) lower[v] = static_cast<unsigned char>(v >= 'A' && v <= 'Z' ? v + 32 : v);
    baseline(state, [](const unsigned char* p, std::size_t n) {
        static std::array<unsigned char, 4096> folded;
        for (std::size_t i = 0; i < n; ++i) folded[i] = lower[p[i]];
        return std::int64_t{memmem(folded.data(), n, qxbench::NEEDLE, static_cast<std::size_t>(NEEDLE_LEN)) != nullptr};
    });
}

BENCHMARK(BM_RecordScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineMemchr)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchFolded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineFoldMemmem)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchExact)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineMemmem)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's throughput for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // With repetitions the median stands for the benchmark.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end()) mb_per_s[r.run_name.str()] = it->second.value / 1e6;
        }
    }
    std::map<std::string, double> mb_per_s;
};

void print_ratio(const RatioReporter& rep, const char* what, const char* ours, const char* base, double goal) {
    const auto a = rep.mb_per_s.find(ours), b = rep.mb_per_s.find(base);
    if (a == rep.mb_per_s.end() || b == rep.mb_per_s.end() || b->second <= 0) return;
    const double ratio = a->second / b->second;
    std::printf("%-14s %8.0f MB/s vs %8.0f MB/s  ratio %.2f  (goal >= %.1f: %s)\n", what, a->second, b->second,
                ratio, goal, ratio >= goal ? "met" : "not met");
}

// Peak RSS (KiB) of a child that opens the file and runs the scan and both
// searches once over it. The child reports its own high-water mark, which
// starts afresh at exec (the rusage figure would carry the parent's over).
long child_peak_rss(std::int64_t bytes) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const std::string arg = "--rss-child=" + std::to_string(bytes);
    char self[] = "reader_bench";
    char* argv[] = {self, const_cast<char*>(arg.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char text[64] = {};
    const ssize_t got = spawned == 0 ? read(out[0], text, sizeof text - 1) : -1;
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0)
        return -1;
    return std::atol(text);
}

int rss_child(std::int64_t bytes) {
    if (!open_reader(qxbench::bench_file(bytes))) return 1;
    for (int icase : {0, 1}) {
        vyk::SEARCH_SETUP(reinterpret_cast<const unsigned char*>(qxbench::NEEDLE), NEEDLE_LEN, icase);
        benchmark::DoNotOptimize(scan(true));
    }
    std::printf("%ld\n", qxbench::own_peak_rss());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], "--rss-child=", 12) == 0) return rss_child(std::atoll(argv[1] + 12));
    benchmark::Initialize(&argc, argv);
    qxbench::bench_file(BIG);  // generated before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    print_ratio(reporter, "record scan", "BM_RecordScan/real_time", "BM_BaselineMemchr/real_time", 0.5);
    print_ratio(reporter, "F search", "BM_SearchFolded/real_time", "BM_BaselineFoldMemmem/real_time", 1.0);
    print_ratio(reporter, "S search", "BM_SearchExact/real_time", "BM_BaselineMemmem/real_time", 0.6);
    qxbench::bench_file(SMALL);
    std::printf("peak RSS: 1 MiB file %ld KiB, 256 MiB file %ld KiB\n", child_peak_rss(SMALL), child_peak_rss(BIG));
    benchmark::Shutdown();
    return 0;
}
