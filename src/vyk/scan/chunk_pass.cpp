#include "vyk/scan/chunk_pass.h"

#include <algorithm>

namespace vyk {

namespace {

// Bytes from a chunk's start within which its first record end must stand.
constexpr std::int64_t FIRST_END_WITHIN = 240;

}  // namespace

ChunkSummary summarize_chunk(const unsigned char* text, std::int64_t base, std::int64_t at, std::int64_t len,
                             std::int64_t text_end, const ScanMatcher& finder, int finder_len,
                             const walk::Rules& rules, const PieceNearTab* near_tab) {
    if (at + len > text_end) return {};
    const unsigned char* chunk = text + (at - base);
    ChunkSummary s;
    // The open record's first end must come soon for the scan to count it
    // as one record without its start.
    const std::int64_t near = std::min(FIRST_END_WITHIN, len);
    for (std::int64_t k = 0; k < near && !s.passable; ++k) {
        if (chunk[k] == rules.line_end || (chunk[k] == 0 && rules.nul_ends)) {
            s.first_end = at + k;
            s.passable = true;
        }
    }
    if (!s.passable) return {};
    const std::int64_t n = std::min<std::int64_t>(text_end - at, len + std::max(finder_len, 1) - 1);
    if (finder.find(chunk, static_cast<std::size_t>(n)) >= 0) return {};
    if (near_tab && near_tab->find(text, static_cast<std::size_t>(at - base), static_cast<std::size_t>(text_end - base)) >= 0)
        return {};
    s.end.record_start = at;
    if (walk::walk(text, base, at, at + len, rules, s.end) >= 0) return {};
    return s;
}

bool pass_by_summary(const ChunkSummary& s, std::int64_t pos, const walk::Rules& rules, walk::State* st) {
    const std::int64_t open = pos - st->record_start + st->extra;
    const std::int64_t widest = rules.tab_stop > 4 ? rules.tab_stop : 4;
    if (!s.passable || rules.wrap || open + widest * (s.first_end - pos + 1) >= rules.record_max - 8) return false;
    st->records += s.end.records;
    st->lines += s.end.lines;
    st->record_start = s.end.record_start;
    st->extra = s.end.extra;
    return true;
}

}  // namespace vyk
