// Boyer-Moore-Horspool through a folding table: the exact and the case-blind
// search are one routine with two tables. Texts long enough for a vector go
// through a filter on the pattern's first and last bytes instead.
#include "vyk/search.h"

#include <algorithm>
#include <cstdint>

#include "vyk/search_filter.h"

namespace vyk {

namespace {

using search_tables::cmap;
using search_tables::last_shift;
using search_tables::shift_by_byte;
using search_tables::skip;

// Whether the n bytes at text equal those at pat, compared through cmap.
bool agrees(const unsigned char* pat, const unsigned char* text, int n) {
    for (int k = 0; k < n; ++k)
        if (cmap[text[k]] != cmap[pat[k]]) return false;
    return true;
}

int horspool(const unsigned char* pat, int plen, const unsigned char* str, int slen) {
    const int last = plen - 1;
    int at = last;  // the text byte under the pattern's last byte
    for (;;) {
        int shift;
        while ((shift = shift_by_byte[str[at]]) != 0) {
            at += shift;
            if (at >= slen) return -1;
        }
        if (agrees(pat, str + at - last, last)) return at - last;
        at += last_shift;
        if (at >= slen) return -1;
    }
}

// SSE2 is the baseline of every x86-64 build, so no choice at run time is
// wanted here; and records are shorter than the rounds of the fast scan's
// wider forms, which would gain nothing on them.
#ifdef __SSE2__
// The one byte other than f that cmap folds onto f (its capital when f is a
// small letter and case is folded), or f itself.
unsigned char other_case(int f) {
    return f >= 'a' && f <= 'z' && cmap[f - 'a' + 'A'] == f ? static_cast<unsigned char>(f - 'a' + 'A')
                                                             : static_cast<unsigned char>(f);
}

// The vector filter finds the same leftmost match far faster than dependent
// shifts: it tests 16 starts at once on the first and last bytes, and only
// the starts that pass both are compared in full, left to right.
int filtered(const unsigned char* pat, int plen, const unsigned char* str, int slen) {
    const int first = cmap[pat[0]], last = cmap[pat[plen - 1]];
    const search_filter::EndBytes ends{static_cast<unsigned char>(first), other_case(first),
                                       static_cast<unsigned char>(last), other_case(last)};
    const int starts = slen - plen + 1;  // at least 16 here
    const int middle = std::max(plen - 2, 0);
    for (int at = 0; at < starts; at += search_filter::WIDTH) {
        // The last chunk overlaps the one before rather than reading past
        // the text; the starts it shares with it were already ruled out.
        const int base = std::min(at, starts - search_filter::WIDTH);
        unsigned mask = search_filter::candidates(ends, str + base, str + base + plen - 1) & (~0u << (at - base));
        for (; mask; mask &= mask - 1) {
            const int k = base + __builtin_ctz(mask);
            if (agrees(pat + 1, str + k + 1, middle)) return k;
        }
    }
    return -1;
}
#endif

}  // namespace

void SEARCH_SETUP(const unsigned char* pat, int plen, int icase) {
    // Every shift stays at least 1, so even a call for a different pattern
    // than the tables were built for cannot stall; a shorter shift than
    // the pattern's length is only slower, never wrong.
    const auto whole = static_cast<std::int16_t>(std::clamp(plen, 1, INT16_MAX));
    for (int v = 0; v < 256; ++v) {
        skip[v] = whole;
        cmap[v] = static_cast<std::int16_t>(v);
    }
    if (icase) {
        for (int v = 'A'; v <= 'Z'; ++v) cmap[v] = static_cast<std::int16_t>(v - 'A' + 'a');
    }
    for (int k = 0; k + 1 < plen; ++k)
        skip[cmap[pat[k]]] = static_cast<std::int16_t>(std::min(plen - 1 - k, int{INT16_MAX}));
    const int last_folded = plen > 0 ? cmap[pat[plen - 1]] : -1;
    last_shift = plen > 0 ? skip[last_folded] : whole;
    for (int v = 0; v < 256; ++v) shift_by_byte[v] = cmap[v] == last_folded ? 0 : skip[cmap[v]];
}

int SEARCH(const unsigned char* pat, int plen, const unsigned char* str, int slen) {
    if (plen > slen) return -1;
    if (plen <= 0) return 0;
#ifdef __SSE2__
    if (slen - plen + 1 >= search_filter::WIDTH) return filtered(pat, plen, str, slen);
#endif
    return horspool(pat, plen, str, slen);
}

}  // namespace vyk
