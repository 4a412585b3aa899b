#include "vyk/scan/read_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "console/thread.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/scan/walk.h"

namespace vyk {

namespace {

using Clock = std::chrono::steady_clock;

// The helper, ahead by all its slots, spins this long before it sleeps.
constexpr auto ROOM_PATIENCE = std::chrono::microseconds(200);
constexpr std::size_t HELPER_STACK = 64 * 1024;
constexpr std::int64_t PAD = 80;

void relax() {
#if defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}

// Up to n bytes of the file at offset `at`: the count read, short only at
// its end or on an error.
std::int64_t read_at(int fd, unsigned char* buf, std::int64_t n, std::int64_t at) {
    std::int64_t got = 0;
    while (got < n) {
        const ssize_t r = pread(fd, buf + got, static_cast<std::size_t>(n - got), at + got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += r;
    }
    return got;
}

}  // namespace

ReadAhead::ReadAhead(const ReadAheadPlan& plan) : plan_(plan), widened_(plan.rules.tabs_widen) {
    try {
        thread_ = con::start_thread([this] { work(); }, HELPER_STACK);
        started_ = true;
    } catch (const con::ThreadNotStarted&) {
        // The scan reads every chunk itself.
    }
}

ReadAhead::~ReadAhead() {
    if (!started_) return;
    stop_.store(true, std::memory_order_release);
    consumed_.store(INT_MAX / 2, std::memory_order_release);
    consumed_.notify_all();
    thread_.join();
}

std::int64_t ReadAhead::next_start() const {
    const std::int64_t at = start_of(consumed_.load(std::memory_order_relaxed));
    return started_ && at < plan_.limit ? at : INT64_MAX;
}

void ReadAhead::pass_before(std::int64_t pos) {
    int k = consumed_.load(std::memory_order_relaxed);
    const int first = k;
    while (start_of(k) < pos) ++k;
    if (k == first) return;
    consumed_.store(k, std::memory_order_release);
    consumed_.notify_one();
}

bool ReadAhead::take(ChunkSummary* out) {
    const int k = consumed_.load(std::memory_order_relaxed);
    const auto deadline = Clock::now() + std::chrono::microseconds(SCAN_AHEAD_PATIENCE_US);
    bool ready = produced_.load(std::memory_order_acquire) > k;
    // The clock is read once in a few turns: a turn is far shorter.
    for (int turn = 0; !ready && !done_.load(std::memory_order_acquire); ++turn) {
        if (turn % 16 == 15 && Clock::now() >= deadline) break;
        relax();
        ready = produced_.load(std::memory_order_acquire) > k;
    }
    // A later chunk summarized, and not this one: the helper went past it.
    ready = ready && slot_chunk_[k % SLOTS] == k;
    if (ready) *out = slots_[k % SLOTS];
    consumed_.store(k + 1, std::memory_order_release);
    consumed_.notify_one();
    return ready && out->passable;
}

void ReadAhead::work() {
    for (int k = 0; !stop_.load(std::memory_order_acquire);) {
        // Chunks the scan has passed already are not read.
        k = std::max(k, consumed_.load(std::memory_order_acquire));
        // Chunk k's summary goes to slot k % SLOTS, and the helper stays
        // fewer than SLOTS chunks ahead of the scan: it never writes the slot
        // of the chunk the scan may be taking, so the slots need no lock
        // (produced_ hands each over).
        const auto patience = Clock::now() + ROOM_PATIENCE;
        bool sleeping = false;
        for (int c = consumed_.load(std::memory_order_acquire), turn = 0; k - c >= SLOTS;
             c = consumed_.load(std::memory_order_acquire), ++turn) {
            if (stop_.load(std::memory_order_acquire)) break;
            if (!sleeping && turn % 16 == 15) sleeping = Clock::now() >= patience;
            if (sleeping)
                consumed_.wait(c, std::memory_order_acquire);
            else
                relax();
        }
        const std::int64_t at = start_of(k);
        if (stop_.load(std::memory_order_acquire) || at >= plan_.limit) break;
        bool whole = true;
        slots_[k % SLOTS] = summarize(at, &whole);
        slot_chunk_[k % SLOTS] = k;
        produced_.store(k + 1, std::memory_order_release);
        if (!whole) break;
        // A chunk the scan passed while it was being read says the helper
        // lags: it skips one more to get ahead again.
        k += consumed_.load(std::memory_order_acquire) > k ? 2 : 1;
    }
    done_.store(true, std::memory_order_release);
}

ChunkSummary ReadAhead::summarize(std::int64_t at, bool* whole) const {
    // From the byte before the chunk (the walk looks one back) to the text's
    // length beyond it, for a start near its end, and one byte more, the
    // walk's look past its end.
    const std::int64_t base = at - 1;
    const std::int64_t wanted = std::min<std::int64_t>(plan_.chunk + plan_.text_len + 2, plan_.limit - base);
    unsigned char* buf = plan_.buf;
    const std::int64_t got = read_at(plan_.fd, buf, wanted, base);
    note_read_up_to(base + got);
    // A file that shrank: the scan finds its end by itself.
    *whole = got == wanted;
    std::memset(buf + std::max<std::int64_t>(got, 0), ' ', PAD);
    const bool widened = widened_.load(std::memory_order_acquire);
    walk::Rules rules = plan_.rules;
    rules.tabs_widen = widened;
    const ChunkSummary s = summarize_chunk(buf, base, at, plan_.chunk, base + got, *plan_.text, plan_.text_len,
                                           rules, widened ? plan_.near_tab : nullptr);
    if (s.passable && plan_.styled &&
        plan_.styled->find(buf, base, at, at + plan_.chunk, base + got, base + got >= plan_.limit) >= 0)
        return {};
    return s;
}

}  // namespace vyk
