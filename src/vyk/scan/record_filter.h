// The record search's vector filter (SEARCH): which starts in a record have
// the pattern's first and last bytes, many at once, so that only those are
// compared in full. Chosen once a search, by scan_isa(), and called for each
// record.
#pragma once

#include <cstdint>

namespace vyk::scan {

// Internal to each file that uses it, as byte_scan.h's helpers are.
namespace {

// Whether the n bytes at a equal those at b, compared through cmap, the
// search's folding table.
inline bool agrees_folded(const std::int16_t* cmap, const unsigned char* a, const unsigned char* b, int n) {
    for (int k = 0; k < n; ++k)
        if (cmap[a[k]] != cmap[b[k]]) return false;
    return true;
}

}  // namespace

// The leftmost start of the plen bytes at pat in the slen bytes at str,
// compared through cmap, or -1; slen - plen + 1 starts are at least
// RECORD_FILTER_STARTS.
using RecordFinder = int (*)(const std::int16_t* cmap, const unsigned char* pat, int plen, const unsigned char* str,
                             int slen);
constexpr int RECORD_FILTER_STARTS = 16;

// The filter for the processor as scan_isa() stands, or null where the scan
// has no vectors.
RecordFinder record_finder();

}  // namespace vyk::scan
