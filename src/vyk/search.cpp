// Boyer-Moore-Horspool through a folding table: the exact and the case-blind
// search are one routine with two tables. Texts long enough for a vector go
// through a filter on the pattern's first and last bytes instead.
#include "vyk/search.h"

#include <algorithm>
#include <cstdint>

#include "vyk/scan/record_filter.h"

namespace vyk {

namespace {

using search_tables::cmap;
using search_tables::filtered;
using search_tables::last_shift;
using search_tables::shift_by_byte;
using search_tables::skip;

int horspool(const unsigned char* pat, int plen, const unsigned char* str, int slen) {
    const int last = plen - 1;
    int at = last;  // the text byte under the pattern's last byte
    for (;;) {
        int shift;
        while ((shift = shift_by_byte[str[at]]) != 0) {
            at += shift;
            if (at >= slen) return -1;
        }
        if (scan::agrees_folded(cmap.data(), pat, str + at - last, last)) return at - last;
        at += last_shift;
        if (at >= slen) return -1;
    }
}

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
    filtered = scan::record_finder();
}

int SEARCH(const unsigned char* pat, int plen, const unsigned char* str, int slen) {
    if (plen > slen) return -1;
    if (plen <= 0) return 0;
    if (filtered && slen - plen + 1 >= scan::RECORD_FILTER_STARTS) return filtered(cmap.data(), pat, plen, str, slen);
    return horspool(pat, plen, str, slen);
}

}  // namespace vyk
