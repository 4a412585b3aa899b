// How the fast scan passes a chunk on a helper's word (scan/read_ahead.h),
// without a thread: what the helper finds in a chunk it read, and how the
// scan's walk takes it.
#pragma once

#include <cstdint>

#include "vyk/scan/matcher.h"
#include "vyk/scan/piece_near_tab.h"
#include "vyk/scan/walk.h"

namespace vyk {

// What a helper found in one chunk.
struct ChunkSummary {
    bool passable = false;       // false: the scan must read the chunk
    std::int64_t first_end = 0;  // file offset of its first record end
    // The walk's state at the chunk's end, from a record start at its start:
    // the first record counts one, as the scan's open record then does.
    walk::State end;
};

// The chunk of `len` bytes at file offset `at`, found at text[at - base]:
// text holds the byte before it and, up to text_end, the file's bytes after
// it (where the file holds them; the finder's length - 1 for a start near
// its end, one more for the walk's look past it), and 64 readable bytes
// behind text_end. Passable when its first record end comes within 240
// bytes, the walk from its start does not stop in it, and neither the finder
// nor, where given, near_tab finds a start in it.
ChunkSummary summarize_chunk(const unsigned char* text, std::int64_t base, std::int64_t at, std::int64_t len,
                             std::int64_t text_end, const ScanMatcher& finder, int finder_len,
                             const walk::Rules& rules, const PieceNearTab* near_tab = nullptr);

// Takes a passable chunk starting at pos into the walk's state st, whose
// open record then ends at the chunk's first record end: false, st left as
// it was, when that record might reach the record limit on the way (a tab
// widens to a tab stop's spaces at most), or the lines are wrapped.
bool pass_by_summary(const ChunkSummary& s, std::int64_t pos, const walk::Rules& rules, walk::State* st);

}  // namespace vyk
