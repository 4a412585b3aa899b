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
}

int SEARCH(const unsigned char* pat, int plen, const unsigned char* str, int slen) {
    if (plen > slen) return -1;
    if (plen <= 0) return 0;
    const int last = plen - 1;
    const std::int16_t last_folded = cmap[pat[last]];
    for (int at = last; at < slen; at += skip[cmap[str[at]]]) {
        if (cmap[str[at]] != last_folded) continue;
        int k = last - 1;
        int s = at - 1;
        while (k >= 0 && cmap[str[s]] == cmap[pat[k]]) {
            --k;
            --s;
        }
        if (k < 0) return s + 1;
    }
    return -1;
}

}  // namespace vyk
