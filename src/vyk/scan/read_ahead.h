// One of the fast scan's helpers: a thread of its own that reads one chunk
// in a few of the file ahead of the scan, into its own part of the scan buffer, and
// walks it from its start as the scan would: where the walk does not stop,
// no start of the search text stands in it and a line end comes soon after
// its start, the scan takes the counts instead of reading the chunk.
// The reads and the tests of two chunks then run at once, each on the
// processor whose cache holds the chunk; only the small summaries cross.
// The scan never waits on the helper for long: a summary not ready in time
// is dropped and the scan reads that chunk itself.
#pragma once

#include <atomic>
#include <cstdint>

#include "console/thread.h"
#include "vyk/scan/chunk_pass.h"
#include "vyk/scan/matcher.h"
#include "vyk/scan/piece_near_tab.h"
#include "vyk/scan/styled_lines.h"
#include "vyk/scan/walk.h"

namespace vyk {

// What the helper works from: the search as the scan has it.
struct ReadAheadPlan {
    int fd = -1;
    unsigned char* buf = nullptr;  // chunk + the text's length + 82 bytes
    std::int64_t chunk = 0;        // a multiple of 256
    int stride = 2;                // chunks from one of the helper's to its next
    std::int64_t first = 0;        // offset of the helper's first chunk
    std::int64_t limit = 0;        // the scan's end: nothing read from there on
    const ScanMatcher* text = nullptr;
    int text_len = 0;
    // What the scan looks for besides once tabs widen (none: null).
    const PieceNearTab* near_tab = nullptr;
    // In styled text, the lines whose shown text the chunk's bytes may hide
    // the text in (none: null).
    const StyledLineFinder* styled = nullptr;
    walk::Rules rules;
};

class ReadAhead {
public:
    // Starts the thread on chunks plan.first + stride * k * plan.chunk; false from
    // started() when no thread could be had (the scan then reads every chunk).
    explicit ReadAhead(const ReadAheadPlan& plan);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    bool started() const { return started_; }
    std::int64_t chunk() const { return plan_.chunk; }

    // The offset of the next chunk the scan has not taken or passed; past
    // the scan's end once there is none.
    std::int64_t next_start() const;
    // Passes every chunk that starts before offset pos.
    void pass_before(std::int64_t pos);
    // Takes the summary of the chunk at next_start(), waiting a little for
    // it: false, the chunk passed all the same, when it is not ready or the
    // scan must read it.
    bool take(ChunkSummary* out);
    // From now on tabs are counted and the piece near a tab looked for (never undone).
    void widen_tabs() { widened_.store(true, std::memory_order_release); }

private:
    static constexpr int SLOTS = 4;
    void work();
    // The summary of the chunk at `at`; *whole false when the read came back short.
    ChunkSummary summarize(std::int64_t at, bool* whole) const;
    std::int64_t start_of(int k) const {
        return plan_.first + plan_.stride * static_cast<std::int64_t>(k) * plan_.chunk;
    }

    ReadAheadPlan plan_;
    ChunkSummary slots_[SLOTS];
    // The chunk each slot's summary is of: the helper skips chunks.
    int slot_chunk_[SLOTS] = {-1, -1, -1, -1};
    // Chunks summarized, and chunks taken or passed by the scan.
    alignas(64) std::atomic<int> produced_{0};
    alignas(64) std::atomic<int> consumed_{0};
    std::atomic<bool> widened_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};  // the helper has ended
    con::Thread thread_;
    bool started_ = false;
};

}  // namespace vyk
