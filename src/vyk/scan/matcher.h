// The matcher of the fast search: the leftmost occurrence of a text in a
// large buffer of raw file bytes, exact or with A-Z folded to a-z (the same
// folding as SEARCH). Two of the text's bytes, the rarest in ordinary text,
// are tested at 16 to 64 starts at once; only starts that pass both are
// compared in full.
#pragma once

#include <cstddef>

#include "vyk/scan/isa.h"
#include "vyk/scan/matcher_plan.h"

namespace vyk {

// A run of the text's bytes between its spaces: the one whose bytes are the
// rarest in ordinary text; len 0 when the text is all spaces.
struct TextPiece {
    int at = 0, len = 0;
};
TextPiece rarest_unspaced_piece(const unsigned char* pat, int plen, bool icase);
// How often the byte c (with its other case when icase) turns up in
// ordinary text, roughly: the lower, the rarer.
int byte_commonness(unsigned char c, bool icase);

class ScanMatcher {
public:
    // The plen bytes at pat are copied; plen is at most MatchPlan::CAPACITY.
    // The matcher takes the vectors of scan_isa() as it stands now.
    ScanMatcher(const unsigned char* pat, int plen, bool icase);

    // Offset of the leftmost start s in [0, n) with s + plen <= n where the
    // text stands in text, or -1. An empty text stands at 0.
    std::ptrdiff_t find(const unsigned char* text, std::size_t n) const;

private:
    scan::MatchPlan plan_{};
    ScanIsa isa_ = ScanIsa::base;
};

}  // namespace vyk
