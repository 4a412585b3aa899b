// The walk's classifier byte by byte, for processors without the scan's
// vectors; it passes no plain blocks whole (NoBlocks).
#pragma once

#include "vyk/scan/walk_classes.h"

namespace vyk::walk {
namespace {

// Sorts a 64-byte chunk's bytes into the three masks by the flags in its own Classes copy, and
// finds how far chunks run that would leave all three empty.
class ByteClassifier {
public:
    explicit ByteClassifier(const Classes& c) : c_(c) {}

    // When byte 63 is a CR and line feed ends lines, this reads p[64], so one byte past the chunk
    // must be readable.
    Masks operator()(const unsigned char* p) const {
        Masks m;
        for (int k = 0; k < 64; ++k) {
            const unsigned char b = p[k];
            const std::uint64_t bit = std::uint64_t{1} << k;
            // The first match wins, keeping the masks disjoint: a tab that is the line end never
            // widens.
            if (b == c_.line_end || (b == 0 && c_.nul_ends)) {
                m.ends |= bit;
            } else if ((b == 0 && c_.nul_stops) ||
                       (b == 13 && c_.cr_stops && !(c_.cr_spared_before_lf && p[k + 1] == 10)) ||
                       (b == 10 && c_.lf_stops) || (b == 9 && c_.tab_stops) || (b == 7 && c_.bell_stops)) {
                m.stops |= bit;
            } else if (b == 9 || b == 8 || (b >= 0x80 && c_.high_widens)) {
                m.widening |= bit;
            }
        }
        return m;
    }

    std::int64_t plain_chunks_end(const unsigned char* text, std::int64_t base, std::int64_t q,
                                  std::int64_t to) const {
        // With q = 0 and to = 130, two plain chunks give 128; the partial tail is left.
        for (; q + 64 <= to; q += 64)
            for (int k = 0; k < 64; ++k)
                if (text[q - base + k] <= 13 || text[q - base + k] == c_.line_end ||
                    (text[q - base + k] >= 0x80 && c_.high_widens))
                    return q;
        return q;
    }

private:
    Classes c_;
};

}  // namespace
}  // namespace vyk::walk
