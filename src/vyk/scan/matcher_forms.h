// The matcher written once for every form: the file that builds a form
// defines find_vector() (matcher_vec_filter.h, matcher_avx512_filter.h) and
// then includes this; the starts the filter leaves are tried one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vyk/scan/matcher_plan.h"

namespace vyk::scan {
namespace {

inline unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

inline bool agrees(const MatchPlan& m, const unsigned char* at) {
    const auto n = static_cast<std::size_t>(m.plen);
    if (!m.icase) return std::memcmp(at, m.pat, n) == 0;
    for (std::size_t k = 0; k < n; ++k)
        if (folded(at[k]) != m.pat[k]) return false;
    return true;
}

// The first start at + k, for bit k set in mask, where the text stands.
inline std::ptrdiff_t first_agreeing(const MatchPlan& m, const unsigned char* text, std::size_t at, std::uint64_t mask) {
    for (; mask; mask &= mask - 1) {
        const std::size_t k = at + static_cast<unsigned>(__builtin_ctzll(mask));
        if (agrees(m, text + k)) return static_cast<std::ptrdiff_t>(k);
    }
    return -1;
}

inline std::ptrdiff_t find_scalar(const MatchPlan& m, const unsigned char* text, std::size_t from, std::size_t starts) {
    const auto at1 = static_cast<std::size_t>(m.at1), at2 = static_cast<std::size_t>(m.at2);
    for (std::size_t s = from; s < starts; ++s) {
        const unsigned char c1 = text[s + at1], c2 = text[s + at2];
        if ((c1 == m.a1 || c1 == m.b1) && (c2 == m.a2 || c2 == m.b2) && agrees(m, text + s))
            return static_cast<std::ptrdiff_t>(s);
    }
    return -1;
}

// The leftmost start s in [0, n) with s + plen <= n where the text stands,
// or -1; an empty text stands at 0.
inline std::ptrdiff_t find_text(const MatchPlan& m, const unsigned char* text, std::size_t n) {
    const auto plen = static_cast<std::size_t>(m.plen);
    if (plen == 0) return 0;
    if (plen > n) return -1;
    const std::size_t starts = n - plen + 1;
    std::size_t done = 0;
#ifdef VYK_MATCH_VECTOR
    const std::ptrdiff_t hit = find_vector(m, text, starts, &done);
    if (hit >= 0) return hit;
#endif
    return find_scalar(m, text, done, starts);
}

}  // namespace
}  // namespace vyk::scan
