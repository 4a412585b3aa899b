// Once the scan counts tabs instead of stopping at each, a text with spaces
// may still stand in a record's shown text across a tab, whose spaces stand
// for some of its own. The raw bytes of such a match are no longer than the
// text and hold the tab and the text's rarest piece without spaces, so that
// piece lies within the text's length of a tab; anywhere else the text
// stands as its own bytes, which the text's own matcher finds.
#pragma once

#include <cstddef>

#include "vyk/scan/matcher.h"

namespace vyk {

class PieceNearTab {
public:
    PieceNearTab(const unsigned char* pat, int plen, bool icase);

    // False when the text is all spaces: it has no piece.
    bool usable() const { return piece_.len > 0; }

    // The leftmost start s in [from, n) of the piece with a tab within the
    // text's length of it in text[0, n), or where that stretch reaches
    // before text or to n, whose bytes are unknown: -1 when there is none.
    std::ptrdiff_t find(const unsigned char* text, std::size_t from, std::size_t n) const;

private:
    TextPiece piece_;
    ScanMatcher matcher_;
    std::size_t reach_;
};

}  // namespace vyk
