// Boyer-Moore-Horspool through a folding table: the exact and the case-blind
// search are one routine with two tables.
#include "vyk/search.h"

#include <algorithm>
#include <cstdint>

namespace vyk {

std::array<char, SEARCH_ARG_SIZE> SEARCH_ARG{};
int IGNORE_CASE = 0;
int SEARCH_FLAG = 0;

namespace {

std::array<std::int16_t, 256> cmap{};
std::array<std::int16_t, 256> skip{};
// skip[cmap[v]] for every byte v, looked up once per shift instead of twice;
// 0 for the bytes that fold to the pattern's last one, where a compare starts.
std::array<std::int16_t, 256> shift_by_byte{};
std::int16_t last_shift = 1;  // the shift after a compare that failed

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
    const int last = plen - 1;
    int at = last;  // the text byte under the pattern's last byte
    for (;;) {
        int shift;
        while ((shift = shift_by_byte[str[at]]) != 0) {
            at += shift;
            if (at >= slen) return -1;
        }
        // The last bytes agree: compare the rest from right to left.
        int k = last - 1;
        int s = at - 1;
        while (k >= 0 && cmap[str[s]] == cmap[pat[k]]) {
            --k;
            --s;
        }
        if (k < 0) return s + 1;
        at += last_shift;
        if (at >= slen) return -1;
    }
}

}  // namespace vyk
