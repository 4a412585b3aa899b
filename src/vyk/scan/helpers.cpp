#include "vyk/scan/helpers.h"

#include <sched.h>

#include <algorithm>

#include "vyk/scan/scan.h"

namespace vyk {

bool Helpers::worth_starting() {
    if (SCAN_READ_AHEAD) return *SCAN_READ_AHEAD;
    // On fewer processors they would spin against the scan.
    static const bool pays = [] {
        cpu_set_t set;
        return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) >= HELPERS + 1;
    }();
    return pays;
}

std::int64_t Helpers::chunk(std::int64_t used, int plen, std::int64_t margin) {
    // The stretch the scan reads between two helpers' chunks holds bytes
    // before and after its own chunk too.
    return (bytes_each(used) - margin - plen - 256) / 256 * 256;
}

bool Helpers::start(const ReadAheadPlan& plan, std::int64_t pos, std::int64_t used) {
    for (int i = 0; i < HELPERS; ++i) {
        ReadAheadPlan mine = plan;
        mine.stride = HELPERS + 1;
        mine.first = pos + (i + 1) * plan.chunk;
        mine.buf = plan.buf + (i + 1) * bytes_each(used);
        helpers_[i] = std::make_unique<ReadAhead>(mine);
        if (helpers_[i]->started()) continue;
        // All or none: the scan reads its own chunks between theirs.
        for (auto& h : helpers_) h.reset();
        return false;
    }
    return true;
}

std::int64_t Helpers::next_start() const {
    std::int64_t next = INT64_MAX;
    for (const auto& h : helpers_)
        if (h) next = std::min(next, h->next_start());
    return next;
}

bool Helpers::pass(std::int64_t pos, const walk::Rules& rules, walk::State* st, std::int64_t* after) {
    ReadAhead* at_pos = nullptr;
    for (const auto& h : helpers_) {
        h->pass_before(pos);
        if (h->next_start() == pos) at_pos = h.get();
    }
    ChunkSummary s;
    if (!at_pos || !at_pos->take(&s) || !pass_by_summary(s, pos, rules, st)) return false;
    *after = pos + at_pos->chunk();
    ++SCAN_CHUNKS_PASSED;
    return true;
}

void Helpers::widen_tabs() {
    for (const auto& h : helpers_)
        if (h) h->widen_tabs();
}

}  // namespace vyk
